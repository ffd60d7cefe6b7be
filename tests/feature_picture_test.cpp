// Turns, labels, dashes and opacity as real renderers draw them: each drawing
// is made with the library, saved, and drawn by rsvg-convert and by headless
// Chromium, and the same probes must pass under both. Every drawing has its
// origin at the bottom left, where a sign slip in a turn shows. Probes keep
// clear of edges, where the two renderers smooth differently.
#include "support/png_image.hpp"
#include "support/renderers.hpp"
#include "support/temp_dir.hpp"

#include <svg_writer/svg.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::Renderer;
using test_support::Rgba;
using test_support::RgbaImage;

bool isBackground(Rgba pixel) { return pixel.alpha <= 16; }

// Opaque, and within tolerance of the colour in each component.
bool isColour(Rgba pixel, double red, double green, double blue, double tolerance = 40) {
    auto const near = [&](int value, double wanted) { return std::abs(value - wanted) <= tolerance; };
    return pixel.alpha >= 250 && near(pixel.red, red) && near(pixel.green, green) && near(pixel.blue, blue);
}

// Any part of a glyph, its smoothed rim too.
bool isInk(Rgba pixel) { return pixel.alpha >= 96; }

std::string describe(Rgba pixel) {
    return "rgba(" + std::to_string(pixel.red) + "," + std::to_string(pixel.green) + "," +
           std::to_string(pixel.blue) + "," + std::to_string(pixel.alpha) + ")";
}

// The smallest box that holds every pixel that passes the test, in columns
// and rows; empty when none does.
struct InkBox {
    bool empty = true;
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
};

template <typename PixelTest>
InkBox inkBox(RgbaImage const& picture, std::uint32_t top, std::uint32_t bottom, PixelTest test) {
    InkBox box;
    for (std::uint32_t row = top; row <= bottom && row < picture.height; ++row) {
        for (std::uint32_t column = 0; column < picture.width; ++column) {
            if (!test(picture.at(column, row))) continue;
            if (box.empty) {
                box = {false, column, column, row, row};
                continue;
            }
            box.left = std::min(box.left, column);
            box.right = std::max(box.right, column);
            box.top = std::min(box.top, row);
            box.bottom = std::max(box.bottom, row);
        }
    }
    return box;
}

class FeaturePicture : public testing::TestWithParam<Renderer> {
protected:
    static constexpr double width = 300, height = 200;

    // The drawing that draw adds to a document of width by height with the
    // origin at the bottom left, saved and rendered.
    static RgbaImage render(std::function<void(svg::Document&)> const& draw) {
        test_support::TempDir dir;
        std::string const file = dir / "drawing.svg";
        svg::Document document(
            file, svg::Layout(svg::Dimensions(width, height), svg::Layout::BottomLeft, 1, svg::Point(0, 0)));
        draw(document);
        EXPECT_TRUE(document.save());
        return test_support::render(GetParam(), file);
    }

