// Turns, labels, dashes, opacity and the definitions (gradients, patterns,
// clips, markers, filters, masks, pictures and symbols) as real renderers draw them:
// each drawing is made with the library, saved, and drawn by rsvg-convert and
// by headless Chromium, and the same probes must pass under both. Most
// drawings have their origin at the bottom left, where a sign slip in a turn
// or a mirror shows; pictures, symbols, text and filters are drawn under every
// origin. Probes keep clear of edges, where the two renderers smooth differently.
#include "support/png_image.hpp"
#include "support/renderers.hpp"
#include "support/temp_dir.hpp"

#include <svg_writer/svg.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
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
        return render(
            svg::Layout(svg::Dimensions(width, height), svg::Layout::BottomLeft, 1, svg::Point(0, 0)), draw);
    }

    // The same under a layout of the caller's, of width by height.
    static RgbaImage render(svg::Layout const& layout, std::function<void(svg::Document&)> const& draw) {
        test_support::TempDir dir;
        std::string const file = dir / "drawing.svg";
        svg::Document document(file, layout);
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

// A gradient from blue at the lower user y to white at the higher, in user
// units over the page and in fractions of a shorter bar's box: under a bottom
// left origin, blue lies at the bottom of each and white at the top.
TEST_P(FeaturePicture, AVerticalGradientRunsFromItsFirstStopAtTheLowerUserY) {
    struct Case {
        double left;         // of the bar, 100 wide
        double bottom, top;  // of the bar
        char const* what;
    } const cases[] = {
        {20, 0, height, "in user units"},
        {180, 40, 160, "in fractions of the box"},
    };
    RgbaImage const picture = render([&](svg::Document& document) {
        svg::LinearGradient user(svg::Id("user"), svg::Point(0, 0), svg::Point(0, height));
        user << svg::Stop(0, svg::Color(svg::Color::Blue)) << svg::Stop(1, svg::Color(svg::Color::White));
        svg::LinearGradient box(svg::Id("box"), svg::BoxPoint(0, 0), svg::BoxPoint(0, 1));
        box << svg::Stop(0, svg::Color(svg::Color::Blue)) << svg::Stop(1, svg::Color(svg::Color::White));
        document << user << box;
        document << svg::Rectangle(svg::Point(cases[0].left, cases[0].bottom), 100,
                                   cases[0].top - cases[0].bottom, svg::Fill(user), no_stroke)
                 << svg::Rectangle(svg::Point(cases[1].left, cases[1].bottom), 100,
                                   cases[1].top - cases[1].bottom, svg::Fill(box), no_stroke);
    });
    expectWholePicture(picture);
    for (Case const& bar : cases) {
        SCOPED_TRACE(bar.what);
        double const x = bar.left + 50, span = bar.top - bar.bottom;
        // A tenth of the way up and down: the stops blend to 10% white and 10% blue.
        Rgba const low = at(picture, x, bar.bottom + 0.1 * span), high = at(picture, x, bar.top - 0.1 * span);
        EXPECT_TRUE(isColour(low, 25.5, 25.5, 255, 20)) << "near the bottom: " << describe(low);
        EXPECT_TRUE(isColour(high, 229.5, 229.5, 255, 20)) << "near the top: " << describe(high);
        // And it blends evenly in between: red and green rise with the height.
        Rgba const middle = at(picture, x, bar.bottom + 0.5 * span);
        EXPECT_TRUE(isColour(middle, 127.5, 127.5, 255, 20)) << "half way: " << describe(middle);
    }
}

// A hatch: a tile whose line runs from its lower left to its upper right in
// user terms. Under a bottom left origin the lines rise to the right on the
// page: every probe along one rising diagonal (off the tiles' corners, where
// the stroke is cut) is dark, while along the falling diagonal that a
// mirrored tile would draw, ink shows only where the rising lines cross it.
TEST_P(FeaturePicture, AHatchPatternDrawsItsTileAsTheUserSeesIt) {
    double const tile = 20;
    RgbaImage const picture = render([&](svg::Document& document) {
        svg::Pattern hatch(svg::Id("hatch"), svg::Point(0, 0), tile, tile);
        hatch << svg::Line(svg::Point(0, 0), svg::Point(tile, tile),
                           svg::Stroke(3, svg::Color(svg::Color::Black)));
        document << hatch << svg::Rectangle(svg::Point(0, 0), width, height, svg::Fill(hatch), no_stroke);
    });
    expectWholePicture(picture);
    auto const dark = [](Rgba pixel) { return pixel.alpha >= 160 && pixel.red < 100; };
    int rising = 0, rising_dark = 0, falling = 0, falling_dark = 0;
    for (double x = 10.5; x < height - 10; x += 1) {
        double const in_tile = std::fmod(x, tile);
        if (in_tile < 4 || in_tile > tile - 4) continue;
        ++rising;
        Rgba const on_line = at(picture, x, x);  // the user line y = x, a tile's diagonal
        if (dark(on_line))
            ++rising_dark;
        else
            ADD_FAILURE() << "on a rising line at x " << x << ": " << describe(on_line);
        ++falling;
        if (dark(at(picture, x, height - x))) ++falling_dark;  // y = 200 - x, a mirrored tile's diagonal
    }
    EXPECT_GT(rising, 100);
    EXPECT_EQ(rising_dark, rising);
    // Lines 3 wide, 20/sqrt(2) apart across the falling diagonal: about a fifth is ink.
    EXPECT_LT(falling_dark, 0.4 * falling) << falling_dark << " of " << falling << " dark";
    EXPECT_GT(falling_dark, 0) << "the falling diagonal crosses the rising lines";
}

// A circle larger than the rectangle it is clipped to is drawn inside the
// rectangle and nowhere else.
TEST_P(FeaturePicture, AClippedCircleIsDrawnOnlyInsideItsClipRectangle) {
    double const left = 100, bottom = 50, side = 100;
    svg::Point const center(150, 100);
    double const radius = 90;
    RgbaImage const picture = render([&](svg::Document& document) {
        svg::ClipPath window(svg::Id("window"));
        window << svg::Rectangle(svg::Point(left, bottom), side, side, svg::Fill(svg::Color::Black),
                                 no_stroke);
        document << window
                 << svg::Circle(center, radius, svg::Fill(svg::Color::Red), no_stroke).withClip(window);
    });
    expectWholePicture(picture);
    int inside = 0;
    for (double y = 0.5; y < height; y += 1) {
        for (double x = 0.5; x < width; x += 1) {
            double const to_center = std::hypot(x - center.x, y - center.y);
            bool const in_circle = to_center < radius - 2;
            bool const in_window =
                x > left + 2 && x < left + side - 2 && y > bottom + 2 && y < bottom + side - 2;
            bool const out_of_both = to_center > radius + 2 || x < left - 2 || x > left + side + 2 ||
                                     y < bottom - 2 || y > bottom + side + 2;
            Rgba const pixel = at(picture, x, y);
            if (in_circle && in_window) {
                ++inside;
                if (!isColour(pixel, 255, 0, 0, 8)) {
                    ADD_FAILURE() << "inside the clip at (" << x << ", " << y << "): " << describe(pixel);
                    return;
                }
            } else if (out_of_both && !isBackground(pixel)) {
                ADD_FAILURE() << "outside the clip at (" << x << ", " << y << "): " << describe(pixel);
                return;
            }
        }
    }
    EXPECT_GT(inside, 90 * 90);
}

// An arrowhead at a line's end, for a line in each direction under a bottom
// left origin: the head, 6 stroke widths long and 4 wide, covers the end and
// its tip lies 1.5 stroke widths past it, pointing on along the line. So
// just past the end lies the head's colour and further on nothing; beside
// the line near its end, where the line itself is not, lies the head's
// colour, and beside it past the end nothing: a head turned back would have
// those the other way round.
TEST_P(FeaturePicture, AnArrowheadSitsAtTheLineEndAndPointsAlongIt) {
    double const stroke_width = 4;  // the head: 24 long, 16 wide, its tip 6 past the end
    struct Case {
        svg::Point start, end;
        char const* what;
    } const cases[] = {
        {{20, 160}, {120, 160}, "right"},
        {{280, 160}, {180, 160}, "left"},
        {{60, 20}, {60, 110}, "up"},
        {{240, 130}, {240, 40}, "down"},
    };
    RgbaImage const picture = render([&](svg::Document& document) {
        svg::Marker const arrow = svg::Marker::arrowhead(svg::Id("arrow"), 6, 4, svg::Fill(svg::Color::Red));
        document << arrow;
        for (Case const& c : cases) {
            svg::Line line(c.start, c.end, svg::Stroke(stroke_width, svg::Color(svg::Color::Black)));
            line.markers.end = arrow;
            document << line;
        }
    });
    expectWholePicture(picture);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        double const length = std::hypot(c.end.x - c.start.x, c.end.y - c.start.y);
        double const along_x = (c.end.x - c.start.x) / length, along_y = (c.end.y - c.start.y) / length;
        // The point `along` past the end on the line's axis and `beside` to its left.
        auto const probe = [&](double along, double beside) {
            return at(picture, c.end.x + along * along_x - beside * along_y,
                      c.end.y + along * along_y + beside * along_x);
        };
        struct Probe {
            double along, beside;
            bool head;  // the head's colour there, or else nothing at all
            char const* what;
        } const probes[] = {
            {2, 0, true, "just past the end"},
            {11, 0, false, "past the tip"},
            {-12, 4.5, true, "left of the line before its end"},
            {-12, -4.5, true, "right of the line before its end"},
            {12, 4.5, false, "left of the axis past the end"},
            {-30, 4.5, false, "left of the line before the head"},
        };
        for (Probe const& p : probes) {
            Rgba const pixel = probe(p.along, p.beside);
            if (p.head)
                EXPECT_TRUE(isColour(pixel, 255, 0, 0)) << p.what << ": " << describe(pixel);
            else
                EXPECT_TRUE(isBackground(pixel)) << p.what << ": " << describe(pixel);
        }
        EXPECT_TRUE(isColour(probe(-40, 0), 0, 0, 0)) << "the line itself";
    }
}

