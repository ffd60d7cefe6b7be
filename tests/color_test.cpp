/*
 * Checks how a Color is made, changed, copied and written as text. The tests build colours from
 * palette values, from components, from hex text and from names, and compare what toString gives
 * with literal rgb(...) text or "none". A colour carries its three components beside a transparent
 * flag, and the flag decides the text whatever the components hold. Errors are checked by their
 * type and by the quoted input in their message.
 */
#include <svg_writer/color.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Layout;
using svg::Point;

// toString asks for a layout although the colour's text does not depend on it, so one layout
// serves nearly everywhere; LayoutDoesNotMatter compares it with a very different one.
Layout const plain(Dimensions(500, 500), Layout::TopLeft, 1, Point(0, 0));

// Aqua and Cyan share one value, as do Fuchsia and Magenta, so a text cannot be traced back to a
// single palette entry.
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
    // These numbers pin both ends of the palette: fifteen entries from 0 to 14, and -1 for the
    // transparent one.
    EXPECT_EQ(static_cast<std::int32_t>(Color::Yellow), 14);
    EXPECT_EQ(static_cast<std::int32_t>(Color::Transparent), -1);
}

// The value 15 is the first after Yellow, and the two limits show that any stray number ends as
// "none" with zero components instead of reading past the palette.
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

// assign stores what it is given: -5 and 300 come out unchanged, where Color::rgb would clamp them
// to 0 and 255.
TEST(Color, AssignStoresAnyComponentsButKeepsTransparency) {
    Color black(Color::Black);
    black.assign(10, 20, 30);
    EXPECT_EQ(black.toString(plain), "rgb(10,20,30)");
    black.assign(-5, 300, 0);
    EXPECT_EQ(black.toString(plain), "rgb(-5,300,0)");
    black.assign(std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(black.toString(plain), "rgb(-2147483648,0,2147483647)");

    // The flag outlives assign: red becomes 255, yet the text stays "none".
    Color none(Color::Transparent);
    none.assign(255, 0, 0);
    EXPECT_EQ(none.toString(plain), "none");
    EXPECT_EQ(none.red, 255);
}

// Assignment must carry the flag both ways, clearing it when red is copied in and setting it again
// afterwards.
TEST(Color, CopiesCarryTheTransparentFlag) {
    Color const none(Color::Transparent);
    Color copy(none);
    EXPECT_EQ(copy.toString(plain), "none");
    copy = Color(Color::Red);
    EXPECT_EQ(copy.toString(plain), "rgb(255,0,0)");
    copy = none;
    EXPECT_EQ(copy.toString(plain), "none");
}

// What each way of giving a colour by its value writes.
TEST(Color, FromComponentsHexAndNames) {
    // The int limits show that clamping holds over the whole range: least becomes 0 and most
    // becomes 255.
    int const most = std::numeric_limits<int>::max();
    int const least = std::numeric_limits<int>::min();
    struct Case {
        Color color;
        char const* text;
    } const cases[] = {
        {Color::rgb(0, 128, 128), "rgb(0,128,128)"},
        {Color::rgb(-5, 300, 255), "rgb(0,255,255)"},  // clamped, each alone
        {Color::rgb(least, most, 0), "rgb(0,255,0)"},
        {Color::hex("#1248ff"), "rgb(18,72,255)"},
        {Color::hex("#14f"), "rgb(17,68,255)"},  // each digit doubled
        {Color::hex("#AbCdEf"), "rgb(171,205,239)"},
        {Color::hex("#000000"), "rgb(0,0,0)"},
        {Color::hex("#FFF"), "rgb(255,255,255)"},
        {Color::named("cornflowerblue"), "rgb(100,149,237)"},
        {Color::named("CornflowerBlue"), "rgb(100,149,237)"},
        {Color::named("gray"), "rgb(128,128,128)"},
        {Color::named("grey"), "rgb(128,128,128)"},
        {Color::named("darkslategrey"), "rgb(47,79,79)"},
        {Color::named("lightgoldenrodyellow"), "rgb(250,250,210)"},
        {Color::named("aliceblue"), "rgb(240,248,255)"},
        {Color::named("yellowgreen"), "rgb(154,205,50)"},
        // Where the X11 names differ from SVG's, SVG's.
        {Color::named("green"), "rgb(0,128,0)"},
        {Color::named("maroon"), "rgb(128,0,0)"},
    };
    for (auto const& c : cases) {
        EXPECT_FALSE(c.color.transparent) << c.text;
        EXPECT_EQ(c.color.toString(plain), c.text);
    }
}

// The palette's names are keywords too, and name the same colours.
TEST(Color, PaletteNamesAreTheirKeywords) {
    struct Case {
        Color::Defaults value;
        char const* name;
    } const cases[] = {
        {Color::Aqua, "aqua"},     {Color::Black, "black"},   {Color::Blue, "blue"},
        {Color::Brown, "brown"},   {Color::Cyan, "cyan"},     {Color::Fuchsia, "fuchsia"},
        {Color::Green, "green"},   {Color::Lime, "lime"},     {Color::Magenta, "magenta"},
        {Color::Orange, "orange"}, {Color::Purple, "purple"}, {Color::Red, "red"},
        {Color::Silver, "silver"}, {Color::White, "white"},   {Color::Yellow, "yellow"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Color::named(c.name).toString(plain), Color(c.value).toString(plain));
}

// A text that is no colour throws, and the message names it.
TEST(Color, MalformedHexAndUnknownNamesThrowNamingThem) {
    // Neither blanks nor a sign are skipped, and only three or six digits pass. The last text ends
    // in a control byte, which the message must repeat as it is.
    for (std::string const& text :
         std::initializer_list<std::string>{"", "#", "1248ff", "#1248f", "#1248fff", "#12g8ff", "#xyz",
                                            " #14f", "#14f ", "#+1248f", "#12\x01"}) {
        try {
            (void)Color::hex(text);
            ADD_FAILURE() << "no error for \"" << text << "\"";
        } catch (std::invalid_argument const& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + text + "\""), std::string::npos) << error.what();
        }
    }
    // Names match in either case but only as a whole, so "red " and "blu" fail. "transparent" and
    // "none" are no names here; that colour comes from the palette value.
    for (std::string const& name :
         std::initializer_list<std::string>{"", "transparent", "none", "rebeccapurple", "red ", "blu",
                                            "currentColor", "cornflower blue", "#ff0000"}) {
        try {
            (void)Color::named(name);
            ADD_FAILURE() << "no error for \"" << name << "\"";
        } catch (std::invalid_argument const& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + name + "\""), std::string::npos) << error.what();
        }
    }
}

// A negative scale and another origin would show at once if a component were ever treated as a
// coordinate.
TEST(Color, LayoutDoesNotMatter) {
    Color const silver(Color::Silver);
    Layout const other(Dimensions(1, 2), Layout::BottomRight, -7, Point(3, 4));
    EXPECT_EQ(silver.toString(other), silver.toString(plain));
}

}  // namespace
