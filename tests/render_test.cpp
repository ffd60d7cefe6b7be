// The demo's file, drawn by a real renderer (rsvg-convert), shows the picture
// where the bottom-left origin puts it: a picture upside down, mirrored or
// shifted by a few pixels fails.
#include "support/png_image.hpp"
#include "support/renderers.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <svg_writer/color.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using test_support::Rgba;
using test_support::RgbaImage;

// The background is transparent: rsvg-convert is given no background colour.
bool isBackground(Rgba pixel) {
    return pixel.alpha <= 16;
}

// The polylines are black, 3 wide.
bool isDark(Rgba pixel) {
    return pixel.alpha >= 192 && pixel.red <= 64 && pixel.green <= 64 && pixel.blue <= 64;
}

// The label is rgb(192,192,192); a glyph's edge is the same colour, less opaque.
bool isSilver(Rgba pixel) {
    auto const near192 = [](std::uint8_t value) { return std::abs(value - 192) <= 32; };
    return pixel.alpha >= 128 && near192(pixel.red) && near192(pixel.green) && near192(pixel.blue);
}

class DemoPicture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test_support::TempDir dir;
        auto const demo = test_support::runProgram(dir.path(), {SVG_DEMO_PATH});
        ASSERT_EQ(demo.exit_status, 0) << demo.output;
        picture = test_support::render(test_support::Renderer::RsvgConvert, dir / "my_svg.svg");
    }

    // Pixels of the box [x0, x1] by [y0, y1] that pass the test.
    template <typename PixelTest>
    static int countIn(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1, PixelTest test) {
        int count = 0;
        for (std::uint32_t y = y0; y <= y1; ++y)
            for (std::uint32_t x = x0; x <= x1; ++x) count += test(picture.at(x, y));
        return count;
    }

    void SetUp() override {
        ASSERT_EQ(picture.error, "");
        ASSERT_EQ(picture.width, 500u);
        ASSERT_EQ(picture.height, 500u);
    }

    static inline RgbaImage picture;
};

struct Probe {
    std::uint32_t x, y;  // pixel column and row, row 0 at the top
    char const* what;
};

TEST_F(DemoPicture, PolylinesLieWhereTheBottomLeftOriginPutsThem) {
    // User (0,0), (100,0), (0,100) are SVG (0,500), (100,500), (0,400); the
    // copy moved by (10,10) is (10,490), (110,490), (10,390).
    Probe const dark[] = {
        {0, 499, "first polyline, its start (0,500)"},   {50, 499, "first polyline, bottom edge"},
        {98, 499, "first polyline, corner (100,500)"},   {50, 450, "first polyline, diagonal"},
        {0, 400, "first polyline, its end (0,400)"},     {10, 490, "second polyline, its start (10,490)"},
        {60, 490, "second polyline, bottom edge"},       {108, 490, "second polyline, corner (110,490)"},
        {60, 440, "second polyline, diagonal"},          {11, 391, "second polyline, its end (10,390)"},
    };
    for (Probe const& probe : dark) EXPECT_TRUE(isDark(picture.at(probe.x, probe.y))) << probe.what;
}

TEST_F(DemoPicture, BackgroundElsewhere) {
    Probe const background[] = {
        {250, 250, "the middle"},
        {495, 5, "top right"},
        {495, 495, "bottom right"},
        {30, 495, "between the two bottom edges"},
        {5, 490, "left of the second polyline's start"},
        {104, 499, "right of the first polyline's corner"},
        {114, 490, "right of the second polyline's corner"},
        {0, 394, "above the first polyline's end"},
        // Where an upside-down picture would have its lines.
        {0, 0, "mirror of (0,499)"},
        {50, 0, "mirror of (50,499)"},
        {10, 9, "mirror of (10,490)"},
        {60, 9, "mirror of (60,490)"},
        {50, 49, "mirror of (50,450)"},
    };
    for (Probe const& probe : background) EXPECT_TRUE(isBackground(picture.at(probe.x, probe.y))) << probe.what;
}

TEST_F(DemoPicture, SilverLabelOnItsBaseline) {
    // "Kavrel SVG" from x 5 on, baseline at y 423, 10 high: its glyphs fall in
    // the box below, and the diagonals cross it, so count silver rather than
    // probe it. The box leaves about a pixel around the glyphs: a label moved
    // by two pixels, or drawn anywhere else, puts silver outside it.
    std::uint32_t const left = 5, right = 60, top = 415, baseline = 423;
    int const inside = countIn(left, right, top, baseline, isSilver);
    EXPECT_GE(inside, 60) << "the label";
    EXPECT_GE(countIn(left, 12, top, baseline, isSilver), 8) << "its first letter, clear of the lines";
    EXPECT_EQ(countIn(0, 499, 0, 499, isSilver) - inside, 0) << "silver outside the label";
    EXPECT_EQ(countIn(left, right, 500 - baseline, 500 - top, [](Rgba pixel) { return !isBackground(pixel); }), 0)
        << "anything where an upside-down label would be";
}

// Every colour keyword, drawn by the renderer from its name, has the
// components Color::named gives it: a square of each, filled by name.
TEST(ColorKeywords, TheRendererDrawsEachNameInItsComponents) {
    constexpr int columns = 16, side = 10;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"100\">";
    int index = 0;
    for (svg::detail::ColorKeyword const& keyword : svg::detail::color_keywords) {
        svg += "<rect x=\"" + std::to_string(index % columns * side) + "\" y=\"" +
               std::to_string(index / columns * side) + "\" width=\"10\" height=\"10\" fill=\"" +
               std::string(keyword.name) + "\"/>";
        ++index;
    }
    svg += "</svg>";
    test_support::TempDir dir;
    std::ofstream(dir / "keywords.svg") << svg;
    RgbaImage const picture = test_support::render(test_support::Renderer::RsvgConvert, dir / "keywords.svg");
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, 160u);
    index = 0;
    for (svg::detail::ColorKeyword const& keyword : svg::detail::color_keywords) {
        auto const x = static_cast<std::uint32_t>(index % columns * side + side / 2);
        auto const y = static_cast<std::uint32_t>(index / columns * side + side / 2);
        Rgba const pixel = picture.at(x, y);
        svg::Color const color = svg::Color::named(keyword.name);
        EXPECT_EQ(pixel.alpha, 255) << keyword.name;
        EXPECT_EQ(
            std::to_string(pixel.red) + "," + std::to_string(pixel.green) + "," + std::to_string(pixel.blue),
            std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue))
            << keyword.name;
        ++index;
    }
}

}  // namespace