// The PNG bytes of a picture whose pixels are given row by row from the top.
std::vector<unsigned char> pngOf(std::uint32_t columns, std::uint32_t rows, std::vector<Rgba> const& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = columns;
    image.height = rows;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

// The page's pixel column and row of a user point under a layout of scale 1
// and no offset on the test's page: x from the right for right origins, y
// from the bottom for bottom ones.
struct PagePoint {
    double column, row;
};

PagePoint pagePoint(svg::Layout::Origin origin, double x, double y, double page_width, double page_height) {
    bool const right = origin == svg::Layout::TopRight || origin == svg::Layout::BottomRight;
    bool const bottom = origin == svg::Layout::BottomLeft || origin == svg::Layout::BottomRight;
    return {right ? page_width - x : x, bottom ? page_height - y : y};
}

svg::Layout::Origin const all_origins[] = {svg::Layout::TopLeft, svg::Layout::BottomLeft,
                                           svg::Layout::TopRight, svg::Layout::BottomRight};

char const* nameOf(svg::Layout::Origin origin) {
    switch (origin) {
        case svg::Layout::TopLeft:
            return "top left";
        case svg::Layout::BottomLeft:
            return "bottom left";
        case svg::Layout::TopRight:
            return "top right";
        case svg::Layout::BottomRight:
            return "bottom right";
    }
    return "?";
}

// A 2 by 2 picture, red at its top left, stretched over a box and asked to
// be drawn unsmoothed: under every origin it covers the box's pixels on the
// page, upright and unmirrored, its red quarter at the top left. Neither
// renderer is seen to honour optimizeSpeed, SVG 1.1's only hint against
// smoothing (Chromium keeps the pixels sharp for CSS's "pixelated" alone), so
// the probes stand in the quarters' middles, where a smoothed picture too
// shows each pixel's own colour.
TEST_P(FeaturePicture, AnEmbeddedPictureStandsUprightUnderEveryOrigin) {
    std::vector<Rgba> const pixels = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    std::vector<unsigned char> const png = pngOf(2, 2, pixels);
    ASSERT_FALSE(png.empty());
    // Away from the page's middle on both axes, so that a mirror moves the box.
    double const x = 40, y = 30, box_width = 100, box_height = 80;
    for (svg::Layout::Origin const origin : all_origins) {
        SCOPED_TRACE(nameOf(origin));
        RgbaImage const picture = render(
            svg::Layout(svg::Dimensions(width, height), origin, 1, svg::Point(0, 0)),
            [&](svg::Document& document) {
                document << svg::Image(svg::Point(x, y), box_width, box_height, svg::ImageData::png(png))
                                .withFit(svg::Fit::Stretch)
                                .withSmooth(false);
            });
        expectWholePicture(picture);
        PagePoint const a = pagePoint(origin, x, y, width, height);
        PagePoint const b = pagePoint(origin, x + box_width, y + box_height, width, height);
        double const left = std::min(a.column, b.column), top = std::min(a.row, b.row);
        for (std::uint32_t index = 0; index < 4; ++index) {
            double const column = index % 2, row = index / 2;
            Rgba const wanted = pixels[index];
            // The middle of the quarter, where the pixel's colour is pure
            // even where the picture is smoothed after all.
            double const page_x = left + box_width * (column + 0.5) / 2;
            double const page_y = top + box_height * (row + 0.5) / 2;
            Rgba const pixel =
                picture.at(static_cast<std::uint32_t>(page_x), static_cast<std::uint32_t>(page_y));
            EXPECT_TRUE(isColour(pixel, wanted.red, wanted.green, wanted.blue, 8))
                << "the picture's pixel in column " << column << ", row " << row << " at page (" << page_x
                << ", " << page_y << "): " << describe(pixel);
        }
        // Nothing outside the box.
        for (PagePoint const outside :
             {PagePoint{left - 3, top + 10}, PagePoint{left + box_width + 3, top + 10},
              PagePoint{left + 10, top - 3}, PagePoint{left + 10, top + box_height + 3}})
            EXPECT_TRUE(isBackground(picture.at(static_cast<std::uint32_t>(outside.column),
                                                static_cast<std::uint32_t>(outside.row))))
                << "outside the box at (" << outside.column << ", " << outside.row << ")";
    }
}

// A use of a symbol, a square around the symbol's own (0, 0) but not centered
// on it, puts the square around the point it is used at, under a layout with
// a scale and an offset: each corner c of the square at the page point of
// ((x + c.x + dx)·s, (y + c.y + dy)·s), mirrored as the origin says. So the
// symbol's content is scaled and mirrored with the page, and moved once.
TEST_P(FeaturePicture, AUsedSymbolLiesAroundItsMappedPoint) {
    double const scale = 2, dx = 10, dy = 5;
    svg::Point const used(40, 30);
    svg::Point const low(-4, -2), high(6, 8);  // the square's corners, around (0, 0)
    for (svg::Layout::Origin const origin : {svg::Layout::BottomLeft, svg::Layout::TopRight}) {
        SCOPED_TRACE(nameOf(origin));
        RgbaImage const picture =
            render(svg::Layout(svg::Dimensions(width, height), origin, scale, svg::Point(dx, dy)),
                   [&](svg::Document& document) {
                       svg::Symbol mark(svg::Id("mark"));
                       mark << svg::Rectangle(low, high.x - low.x, high.y - low.y,
                                              svg::Fill(svg::Color::Blue), no_stroke);
                       document << mark << svg::Use(mark, used);
                   });
        expectWholePicture(picture);
        auto const page = [&](svg::Point const& corner) {
            return pagePoint(origin, (used.x + corner.x + dx) * scale, (used.y + corner.y + dy) * scale,
                             width, height);
        };
        PagePoint const a = page(low), b = page(high);
        InkBox const ink =
            inkBox(picture, 0, picture.height - 1, [](Rgba pixel) { return !isBackground(pixel); });
        ASSERT_FALSE(ink.empty);
        EXPECT_NEAR(ink.left, std::min(a.column, b.column), 1);
        EXPECT_NEAR(ink.right + 1, std::max(a.column, b.column), 1);
        EXPECT_NEAR(ink.top, std::min(a.row, b.row), 1);
        EXPECT_NEAR(ink.bottom + 1, std::max(a.row, b.row), 1);
        Rgba const middle = picture.at(static_cast<std::uint32_t>((a.column + b.column) / 2),
                                       static_cast<std::uint32_t>((a.row + b.row) / 2));
        EXPECT_TRUE(isColour(middle, 0, 0, 255, 8)) << describe(middle);
    }
}

// A symbol and a marker with view boxes under a top-right origin, which
// mirrors x: the same picture as SVG written by hand in its own coordinates.
// The symbol's box, 120 by 20 from its (0, 0), is fitted at its top left
// into the use's area, the page's size from the page point (0, 10): 2.5 page
// pixels to a unit, the box over rows 10 to 60, its user x = 0 on the right.
// Content outside the box is left out: the renderers part there (librsvg
// cuts a symbol with a view box at the box under overflow="visible", and
// draws it whole without; Chromium the other way round, at the use's area).
// The marker's box, 4 by 2 units into 8 by 4 stroke widths of 3, makes a
// unit 6 pixels; it points at 30 degrees from the user's +x towards the
// user's +y whatever the line, which under this origin is 150 degrees on the
// page, with the piece on the user's left of that direction, its ref point
// one unit behind the piece's start on the vertex.
TEST_P(FeaturePicture, ViewBoxesOfASymbolAndAMarkerDrawAsSvgWrittenByHand) {
    test_support::TempDir dir;
    svg::Layout const mirrored(svg::Dimensions(width, height), svg::Layout::TopRight, 1, svg::Point(0, 0));
    svg::Document document(dir / "unused.svg", mirrored);
    svg::Symbol bar(svg::Id("bar"));
    bar.withViewBox(svg::Point(0, 0), 120, 20).withAspect(svg::Align::XMinYMin, svg::Scaling::Meet)
        << svg::Rectangle(svg::Point(0, 0), 40, 20, svg::Fill(svg::Color::Red), no_stroke)
        << svg::Rectangle(svg::Point(80, 0), 40, 10, svg::Fill(svg::Color::Blue), no_stroke);
    svg::Marker tip(svg::Id("tip"), 8, 4);
    tip.withViewBox(svg::Point(0, -0.5), 4, 2).withRef(svg::Point(1, 0)).withOrient(30)
        << svg::Rectangle(svg::Point(0, 0), 4, 1, svg::Fill(svg::Color::Fuchsia), no_stroke);
    svg::Line line(svg::Point(150, 120), svg::Point(150, 170), svg::Stroke(3, svg::Color(svg::Color::Black)));
    line.markers.end = tip;
    document << bar << tip << svg::Use(bar, svg::Point(300, 10)) << line;
    // One picture for both, so that each renderer starts once: the library's
    // drawing on the left, its root kept as an inner svg, and the reference,
    // its ids its own, on the right.
    std::string const drawn = document.toString();
    std::string const page =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"600\" "
        "height=\"200\">\n" +
        drawn.substr(drawn.find("<svg ")) +
        "<svg x=\"300\" y=\"0\" width=\"300\" height=\"200\">\n<defs>\n"
        "<symbol id=\"ref-bar\" viewBox=\"0 0 120 20\" preserveAspectRatio=\"xMinYMin meet\" overflow=\"visible\">\n"
        "<rect x=\"80\" y=\"0\" width=\"40\" height=\"20\" fill=\"#ff0000\"/>\n"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"10\" fill=\"#0000ff\"/>\n</symbol>\n"
        "<marker id=\"ref-tip\" markerUnits=\"strokeWidth\" markerWidth=\"8\" markerHeight=\"4\" "
        "viewBox=\"0 -1.5 4 2\" refX=\"1\" refY=\"0\" orient=\"150\" overflow=\"visible\">\n"
        "<rect x=\"0\" y=\"-1\" width=\"4\" height=\"1\" fill=\"#ff00ff\"/>\n</marker>\n</defs>\n"
        "<use xlink:href=\"#ref-bar\" x=\"0\" y=\"10\"/>\n"
        "<line x1=\"150\" y1=\"120\" x2=\"150\" y2=\"170\" stroke=\"#000000\" stroke-width=\"3\" "
        "marker-end=\"url(#ref-tip)\"/>\n</svg>\n</svg>\n";
    test_support::writeFile(dir / "side_by_side.svg", page);
    RgbaImage const picture = test_support::render(GetParam(), dir / "side_by_side.svg");
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, 2 * static_cast<std::uint32_t>(width));
    ASSERT_EQ(picture.height, static_cast<std::uint32_t>(height));
    int different = 0, drawn_by_hand = 0;
    for (std::uint32_t row = 0; row < picture.height; ++row)
        for (std::uint32_t column = 0; column < picture.width / 2; ++column) {
            Rgba const a = picture.at(column, row), b = picture.at(column + picture.width / 2, row);
            drawn_by_hand += !isBackground(b);
            different += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 ||
                         std::abs(a.blue - b.blue) > 24 || std::abs(a.alpha - b.alpha) > 24;
        }
    EXPECT_GE(drawn_by_hand, 100 * 50 + 100 * 25 + 100) << "pixels the reference draws";
    EXPECT_LE(different, 20) << "pixels that differ from the reference";
    // Where the pieces lie on the page, worked out from the user's units
    // alone: so that a reference wrong in the same way fails as well.
    struct Probe {
        std::uint32_t column, row;
        double red, green, blue;  // negative: nothing there
        char const* what;
    } const probes[] = {
        {250, 35, 255, 0, 0, "the red piece, at the box's user x = 0"},
        {50, 20, 0, 0, 255, "the blue piece, at the box's far end"},
        {50, 50, -1, -1, -1, "below the blue piece"},
        {150, 35, -1, -1, -1, "between the pieces"},
        // The marker's piece from the vertex (150, 170): its middle, 1 unit
        // along 30 degrees and half a unit to the user's left, at user
        // (153.7, 175.6); half a unit to the right instead, nothing.
        {146, 175, 255, 0, 255, "the marker's piece, on the user's left"},
        {143, 170, -1, -1, -1, "the marker's other side"},
    };
    for (Probe const& p : probes) {
        Rgba const pixel = picture.at(p.column, p.row);
        if (p.red < 0)
            EXPECT_TRUE(isBackground(pixel)) << p.what << ": " << describe(pixel);
        else
            EXPECT_TRUE(isColour(pixel, p.red, p.green, p.blue)) << p.what << ": " << describe(pixel);
    }
}

