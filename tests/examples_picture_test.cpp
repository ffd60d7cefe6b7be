// The gallery and the plot, run as a user would and drawn by real renderers
// (rsvg-convert and headless Chromium, each probe under both): their shapes
// show where their code puts them, and the pictures in docs/ are what the
// examples write now.
#include "support/png_image.hpp"
#include "support/renderers.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using test_support::Renderer;
using test_support::Rgba;
using test_support::RgbaImage;

struct Example {
    std::string svg;  // the file's text
    RgbaImage picture;
};

Example runAndRender(char const* program, std::string const& file_name, Renderer renderer) {
    test_support::TempDir dir;
    Example example;
    auto const run = test_support::runProgram(dir.path(), {program});
    EXPECT_EQ(run.exit_status, 0) << run.output;
    example.svg = test_support::readFile(dir / file_name);
    example.picture = test_support::render(renderer, dir / file_name);
    return example;
}

// The background is transparent: neither renderer is given a background colour.
bool isBackground(Rgba pixel) { return pixel.alpha <= 16; }

// An opaque pixel of the colour, give or take the renderer's smoothing.
bool isColour(Rgba pixel, int red, int green, int blue) {
    auto const near = [](int value, int wanted) { return std::abs(value - wanted) <= 40; };
    return pixel.alpha >= 192 && near(pixel.red, red) && near(pixel.green, green) && near(pixel.blue, blue);
}

class Gallery : public testing::TestWithParam<Renderer> {};

TEST_P(Gallery, ShapesAreFilledWhereTheyLie) {
    Example const gallery = runAndRender(SVG_GALLERY_PATH, "gallery.svg", GetParam());
    RgbaImage const& picture = gallery.picture;
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, 800u);
    ASSERT_EQ(picture.height, 400u);
    EXPECT_EQ(gallery.svg, test_support::readFile(SVG_DOCS_DIR "/gallery.svg"))
        << "the README shows the gallery as the example draws it now";

    // The drawing is 400 high with its origin at the bottom left: user (x, y)
    // is pixel column x, row 400 - y.
    struct Probe {
        std::uint32_t x, row;
        int red, green, blue;  // -1: the background
        char const* what;
    } const probes[] = {
        {100, 70, 255, 0, 0, "the circle's center, (100, 330)"},
        {130, 100, 255, 0, 0, "inside the circle, 42 from its center"},
        {160, 70, -1, 0, 0, "60 right of the circle's center, past its radius of 50"},
        {100, 8, -1, 0, 0, "62 above the circle's center"},
        {300, 70, 255, 255, 0, "the ellipse's center, (300, 330)"},
        {370, 70, 255, 255, 0, "inside the ellipse, 70 along its x radius of 80"},
        {300, 120, -1, 0, 0, "50 below the ellipse's center, past its y radius of 40"},
        {500, 70, 0, 128, 0, "the middle of the rectangle from (430, 290), 140 by 80"},
        {433, 107, 0, 128, 0, "just inside its bottom-left corner"},
        {567, 33, 0, 128, 0, "just inside its top-right corner"},
        {425, 70, -1, 0, 0, "left of the rectangle"},
        {500, 115, -1, 0, 0, "below the rectangle"},
        {700, 70, 255, 165, 0, "the hexagon's center, (700, 330)"},
        {500, 240, 0, 255, 255, "inside the path's drop, (500, 160)"},
        {560, 240, -1, 0, 0, "right of the drop"},
        {40, 360, 0, 255, 255, "the first palette swatch, aqua"},
        {88, 360, 0, 0, 0, "the second, black"},
        {568, 360, 255, 0, 0, "the twelfth, red"},
        {712, 360, 255, 255, 0, "the fifteenth, yellow"},
        {760, 360, -1, 0, 0, "the transparent swatch"},
    };
    for (Probe const& probe : probes) {
        Rgba const pixel = picture.at(probe.x, probe.row);
        if (probe.red < 0)
            EXPECT_TRUE(isBackground(pixel)) << probe.what;
        else
            EXPECT_TRUE(isColour(pixel, probe.red, probe.green, probe.blue)) << probe.what;
    }
}

class Plot : public testing::TestWithParam<Renderer> {
protected:
    // Each renderer draws the plot once, for all the tests that probe it.
    void SetUp() override {
        auto drawn = drawings.find(GetParam());
        if (drawn == drawings.end())
            drawn = drawings.emplace(GetParam(), runAndRender(SVG_PLOT_PATH, "plot.svg", GetParam())).first;
        plot = drawn->second;
        ASSERT_EQ(plot.picture.error, "");
        ASSERT_EQ(plot.picture.width, 600u);
        ASSERT_EQ(plot.picture.height, 240u);
    }

    // The mean row of the pixels of a colour in one column, or -1 if none is.
    template <typename PixelTest>
    static double meanRow(std::uint32_t column, PixelTest test) {
        double sum = 0;
        int count = 0;
        for (std::uint32_t row = 0; row < plot.picture.height; ++row) {
            if (test(plot.picture.at(column, row))) {
                sum += row;
                ++count;
            }
        }
        return count == 0 ? -1 : sum / count;
    }