    // The pixel that holds the user's point: user y grows upwards from the
    // bottom row. A point off the picture fails the test, as a probe there
    // would read nothing that the drawing made.
    static Rgba at(RgbaImage const& picture, double x, double y) {
        double const column = std::floor(x), row = std::floor(height - y);
        if (!(column >= 0 && column < picture.width && row >= 0 && row < picture.height)) {
            ADD_FAILURE() << "a probe off the picture, at (" << x << ", " << y << ")";
            return Rgba{0, 0, 0, 0};
        }
        return picture.at(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    }

    static void expectWholePicture(RgbaImage const& picture) {
        ASSERT_EQ(picture.error, "");
        ASSERT_EQ(picture.width, static_cast<std::uint32_t>(width));
        ASSERT_EQ(picture.height, static_cast<std::uint32_t>(height));
    }

    static inline svg::Stroke const no_stroke{-1, svg::Color(svg::Color::Black)};
    static inline svg::Font const font{20, "DejaVu Sans"};
};

// A square in each corner of the page lands on the corner's pixels exactly:
// the picture is all there is, with no margin, scroll bar or offset.
TEST_P(FeaturePicture, ThePictureFillsTheWholeImage) {
    RgbaImage const picture = render([](svg::Document& document) {
        document << svg::Rectangle(svg::Point(0, 0), 2, 2, svg::Fill(svg::Color::Red), no_stroke)
                 << svg::Rectangle(svg::Point(width - 2, 0), 2, 2, svg::Fill(svg::Color::Lime), no_stroke)
                 << svg::Rectangle(svg::Point(0, height - 2), 2, 2, svg::Fill(svg::Color::Blue), no_stroke)
                 << svg::Rectangle(svg::Point(width - 2, height - 2), 2, 2, svg::Fill(svg::Color::Yellow),
                                   no_stroke);
    });
    expectWholePicture(picture);
    std::uint32_t const last_column = picture.width - 1, last_row = picture.height - 1;
    struct Corner {
        std::uint32_t column, row;
        int inward_x, inward_y;  // the direction into the page
        int red, green, blue;
        char const* what;
    } const corners[] = {
        {0, last_row, 1, -1, 255, 0, 0, "bottom left"},
        {last_column, last_row, -1, -1, 0, 255, 0, "bottom right"},
        {0, 0, 1, 1, 0, 0, 255, "top left"},
        {last_column, 0, -1, 1, 255, 255, 0, "top right"},
    };
    for (Corner const& corner : corners) {
        SCOPED_TRACE(corner.what);
        auto const inward = [&](int steps) {
            return picture.at(
                static_cast<std::uint32_t>(static_cast<int>(corner.column) + steps * corner.inward_x),
                static_cast<std::uint32_t>(static_cast<int>(corner.row) + steps * corner.inward_y));
        };
        EXPECT_TRUE(isColour(inward(0), corner.red, corner.green, corner.blue, 8)) << describe(inward(0));
        EXPECT_TRUE(isColour(inward(1), corner.red, corner.green, corner.blue, 8)) << describe(inward(1));
        EXPECT_TRUE(isBackground(inward(2))) << describe(inward(2));
    }
}

// A bar along +x from its corner, in a group turned by +30 degrees about that
// corner: with y up, +30 turns it counter-clockwise, so its far end rises.
TEST_P(FeaturePicture, AGroupTurnedByPlusThirtyDegreesTurnsCounterClockwise) {
    svg::Point const corner(60, 80);
    double const length = 180, thickness = 20;
    RgbaImage const picture = render([&](svg::Document& document) {
        svg::Group group(svg::Transform().rotate(30, corner));
        group << svg::Rectangle(corner, length, thickness, svg::Fill(svg::Color::Blue), no_stroke);
        document << group;
    });
    expectWholePicture(picture);

    double const pi = std::acos(-1.0);
    // The point at distance along the bar's axis and across it, 10 being the
    // middle of its thickness, once the bar is turned by degrees.
    auto const turned = [&](double along, double across, double degrees) {
        double const angle = degrees * pi / 180;
        return svg::Point(corner.x + along * std::cos(angle) - across * std::sin(angle),
                          corner.y + along * std::sin(angle) + across * std::cos(angle));
    };
    for (double const along : {40.0, 90.0, 140.0}) {
        SCOPED_TRACE("along the bar by " + std::to_string(along));
        svg::Point const counter_clockwise = turned(along, thickness / 2, 30);
        svg::Point const clockwise = turned(along, thickness / 2, -30);
        svg::Point const unturned = turned(along, thickness / 2, 0);
        Rgba const on_bar = at(picture, counter_clockwise.x, counter_clockwise.y);
        EXPECT_TRUE(isColour(on_bar, 0, 0, 255))
            << "where a counter-clockwise turn puts the bar: " << describe(on_bar);
        EXPECT_TRUE(isBackground(at(picture, clockwise.x, clockwise.y)))
            << "where a clockwise turn would put it";
        EXPECT_TRUE(isBackground(at(picture, unturned.x, unturned.y))) << "where it lies unturned";
    }
}

// A label turned by 90 degrees reads from bottom to top: its ink starts at
// the anchor and runs up the page, and the letters' tops face left, so the
// strip lies left of the anchor, between the baseline and the cap height.
TEST_P(FeaturePicture, ALabelTurnedByNinetyDegreesReadsFromBottomToTop) {
    double const x = 150, y = 40;
    RgbaImage const picture = render([&](svg::Document& document) {
        document << svg::Text(svg::Point(x, y), "HHHHHHHH", svg::Fill(svg::Color::Black), font, no_stroke)
                        .withRotation(90);
    });
    expectWholePicture(picture);
    InkBox const ink = inkBox(picture, 0, picture.height - 1, isInk);
    ASSERT_FALSE(ink.empty);
    double const column = x, row = height - y;
    // Eight capitals of 0.75 em each, and a cap height of 0.73 em, in DejaVu Sans.
    EXPECT_NEAR(ink.bottom, row, 4) << "the first letter starts at the anchor";
    EXPECT_NEAR(row - ink.top, 8 * 0.75 * font.size, 8) << "the run goes up from the anchor";
    EXPECT_NEAR(ink.right, column, 2) << "the baseline runs up through the anchor";
    EXPECT_NEAR(column - ink.left, 0.73 * font.size, 3) << "the letters stand to its left";
}

// The anchor holds the start, the middle or the end of the label: the share
// of the ink left of the anchor is none, half or all of it.
TEST_P(FeaturePicture, AnAnchoredLabelHoldsItsPointAtItsStartMiddleOrEnd) {
    struct Case {
        svg::Anchor anchor;
        double share_left;  // of the ink's width
        double y;           // of the label's baseline, one label a band
        char const* what;
    } const cases[] = {
        {svg::Anchor::Start, 0, 150, "start"},
        {svg::Anchor::Middle, 0.5, 100, "middle"},
        {svg::Anchor::End, 1, 50, "end"},
    };
    double const x = 150;
    RgbaImage const picture = render([&](svg::Document& document) {
        for (Case const& label : cases)
            document << svg::Text(svg::Point(x, label.y), "HHHHHH", svg::Fill(svg::Color::Black), font,
                                  no_stroke)
                            .withAnchor(label.anchor);
    });
    expectWholePicture(picture);
    for (Case const& label : cases) {
        SCOPED_TRACE(label.what);
        // The capitals stand on the baseline and are less than 20 high.
        auto const baseline = static_cast<std::uint32_t>(height - label.y);
        InkBox const ink = inkBox(picture, baseline - 20, baseline + 2, isInk);
        ASSERT_FALSE(ink.empty);
        double const ink_width = ink.right - ink.left;
        EXPECT_NEAR(ink_width, 6 * 0.75 * font.size, 8) << "the whole label is in its band";
        EXPECT_NEAR(x - ink.left, label.share_left * ink_width, 4)
            << "ink from column " << ink.left << " to " << ink.right << ", the anchor at " << x;
    }
}

// Dashes of 20 and gaps of 10 along a line, from its start or from a point in
// the pattern: ink in every dash, none in any gap, away from the dashes' ends.
TEST_P(FeaturePicture, ADashedLineHasItsGapsWhereTheDashArraySays) {
    struct Case {
        double y;
        double offset;  // into the pattern, where the line starts
        char const* what;
    } const cases[] = {
        {140, 0, "from the start of the pattern"},
        {60, 15, "15 into the pattern"},
    };
    double const start = 20, end = 280, dash = 20, gap = 10;
    RgbaImage const picture = render([&](svg::Document& document) {
        for (Case const& line : cases)
            document << svg::Line(
                svg::Point(start, line.y), svg::Point(end, line.y),
                svg::Stroke(8, svg::Color(svg::Color::Black)).withDash({dash, gap}, line.offset));
    });
    expectWholePicture(picture);
    for (Case const& line : cases) {
        SCOPED_TRACE(line.what);
        int dashes = 0, gaps = 0;
        for (double x = start + 0.5; x < end; x += 1) {
            double const phase = std::fmod(x - start + line.offset, dash + gap);
            double const to_an_end = std::min({phase, std::abs(phase - dash), dash + gap - phase});
            if (to_an_end < 3) continue;  // the smoothed ends of a dash
            bool const in_dash = phase < dash;
            Rgba const pixel = at(picture, x, line.y);
            if (in_dash) {
                ++dashes;
                EXPECT_TRUE(isColour(pixel, 0, 0, 0)) << "a dash at x " << x << ": " << describe(pixel);
            } else {
                ++gaps;
                EXPECT_TRUE(isBackground(pixel)) << "a gap at x " << x << ": " << describe(pixel);
            }
        }
        EXPECT_GT(dashes, 100);
        EXPECT_GT(gaps, 30);
    }
}

// A fill of opacity a over white shows a·colour + (1 - a)·white.
TEST_P(FeaturePicture, AHalfOpaqueFillOverWhiteShowsTheBlendedColour) {
    struct Case {
        svg::Color::Defaults colour;
        double red, green, blue;  // the colour's own components
        double opacity;
        double x;  // of the square's left side
    } const cases[] = {
        {svg::Color::Blue, 0, 0, 255, 0.5, 20},
        {svg::Color::Red, 255, 0, 0, 0.25, 120},
        {svg::Color::Green, 0, 128, 0, 0.75, 220},
    };
    RgbaImage const picture = render([&](svg::Document& document) {
        document << svg::Rectangle(svg::Point(0, 0), width, height, svg::Fill(svg::Color::White), no_stroke);
        for (Case const& square : cases)
            document << svg::Rectangle(svg::Point(square.x, 60), 60, 60,
                                       svg::Fill(svg::Color(square.colour)).withOpacity(square.opacity),
                                       no_stroke);
    });
    expectWholePicture(picture);
    EXPECT_TRUE(isColour(at(picture, 150, 160), 255, 255, 255, 1)) << "the white below";
    for (Case const& square : cases) {
        auto const blend = [&](double component) {
            return square.opacity * component + (1 - square.opacity) * 255;
        };
        Rgba const pixel = at(picture, square.x + 30, 90);
        EXPECT_TRUE(isColour(pixel, blend(square.red), blend(square.green), blend(square.blue), 3))
            << "opacity " << square.opacity << ": " << describe(pixel) << ", wanted rgb(" << blend(square.red)
            << "," << blend(square.green) << "," << blend(square.blue) << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, FeaturePicture, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());

}  // namespace