// Under a scale of -1 the drawing is turned by half a turn, and a circle, its
// stroke and a label are drawn all the same, at their full size: a negative
// radius, width or font size would make a renderer drop them. The layout puts
// the user's (x, y) at page column 300 - x and row y.
TEST_P(FeaturePicture, UnderANegativeScaleACircleItsStrokeAndALabelAreDrawn) {
    svg::Layout const turned(svg::Dimensions(width, height), svg::Layout::BottomLeft, -1,
                             svg::Point(-width, -height));
    double const radius = 40, stroke_width = 6;
    RgbaImage const picture = render(turned, [&](svg::Document& document) {
        document << svg::Circle(svg::Point(100, 120), radius, svg::Fill(svg::Color::Red),
                                svg::Stroke(stroke_width, svg::Color(svg::Color::Black)))
                 << svg::Text(svg::Point(280, 40), "HHHH", svg::Fill(svg::Color::Black), font, no_stroke);
    });
    expectWholePicture(picture);
    auto const page = [&](double column, double row) {
        return picture.at(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    };
    double const column = width - 100, row = 120;
    struct Probe {
        double dx, dy;
        int red;  // 255 for the fill, 0 for the stroke, -1 for nothing at all
        char const* what;
    } const probes[] = {
        {0, 0, 255, "the center"},
        {radius - 12, 0, 255, "inside, right"},
        {radius, 0, 0, "the stroke, right"},
        {-radius, 0, 0, "the stroke, left"},
        {0, -radius, 0, "the stroke, top"},
        {0, radius, 0, "the stroke, bottom"},
        {radius + 8, 0, -1, "past the stroke"},
        {0, -radius - 8, -1, "above the stroke"},
    };
    for (Probe const& p : probes) {
        Rgba const pixel = page(column + p.dx + 0.5, row + p.dy + 0.5);
        if (p.red < 0)
            EXPECT_TRUE(isBackground(pixel)) << p.what << ": " << describe(pixel);
        else
            EXPECT_TRUE(isColour(pixel, p.red, 0, 0)) << p.what << ": " << describe(pixel);
    }
    // The label reads from its anchor at page (20, 40) rightwards, upright.
    InkBox const ink = inkBox(picture, 0, 70, isInk);
    ASSERT_FALSE(ink.empty) << "no label";
    EXPECT_NEAR(ink.left, 20, 3) << "the label starts at its anchor";
    EXPECT_NEAR(ink.bottom + 1, 40, 2) << "on its baseline";
    EXPECT_NEAR(40 - ink.top, 0.73 * font.size, 3) << "its capitals at full height";
    EXPECT_NEAR(ink.right - ink.left, 4 * 0.75 * font.size, 8) << "four capitals wide";
}

// One symbol whose square leaves its fill inherited is drawn red by one use
// and blue by another, and a green dot drawn once is drawn again by a use 60
// units right and 20 up on the page, under a mirroring origin and a scale.
TEST_P(FeaturePicture, UsesPaintASymbolAndMoveAnElementAsTheUserSees) {
    double const scale = 2;
    for (svg::Layout::Origin const origin : {svg::Layout::BottomLeft, svg::Layout::TopRight}) {
        SCOPED_TRACE(nameOf(origin));
        RgbaImage const picture =
            render(svg::Layout(svg::Dimensions(width, height), origin, scale, svg::Point(0, 0)),
                   [&](svg::Document& document) {
                       svg::Symbol swatch(svg::Id("swatch"));
                       swatch << svg::Rectangle(svg::Point(-5, -5), 10, 10, svg::Fill::inherited(), no_stroke);
                       document << swatch;
                       document << svg::Use(swatch, svg::Point(20, 20)).withFill(svg::Fill(svg::Color::Red));
                       document << svg::Use(swatch, svg::Point(50, 20)).withFill(svg::Fill(svg::Color::Blue));
                       document << svg::Circle(svg::Point(20, 60), 5, svg::Fill(svg::Color::Lime), no_stroke)
                                       .withId(svg::Id("dot"));
                       document << svg::Use(svg::Ref(svg::Id("dot")), svg::Point(30, 10));
                   });
        expectWholePicture(picture);
        auto const probe = [&](double x, double y) {
            PagePoint const p = pagePoint(origin, x * scale, y * scale, width, height);
            return picture.at(static_cast<std::uint32_t>(p.column), static_cast<std::uint32_t>(p.row));
        };
        EXPECT_TRUE(isColour(probe(20, 20), 255, 0, 0)) << describe(probe(20, 20));
        EXPECT_TRUE(isColour(probe(50, 20), 0, 0, 255)) << describe(probe(50, 20));
        EXPECT_TRUE(isColour(probe(20, 60), 0, 255, 0)) << "the dot drawn: " << describe(probe(20, 60));
        EXPECT_TRUE(isColour(probe(50, 70), 0, 255, 0)) << "the dot moved: " << describe(probe(50, 70));
        EXPECT_TRUE(isBackground(probe(50, 50))) << "nothing between: " << describe(probe(50, 50));
    }
}

// Arcs of both large-arc and both sweep values, drawn by the library under
// every origin at scales 1, 2.5 and -1, draw the same pixels as a reference
// written by hand in SVG's own coordinates. Each cell of the left half is a
// drawing of its own, 120 pixels square, nested in one picture so that one
// renderer run draws them all; the reference cells on the right hold the same
// four arcs in page pixels, mirrored as the cell's layout mirrors the page by
// a transform that the renderer applies itself: the arcs stay on the side the
// user drew them, however the library writes their flags and turns. The user
// draws in units of 1/|scale| pixel, so that every cell is the same size.
TEST_P(FeaturePicture, ArcsUnderEveryOriginAndScaleDrawAsAReferenceByHand) {
    constexpr int cell = 120;
    // Each arc closed into a filled segment, in a quarter of the cell of its
    // own: an ellipse of radii 20 and 12 turned by 30 degrees, on a chord of
    // 28, short enough that no radius is grown to reach it.
    struct Arc {
        bool large_arc, sweep;
        double x, y;  // the chord's left end, in page pixels of an unmirrored cell
        svg::Color::Defaults colour;
        char const* by_hand;
    } const arcs[] = {
        {false, false, 16, 30, svg::Color::Red, "M16,30 A20,12 30 0 0 44,30 Z"},
        {false, true, 76, 30, svg::Color::Lime, "M76,30 A20,12 30 0 1 104,30 Z"},
        {true, false, 16, 90, svg::Color::Blue, "M16,90 A20,12 30 1 0 44,90 Z"},
        {true, true, 76, 90, svg::Color::Fuchsia, "M76,90 A20,12 30 1 1 104,90 Z"},
    };
    // The page mirror of each layout: an origin on the right mirrors x, one
    // at the bottom y, and a negative scale turns both once more.
    struct Cell {
        svg::Layout::Origin origin;
        double scale;
        char const* mirror;
    } const cells[] = {
        {svg::Layout::TopLeft, 1, ""},
        {svg::Layout::TopLeft, 2.5, ""},
        {svg::Layout::TopLeft, -1, "matrix(-1 0 0 -1 120 120)"},
        {svg::Layout::BottomLeft, 1, "matrix(1 0 0 -1 0 120)"},
        {svg::Layout::BottomLeft, 2.5, "matrix(1 0 0 -1 0 120)"},
        {svg::Layout::BottomLeft, -1, "matrix(-1 0 0 1 120 0)"},
        {svg::Layout::TopRight, 1, "matrix(-1 0 0 1 120 0)"},
        {svg::Layout::TopRight, 2.5, "matrix(-1 0 0 1 120 0)"},
        {svg::Layout::TopRight, -1, "matrix(1 0 0 -1 0 120)"},
        {svg::Layout::BottomRight, 1, "matrix(-1 0 0 -1 120 120)"},
        {svg::Layout::BottomRight, 2.5, "matrix(-1 0 0 -1 120 120)"},
        {svg::Layout::BottomRight, -1, ""},
    };
    constexpr int columns = 4, rows = 3, half = columns * cell;
    std::string picture_text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(2 * half) +
                               "\" height=\"" + std::to_string(rows * cell) + "\">\n";
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        Cell const& c = cells[i];
        std::string const x = std::to_string(static_cast<int>(i) / rows * cell);
        std::string const y = std::to_string(static_cast<int>(i) % rows * cell);
        // A negative scale maps x to -(x + offset): an offset of -120 brings the cell back.
        double const unit = 1 / std::fabs(c.scale), offset = c.scale < 0 ? -cell : 0;
        svg::Document drawing("unused.svg", svg::Layout(svg::Dimensions(cell, cell), c.origin, c.scale,
                                                        svg::Point(offset, offset)));
        for (Arc const& arc : arcs) {
            svg::Path segment(svg::Point(arc.x * unit, arc.y * unit), svg::Fill(arc.colour), no_stroke);
            segment.arcTo(20 * unit, 12 * unit, 30, arc.large_arc, arc.sweep,
                          svg::Point((arc.x + 28) * unit, arc.y * unit));
            drawing << segment.close();
        }
        std::string const text = drawing.toString();
        std::size_t const root = text.find("<svg ");
        ASSERT_NE(root, std::string::npos) << text;
        picture_text += "<svg x=\"" + x + "\" y=\"" + y + "\" " + text.substr(root + 5);
        picture_text += "<svg x=\"" + std::to_string(half + std::stoi(x)) + "\" y=\"" + y + "\" width=\"" +
                        std::to_string(cell) + "\" height=\"" + std::to_string(cell) + "\">";
        picture_text += std::string("<g transform=\"") + c.mirror + "\">";
        for (Arc const& arc : arcs) {
            svg::Color const colour(arc.colour);
            picture_text += std::string("<path d=\"") + arc.by_hand + "\" fill=\"rgb(" + std::to_string(colour.red) +
                            "," + std::to_string(colour.green) + "," + std::to_string(colour.blue) + ")\"/>";
        }
        picture_text += "</g></svg>\n";
    }
    picture_text += "</svg>\n";
    test_support::TempDir dir;
    std::string const file = dir / "arcs.svg";
    std::ofstream(file) << picture_text;
    RgbaImage const picture = test_support::render(GetParam(), file);
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, static_cast<std::uint32_t>(2 * half));
    ASSERT_EQ(picture.height, static_cast<std::uint32_t>(rows * cell));
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        SCOPED_TRACE("origin " + std::to_string(cells[i].origin) + ", scale " + std::to_string(cells[i].scale));
        auto const left = static_cast<std::uint32_t>(static_cast<int>(i) / rows * cell);
        auto const top = static_cast<std::uint32_t>(static_cast<int>(i) % rows * cell);
        int drawn = 0, different = 0;
        for (std::uint32_t row = top; row < top + cell; ++row)
            for (std::uint32_t column = left; column < left + cell; ++column) {
                Rgba const a = picture.at(column, row), b = picture.at(column + half, row);
                drawn += !isBackground(a);
                different += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 ||
                             std::abs(a.blue - b.blue) > 24 || std::abs(a.alpha - b.alpha) > 24;
            }
        EXPECT_GE(drawn, 1500) << "pixels drawn";
        EXPECT_LE(different, 30) << "pixels that differ from the reference";
    }
}

// A cell of a picture of many, a drawing of its own under a layout of its
// own. The user draws in units of 1/|scale| page pixel, so that every cell
// is as large on the page whatever its scale.
struct CellLayout {
    svg::Layout::Origin origin;
    double scale;
};

std::string nameOf(CellLayout const& c) {
    return std::string(nameOf(c.origin)) + ", scale " + std::to_string(c.scale);
}

// The layout of such a cell, columns by rows pixels. A negative scale turns
// the drawing by half a turn about the user's (0, 0): the offset brings it
// back onto the cell.
svg::Layout cellLayout(CellLayout const& c, double columns, double rows) {
    double const back = c.scale < 0 ? -1 / std::fabs(c.scale) : 0;
    return svg::Layout(svg::Dimensions(columns, rows), c.origin, c.scale,
                       svg::Point(back * columns, back * rows));
}

// The corner of such a cell that the user's (0, 0) lies in: the origin's,
// or the opposite one under a negative scale.
struct Corner {
    bool right, bottom;
};

Corner userZero(CellLayout const& c) {
    bool const right = c.origin == svg::Layout::TopRight || c.origin == svg::Layout::BottomRight;
    bool const bottom = c.origin == svg::Layout::BottomLeft || c.origin == svg::Layout::BottomRight;
    return {right != (c.scale < 0), bottom != (c.scale < 0)};
}

// The user point that lands on the page point (column, row) of such a cell,
// a user unit being 1/|scale| pixel from that corner.
svg::Point userPoint(CellLayout const& c, double columns, double rows, double column, double row) {
    Corner const zero = userZero(c);
    double const unit = 1 / std::fabs(c.scale);
    return svg::Point((zero.right ? columns - column : column) * unit,
                      (zero.bottom ? rows - row : row) * unit);
}

// The page point of a user point in such a cell, the other way round.
PagePoint pageOf(CellLayout const& c, double columns, double rows, svg::Point const& user) {
    Corner const zero = userZero(c);
    double const size = std::fabs(c.scale);
    return {zero.right ? columns - user.x * size : user.x * size,
            zero.bottom ? rows - user.y * size : user.y * size};
}

