#include <svg_writer/color.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Layout;
using svg::Point;

Layout const plain(Dimensions(500, 500), Layout::TopLeft, 1, Point(0, 0));

TEST(Color, EveryPaletteEntry) {
    struct Case {
        Color::Defaults value;
        char const* text;
    } const cases[] = {
        {Color::Aqua, "rgb(0,255,255)"},      {Color::Black, "rgb(0,0,0)"},
        {Color::Blue, "rgb(0,0,255)"},        {Color::Brown, "rgb(165,42,42)"},
        {Color::Cyan, "rgb(0,255,255)"},      {Color::Fuchsia, "rgb(255,0,255)"},
        {Color::Green, "rgb(0,128,0)"},       {Color::Lime, "rgb(0,255,0)"},
        {Color::Magenta, "rgb(255,0,255)"},   {Color::Orange, "rgb(255,165,0)"},
        {Color::Purple, "rgb(128,0,128)"},    {Color::Red, "rgb(255,0,0)"},
        {Color::Silver, "rgb(192,192,192)"},  {Color::White, "rgb(255,255,255)"},
        {Color::Yellow, "rgb(255,255,0)"},
    };
    for (auto const& c : cases) {
        Color const color(c.value);
        EXPECT_FALSE(color.transparent);
        EXPECT_EQ(color.toString(plain), c.text) << "palette value " << c.value;
    }
    EXPECT_EQ(static_cast<std::int32_t>(Color::Yellow), 14);
    EXPECT_EQ(static_cast<std::int32_t>(Color::Transparent), -1);
}

TEST(Color, EveryValueOutsideThePaletteIsTransparent) {
    for (std::int32_t value : {-1, 15, -2, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()}) {
        Color const color(static_cast<Color::Defaults>(value));
        EXPECT_TRUE(color.transparent) << value;
        EXPECT_EQ(color.toString(plain), "none") << value;
        EXPECT_EQ(color.red, 0);
        EXPECT_EQ(color.green, 0);
        EXPECT_EQ(color.blue, 0);
    }
}

TEST(Color, AssignStoresAnyComponentsButKeepsTransparency) {
    Color black(Color::Black);
    black.assign(10, 20, 30);
    EXPECT_EQ(black.toString(plain), "rgb(10,20,30)");
    black.assign(-5, 300, 0);
    EXPECT_EQ(black.toString(plain), "rgb(-5,300,0)");
    black.assign(std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(black.toString(plain), "rgb(-2147483648,0,2147483647)");

    Color none(Color::Transparent);
    none.assign(255, 0, 0);
    EXPECT_EQ(none.toString(plain), "none");
    EXPECT_EQ(none.red, 255);
}

TEST(Color, CopiesCarryTheTransparentFlag) {
    Color const none(Color::Transparent);
    Color copy(none);
    EXPECT_EQ(copy.toString(plain), "none");
    copy = Color(Color::Red);
    EXPECT_EQ(copy.toString(plain), "rgb(255,0,0)");
    copy = none;
    EXPECT_EQ(copy.toString(plain), "none");
}

TEST(Color, LayoutDoesNotMatter) {
    Color const silver(Color::Silver);
    Layout const other(Dimensions(1, 2), Layout::BottomRight, -7, Point(3, 4));
    EXPECT_EQ(silver.toString(other), silver.toString(plain));
}

}  // namespace