    // One user unit is 80 pixels, and the user's (0, 0) is pixel (40, 120): x goes
    // to column 80 (x + 0.5), y to row 240 - 80 (y + 1.5), the x axis on row 120.
    static double columnOf(double x) { return 80 * (x + 0.5); }
    static double rowOf(double y) { return 240 - 80 * (y + 1.5); }

    // Lenient enough to catch the curves' smoothed edges and the text's.
    static bool isRed(Rgba pixel) { return pixel.alpha >= 96 && pixel.red >= 160 && pixel.green <= 96; }
    static bool isBlue(Rgba pixel) { return pixel.alpha >= 96 && pixel.blue >= 160 && pixel.red <= 96; }
    static bool isDark(Rgba pixel) {
        return pixel.alpha >= 64 && pixel.red <= 64 && pixel.green <= 64 && pixel.blue <= 64;
    }

    static inline std::map<Renderer, Example> drawings;
    static inline Example plot;
};

TEST_P(Plot, TheDocsPictureIsTheExamplesOutput) {
    EXPECT_EQ(plot.svg, test_support::readFile(SVG_DOCS_DIR "/plot.svg"));
}

TEST_P(Plot, CurvesCrossTheAxisWhereTheFunctionIsZero) {
    double const pi = std::acos(-1.0);
    auto const column = [](double x) { return static_cast<std::uint32_t>(std::lround(columnOf(x))); };
    auto const row = rowOf;
    auto const red = isRed;
    auto const blue = isBlue;
    auto const dark = isDark;

    struct Sample {
        double x;
        double sine, cosine;  // the functions' values there
        char const* what;
    } const samples[] = {
        {pi / 2, 1, 0, "x = pi/2: cos crosses the axis, sin at its top"},
        {pi, 0, -1, "x = pi: sin crosses the axis, cos at its bottom"},
        {3 * pi / 2, -1, 0, "x = 3pi/2: cos crosses the axis, sin at its bottom"},
    };
    for (Sample const& sample : samples) {
        EXPECT_NEAR(meanRow(column(sample.x), red), row(sample.sine), 2) << "sin, " << sample.what;
        EXPECT_NEAR(meanRow(column(sample.x), blue), row(sample.cosine), 2) << "cos, " << sample.what;
    }
    EXPECT_NEAR(meanRow(column(0.75), dark), row(0), 1.5) << "the x axis";
    EXPECT_NEAR(meanRow(column(0.75), red), row(std::sin(0.75)), 2) << "sin rising from the origin";
}

// A legend label's box is where its text can be: from the point it is written
// at, 0.6 em a character to the right, 0.8 em up and 0.25 em down, and 3 pixels
// more all round. The label's own glyphs are in it; no dark pixel (an axis, a
// tick or a tick label) and no pixel of the other label's colour is. The label
// shares its colour with a curve, so the curves are caught at the box's rim: a
// curve's stroke is unbroken and reaches beyond any such box, so one that ran
// through the box would colour the rim, where no red or blue pixel may be.
TEST_P(Plot, TheLegendLabelsLieClearOfTheCurvesAndTheAxes) {
    double const em = 12;
    double const margin = 3;
    struct Label {
        double x, y;  // where the example writes it, in user units
        char const* text;
        bool (*own_colour)(Rgba);
        bool (*other_colour)(Rgba);
    } const labels[] = {
        {3.75, 0.8, "sin x", isRed, isBlue},
        {3.75, 0.6, "cos x", isBlue, isRed},
    };
    RgbaImage const& picture = plot.picture;
    for (Label const& label : labels) {
        SCOPED_TRACE(label.text);
        auto const left = static_cast<std::uint32_t>(std::floor(columnOf(label.x) - margin));
        auto const right = static_cast<std::uint32_t>(
            std::ceil(columnOf(label.x) + 0.6 * em * std::string(label.text).size() + margin));
        auto const top = static_cast<std::uint32_t>(std::floor(rowOf(label.y) - 0.8 * em - margin));
        auto const bottom = static_cast<std::uint32_t>(std::ceil(rowOf(label.y) + 0.25 * em + margin));
        ASSERT_LT(right, picture.width);
        ASSERT_LT(bottom, picture.height);

        int own = 0, other = 0, dark = 0, on_rim = 0;
        for (std::uint32_t row = top; row <= bottom; ++row) {
            for (std::uint32_t column = left; column <= right; ++column) {
                Rgba const pixel = picture.at(column, row);
                own += label.own_colour(pixel);
                other += label.other_colour(pixel);
                dark += isDark(pixel);
                // Two pixels thick, so that no slant of a 2-pixel stroke slips through it.
                bool const rim = row <= top + 1 || row + 1 >= bottom || column <= left + 1 || column + 1 >= right;
                on_rim += rim && (isRed(pixel) || isBlue(pixel));
            }
        }
        EXPECT_GE(own, 20) << "the label's text is in its box, columns " << left << " to " << right << ", rows "
                           << top << " to " << bottom;
        EXPECT_EQ(other, 0) << "pixels of the other curve or label in the box";
        EXPECT_EQ(dark, 0) << "pixels of an axis, a tick or a tick label in the box";
        EXPECT_EQ(on_rim, 0) << "red or blue pixels on the box's rim: a curve runs through it";
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, Gallery, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());
INSTANTIATE_TEST_SUITE_P(Renderers, Plot, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());

}  // namespace