CellLayout const every_origin_and_scale[] = {
    {svg::Layout::TopLeft, 1},     {svg::Layout::TopLeft, 2.5},     {svg::Layout::TopLeft, -1},
    {svg::Layout::BottomLeft, 1},  {svg::Layout::BottomLeft, 2.5},  {svg::Layout::BottomLeft, -1},
    {svg::Layout::TopRight, 1},    {svg::Layout::TopRight, 2.5},    {svg::Layout::TopRight, -1},
    {svg::Layout::BottomRight, 1}, {svg::Layout::BottomRight, 2.5}, {svg::Layout::BottomRight, -1},
};

// The library's drawing as an inner svg at page (x, y) of a larger picture.
std::string nestedAt(svg::Document const& drawing, int x, int y) {
    std::string const text = drawing.toString();
    std::size_t const root = text.find("<svg ");
    if (root == std::string::npos) {
        ADD_FAILURE() << "no root in " << text;
        return "";
    }
    return "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" " + text.substr(root + 5);
}

// The picture of columns by rows pixels around inner drawings, rendered; by
// Chromium as it stands that many seconds after it began, when given.
RgbaImage renderCells(Renderer renderer, int columns, int rows, std::string const& cells,
                      std::optional<double> seconds = std::nullopt) {
    test_support::TempDir dir;
    std::string const file = dir / "cells.svg";
    std::ofstream(file)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\""
        << columns << "\" height=\"" << rows << "\">\n"
        << cells << "</svg>\n";
    RgbaImage picture =
        seconds ? test_support::renderAt(file, *seconds) : test_support::render(renderer, file);
    EXPECT_EQ(picture.error, "");
    EXPECT_EQ(picture.width, static_cast<std::uint32_t>(columns));
    EXPECT_EQ(picture.height, static_cast<std::uint32_t>(rows));
    return picture;
}

// The box of the pixels that pass the test in columns left to right and rows
// top to bottom, the last ones left out.
template <typename PixelTest>
InkBox inkBoxIn(RgbaImage const& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                std::uint32_t bottom, PixelTest test) {
    InkBox box;
    for (std::uint32_t row = top; row < bottom && row < picture.height; ++row)
        for (std::uint32_t column = left; column < right && column < picture.width; ++column) {
            if (!test(picture.at(column, row))) continue;
            if (box.empty) box = {false, column, column, row, row};
            box.left = std::min(box.left, column);
            box.right = std::max(box.right, column);
            box.bottom = row;
        }
    return box;
}

// The ink of each run of rows that hold ink in a cell, from the top: one run
// a line of capitals, which have no descenders.
std::vector<InkBox> inkLines(RgbaImage const& picture, std::uint32_t left, std::uint32_t top,
                             std::uint32_t columns, std::uint32_t rows) {
    std::vector<InkBox> lines;
    std::uint32_t const right = left + columns;
    for (std::uint32_t row = top; row < top + rows; ++row) {
        if (inkBoxIn(picture, left, row, right, row + 1, isInk).empty) continue;
        if (lines.empty() || lines.back().bottom + 1 != row)
            lines.push_back(InkBox{false, 0, 0, row, row});
        else
            lines.back().bottom = row;
    }
    for (InkBox& line : lines) line = inkBoxIn(picture, left, line.top, right, line.bottom + 1, isInk);
    return lines;
}

// Ink of a colour: the glyph's smoothed rim too, whose colour a transparent
// background leaves as it is.
bool isInkOf(Rgba pixel, double red, double green, double blue) {
    auto const near = [](int value, double wanted) { return std::abs(value - wanted) <= 60; };
    return isInk(pixel) && near(pixel.red, red) && near(pixel.green, green) && near(pixel.blue, blue);
}

// A label of three lines, of 2, 4 and 6 capitals so that each line tells
// which it is, under every origin and scale: its lines lie one under another
// on the page in their order, the first on the label's point, each the line
// height further down, all starting at the label's x. A run added after the
// lines continues the last one.
TEST_P(FeaturePicture, TheLinesOfALabelLieUnderOneAnotherUnderEveryOriginAndScale) {
    constexpr int cell_width = 130, cell_height = 100, columns = 4;
    // In page pixels: the first baseline, the line height and the font size.
    double const x = 15, first_baseline = 30, line_height = 24, size = 16;
    double const capital = 0.75 * size, cap_height = 0.73 * size;  // DejaVu Sans's H
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        double const unit = 1 / std::fabs(c.scale);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        drawing << (svg::Text::lines(userPoint(c, cell_width, cell_height, x, first_baseline),
                                     {"HH", "HHHH", "HHHHHH"}, line_height * unit,
                                     svg::Fill(svg::Color::Black), svg::Font(size * unit, "DejaVu Sans"))
                    << svg::Span("H").withFill(svg::Fill(svg::Color::Blue)));
        cells += nestedAt(drawing, static_cast<int>(i) % columns * cell_width,
                          static_cast<int>(i) / columns * cell_height);
    }
    int const rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    RgbaImage const picture = renderCells(GetParam(), columns * cell_width, rows * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        SCOPED_TRACE(nameOf(every_origin_and_scale[i]));
        auto const left = static_cast<std::uint32_t>(static_cast<int>(i) % columns * cell_width);
        auto const top = static_cast<std::uint32_t>(static_cast<int>(i) / columns * cell_height);
        std::vector<InkBox> const lines = inkLines(picture, left, top, cell_width, cell_height);
        ASSERT_EQ(lines.size(), 3u) << "runs of rows with ink";
        for (std::size_t line = 0; line < 3; ++line) {
            SCOPED_TRACE("line " + std::to_string(line + 1));
            InkBox const& ink = lines[line];
            double const baseline = first_baseline + static_cast<double>(line) * line_height;
            EXPECT_NEAR(ink.bottom + 1.0 - top, baseline, 1.5) << "on its baseline";
            EXPECT_NEAR(baseline - (ink.top - top), cap_height, 2) << "capitals at full height";
            EXPECT_NEAR(ink.left - left, x + 1.5, 1.5) << "from the label's x";
            // The last line holds its six capitals and the blue one after them.
            double const capitals = line == 2 ? 7 : 2.0 * static_cast<double>(line + 1);
            EXPECT_NEAR(ink.right + 1.0 - ink.left, capitals * capital - 0.2 * size, 4)
                << "the width of " << capitals << " capitals";
        }
        InkBox const blue = inkBoxIn(picture, left, lines[2].top, left + cell_width, lines[2].bottom + 1,
                                     [](Rgba pixel) { return isInkOf(pixel, 0, 0, 255); });
        ASSERT_FALSE(blue.empty) << "the run after the lines";
        EXPECT_NEAR(blue.left - left, x + 6 * capital + 1.5, 2) << "after the last line's capitals";
    }
}

// Runs raised and lowered from a label's baseline: a superscript's ink ends
// above the ink of the run before it, a subscript's below, and a run shifted
// by a length 6 pixels above or below, up on the page for a positive one,
// under bottom and top origins alike. And a label below, its letters spaced
// by 5 pixels, is as much wider for each gap between its four capitals.
// Word spacing and the dominant baseline are left out: rsvg-convert (librsvg
// 2.54) draws both as if unset, where Chromium honours them.
TEST_P(FeaturePicture, ShiftedRunsSitAboveOrBelowTheBaselineAndSpacedLettersWidenALabel) {
    CellLayout const layouts[] = {{svg::Layout::BottomLeft, 1},
                                  {svg::Layout::TopLeft, 1},
                                  {svg::Layout::BottomRight, 2.5},
                                  {svg::Layout::TopRight, -1}};
    constexpr int cell_width = 160, cell_height = 80;
    double const size = 16, shift = 6, spacing = 5, spaced_baseline = 75;  // in page pixels
    std::string cells;
    for (std::size_t i = 0; i < std::size(layouts); ++i) {
        CellLayout const& c = layouts[i];
        double const unit = 1 / std::fabs(c.scale);
        svg::Text label(userPoint(c, cell_width, cell_height, 10, 45), "HH", svg::Fill(svg::Color::Black),
                        svg::Font(size * unit, "DejaVu Sans"));
        label << svg::Span("HH")
                     .withFill(svg::Fill(svg::Color::Red))
                     .withBaselineShift(svg::BaselineShift::Super)
              << svg::Span("HH")
                     .withFill(svg::Fill(svg::Color::Blue))
                     .withBaselineShift(svg::BaselineShift::Sub)
              << svg::Span("HH").withFill(svg::Fill(svg::Color::Lime)).withBaselineShift(shift * unit)
              << svg::Span("HH").withFill(svg::Fill(svg::Color::Fuchsia)).withBaselineShift(-shift * unit);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        drawing << label
                << svg::Text(userPoint(c, cell_width, cell_height, 10, spaced_baseline), "HHHH",
                             svg::Fill(svg::Color::Black), svg::Font(size * unit, "DejaVu Sans"))
                       .withLetterSpacing(spacing * unit);
        cells += nestedAt(drawing, 0, static_cast<int>(i) * cell_height);
    }
    RgbaImage const picture =
        renderCells(GetParam(), cell_width, static_cast<int>(std::size(layouts)) * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(layouts); ++i) {
        SCOPED_TRACE(nameOf(layouts[i]));
        auto const top = static_cast<std::uint32_t>(i) * cell_height;
        auto const label_rows = top + static_cast<std::uint32_t>(spaced_baseline - size);
        auto const ink = [&](double red, double green, double blue) {
            return inkBoxIn(picture, 0, top, cell_width, label_rows,
                            [&](Rgba pixel) { return isInkOf(pixel, red, green, blue); });
        };
        InkBox const normal = ink(0, 0, 0), super = ink(255, 0, 0), sub = ink(0, 0, 255);
        InkBox const up = ink(0, 255, 0), down = ink(255, 0, 255);
        ASSERT_FALSE(normal.empty || super.empty || sub.empty || up.empty || down.empty) << "a run not drawn";
        EXPECT_NEAR(normal.bottom + 1.0 - top, 45, 1.5) << "the label's baseline";
        EXPECT_LT(super.bottom + 2, normal.bottom) << "the superscript ends above the baseline";
        EXPECT_GT(sub.bottom, normal.bottom + 2) << "the subscript ends below the baseline";
        EXPECT_NEAR(static_cast<double>(normal.bottom) - up.bottom, shift, 1) << "a positive shift goes up";
        EXPECT_NEAR(static_cast<double>(down.bottom) - normal.bottom, shift, 1) << "a negative one down";
        // Each run after the one before it, on the same line.
        EXPECT_LT(normal.right, super.left);
        EXPECT_LT(super.right, sub.left);
        EXPECT_LT(sub.right, up.left);
        EXPECT_LT(up.right, down.left);
        InkBox const spaced = inkBoxIn(picture, 0, label_rows, cell_width, top + cell_height, isInk);
        ASSERT_FALSE(spaced.empty) << "the spaced label";
        EXPECT_NEAR(spaced.bottom + 1.0 - top, spaced_baseline, 1.5);
        // Four capitals, three gaps: DejaVu Sans's H is 0.75 em wide, its ink 0.2 em narrower.
        EXPECT_NEAR(spaced.right + 1.0 - spaced.left, 4 * 0.75 * size - 0.2 * size + 3 * spacing, 1.5)
            << "the width of four spaced capitals";
    }
}

// A half circle on the page, from its left end over the top to its right
// end or the other way round, as two cubic curves: its start and the three
// points of each curve, in page pixels.
std::vector<PagePoint> halfCircleOnThePage(double center_column, double center_row, double radius,
                                           bool from_the_left) {
    double const k = 0.5523 * radius, side = from_the_left ? -1 : 1;  // the start's side of the center
    return {{center_column + side * radius, center_row},     {center_column + side * radius, center_row - k},
            {center_column + side * k, center_row - radius}, {center_column, center_row - radius},
            {center_column - side * k, center_row - radius}, {center_column - side * radius, center_row - k},
            {center_column - side * radius, center_row}};
}

// The same as the user draws it in the cell: each control point maps as a
// point does, whatever the layout.
svg::Path halfCircle(CellLayout const& c, double columns, double rows, std::vector<PagePoint> const& page,
                     svg::Fill const& fill, svg::Stroke const& stroke) {
    auto const user = [&](std::size_t i) { return userPoint(c, columns, rows, page[i].column, page[i].row); };
    svg::Path path(user(0), fill, stroke);
    path.cubicTo(user(1), user(2), user(3));
    path.cubicTo(user(4), user(5), user(6));
    return path;
}

// A label along a half circle follows it: every pixel of its ink lies in a
// band along the curve as high as a capital, outside the circle when the
// path goes over the top from the left (the glyphs stand on the path's
// left) and inside it, upside down, when the path is written the other way
// round. It reads in the path's direction from the start offset on: its
// first run, red, lies nearer the path's start than its last, blue, each
// where the capitals' widths put it along the curve. Under each origin and
// scale of a table, the path drawn with the cell's user points. Chromium
// alone: rsvg-convert (librsvg 2.54) draws nothing of a text along a path.
TEST_P(FeaturePicture, ALabelAlongAPathFollowsTheCurveInTheDirectionItWasDrawn) {
    if (GetParam() == Renderer::RsvgConvert) GTEST_SKIP() << "librsvg draws no text along a path";
    CellLayout const layouts[] = {{svg::Layout::TopLeft, 1},     {svg::Layout::BottomLeft, 1},
                                  {svg::Layout::TopRight, 2.5},  {svg::Layout::BottomRight, 1},
                                  {svg::Layout::BottomLeft, -1}, {svg::Layout::TopRight, -1}};
    constexpr int cell_width = 200, cell_height = 100;
    double const radius = 40, center_row = 70, size = 10, start_offset = 8;  // in page pixels
    double const capital = 0.75 * size, cap_height = 0.73 * size;            // DejaVu Sans's H
    struct Arc {
        double center_column;
        bool from_the_left;
        char const* what;
    } const arcs[] = {{50, true, "drawn from the left"}, {150, false, "drawn from the right"}};
    std::string cells;
    for (std::size_t i = 0; i < std::size(layouts); ++i) {
        CellLayout const& c = layouts[i];
        double const unit = 1 / std::fabs(c.scale);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        for (Arc const& arc : arcs) {
            svg::Id const id("arc" + std::to_string(i) + (arc.from_the_left ? "left" : "right"));
            drawing << halfCircle(
                           c, cell_width, cell_height,
                           halfCircleOnThePage(arc.center_column, center_row, radius, arc.from_the_left),
                           svg::Fill::none(), no_stroke)
                           .withId(id);
            drawing << (svg::Text(svg::Point(0, 0), "", svg::Fill(svg::Color::Black),
                                  svg::Font(size * unit, "DejaVu Sans"))
                            .alongPath(svg::Ref(id))
                            .withStartOffset(start_offset * unit)
                        << svg::Span("HHH").withFill(svg::Fill(svg::Color::Red))
                        << svg::Span("HHH").withFill(svg::Fill(svg::Color::Blue)));
        }
        cells +=
            nestedAt(drawing, static_cast<int>(i) % 2 * cell_width, static_cast<int>(i) / 2 * cell_height);
    }
    RgbaImage const picture = renderCells(GetParam(), 2 * cell_width,
                                          static_cast<int>(std::size(layouts) + 1) / 2 * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    double const pi = std::acos(-1.0);
    for (std::size_t i = 0; i < std::size(layouts); ++i) {
        SCOPED_TRACE(nameOf(layouts[i]));
        int const left = static_cast<int>(i) % 2 * cell_width, top = static_cast<int>(i) / 2 * cell_height;
        for (Arc const& arc : arcs) {
            SCOPED_TRACE(arc.what);
            // The band the glyphs stand in, from the curve outwards or inwards.
            double const low = arc.from_the_left ? radius - 1.5 : radius - cap_height - 2;
            double const high = arc.from_the_left ? radius + cap_height + 2 : radius + 1.5;
            int ink = 0, off_the_band = 0;
            double red_along = 0, blue_along = 0;  // sums of the distance along the curve
            int red = 0, blue = 0;
            for (int row = top; row < top + cell_height; ++row)
                for (int column = left + static_cast<int>(arc.center_column) - cell_width / 4;
                     column < left + static_cast<int>(arc.center_column) + cell_width / 4; ++column) {
                    Rgba const pixel =
                        picture.at(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
                    if (!isInk(pixel)) continue;
                    ++ink;
                    double const dx = column + 0.5 - left - arc.center_column,
                                 up = center_row - (row + 0.5 - top);
                    double const distance = std::hypot(dx, up);
                    if (distance < low || distance > high) {
                        if (++off_the_band <= 5)
                            ADD_FAILURE() << "ink at (" << column - left << ", " << row - top << "), "
                                          << distance << " from the center";
                        continue;
                    }
                    // From the path's start, along the circle: the angle from
                    // the start's end, turned through the top.
                    double const angle = std::atan2(up, dx);
                    double const along = radius * (arc.from_the_left ? pi - angle : angle);
                    if (isInkOf(pixel, 255, 0, 0)) {
                        ++red;
                        red_along += along;
                    } else if (isInkOf(pixel, 0, 0, 255)) {
                        ++blue;
                        blue_along += along;
                    }
                }
            EXPECT_GT(ink, 90) << "pixels of the label";
            EXPECT_EQ(off_the_band, 0) << "pixels off the band along the curve";
            ASSERT_GT(red, 30);
            ASSERT_GT(blue, 30);
            // Each run's ink centered on the middle of its three capitals.
            EXPECT_NEAR(red_along / red, start_offset + 1.5 * capital, 4) << "the first run";
            EXPECT_NEAR(blue_along / blue, start_offset + 4.5 * capital, 4) << "the last run";
        }
    }
}

// Runs shifted by dx and dy and a label along a path, drawn by the library
// under every origin at scales 1, 2.5 and -1, draw the same pixels as a
// reference written by hand in SVG's own coordinates, as the arcs above do.
// The user's shifts go along the user's axes: the reference's shift of each
// is the page step from the user's point to the point shifted so, whichever
// way the cell's layout turns the axes. The path is a half circle that the
// user draws with the cell's points, so that it goes over the top from the
// page's left; the label follows it in the reference from the same start
// offset, in page pixels, and its last word, shifted by a dx, goes on along
// the path by as much in every cell, as a larger start offset would. Text
// reads left to right on the page in every cell, so no mirror stands around
// the reference. rsvg-convert draws no text along a path, in either half:
// only Chromium's is counted as drawn.
TEST_P(FeaturePicture, ShiftedRunsAndALabelAlongAPathDrawAsAReferenceByHand) {
    constexpr int cell_width = 160, cell_height = 100, columns = 4;
    constexpr int rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    constexpr int half = columns * cell_width;
    double const size = 11, start_offset = 10, along_dx = 6;  // in page pixels
    double const arc_column = 80, arc_row = 55, radius = 40;
    double const x = 12, y = 85;  // the shifted label's page point
    std::vector<double> const red_dy = {6, 3}, blue_dx = {4}, blue_dy = {-9};  // in page pixels
    auto const rgb = [](svg::Color::Defaults colour) {
        svg::Color const c(colour);
        return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
               ")";
    };
    auto const list = [](std::vector<double> const& values) {
        std::ostringstream text;
        for (std::size_t i = 0; i < values.size(); ++i) text << (i == 0 ? "" : " ") << values[i];
        return text.str();
    };
    std::vector<PagePoint> const curve = halfCircleOnThePage(arc_column, arc_row, radius, true);
    char const* const before[] = {"M", " C", " ", " ", " C", " ", " "};  // each of the curve's points
    std::string curve_by_hand;
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve_by_hand += before[i] + std::to_string(curve[i].column) + "," + std::to_string(curve[i].row);
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        double const unit = 1 / std::fabs(c.scale);
        int const left = static_cast<int>(i) % columns * cell_width,
                  top = static_cast<int>(i) / columns * cell_height;
        auto const scaled = [&](std::vector<double> values) {
            for (double& value : values) value *= unit;
            return values;
        };
        svg::Font const user_font(size * unit, "DejaVu Sans");
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        svg::Id const arc("arc" + std::to_string(i));
        drawing << halfCircle(c, cell_width, cell_height, curve, svg::Fill::none(), no_stroke).withId(arc);
        drawing << (svg::Text(svg::Point(0, 0), "along the ", svg::Fill(svg::Color::Black), user_font)
                        .alongPath(svg::Ref(arc))
                        .withStartOffset(start_offset * unit)
                    << svg::Span("curve").withDx({along_dx * unit}));
        svg::Point const at = userPoint(c, cell_width, cell_height, x, y);
        drawing << (svg::Text(at, "HH", svg::Fill(svg::Color::Black), user_font)
                    << svg::Span("HH").withFill(svg::Fill(svg::Color::Red)).withDy(scaled(red_dy))
                    << svg::Span("HH")
                           .withFill(svg::Fill(svg::Color::Blue))
                           .withDx(scaled(blue_dx))
                           .withDy(scaled(blue_dy)));
        cells += nestedAt(drawing, left, top);
        // The page step of a shift along the user's x or y.
        PagePoint const from = pageOf(c, cell_width, cell_height, at);
        auto const step_x = [&](std::vector<double> values) {
            for (double& value : values)
                value = pageOf(c, cell_width, cell_height, svg::Point(at.x + value * unit, at.y)).column -
                        from.column;
            return list(values);
        };
        auto const step_y = [&](std::vector<double> values) {
            for (double& value : values)
                value =
                    pageOf(c, cell_width, cell_height, svg::Point(at.x, at.y + value * unit)).row - from.row;
            return list(values);
        };
        std::ostringstream reference;
        reference << "<svg x=\"" << half + left << "\" y=\"" << top << "\" width=\"" << cell_width
                  << "\" height=\"" << cell_height << "\">"
                  << "<path id=\"ref-arc" << i << "\" d=\"" << curve_by_hand << "\" fill=\"none\"/>"
                  << "<text font-size=\"" << size << "\" font-family=\"DejaVu Sans\" fill=\""
                  << rgb(svg::Color::Black) << "\"><textPath xlink:href=\"#ref-arc" << i
                  << "\" startOffset=\"" << start_offset << "\">along the <tspan dx=\"" << along_dx
                  << "\">curve</tspan></textPath></text>"
                  << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size
                  << "\" font-family=\"DejaVu Sans\" fill=\"" << rgb(svg::Color::Black) << "\">HH<tspan dy=\""
                  << step_y(red_dy) << "\" fill=\"" << rgb(svg::Color::Red) << "\">HH</tspan><tspan dx=\""
                  << step_x(blue_dx) << "\" dy=\"" << step_y(blue_dy) << "\" fill=\"" << rgb(svg::Color::Blue)
                  << "\">HH</tspan></text></svg>\n";
        cells += reference.str();
    }
    RgbaImage const picture = renderCells(GetParam(), 2 * half, rows * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        SCOPED_TRACE(nameOf(every_origin_and_scale[i]));
        auto const left = static_cast<std::uint32_t>(static_cast<int>(i) % columns * cell_width);
        auto const top = static_cast<std::uint32_t>(static_cast<int>(i) / columns * cell_height);
        // The label along the path above the arc's row, the shifted one below it.
        auto const compare = [&](std::uint32_t from_row, std::uint32_t to_row, int least_drawn,
                                 char const* what) {
            int drawn = 0, different = 0;
            for (std::uint32_t row = top + from_row; row < top + to_row; ++row)
                for (std::uint32_t column = left; column < left + cell_width; ++column) {
                    Rgba const a = picture.at(column, row), b = picture.at(column + half, row);
                    drawn += !isBackground(a);
                    different += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 ||
                                 std::abs(a.blue - b.blue) > 24 || std::abs(a.alpha - b.alpha) > 24;
                }
            EXPECT_GE(drawn, least_drawn) << what << ": pixels drawn";
            EXPECT_LE(different, 20) << what << ": pixels that differ from the reference";
        };
        compare(0, static_cast<std::uint32_t>(arc_row), GetParam() == Renderer::Chromium ? 150 : 0,
                "along the path");
        compare(static_cast<std::uint32_t>(arc_row), cell_height, 150, "the shifted runs");
    }
}

// Animations drawn at fixed times: under every origin at scales 1, 2.5 and -1,
// each cell holds a square moved by a user displacement, a bar with a blue
// tip at its user +x end turned by 90 degrees about its middle, a black
// square faded out, a red square turned blue, and a dot moved along a path
// that goes right on the page and then down, all linear over 2 s and frozen
// at their ends. Headless Chromium draws the cells as they stand at 0, 1 and
// 2 s: the moved square half way and then the whole way along the user's
// displacement as the user sees it (up stays up), the tip where a turn from
// the user's +x towards the user's +y puts it and not where the opposite turn
// would, the faded square at alpha 1, 0.5 and 0, the colour red, the even
// mix of red and blue that Chromium's linear interpolation of colours draws,
// then blue, and the dot on the path's start, its corner and its end. The
// painted square, red at 0 s and blue at 2 s, shows that the page's script
// set the clock before the screenshot was taken. rsvg-convert does not
// animate: it draws the state at time 0, which is the drawing without its
// animations, the dot where it is drawn, about the user point at SVG's
// origin, the cell's top left corner.
TEST_P(FeaturePicture, AnimationsStandWhereTheUserSaysAtZeroOneAndTwoSecondsUnderEveryOriginAndScale) {
    constexpr int cell_width = 300, cell_height = 100, columns = 2;
    constexpr int rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    double const duration = 2, pi = std::acos(-1.0);
    // In page pixels: the moved square's middle and size, the bar's middle,
    // half length, thickness and the length of its tip, the faded and the
    // painted squares, each left, top and size, and the path's three points.
    PagePoint const moved_middle{35, 50}, bar_middle{120, 50};
    double const moved_size = 14, bar_half = 35, bar_thickness = 8, tip_length = 10;
    double const faded[3] = {180, 15, 20}, painted[3] = {180, 65, 20}, dot_radius = 6;
    PagePoint const path_points[3] = {{215, 20}, {275, 20}, {275, 80}};
    // In the user's units, 1/|scale| pixel each: the displacement.
    double const user_dx = 20, user_dy = 15;
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        svg::Layout const layout = cellLayout(c, cell_width, cell_height);
        double const unit = 1 / std::fabs(c.scale);
        auto const user = [&](PagePoint const& page) {
            return userPoint(c, cell_width, cell_height, page.column, page.row);
        };
        // A square of page left, top and size, in the cell's user points.
        auto const square = [&](double left, double top, double size, svg::Color::Defaults colour) {
            svg::Point const a = user({left, top}), b = user({left + size, top + size});
            return svg::Rectangle(svg::Point(std::min(a.x, b.x), std::min(a.y, b.y)), size * unit,
                                  size * unit, svg::Fill(colour), no_stroke);
        };
        auto const linear = [&](svg::Animation animation) {
            return animation.withDuration(duration).withFreeze();
        };
        // The bar and its tip along the user's x axis, drawn in the user's units about its middle.
        svg::Point const pivot = user(bar_middle);
        svg::Group bar;
        bar.withAnimation(linear(svg::Animation::turn(0, 90, pivot)))
            << svg::Rectangle(svg::Point(pivot.x - bar_half * unit, pivot.y - bar_thickness / 2 * unit),
                              (2 * bar_half - tip_length) * unit, bar_thickness * unit,
                              svg::Fill(svg::Color::Black), no_stroke)
            << svg::Rectangle(
                   svg::Point(pivot.x + (bar_half - tip_length) * unit, pivot.y - bar_thickness / 2 * unit),
                   tip_length * unit, bar_thickness * unit, svg::Fill(svg::Color::Blue), no_stroke);
        svg::Id const route("route" + std::to_string(i));
        svg::Path path(user(path_points[0]), svg::Fill::none(), no_stroke);
        path.lineTo(user(path_points[1])).lineTo(user(path_points[2]));
        svg::Document drawing("unused.svg", layout);
        drawing << square(moved_middle.column - moved_size / 2, moved_middle.row - moved_size / 2, moved_size,
                          svg::Color::Lime)
                       .withAnimation(linear(svg::Animation::move(
                           {svg::Point(0, 0), svg::Point(user_dx * unit, user_dy * unit)})))
                << bar
                << square(faded[0], faded[1], faded[2], svg::Color::Black)
                       .withAnimation(linear(svg::Animation::fade(1, 0)))
                << square(painted[0], painted[1], painted[2], svg::Color::Red)
                       .withAnimation(linear(svg::Animation::paint(
                           svg::Paint::Fill, {svg::Color(svg::Color::Red), svg::Color(svg::Color::Blue)})))
                << path.withId(route)
                << svg::Circle(svg::userPointAtSvgOrigin(layout), dot_radius * unit,
                               svg::Fill(svg::Color::Magenta), no_stroke)
                       .withAnimation(linear(svg::Animation::alongPath(svg::Ref(route))));
        cells += nestedAt(drawing, static_cast<int>(i) % columns * cell_width,
                          static_cast<int>(i) / columns * cell_height);
    }

    // The probes of every cell of a picture of the drawing as it stands when
    // the share done of each animation has passed; along says whether the
    // dot follows its path, which rsvg-convert leaves where it is drawn.
    auto const expectCells = [&](RgbaImage const& picture, double done, bool along) {
        for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
            CellLayout const& c = every_origin_and_scale[i];
            SCOPED_TRACE(nameOf(c));
            double const unit = 1 / std::fabs(c.scale);
            auto const left = static_cast<std::uint32_t>(static_cast<int>(i) % columns * cell_width);
            auto const top = static_cast<std::uint32_t>(static_cast<int>(i) / columns * cell_height);
            auto const pixel = [&](PagePoint const& page) {
                return picture.at(left + static_cast<std::uint32_t>(page.column),
                                  top + static_cast<std::uint32_t>(page.row));
            };
            auto const inkIn = [&](double from_column, double to_column, auto test) {
                return inkBoxIn(picture, left + static_cast<std::uint32_t>(from_column), top,
                                left + static_cast<std::uint32_t>(to_column), top + cell_height, test);
            };

            // The moved square: its ink box where the user's displacement, done so far, puts it.
            svg::Point const start =
                userPoint(c, cell_width, cell_height, moved_middle.column, moved_middle.row);
            PagePoint const now =
                pageOf(c, cell_width, cell_height,
                       svg::Point(start.x + done * user_dx * unit, start.y + done * user_dy * unit));
            InkBox const moved =
                inkIn(0, 70, [](Rgba p) { return p.alpha >= 128 && p.green >= 160 && p.red < 100; });
            ASSERT_FALSE(moved.empty) << "the moved square not drawn";
            EXPECT_NEAR(moved.left - left, now.column - moved_size / 2, 1) << "the moved square's left";
            EXPECT_NEAR(moved.right + 1.0 - left, now.column + moved_size / 2, 1) << "its right";
            EXPECT_NEAR(moved.top - top, now.row - moved_size / 2, 1) << "its top";
            EXPECT_NEAR(moved.bottom + 1.0 - top, now.row + moved_size / 2, 1) << "its bottom";

            // The bar: the middle of its tip and of its other end, turned by the
            // angle done so far from the user's +x towards the user's +y, or the other way.
            svg::Point const pivot = userPoint(c, cell_width, cell_height, bar_middle.column, bar_middle.row);
            auto const on_bar = [&](double along, double degrees) {
                double const angle = degrees * pi / 180;
                return pageOf(c, cell_width, cell_height,
                              svg::Point(pivot.x + along * unit * std::cos(angle),
                                         pivot.y + along * unit * std::sin(angle)));
            };
            double const angle = done * 90, tip = bar_half - tip_length / 2;
            Rgba const at_tip = pixel(on_bar(tip, angle)), at_end = pixel(on_bar(-tip, angle));
            EXPECT_TRUE(isColour(at_tip, 0, 0, 255))
                << "the tip turned by " << angle << ": " << describe(at_tip);
            EXPECT_TRUE(isColour(at_end, 0, 0, 0)) << "the other end: " << describe(at_end);
            // Where the opposite turn would put the tip: nothing at 45 degrees, the other end at 90.
            Rgba const opposite = pixel(on_bar(tip, -angle));
            EXPECT_FALSE(angle > 0 && isColour(opposite, 0, 0, 255, 100))
                << "where the opposite turn puts the tip: " << describe(opposite);

            // The faded square's alpha, and the painted square's colour.
            Rgba const fade = pixel({faded[0] + faded[2] / 2, faded[1] + faded[2] / 2});
            EXPECT_NEAR(fade.alpha, 255 * (1 - done), 3) << "the faded square: " << describe(fade);
            Rgba const paint = pixel({painted[0] + painted[2] / 2, painted[1] + painted[2] / 2});
            EXPECT_TRUE(isColour(paint, 255 * (1 - done), 0, 255 * done, 3))
                << "the painted square: " << describe(paint);

            // The dot: its ink's middle on the path, as far along it as done says,
            // its two legs as long; or in the cell's top left corner, cut by the cell.
            auto const is_dot = [](Rgba p) {
                return p.alpha >= 128 && p.red >= 160 && p.blue >= 160 && p.green < 100;
            };
            InkBox const corner = inkIn(0, 20, is_dot), on_path = inkIn(200, cell_width, is_dot);
            if (!along) {
                ASSERT_FALSE(corner.empty) << "the dot not drawn in the corner";
                EXPECT_EQ(corner.left, left);
                EXPECT_EQ(corner.top, top);
                EXPECT_NEAR(corner.right + 1.0 - left, dot_radius, 1);
                EXPECT_NEAR(corner.bottom + 1.0 - top, dot_radius, 1);
                EXPECT_TRUE(on_path.empty) << "a dot by the path";
                continue;
            }
            EXPECT_TRUE(corner.empty) << "a dot left in the corner";
            ASSERT_FALSE(on_path.empty) << "the dot not drawn by the path";
            double const leg = std::min(2 * done, 1.0), second_leg = std::max(2 * done - 1, 0.0);
            PagePoint const dot{path_points[0].column + leg * (path_points[1].column - path_points[0].column),
                                path_points[1].row + second_leg * (path_points[2].row - path_points[1].row)};
            EXPECT_NEAR((on_path.left + on_path.right + 1.0) / 2 - left, dot.column, 1) << "the dot's column";
            EXPECT_NEAR((on_path.top + on_path.bottom + 1.0) / 2 - top, dot.row, 1) << "the dot's row";
        }
    };
    if (GetParam() == Renderer::RsvgConvert) {
        RgbaImage const picture = renderCells(GetParam(), columns * cell_width, rows * cell_height, cells);
        ASSERT_EQ(picture.error, "");
        expectCells(picture, 0, false);
        return;
    }
    for (double const seconds : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE("at " + std::to_string(seconds) + " s");
        RgbaImage const picture =
            renderCells(GetParam(), columns * cell_width, rows * cell_height, cells, seconds);
        ASSERT_EQ(picture.error, "");
        expectCells(picture, seconds / duration, true);
    }
}

// The alpha of a pixel as a fraction of opaque.
double alphaOf(Rgba pixel) { return pixel.alpha / 255.0; }

// A drop shadow and a blur under every origin at scales 1, 2.5 and -1. The
// shadow's offset is stated in the user's own terms, the user step that the
// cell's layout turns into 6 pixels right and 4 down on the page (in a user
// space whose y points up, dx > 0 and dy < 0): its ink lies that far right
// of the shape and below it, and nowhere left of it or above it. The blur's
// deviation is the same 3 user units in every cell, so its spread on the
// page grows with the size of the scale: ink beyond the unblurred edge,
// thinner just inside it, and full only as deep inside as the page deviation
// says, 2.5 times deeper at scale 2.5.
TEST_P(FeaturePicture, ADropShadowLiesWhereTheUserMovedItAndABlurSpreadsWithTheScale) {
    constexpr int cell_width = 160, cell_height = 100, columns = 4;
    constexpr int rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    // In page pixels: the shape, its shadow's step and deviation, and the blurred square.
    double const shape_left = 15, shape_top = 15, shape_width = 40, shape_height = 30;
    double const step_right = 6, step_down = 4, shadow_deviation = 1;
    double const square_left = 85, square_top = 20, square_size = 60;
    double const blur_deviation = 3;  // in user units
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        double const unit = 1 / std::fabs(c.scale);
        // A rectangle drawn from two opposite page corners, in the cell's user points.
        auto const box = [&](double left, double top, double box_width, double box_height,
                             svg::Color::Defaults colour) {
            svg::Point const a = userPoint(c, cell_width, cell_height, left, top);
            svg::Point const b = userPoint(c, cell_width, cell_height, left + box_width, top + box_height);
            return svg::Rectangle(svg::Point(std::min(a.x, b.x), std::min(a.y, b.y)), box_width * unit,
                                  box_height * unit, svg::Fill(colour), no_stroke);
        };
        svg::Point const from = userPoint(c, cell_width, cell_height, shape_left, shape_top);
        svg::Point const to =
            userPoint(c, cell_width, cell_height, shape_left + step_right, shape_top + step_down);
        svg::Filter const shadow =
            svg::Filter::dropShadow(svg::Id("shadow" + std::to_string(i)), to.x - from.x, to.y - from.y,
                                    shadow_deviation * unit, svg::Color(svg::Color::Blue), 1);
        svg::Filter const blur = svg::Filter::blur(svg::Id("blur" + std::to_string(i)), blur_deviation);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        drawing << shadow << blur
                << box(shape_left, shape_top, shape_width, shape_height, svg::Color::Red).withFilter(shadow)
                << box(square_left, square_top, square_size, square_size, svg::Color::Black).withFilter(blur);
        cells += nestedAt(drawing, static_cast<int>(i) % columns * cell_width,
                          static_cast<int>(i) / columns * cell_height);
    }
    RgbaImage const picture = renderCells(GetParam(), columns * cell_width, rows * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        SCOPED_TRACE(nameOf(c));
        auto const left = static_cast<std::uint32_t>(static_cast<int>(i) % columns * cell_width);
        auto const top = static_cast<std::uint32_t>(static_cast<int>(i) / columns * cell_height);
        // The shape and its shadow, each at half opacity or more: where the unblurred edges were.
        auto const split = static_cast<std::uint32_t>(square_left) - 10;
        InkBox const shape = inkBoxIn(picture, left, top, left + split, top + cell_height, [](Rgba pixel) {
            return pixel.alpha >= 128 && pixel.red >= 160 && pixel.blue < 100;
        });
        InkBox const shade = inkBoxIn(picture, left, top, left + split, top + cell_height, [](Rgba pixel) {
            return pixel.alpha >= 128 && pixel.blue >= 128 && pixel.red < 100;
        });
        ASSERT_FALSE(shape.empty || shade.empty) << "the shape or its shadow not drawn";
        EXPECT_NEAR(shape.left - left, shape_left, 1.5) << "the shape where it was drawn";
        EXPECT_NEAR(shape.top - top, shape_top, 1.5);
        EXPECT_NEAR(shape.right + 1.0 - shape.left, shape_width, 2);
        EXPECT_NEAR(shape.bottom + 1.0 - shape.top, shape_height, 2);
        EXPECT_NEAR(static_cast<double>(shade.left) - shape.left, step_right, 1.5) << "right of the shape";
        EXPECT_NEAR(static_cast<double>(shade.right) - shape.right, step_right, 1.5);
        EXPECT_NEAR(static_cast<double>(shade.top) - shape.top, step_down, 1.5) << "below the shape";
        EXPECT_NEAR(static_cast<double>(shade.bottom) - shape.bottom, step_down, 1.5);

        // The blurred square along its middle row, from its left edge.
        double const spread = blur_deviation * std::fabs(c.scale);  // the deviation on the page
        auto const row = top + static_cast<std::uint32_t>(square_top + square_size / 2);
        auto const alpha_at = [&](double column) {
            return alphaOf(picture.at(left + static_cast<std::uint32_t>(column), row));
        };
        EXPECT_GE(alpha_at(square_left - 3), 0.08) << "ink past the unblurred edge";
        EXPECT_LE(alpha_at(square_left + 1), 0.8) << "thinner just inside it";
        EXPECT_GE(alpha_at(square_left + square_size / 2), 0.97) << "full in the middle";
        double depth = 0;  // how deep inside the edge the ink reaches 90 %
        while (depth < square_size / 2 && alpha_at(square_left + depth) < 0.9) ++depth;
        // A Gaussian edge reaches 90 % 1.28 deviations inside, the pixel's middle half a pixel in.
        EXPECT_NEAR(depth + 0.5, 1.28 * spread, 0.25 * 1.28 * spread + 1) << "the spread of the blur";
    }
}

// Offsets and lights of filters, drawn by the library under every origin at
// scales 1, 2.5 and -1, draw the same pixels as a reference written by hand
// in SVG's own coordinates, each renderer against itself. The user states
// an offset, a distant light's azimuth, a point light's and a spot light's
// places and heights in the cell's user units; the reference's are their
// page steps, directions, points and heights in pixels. The lights are set
// off the middles of their surfaces, so that a mirror or a height left
// unscaled changes the light's pool; the distant light shines on a blurred
// disc, whose lit side shows its direction. The regions are lopsided: the
// offset's, in fractions of the box, clips the moved square on the user's
// high y side alone, and the point light's, in user units, lights a part of
// its surface off its middle.
TEST_P(FeaturePicture, OffsetsAndLightsOfFiltersDrawAsAReferenceByHand) {
    constexpr int cell_width = 320, cell_height = 80, columns = 2;
    constexpr int rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    constexpr int half = columns * cell_width;
    // In page pixels: the moved square, and the surfaces of the point and the spot lights.
    double const moved[4] = {20, 25, 30, 20}, lit_by_point[4] = {70, 10, 60, 60},
                 lit_by_spot[4] = {150, 10, 80, 60};
    double const disc_column = 275, disc_row = 40, disc_radius = 22, disc_blur = 3;
    PagePoint const point_light{85, 30}, spot_light{165, 25}, spot_target{200, 55};
    double const point_z = 20, spot_z = 40, spot_exponent = 1, spot_cone = 25, surface_scale = 6;
    double const point_region[4] = {64, 4, 56, 58};
    // In the user's units, fractions and degrees.
    double const user_dx = 9, user_dy = 8, user_azimuth = 30, elevation = 30;
    double const offset_region[4] = {-0.1, -1, 1.6, 2.2};
    // The item of each column range of a cell, left to right.
    struct Item {
        std::uint32_t from_column, to_column;
        char const* what;
    } const items[] = {{0, 60, "the offset"},
                       {60, 140, "the point light"},
                       {140, 240, "the spot light"},
                       {240, 320, "the distant light"}};
    double const pi = std::acos(-1.0);
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        double const unit = 1 / std::fabs(c.scale);
        int const left = static_cast<int>(i) % columns * cell_width,
                  top = static_cast<int>(i) / columns * cell_height;
        std::string const n = std::to_string(i);
        auto const user = [&](PagePoint const& page) {
            return userPoint(c, cell_width, cell_height, page.column, page.row);
        };
        // A rectangle of page left, top, width and height, in the cell's user points.
        auto const box = [&](double const(&page)[4], svg::Color::Defaults colour) {
            svg::Point const a = user({page[0], page[1]}), b = user({page[0] + page[2], page[1] + page[3]});
            return svg::Rectangle(svg::Point(std::min(a.x, b.x), std::min(a.y, b.y)), page[2] * unit,
                                  page[3] * unit, svg::Fill(colour), no_stroke);
        };
        svg::Point const moved_at = user({moved[0], moved[1]});
        svg::Filter offset(svg::Id("offset" + n));
        offset.withRegion(svg::BoxPoint(offset_region[0], offset_region[1]), offset_region[2],
                          offset_region[3])
            << svg::Offset(user_dx * unit, user_dy * unit);
        svg::Rectangle const point_box = box(point_region, svg::Color::Black);
        svg::Filter point(svg::Id("point" + n));
        point.withRegion(point_box.corner, point_box.width, point_box.height)
            << svg::DiffuseLighting(svg::PointLight(user(point_light), point_z * unit));
        svg::Filter spot(svg::Id("spot" + n));
        spot << svg::DiffuseLighting(
            svg::SpotLight(user(spot_light), spot_z * unit, user(spot_target), 0, spot_exponent, spot_cone));
        svg::Filter distant(svg::Id("distant" + n));
        distant << svg::GaussianBlur(disc_blur * unit).withInput(svg::In::SourceAlpha)
                << svg::DiffuseLighting(svg::DistantLight(user_azimuth, elevation))
                       .withSurfaceScale(surface_scale);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        drawing << offset << point << spot << distant << box(moved, svg::Color::Lime).withFilter(offset)
                << box(lit_by_point, svg::Color::Black).withFilter(point)
                << box(lit_by_spot, svg::Color::Black).withFilter(spot)
                << svg::Circle(user({disc_column, disc_row}), disc_radius * unit,
                               svg::Fill(svg::Color::Black), no_stroke)
                       .withFilter(distant);
        cells += nestedAt(drawing, left, top);

        // The page step of the user's offset, and the page direction of the user's azimuth.
        PagePoint const from = pageOf(c, cell_width, cell_height, moved_at);
        PagePoint const to = pageOf(c, cell_width, cell_height,
                                    svg::Point(moved_at.x + user_dx * unit, moved_at.y + user_dy * unit));
        double const turn = user_azimuth * pi / 180;
        PagePoint const ahead = pageOf(c, cell_width, cell_height,
                                       svg::Point(moved_at.x + std::cos(turn), moved_at.y + std::sin(turn)));
        double const azimuth = std::atan2(ahead.row - from.row, ahead.column - from.column) * 180 / pi;
        // The offset's region in the page's fractions of the box: 1 - f along an axis turned around.
        bool const reversed_x = to.column < from.column, reversed_y = to.row < from.row;
        double const region_x = reversed_x ? 1 - offset_region[0] - offset_region[2] : offset_region[0];
        double const region_y = reversed_y ? 1 - offset_region[1] - offset_region[3] : offset_region[1];
        std::ostringstream reference;
        auto const rect = [&](double const(&page)[4], char const* fill, std::string const& filter) {
            reference << "<rect x=\"" << page[0] << "\" y=\"" << page[1] << "\" width=\"" << page[2]
                      << "\" height=\"" << page[3] << "\" fill=\"" << fill << "\" filter=\"url(#" << filter
                      << ")\"/>";
        };
        reference << "<svg x=\"" << half + left << "\" y=\"" << top << "\" width=\"" << cell_width
                  << "\" height=\"" << cell_height << "\">"
                  << "<filter id=\"ref-offset" << n << "\" x=\"" << region_x << "\" y=\"" << region_y
                  << "\" width=\"" << offset_region[2] << "\" height=\"" << offset_region[3] << "\">"
                  << "<feOffset dx=\"" << to.column - from.column << "\" dy=\"" << to.row - from.row
                  << "\"/></filter>"
                  << "<filter id=\"ref-point" << n << "\" filterUnits=\"userSpaceOnUse\" x=\""
                  << point_region[0] << "\" y=\"" << point_region[1] << "\" width=\"" << point_region[2]
                  << "\" height=\"" << point_region[3] << "\"><feDiffuseLighting><fePointLight x=\""
                  << point_light.column << "\" y=\"" << point_light.row << "\" z=\"" << point_z
                  << "\"/></feDiffuseLighting></filter>"
                  << "<filter id=\"ref-spot" << n << "\"><feDiffuseLighting><feSpotLight x=\""
                  << spot_light.column << "\" y=\"" << spot_light.row << "\" z=\"" << spot_z
                  << "\" pointsAtX=\"" << spot_target.column << "\" pointsAtY=\"" << spot_target.row
                  << "\" pointsAtZ=\"0\" specularExponent=\"" << spot_exponent << "\" limitingConeAngle=\""
                  << spot_cone << "\"/></feDiffuseLighting></filter>"
                  << "<filter id=\"ref-distant" << n
                  << "\"><feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"" << disc_blur
                  << "\"/><feDiffuseLighting surfaceScale=\"" << surface_scale
                  << "\"><feDistantLight azimuth=\"" << azimuth << "\" elevation=\"" << elevation
                  << "\"/></feDiffuseLighting></filter>";
        rect(moved, "rgb(0,255,0)", "ref-offset" + n);
        rect(lit_by_point, "rgb(0,0,0)", "ref-point" + n);
        rect(lit_by_spot, "rgb(0,0,0)", "ref-spot" + n);
        reference << "<circle cx=\"" << disc_column << "\" cy=\"" << disc_row << "\" r=\"" << disc_radius
                  << "\" fill=\"rgb(0,0,0)\" filter=\"url(#ref-distant" << n << ")\"/></svg>\n";
        cells += reference.str();
    }
    RgbaImage const picture = renderCells(GetParam(), 2 * half, rows * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        SCOPED_TRACE(nameOf(every_origin_and_scale[i]));
        auto const left = static_cast<std::uint32_t>(static_cast<int>(i) % columns * cell_width);
        auto const top = static_cast<std::uint32_t>(static_cast<int>(i) / columns * cell_height);
        for (Item const& item : items) {
            SCOPED_TRACE(item.what);
            int drawn = 0, different = 0;
            for (std::uint32_t row = top; row < top + cell_height; ++row)
                for (std::uint32_t column = left + item.from_column; column < left + item.to_column;
                     ++column) {
                    Rgba const a = picture.at(column, row), b = picture.at(column + half, row);
                    drawn += !isBackground(a);
                    different += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 ||
                                 std::abs(a.blue - b.blue) > 24 || std::abs(a.alpha - b.alpha) > 24;
                }
            EXPECT_GE(drawn, 400) << "pixels drawn";
            EXPECT_LE(different, 20) << "pixels that differ from the reference";
        }
    }
}

// Masks under every origin and scale, all cells in one picture, the user
// drawing in units of 1/|scale| pixel. Each cell holds squares 60 page
// pixels wide. The first, a shape, is masked in the user's units: a white
// rectangle over its left half keeps it there, a black one over its lower
// right quarter hides it, and its upper right quarter, where the mask has
// nothing, is hidden too. The second is masked in fractions of its box: a
// white circle in its upper right quarter and a white strip along its left
// side, within a region of the box's upper half and left four fifths. Above
// them (in user terms) the first mask's white covers the left halves of a
// use of a symbol and of a use of an element, this one's white no more than
// its own rows: SVG would move a use's own mask with its x and y. Each probe is a user point, so the mask
// must land where the user sees it however the layout turns the page.
TEST_P(FeaturePicture, AMasksWhiteKeepsAndItsBlackOrNothingHidesInUserUnitsOrFractionsOfTheBox) {
    constexpr int cell_width = 160, cell_height = 260, columns = 4;
    constexpr int rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    // In page pixels: the squares' left sides and their rows' bottoms, in user terms.
    double const side = 60, user_left = 10, box_left = 90, bottom = 20, used = 100, moved = 80;
    struct Probe {
        double x, y;  // in page pixels from a square's user corner, or fractions of the box
        bool kept;
        char const* what;
    };
    Probe const in_user_units[] = {
        {15, 15, true, "the lower left, under white"},
        {15, 45, true, "the upper left, under white"},
        {45, 15, false, "the lower right, under black"},
        {45, 45, false, "the upper right, under nothing"},
    };
    Probe const on_uses[] = {
        {15, 15, true, "the lower left, under white"},
        {15, 45, true, "the upper left, under white"},
        {45, 15, false, "the lower right, under nothing"},
        {45, 45, false, "the upper right, under nothing"},
    };
    Probe const in_fractions[] = {
        {0.75, 0.75, true, "the circle, upper right"},
        {0.75, 0.25, false, "where the circle would lie with the box's y turned"},
        {0.4, 0.75, false, "where the circle would lie with the box's x turned"},
        {0.125, 0.75, true, "the strip, in the region"},
        {0.125, 0.25, false, "the strip, below the region"},
        {0.9, 0.75, false, "the circle, right of the region"},
    };
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        double const u = 1 / std::fabs(c.scale);
        std::string const n = std::to_string(i);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        svg::Mask half(svg::Id("half" + n));
        half << svg::Rectangle(svg::Point(0, 0), (user_left + side / 2) * u, cell_height * u,
                               svg::Fill(svg::Color::White), no_stroke)
             << svg::Rectangle(svg::Point(box_left * u, (used + moved - 10) * u), side / 2 * u,
                               (side + 20) * u, svg::Fill(svg::Color::White), no_stroke)
             << svg::Rectangle(svg::Point((user_left + side / 2) * u, 0), side * u, (bottom + side / 2) * u,
                               svg::Fill(svg::Color::Black), no_stroke);
        svg::Mask spot(svg::Id("spot" + n));
        spot.withContentUnits(svg::Units::ObjectBox).withRegion(svg::BoxPoint(0, 0.5), 0.8, 0.5)
            << svg::Circle(svg::Point(0.75, 0.75), 0.25, svg::Fill(svg::Color::White), no_stroke)
            << svg::Rectangle(svg::Point(0, 0), 0.25, 1, svg::Fill(svg::Color::White), no_stroke);
        svg::Symbol mark(svg::Id("mark" + n));
        mark << svg::Rectangle(svg::Point(0, 0), side * u, side * u, svg::Fill(svg::Color::Blue), no_stroke);
        drawing << half << spot << mark
                << svg::Rectangle(svg::Point(user_left * u, bottom * u), side * u, side * u,
                                  svg::Fill(svg::Color::Blue), no_stroke)
                       .withMask(half)
                << svg::Rectangle(svg::Point(box_left * u, bottom * u), side * u, side * u,
                                  svg::Fill(svg::Color::Red), no_stroke)
                       .withMask(spot)
                << svg::Use(mark, svg::Point(user_left * u, used * u)).withMask(half)
                << svg::Rectangle(svg::Point(box_left * u, used * u), side * u, side * u,
                                  svg::Fill(svg::Color::Lime), no_stroke)
                       .withId(svg::Id("square" + n))
                << svg::Use(svg::Ref(svg::Id("square" + n)), svg::Point(0, moved * u)).withMask(half);
        cells += nestedAt(drawing, static_cast<int>(i) % columns * cell_width,
                          static_cast<int>(i) / columns * cell_height);
    }
    RgbaImage const picture = renderCells(GetParam(), columns * cell_width, rows * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        SCOPED_TRACE(nameOf(c));
        double const u = 1 / std::fabs(c.scale);
        int const left = static_cast<int>(i) % columns * cell_width,
                  top = static_cast<int>(i) / columns * cell_height;
        auto const check = [&](Probe const& p, char const* what, svg::Point const& user, double red,
                               double green, double blue) {
            PagePoint const page = pageOf(c, cell_width, cell_height, user);
            Rgba const pixel = picture.at(static_cast<std::uint32_t>(left + std::floor(page.column)),
                                          static_cast<std::uint32_t>(top + std::floor(page.row)));
            if (p.kept)
                EXPECT_TRUE(isColour(pixel, red, green, blue))
                    << what << ", " << p.what << ": " << describe(pixel);
            else
                EXPECT_TRUE(isBackground(pixel)) << what << ", " << p.what << ": " << describe(pixel);
        };
        for (Probe const& p : in_user_units)
            check(p, "a shape", svg::Point((user_left + p.x) * u, (bottom + p.y) * u), 0, 0, 255);
        for (Probe const& p : in_fractions)
            check(p, "a box", svg::Point((box_left + p.x * side) * u, (bottom + p.y * side) * u), 255, 0, 0);
        for (Probe const& p : on_uses) {
            check(p, "a use of a symbol", svg::Point((user_left + p.x) * u, (used + p.y) * u), 0, 0, 255);
            check(p, "a use of an element", svg::Point((box_left + p.x) * u, (used + moved + p.y) * u), 0,
                  255, 0);
        }
    }
}

// A fade: a bar masked by a gradient from white at the user's smaller x to
// black at the larger, in user units, under every origin and scale in one
// picture. The bar keeps its colour all along and its opacity falls with the
// user's x: three quarters, a half and a quarter at a quarter, half and
// three quarters of the way, as both renderers take the mask's lightness
// from the gradient's sRGB values. The mask acts in a region in user units
// that leaves out the bar's first tenth and its upper part, above 5 past its
// middle: nothing is drawn there.
TEST_P(FeaturePicture, AMaskOfAGradientFadesAnElementAlongTheUsersX) {
    constexpr int cell_width = 160, cell_height = 100, columns = 4;
    constexpr int rows = static_cast<int>(std::size(every_origin_and_scale)) / columns;
    double const from = 20, length = 120, low = 30, high = 70;  // the bar, in page pixels
    std::string cells;
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        double const u = 1 / std::fabs(c.scale);
        std::string const n = std::to_string(i);
        svg::Document drawing("unused.svg", cellLayout(c, cell_width, cell_height));
        svg::LinearGradient ramp(svg::Id("ramp" + n), svg::Point(from * u, 0),
                                 svg::Point((from + length) * u, 0));
        ramp << svg::Stop(0, svg::Color(svg::Color::White)) << svg::Stop(1, svg::Color(svg::Color::Black));
        svg::Mask fade(svg::Id("fade" + n));
        fade.withRegion(svg::Point((from + 0.1 * length) * u, 0), cell_width * u, ((low + high) / 2 + 5) * u)
            << svg::Rectangle(svg::Point(0, 0), cell_width * u, cell_height * u, svg::Fill(ramp), no_stroke);
        drawing << ramp << fade
                << svg::Rectangle(svg::Point(from * u, low * u), length * u, (high - low) * u,
                                  svg::Fill(svg::Color::Blue), no_stroke)
                       .withMask(fade);
        cells += nestedAt(drawing, static_cast<int>(i) % columns * cell_width,
                          static_cast<int>(i) / columns * cell_height);
    }
    RgbaImage const picture = renderCells(GetParam(), columns * cell_width, rows * cell_height, cells);
    ASSERT_EQ(picture.error, "");
    for (std::size_t i = 0; i < std::size(every_origin_and_scale); ++i) {
        CellLayout const& c = every_origin_and_scale[i];
        SCOPED_TRACE(nameOf(c));
        double const u = 1 / std::fabs(c.scale);
        int const left = static_cast<int>(i) % columns * cell_width,
                  top = static_cast<int>(i) / columns * cell_height;
        auto const probe = [&](double along, double y) {
            PagePoint const page =
                pageOf(c, cell_width, cell_height, svg::Point((from + along * length) * u, y * u));
            return picture.at(static_cast<std::uint32_t>(left + std::floor(page.column)),
                              static_cast<std::uint32_t>(top + std::floor(page.row)));
        };
        EXPECT_TRUE(isBackground(probe(0.05, (low + high) / 2))) << "before the region";
        EXPECT_TRUE(isBackground(probe(0.25, high - 5))) << "above the region";
        int before = 256;
        for (double const along : {0.25, 0.5, 0.75}) {
            Rgba const pixel = probe(along, (low + high) / 2);
            SCOPED_TRACE("at " + std::to_string(along) + " of the way: " + describe(pixel));
            EXPECT_NEAR(pixel.alpha, (1 - along) * 255, 20) << "the opacity";
            EXPECT_LT(pixel.alpha, before - 32) << "less opaque than the probe before";
            EXPECT_TRUE(pixel.blue >= 200 && pixel.red <= 40 && pixel.green <= 40) << "the bar's own colour";
            before = pixel.alpha;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, FeaturePicture, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());

}  // namespace
