// The gallery, the plot, the scatter plot and the animated curve, run as a
// user would and drawn by real renderers (rsvg-convert and headless Chromium,
// each probe under both but those of the animated curve after time 0, which
// only Chromium animates): their shapes show where their code puts them, and
// the pictures in docs/ are what the examples write now.
#include "support/png_image.hpp"
#include "support/renderers.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

/// Each renderer draws an example once, for all the tests that probe it.
Example const& drawnBy(Renderer renderer, char const* program, std::string const& file_name) {
    static std::map<std::pair<std::string, Renderer>, Example> drawings;
    auto drawn = drawings.find({file_name, renderer});
    if (drawn == drawings.end())
        drawn = drawings.emplace(std::make_pair(file_name, renderer), runAndRender(program, file_name, renderer)).first;
    return drawn->second;
}

// The background is transparent: neither renderer is given a background colour.
bool isBackground(Rgba pixel) { return pixel.alpha <= 16; }

// A pixel of the colour at the opacity, give or take the renderer's smoothing.
bool isColour(Rgba pixel, int red, int green, int blue, int alpha = 255) {
    auto const near = [](int value, int wanted) { return std::abs(value - wanted) <= 40; };
    return near(pixel.alpha, alpha) && near(pixel.red, red) && near(pixel.green, green) && near(pixel.blue, blue);
}

// Text, axes and ticks: black, or nearly, where the glyph covers much of the pixel.
bool isDark(Rgba pixel) { return pixel.alpha >= 64 && pixel.red <= 64 && pixel.green <= 64 && pixel.blue <= 64; }

// Where the dark pixels of a box, its edges included, lie: their count, extent,
// and mean row and column.
struct Extent {
    int count = 0;
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    double mean_row = -1, mean_column = -1;
};

Extent inkExtent(RgbaImage const& picture, bool (*ink)(Rgba), std::uint32_t left, std::uint32_t right,
                 std::uint32_t top, std::uint32_t bottom) {
    Extent extent;
    extent.left = right;
    extent.top = bottom;
    double rows = 0, columns = 0;
    for (std::uint32_t row = top; row <= bottom; ++row) {
        for (std::uint32_t column = left; column <= right; ++column) {
            if (!ink(picture.at(column, row))) continue;
            ++extent.count;
            rows += row;
            columns += column;
            extent.left = std::min(extent.left, column);
            extent.right = std::max(extent.right, column);
            extent.top = std::min(extent.top, row);
            extent.bottom = std::max(extent.bottom, row);
        }
    }
    if (extent.count != 0) {
        extent.mean_row = rows / extent.count;
        extent.mean_column = columns / extent.count;
    }
    return extent;
}

Extent darkExtent(RgbaImage const& picture, std::uint32_t left, std::uint32_t right, std::uint32_t top,
                  std::uint32_t bottom) {
    return inkExtent(picture, isDark, left, right, top, bottom);
}

// The drawing is 1320 high with its origin at the bottom left and the user's
// y = 0 520 above the bottom edge: user (x, y) is pixel column x, row 800 - y,
// the definitions' band, below y = 0, lies on rows 800 to 1060, and the band
// of keywords, arcs, uses and view boxes on rows 1060 to 1320. Below the
// palette, from row 412, every cell lies on a card, 12 narrower than the
// cell and 8 lower, whose whitesmoke face shows where the cell draws nothing.
class Gallery : public testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        gallery = drawnBy(GetParam(), SVG_GALLERY_PATH, "gallery.svg");
        ASSERT_EQ(gallery.picture.error, "");
        ASSERT_EQ(gallery.picture.width, 800u);
        ASSERT_EQ(gallery.picture.height, 1320u);
    }

    static bool isCardFace(Rgba pixel) { return isColour(pixel, 245, 245, 245); }

    // Nothing drawn at the pixel: the page above the cards, a card's face among them.
    static bool isBare(std::uint32_t row, Rgba pixel) {
        return row < 412 ? isBackground(pixel) : isCardFace(pixel);
    }

    static inline Example gallery;
};

TEST_P(Gallery, TheDocsPictureIsTheExamplesOutput) {
    EXPECT_EQ(gallery.svg, test_support::readFile(SVG_DOCS_DIR "/gallery.svg"))
        << "docs/guide.md shows the gallery as the example draws it now";
}

TEST_P(Gallery, ShapesAreFilledWhereTheyLie) {
    struct Probe {
        std::uint32_t x, row;
        int red, green, blue;  // -1: nothing drawn
        char const* what;
        int alpha = 255;
    } const probes[] = {
        {100, 70, 255, 0, 0, "the circle's center, (100, 730)"},
        {130, 100, 255, 0, 0, "inside the circle, 42 from its center"},
        {160, 70, -1, 0, 0, "60 right of the circle's center, past its radius of 50"},
        {100, 8, -1, 0, 0, "62 above the circle's center"},
        {300, 70, 255, 255, 0, "the ellipse's center, (300, 730)"},
        {370, 70, 255, 255, 0, "inside the ellipse, 70 along its x radius of 80"},
        {300, 120, -1, 0, 0, "50 below the ellipse's center, past its y radius of 40"},
        {500, 70, 0, 128, 0, "the middle of the rectangle from (430, 690), 140 by 80"},
        {433, 107, 0, 128, 0, "just inside its bottom-left corner"},
        {567, 33, 0, 128, 0, "just inside its top-right corner"},
        {425, 70, -1, 0, 0, "left of the rectangle"},
        {500, 115, -1, 0, 0, "below the rectangle"},
        {700, 70, 255, 165, 0, "the hexagon's center, (700, 730)"},
        {500, 240, 0, 255, 255, "inside the path's drop, (500, 560)"},
        {560, 240, -1, 0, 0, "right of the drop"},
        {40, 360, 0, 255, 255, "the first palette swatch, aqua"},
        {88, 360, 0, 0, 0, "the second, black"},
        {568, 360, 255, 0, 0, "the twelfth, red"},
        {712, 360, 255, 255, 0, "the fifteenth, yellow"},
        {760, 360, -1, 0, 0, "the transparent swatch"},
        // Fill opacity: red, blue and lime circles at half opacity, blue drawn over red, on the card.
        {60, 438, 250, 122, 122, "the red circle alone, at half opacity: half of the card shows through"},
        {100, 440, 125, 61, 189, "blue over red: a quarter each of red and of the card shows through"},
        // Dashes of 20 and gaps of 10 from x = 230; then 20, 6, 4, 6 started 10 in.
        {240, 433, 0, 0, 255, "the first dash"},
        {255, 433, -1, 0, 0, "the first gap, 250 to 260"},
        {235, 483, 0, 0, 255, "the rest of the first dash when started 10 in, to 240"},
        {243, 483, -1, 0, 0, "the first gap when started 10 in, 240 to 246"},
        {248, 483, 0, 0, 255, "the dot after it, 246 to 250"},
        // Lines 10 wide ending at x = 465: butt ends there, round and square 5 beyond.
        {468, 430, -1, 0, 0, "past the butt end"},
        {468, 450, 128, 0, 128, "in the round end, on its axis"},
        {469, 446, -1, 0, 0, "beside the round end's curve, 5.7 from the end point"},
        {468, 470, 128, 0, 128, "in the square end, on its axis"},
        {469, 466, 128, 0, 128, "in the square end's corner, where the round one is not"},
        // The star under each fill rule: its middle is inside only under nonzero.
        {655, 460, 255, 165, 0, "the middle of the nonzero star"},
        {745, 460, -1, 0, 0, "the middle of the evenodd star, left out"},
        {745, 438, 255, 165, 0, "the top point of the evenodd star"},
        // A square of 40 about (700, 210), turned 30 degrees and scaled 1.5 times.
        {708, 558, 0, 128, 0, "33 from the center towards a turned corner: inside only when scaled and turned"},
        {727, 563, -1, 0, 0, "38 from the center towards an unturned corner: outside the turned square"},
        // Nested squares about (100, 80): 60 wide; 42, turned 45; 20, turned 45 twice.
        {100, 720, 255, 255, 0, "the center, in the innermost square"},
        {108, 711, 255, 255, 0, "(8, 8) from the center: in the innermost square, turned 90 in all"},
        {112, 720, 0, 255, 255, "(12, 0): past the innermost square, which a turn of 45 alone would reach"},
        {100, 695, 0, 255, 255, "(0, 25): in the square turned 45"},
        {125, 695, 0, 0, 255, "(25, 25): in the outer square only"},
        // The link's button, 120 by 40 from (240, 57).
        {246, 723, 0, 0, 255, "the link's button"},
        // A circle at half opacity, fill and stroke as one, over a black bar on the card.
        {700, 700, 250, 205, 122, "the fill at half opacity, off the bar: half of the card shows through"},
        {690, 720, 128, 83, 0, "the fill at half opacity over the black bar"},
        {700, 689, 205, 143, 143,
         "the stroke's inner half over the fill: the fill hidden as when opaque, not orange beneath"},
    };
    for (Probe const& probe : probes) {
        Rgba const pixel = gallery.picture.at(probe.x, probe.row);
        if (probe.red < 0)
            EXPECT_TRUE(isBare(probe.row, pixel)) << probe.what << ": rgba " << int{pixel.red} << ' '
                                                  << int{pixel.green} << ' ' << int{pixel.blue} << ' '
                                                  << int{pixel.alpha};
        else
            EXPECT_TRUE(isColour(pixel, probe.red, probe.green, probe.blue, probe.alpha))
                << probe.what << ": rgba " << int{pixel.red} << ' ' << int{pixel.green} << ' ' << int{pixel.blue}
                << ' ' << int{pixel.alpha};
    }
}

// Each definition shows where its code puts it: colours that run the way the
// gradient's points say, a tile's lines unbroken at its corners, a clip that
// cuts, a turned arrowhead and symbol, a picture the right way up, and a
// style sheet's colours over the element's own.
TEST_P(Gallery, DefinitionsPaintWhereTheyLie) {
    struct Probe {
        std::uint32_t x, row;
        bool (*test)(Rgba);
        char const* what;
    } const probes[] = {
        // A gradient from yellow at y = -92 (row 892) to blue at y = -16 (row 816).
        {80, 818, [](Rgba p) { return isColour(p, 0, 0, 255); }, "the user-unit gradient's top: blue"},
        {80, 890, [](Rgba p) { return isColour(p, 255, 255, 0); }, "its bottom: yellow"},
        // Bars from row 892 up, 30 and 76 high, each green at its foot and yellow at its top.
        {188, 864, [](Rgba p) { return isColour(p, 255, 255, 0); }, "the top of the bar 30 high: yellow"},
        {240, 818, [](Rgba p) { return isColour(p, 255, 255, 0); }, "the top of the bar 76 high: yellow"},
        {188, 890, [](Rgba p) { return isColour(p, 0, 128, 0); }, "the foot of the bar 30 high: green"},
        {240, 890, [](Rgba p) { return isColour(p, 0, 128, 0); }, "the foot of the bar 76 high: green"},
        // A ball about (400, 852), its focus 15 left of the center and 15 up, at (385, 837).
        {385, 837, [](Rgba p) { return isColour(p, 255, 255, 255); }, "the radial gradient's focus: white"},
        {385, 867, [](Rgba p) { return p.alpha > 200 && p.red < 150 && p.blue > 200; },
         "15 below the center, 30 from the focus: blue, as it would not be with the focus mirrored"},
        {415, 867, [](Rgba p) { return p.alpha > 200 && p.red < 150 && p.blue > 200; },
         "opposite the focus: blue"},
        // Tiles of 10 from column 0 and row 0; the one from (550, 850) has its
        // diagonal from its bottom-left corner to its top-right one.
        {554, 855, isDark, "on the hatch's diagonal, which rises to the right"},
        {552, 852, isCardFace, "off it, where a diagonal falling to the right would lie"},
        {557, 857, isCardFace, "off it, halfway to the tile's bottom-right corner"},
        {550, 850, isDark, "just inside the tile's top-left corner: a neighbour's line, not narrowed there"},
        {549, 849, isDark, "just outside it, in the tile above and to the left"},
        {559, 859, isDark, "just inside the tile's bottom-right corner"},
        // Red stripes from row 848 to 858, clipped to a circle of 38 about (720, 852).
        {720, 853, [](Rgba p) { return isColour(p, 255, 0, 0); }, "a stripe inside the clip"},
        {670, 853, isCardFace, "the same stripe 50 left of the clip's center, cut away"},
        {770, 853, isCardFace, "and 50 right of it"},
        // The chevron points up from each use's point, on row 982; the use at
        // column 285 is turned to point left.
        {240, 974, [](Rgba p) { return isColour(p, 255, 165, 0); }, "above the middle use's point"},
        {195, 974, [](Rgba p) { return isColour(p, 255, 165, 0); }, "above the first use's point"},
        {232, 982, isCardFace, "8 left of the middle use's point, beside the chevron"},
        {277, 982, [](Rgba p) { return isColour(p, 255, 165, 0); }, "8 left of the turned use's point: its tip"},
        {285, 974, isCardFace, "above the turned use's point, beside it now"},
        // The picture from (360, 942), 80 by 80: red, lime over blue, yellow.
        {360, 942, [](Rgba p) { return isColour(p, 255, 0, 0); }, "the picture's top-left pixel: red"},
        {437, 944, [](Rgba p) { return isColour(p, 0, 255, 0); }, "its top-right corner: lime"},
        {362, 1020, [](Rgba p) { return isColour(p, 0, 0, 255); }, "its bottom-left corner: blue"},
        {437, 1020, [](Rgba p) { return isColour(p, 255, 255, 0); }, "its bottom-right corner: yellow"},
        // The themed rectangle, 500 to 620 and rows 946 to 1002, its own fill silver and stroke black.
        {560, 974, [](Rgba p) { return isColour(p, 0, 128, 128); }, "the themed fill: the sheet's teal"},
        {499, 974, [](Rgba p) { return isColour(p, 255, 0, 255); }, "the themed stroke: the sheet's magenta"},
    };
    for (Probe const& probe : probes) {
        Rgba const pixel = gallery.picture.at(probe.x, probe.row);
        EXPECT_TRUE(probe.test(pixel)) << probe.what << ": rgba " << int{pixel.red} << ' ' << int{pixel.green}
                                       << ' ' << int{pixel.blue} << ' ' << int{pixel.alpha};
    }
}

// The last band: colours from a keyword and hex digits, an arc and smooth
// curves that bend where their points say, one symbol in the colours of its
// uses, an element drawn again 80 to the right, a view box fitted into a use's
// size, markers that point up whatever the line, and a gradient turned upright.
TEST_P(Gallery, KeywordsArcsUsesAndViewBoxesPaintWhereTheyLie) {
    struct Probe {
        std::uint32_t x, row;
        int red, green, blue;  // -1: nothing drawn
        char const* what;
    } const probes[] = {
        {57, 1114, 100, 149, 237, "the swatch of the keyword cornflowerblue"},
        {142, 1114, 199, 21, 133, "the swatch of #c71585"},
        // Half a disc of 50 above its diameter, from (250, 1138) to (350, 1138).
        {300, 1108, 255, 165, 0, "30 above the center: under the arc, which curves over the top"},
        {340, 1118, 255, 165, 0, "(40, 20) from the center: inside the round arc, outside a straight one"},
        {300, 1150, -1, 0, 0, "12 below the center: the arc does not turn that way"},
        {255, 1093, -1, 0, 0, "(-45, 45) from the center: past the radius"},
        // A cubic hump to (445, 1083), then the smooth trough, its first
        // control point mirrored, to (495, 1143), and a smooth quadratic one to (557.5, 1133).
        {445, 1083, 0, 0, 255, "the top of the cubic hump"},
        {495, 1143, 0, 0, 255, "the bottom of the smooth cubic trough"},
        {495, 1128, -1, 0, 0, "where the trough would be without the mirrored control point"},
        {557, 1133, 0, 0, 255, "the bottom of the smooth quadratic trough"},
        {645, 1112, 255, 0, 0, "the first use of the symbol, filled red by the use"},
        {700, 1112, 0, 255, 0, "the second, lime"},
        {755, 1112, 0, 0, 255, "the third, blue"},
        // The diamond about (60, 1242), and its use 80 to the right.
        {60, 1242, 128, 0, 128, "the diamond"},
        {140, 1242, 128, 0, 128, "the use of the diamond, 80 to its right"},
        {100, 1242, -1, 0, 0, "between them"},
        // A view box of 10 fitted into 76 by 76 from (220, 1206), and into 64 by 40 from (316, 1242).
        {258, 1244, 255, 0, 0, "the middle of the use 76 square: the circle"},
        {224, 1278, 255, 255, 0, "its bottom-left corner: the square"},
        {285, 1244, 255, 255, 0, "3.6 units right of the middle: past the circle of 3"},
        {348, 1262, 255, 0, 0, "the middle of the area of 64 by 40: the circle"},
        {332, 1262, 255, 255, 0, "16 left of it: the square, 40 wide in the middle of the area"},
        {320, 1262, -1, 0, 0, "28 left of it: the area's margin, which the square does not fill"},
        // Triangles 18 wide pointing up from each vertex of the peak: wide below the vertex, narrow above.
        {500, 1225, 255, 0, 0, "7 below the middle vertex: the triangle's base"},
        {505, 1213, -1, 0, 0, "5 above it and 5 right: beside the triangle's tip"},
        {570, 1265, 255, 0, 0, "7 below the last vertex"},
        // Red to blue from left to right, turned upright: red at the bottom, blue at the top.
        {650, 1208, 0, 0, 255, "the top left of the turned gradient: blue"},
        {750, 1280, 255, 0, 0, "its bottom right: red"},
    };
    for (Probe const& probe : probes) {
        Rgba const pixel = gallery.picture.at(probe.x, probe.row);
        if (probe.red < 0)
            EXPECT_TRUE(isBare(probe.row, pixel)) << probe.what << ": rgba " << int{pixel.red} << ' '
                                                  << int{pixel.green} << ' ' << int{pixel.blue} << ' '
                                                  << int{pixel.alpha};
        else
            EXPECT_TRUE(isColour(pixel, probe.red, probe.green, probe.blue))
                << probe.what << ": rgba " << int{pixel.red} << ' ' << int{pixel.green} << ' ' << int{pixel.blue}
                << ' ' << int{pixel.alpha};
    }
}

// The arrowhead at the end of the line from (40, 1018) to (115, 943), 2 wide:
// 12 long and 10 wide, its tip 2.4 past the end, turned along the line.
TEST_P(Gallery, TheArrowheadPointsAlongItsLine) {
    double const end_x = 115, end_y = 943;
    double const along_x = std::sqrt(0.5), along_y = -std::sqrt(0.5);  // on the page, towards the end
    struct Probe {
        double along, across;  // from the line's end, in pixels
        bool drawn;
        char const* what;
    } const probes[] = {
        {-7, 2.5, true, "7 before the end, 2.5 to one side: in the head, off the line"},
        {-7, -2.5, true, "the same on the other side"},
        {6, 0, false, "6 past the end, past the tip: a head turned back would lie here"},
        {-40, 2.5, false, "2.5 beside the line, halfway along it: no head there"},
    };
    for (Probe const& probe : probes) {
        double const x = end_x + probe.along * along_x - probe.across * along_y;
        double const y = end_y + probe.along * along_y + probe.across * along_x;
        Rgba const pixel =
            gallery.picture.at(static_cast<std::uint32_t>(std::floor(x)), static_cast<std::uint32_t>(std::floor(y)));
        if (probe.drawn)
            EXPECT_TRUE(isColour(pixel, 255, 0, 0)) << probe.what << ": rgba " << int{pixel.red} << ' '
                                                    << int{pixel.green} << ' ' << int{pixel.blue} << ' '
                                                    << int{pixel.alpha};
        else
            EXPECT_TRUE(isCardFace(pixel)) << probe.what;
    }
}

// Three texts anchored on the line x = 300 by their start, middle and end, the
// line red so that only the glyphs are dark; looked for on their card, clear
// of the shadows at its edges.
TEST_P(Gallery, TextsLieOnTheSideOfTheirAnchorThatTheyName) {
    struct Case {
        std::uint32_t baseline;  // the row
        char const* anchor;
    } const cases[] = {{568, "start"}, {593, "middle"}, {618, "end"}};
    for (Case const& text : cases) {
        SCOPED_TRACE(text.anchor);
        Extent const glyphs = darkExtent(gallery.picture, 208, 392, text.baseline - 11, text.baseline + 3);
        ASSERT_GE(glyphs.count, 10);
        std::string const anchor = text.anchor;
        if (anchor == "start") {
            EXPECT_GE(glyphs.left, 300u);
            EXPECT_GT(glyphs.right, 320u);
        } else if (anchor == "end") {
            EXPECT_LE(glyphs.right, 300u);
            EXPECT_LT(glyphs.left, 280u);
        } else {
            EXPECT_NEAR((glyphs.left + glyphs.right) / 2.0, 300, 1.5)
                << "columns " << glyphs.left << " to " << glyphs.right;
        }
    }
}

// The text turned 30 degrees about its anchor, (440, 177), rises to the right:
// its far end is higher on the page than its start.
TEST_P(Gallery, TheTurnedTextRisesToTheRight) {
    Extent const start = darkExtent(gallery.picture, 432, 462, 543, 630);
    Extent const end = darkExtent(gallery.picture, 478, 520, 543, 630);
    ASSERT_GE(start.count, 10);
    ASSERT_GE(end.count, 10);
    // The two boxes' middles are 52 columns apart: tan 30 of that is 30 rows up.
    EXPECT_GT(start.mean_row - end.mean_row, 20) << "mean rows " << start.mean_row << " and " << end.mean_row;
}

// Under the word "underlined", which has no descender, the line is drawn; under
// "bold", which has none either and no decoration, nothing is.
TEST_P(Gallery, OnlyTheUnderlinedWordIsUnderlined) {
    struct Case {
        std::uint32_t baseline;  // the row
        char const* word;
        bool underlined;
    } const cases[] = {{604, "underlined", true}, {560, "bold", false}};
    // On the card a line thinner than a pixel blends with its face: half covered, a pixel is mid grey.
    auto const ink = [](Rgba p) { return p.alpha >= 64 && p.red <= 140 && p.green <= 140 && p.blue <= 140; };
    for (Case const& word : cases) {
        Extent const below = inkExtent(gallery.picture, ink, 80, 120, word.baseline, word.baseline + 2);
        if (word.underlined)
            EXPECT_GE(below.count, 30) << word.word << ": a line the width of the box";
        else
            EXPECT_EQ(below.count, 0) << word.word;
    }
}

// The text cell, right of the path: a label along a curve from (620, 210)
// to (780, 210) through (700, 180), centered on its middle, and below it a
// line of runs whose last, a superscript, is raised off the baseline.
TEST_P(Gallery, TheTextCellsRunsLieWhereTheirCodePutsThem) {
    // The line "a bold run, x2", on row 278, centered on x = 700 as a whole.
    Extent const line = darkExtent(gallery.picture, 610, 790, 262, 284);
    ASSERT_GE(line.count, 60) << "the line's glyphs";
    EXPECT_NEAR((line.left + line.right) / 2.0, 700, 2) << "columns " << line.left << " to " << line.right;
    EXPECT_LE(line.bottom, 279u) << "nothing but the comma reaches below the baseline";
    // Its last glyph, the superscript, ends well above the baseline, where
    // the glyphs before it end.
    Extent const superscript = darkExtent(gallery.picture, line.right - 4, line.right, 262, 284);
    ASSERT_GE(superscript.count, 4);
    EXPECT_LE(superscript.bottom, 274u) << "the superscript's lowest row";

    // The curve is drawn in silver under both renderers: at its apex, and an
    // eighth of the way along, where it is 196.9.
    auto const silver = [](Rgba p) {
        return p.alpha >= 64 && p.red >= 150 && p.green >= 150 && p.blue >= 150;
    };
    EXPECT_GE(inkExtent(gallery.picture, silver, 700, 700, 178, 182).count, 1) << "the curve's apex";
    EXPECT_GE(inkExtent(gallery.picture, silver, 640, 640, 195, 199).count, 1) << "an eighth along the curve";
    EXPECT_EQ(inkExtent(gallery.picture, silver, 700, 700, 184, 215).count, 0) << "below the apex";
    if (GetParam() == Renderer::RsvgConvert) GTEST_SKIP() << "rsvg-convert draws no text along a path";

    // The label sits on the curve's outer side, above it, centered on its
    // middle, and its ends follow the curve down to either side.
    Extent const label = darkExtent(gallery.picture, 630, 770, 150, 215);
    ASSERT_GE(label.count, 80) << "the label's glyphs";
    EXPECT_NEAR((label.left + label.right) / 2.0, 700, 4) << "columns " << label.left << " to " << label.right;
    EXPECT_LE(label.bottom, 192u) << "above the curve";
    EXPECT_GE(label.right - label.left, 70u) << "the whole label, not a piece of it";
    Extent const middle = darkExtent(gallery.picture, 690, 710, 150, 215);
    Extent const start = darkExtent(gallery.picture, label.left, label.left + 18, 150, 215);
    Extent const end = darkExtent(gallery.picture, label.right - 18, label.right, 150, 215);
    ASSERT_GE(middle.count, 10);
    ASSERT_GE(start.count, 10);
    ASSERT_GE(end.count, 10);
    EXPECT_GT(start.mean_row - middle.mean_row, 4) << "mean rows " << start.mean_row << ", " << middle.mean_row;
    EXPECT_GT(end.mean_row - middle.mean_row, 4) << "mean rows " << end.mean_row << ", " << middle.mean_row;
}

// Every card, its corners rounded by 6, is drawn through one drop shadow,
// moved 3 right and 3 down and blurred by 2: just past each card's right and
// bottom edges, clear of the half pixel that their strokes reach beyond them,
// lies the shadow's soft black, in every cell of the three bands, and just
// past its left and top edges nothing.
TEST_P(Gallery, EveryCardCastsAShadowDownAndToTheRightOnly) {
    struct Band {
        std::uint32_t top;  // the first card's top row
        std::uint32_t rows, cell_width;
    } const bands[] = {{412, 3, 200}, {802, 2, 160}, {1062, 2, 200}};
    auto const shadow = [](Rgba p) {
        return p.alpha >= 24 && p.alpha <= 150 && p.red <= 60 && p.green <= 60 && p.blue <= 60;
    };
    auto const drawn = [](Rgba p) { return !isBackground(p); };
    RgbaImage const& picture = gallery.picture;
    for (Band const& band : bands) {
        for (std::uint32_t card_row = 0; card_row < band.rows; ++card_row) {
            for (std::uint32_t cell = 0; cell < 800; cell += band.cell_width) {
                std::uint32_t const left = cell + 6, right = cell + band.cell_width - 6;
                std::uint32_t const top = band.top + 130 * card_row, bottom = top + 122;
                SCOPED_TRACE("the card from column " + std::to_string(left) + ", row " + std::to_string(top));
                // Its top 8 rows and left 8 columns left out, where the moved shadow fades in, and the
                // round corner's 6 at the other end.
                Extent const beside = inkExtent(picture, shadow, right + 1, right + 2, top + 8, bottom - 6);
                Extent const under = inkExtent(picture, shadow, left + 8, right - 6, bottom + 1, bottom + 2);
                EXPECT_EQ(beside.count, static_cast<int>(2 * (bottom - top - 13))) << "shadow beside the card";
                EXPECT_EQ(under.count, static_cast<int>(2 * (right - left - 13))) << "shadow under the card";
                // Looked for where no other card's shadow reaches: by the page's edge, under the palette.
                if (cell == 0) {
                    EXPECT_EQ(inkExtent(picture, drawn, left - 3, left - 2, top - 3, bottom).count, 0)
                        << "anything left of the card";
                }
                if (top == 412) {
                    EXPECT_EQ(inkExtent(picture, drawn, left - 3, right, top - 3, top - 2).count, 0)
                        << "anything above the card";
                }
            }
        }
    }
}

class Plot : public testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        plot = drawnBy(GetParam(), SVG_PLOT_PATH, "plot.svg");
        ASSERT_EQ(plot.picture.error, "");
        ASSERT_EQ(plot.picture.width, 640u);
        ASSERT_EQ(plot.picture.height, 280u);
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

    // One user unit is 80 pixels, and the user's (0, 0) is pixel (72, 152): x goes
    // to column 80 (x + 0.9), y to row 280 - 80 (y + 1.6), the x axis on row 152.
    static double columnOf(double x) { return 80 * (x + 0.9); }
    static double rowOf(double y) { return 280 - 80 * (y + 1.6); }
    static std::uint32_t pixelColumn(double x) { return static_cast<std::uint32_t>(std::lround(columnOf(x))); }
    static std::uint32_t pixelRow(double y) { return static_cast<std::uint32_t>(std::lround(rowOf(y))); }

    // Lenient enough to catch the curves' smoothed edges and the text's. Red
    // is not the sine's gold halo where it fades out over the band's purple:
    // their mix is as red, but bluer.
    static bool isRed(Rgba pixel) {
        return pixel.alpha >= 96 && pixel.red >= 160 && pixel.green <= 96 && pixel.blue <= 60;
    }
    static bool isBlue(Rgba pixel) { return pixel.alpha >= 96 && pixel.blue >= 160 && pixel.red <= 96; }
    // The band's purple at 0.3 opacity over the transparent background.
    static bool isBand(Rgba pixel) {
        return pixel.alpha >= 50 && pixel.alpha <= 110 && std::abs(pixel.red - 128) <= 30 && pixel.green <= 30 &&
               std::abs(pixel.blue - 128) <= 30;
    }
    // The grid's silver, half covered where a line lies on a pixel boundary.
    static bool isGrid(Rgba pixel) {
        auto const silver = [](int value) { return value >= 150 && value <= 230; };
        return pixel.alpha >= 48 && silver(pixel.red) && silver(pixel.green) && silver(pixel.blue);
    }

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
    EXPECT_NEAR(meanRow(column(2.3), dark), row(0), 1.5) << "the x axis, where no text is above or below it";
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
        {3.75, 0.85, "y1 = sin x", isRed, isBlue},  // the subscript and the dx's gap as a character each
        {3.75, 0.6, "y2 = cos x", isBlue, isRed},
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

// Each x tick label is centered under its tick: its glyphs reach as far to
// either side. A label written from the tick, as before anchors, would lie
// wholly right of it.
TEST_P(Plot, TickLabelsAreCenteredUnderTheirTicks) {
    double const pi = std::acos(-1.0);
    std::uint32_t const baseline = pixelRow(-0.25);
    for (int quarter = 1; quarter <= 4; ++quarter) {
        SCOPED_TRACE(quarter);
        std::uint32_t const tick = pixelColumn(quarter * pi / 2);
        // From a cap height above the baseline to below it, clear of the tick marks.
        Extent const label = darkExtent(plot.picture, tick - 30, tick + 30, baseline - 11, baseline + 3);
        ASSERT_GE(label.count, 10) << "the label's glyphs";
        EXPECT_LT(label.left, tick - 2);
        EXPECT_GT(label.right, tick + 2);
        EXPECT_NEAR((label.left + label.right) / 2.0, tick, 1.5) << "columns " << label.left << " to " << label.right;
    }
}

// The name of the x axis, "x (rad)", is centered under the chart on x = pi,
// its characters and its grey unit as one: the black "x" left of the middle,
// the unit right of it, on one baseline.
TEST_P(Plot, TheXAxisNameIsCenteredWithItsUnitInGrey) {
    std::uint32_t const baseline = pixelRow(-1.45);
    auto const grey = [](Rgba p) {
        auto const mid = [](int value) { return value >= 96 && value <= 160; };
        return p.alpha >= 96 && mid(p.red) && mid(p.green) && mid(p.blue);
    };
    Extent const name = darkExtent(plot.picture, 200, 450, baseline - 14, baseline + 4);
    Extent const unit = inkExtent(plot.picture, grey, 200, 450, baseline - 14, baseline + 4);
    ASSERT_GE(name.count, 10) << "the black x";
    ASSERT_GE(unit.count, 30) << "the grey unit";
    EXPECT_LT(name.right, unit.left) << "the x, then its unit";
    EXPECT_NEAR((name.left + unit.right) / 2.0, columnOf(std::acos(-1.0)), 2)
        << "columns " << name.left << " to " << unit.right;
    EXPECT_NEAR(name.bottom, unit.bottom - 2.0, 2.5) << "one baseline: the unit's parentheses reach lower";
}

// Each legend entry's subscript, just right of its "y", is lowered: it ends
// below the baseline that the digit would end on.
TEST_P(Plot, TheLegendsSubscriptsAreLowered) {
    struct Entry {
        double y;
        bool (*colour)(Rgba);
        char const* what;
    } const entries[] = {{0.85, isRed, "y1 = sin x"}, {0.6, isBlue, "y2 = cos x"}};
    for (Entry const& entry : entries) {
        SCOPED_TRACE(entry.what);
        std::uint32_t const start = pixelColumn(3.75), below_baseline = pixelRow(entry.y);
        // Right of the y, whose tail below the baseline runs to the left, and left of the "=".
        Extent const digit = inkExtent(plot.picture, entry.colour, start + 7, start + 15, below_baseline - 12,
                                       below_baseline + 6);
        ASSERT_GE(digit.count, 4) << "the subscript's glyph";
        EXPECT_GE(digit.bottom, below_baseline + 1) << "rows " << digit.top << " to " << digit.bottom;
    }
}

// The note is two lines at one x, the second a line height of 0.2 (16
// pixels) below the first, both clear of the curves.
TEST_P(Plot, TheNotesLinesLieOneUnderTheOther) {
    std::uint32_t const first = pixelRow(-0.65), second = pixelRow(-0.85);
    ASSERT_EQ(second - first, 16u);
    Extent const one = darkExtent(plot.picture, pixelColumn(0.05), pixelColumn(2.2), first - 11, first + 2);
    Extent const two = darkExtent(plot.picture, pixelColumn(0.05), pixelColumn(2.2), second - 11, second + 2);
    ASSERT_GE(one.count, 30) << "the first line's glyphs";
    ASSERT_GE(two.count, 30) << "the second line's glyphs";
    EXPECT_NEAR(one.left, columnOf(0.15), 2);
    EXPECT_NEAR(two.left, one.left, 1) << "both lines start at the text's x";
    EXPECT_NEAR(two.top, one.top + 16.0, 1.5) << "rows " << one.top << " and " << two.top;
    EXPECT_GT(two.right, one.right) << "the second line is the longer";
    for (auto const curve : {isRed, isBlue}) {
        Extent const crossing =
            inkExtent(plot.picture, curve, one.left - 2, two.right + 2, one.top - 2, two.bottom + 2);
        EXPECT_EQ(crossing.count, 0) << "a curve runs through the note";
    }
}

// The name of the y axis is turned by 90 degrees so that it reads from bottom
// to top: it stands upright, and its letters lie left of its anchor, where the
// tops of the glyphs point. Turned the other way, they would lie right of it.
TEST_P(Plot, TheYAxisNameReadsFromBottomToTop) {
    std::uint32_t const anchor = pixelColumn(-0.6);
    // Left of the tick labels, which end 0.1 left of the axis and are at most 0.4 wide.
    Extent const name = darkExtent(plot.picture, 2, pixelColumn(-0.5), pixelRow(0.4), pixelRow(-0.4));
    ASSERT_GE(name.count, 20) << "the name's glyphs";
    EXPECT_GE(name.bottom - name.top, 16u) << "upright: rows " << name.top << " to " << name.bottom;
    EXPECT_LE(name.right - name.left, 12u) << "narrow: columns " << name.left << " to " << name.right;
    EXPECT_LT(name.mean_column, anchor - 2) << "the letters' tops point left";
    EXPECT_NEAR((name.top + name.bottom) / 2.0, rowOf(0), 2) << "centered on its anchor, on the x axis";
}

// The band between the curves is purple at 0.3 opacity, wherever one curve
// lies above the point and the other below it, and nowhere else.
TEST_P(Plot, TheBandFillsBetweenTheCurvesOnly) {
    struct Spot {
        double x, y;
        bool in_band;
        char const* what;
    } const spots[] = {
        {2.0, 0.3, true, "x = 2: between cos -0.42 and sin 0.91"},
        {3.14, -0.6, true, "x = pi: between cos -1 and sin 0"},
        {5.5, 0.3, true, "x = 5.5: between sin -0.71 and cos 0.71"},
        {2.0, 1.1, false, "x = 2: above both"},
        {2.0, -0.6, false, "x = 2: below both"},
        {5.5, -0.85, false, "x = 5.5: below both"},
    };
    for (Spot const& spot : spots) {
        Rgba const pixel = plot.picture.at(pixelColumn(spot.x), pixelRow(spot.y));
        if (spot.in_band)
            EXPECT_TRUE(isBand(pixel)) << spot.what << ": rgba " << int{pixel.red} << ' ' << int{pixel.green} << ' '
                                       << int{pixel.blue} << ' ' << int{pixel.alpha};
        else
            EXPECT_TRUE(isBackground(pixel)) << spot.what;
    }
}

// The grid line at y = -0.5 is dashed: 4 pixels drawn, 4 left out, in turn.
// It is probed where both curves are above it, out of the band.
TEST_P(Plot, TheGridIsDashed) {
    std::uint32_t const row = pixelRow(-0.5);  // the line's center, on the boundary of two pixel rows
    int drawn = 0, starts = 0;
    bool previous = false;
    std::uint32_t const left = pixelColumn(0.1), right = pixelColumn(1.4);
    for (std::uint32_t column = left; column <= right; ++column) {
        bool const grid = isGrid(plot.picture.at(column, row - 1)) || isGrid(plot.picture.at(column, row));
        drawn += grid;
        starts += grid && !previous;
        previous = grid;
    }
    int const columns = static_cast<int>(right - left + 1);
    EXPECT_GE(starts, columns / 8 - 1) << "one dash every 8 pixels";
    EXPECT_NEAR(drawn, columns / 2, columns / 8) << "as much drawn as left out";
}

// The curves are sampled from x = -0.5 to 0.5 past the x axis's end and
// clipped to the plot area, from x = 0 to the axis's end: inside it they are
// drawn up to its edges, outside it not at all.
TEST_P(Plot, TheCurvesAreCutAtThePlotAreasEdges) {
    double const x_end = 2 * std::acos(-1.0) + 0.3;
    auto const red = isRed;
    auto const blue = isBlue;
    struct Column {
        double x;
        bool inside;
        char const* what;
    } const columns[] = {
        {0.1, true, "just right of the y axis"},
        {x_end - 0.1, true, "just left of the x axis's end"},
        {-0.3, false, "left of the y axis, among the tick labels"},
        {x_end + 0.3, false, "past the x axis's end"},
    };
    for (Column const& column : columns) {
        SCOPED_TRACE(column.what);
        double const sine_row = meanRow(pixelColumn(column.x), red);
        double const cosine_row = meanRow(pixelColumn(column.x), blue);
        if (column.inside) {
            EXPECT_NEAR(sine_row, rowOf(std::sin(column.x)), 2);
            EXPECT_NEAR(cosine_row, rowOf(std::cos(column.x)), 2);
        } else {
            EXPECT_EQ(sine_row, -1) << "no red pixel in the column";
            EXPECT_EQ(cosine_row, -1) << "no blue pixel in the column";
        }
    }
}

// The sine is highlighted by a gold halo through a glow filter, spread 3.2
// pixels round its line and softened: beside its line, off its stroke, the
// halo's gold shows, and nowhere beside the cosine's. Both are probed above
// their line, where no other curve, the band, the grid or a label lies within
// 8 pixels.
TEST_P(Plot, OnlyTheSineGlows) {
    auto const gold = [](Rgba p) {
        return p.alpha >= 48 && p.red >= 200 && p.green >= 160 && p.green <= 240 && p.blue <= 80;
    };
    struct Column {
        double x;
        bool sine;  // which curve is probed
    } const columns[] = {{2.2, true}, {2.6, true}, {2.9, true}, {0.6, false}, {5.0, false}};
    for (Column const& column : columns) {
        double const y = column.sine ? std::sin(column.x) : std::cos(column.x);
        SCOPED_TRACE((column.sine ? "sin at x = " : "cos at x = ") + std::to_string(column.x));
        auto const line = static_cast<std::uint32_t>(std::lround(rowOf(y)));
        // From 3 to 5 rows above the line's middle: 2 to 5 pixels from it across the slope, past the
        // stroke's half width of 1 and its smoothing; round the cosine, 2 to 8 rows.
        std::uint32_t const at = pixelColumn(column.x);
        if (column.sine) {
            EXPECT_EQ(inkExtent(plot.picture, gold, at, at, line - 5, line - 3).count, 3)
                << "gold rows above the line";
        } else {
            EXPECT_EQ(inkExtent(plot.picture, gold, at - 2, at + 2, line - 8, line - 2).count, 0)
                << "gold pixels above the line";
        }
    }
}

// Each axis ends in an arrowhead 8 pixels long and 6 wide, its tip 4/3 of a
// pixel past the end: 5 pixels before the end it reaches 2.4 to either side
// of the axis, 1 pixel wide, and 4 past the end nothing is drawn.
TEST_P(Plot, TheAxesEndInArrowheads) {
    double const x_end = 2 * std::acos(-1.0) + 0.3;
    std::uint32_t const axis_row = pixelRow(0);        // the x axis lies on the boundary above this row
    std::uint32_t const axis_column = pixelColumn(0);  // the y axis on the boundary left of this column
    auto const end_column = static_cast<std::uint32_t>(std::floor(columnOf(x_end)));
    auto const top_row = static_cast<std::uint32_t>(std::floor(rowOf(1.2)));
    struct Probe {
        std::uint32_t column, row;
        bool drawn;
        char const* what;
    } const probes[] = {
        {end_column - 5, axis_row - 2, true, "the x axis's head, 1.5 above the axis"},
        {end_column - 5, axis_row + 1, true, "the x axis's head, 1.5 below it"},
        {end_column + 4, axis_row - 1, false, "past the x axis's tip"},
        {pixelColumn(3.9), axis_row - 2, false, "beside the x axis at x = 3.9, where both curves are below it"},
        {axis_column - 2, top_row + 5, true, "the y axis's head, 1.5 left of the axis"},
        {axis_column + 1, top_row + 5, true, "the y axis's head, 1.5 right of it"},
        {axis_column - 1, top_row - 4, false, "past the y axis's tip"},
    };
    for (Probe const& probe : probes) {
        Rgba const pixel = plot.picture.at(probe.column, probe.row);
        if (probe.drawn)
            EXPECT_TRUE(isDark(pixel)) << probe.what << ": rgba " << int{pixel.red} << ' ' << int{pixel.green} << ' '
                                       << int{pixel.blue} << ' ' << int{pixel.alpha};
        else
            EXPECT_TRUE(isBackground(pixel)) << probe.what;
    }
}

// The scatter plot: 600 by 540, 64 pixels a unit, the mean 4 units from the
// left and bottom edges. User (x, y) is pixel column 64 (x + 4), row
// 540 - 64 (y + 4); the plot area reaches 3.5 from the mean each way.
class Scatter : public testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        scatter = drawnBy(GetParam(), SVG_SCATTER_PATH, "scatter.svg");
        ASSERT_EQ(scatter.picture.error, "");
        ASSERT_EQ(scatter.picture.width, 600u);
        ASSERT_EQ(scatter.picture.height, 540u);
    }

    struct Mark {
        double column, row;  // where the use puts the symbol, in pixels
        double x, y;         // the same in user units
        std::string symbol;
    };

    // Every use in the file, by the numbers it writes.
    static std::vector<Mark> marks() {
        std::vector<Mark> found;
        std::string const& svg = scatter.svg;
        std::string const start = "<use xlink:href=\"#";
        for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
            Mark mark;
            std::size_t const name = at + start.size();
            mark.symbol = svg.substr(name, svg.find('"', name) - name);
            mark.column = std::strtod(svg.c_str() + svg.find(" x=\"", at) + 4, nullptr);
            mark.row = std::strtod(svg.c_str() + svg.find(" y=\"", at) + 4, nullptr);
            mark.x = mark.column / 64 - 4;
            mark.y = (540 - mark.row) / 64 - 4;
            found.push_back(mark);
        }
        return found;
    }

    // The symbols' colours, by the distance from the mean in standard deviations.
    struct Band {
        char const* symbol;
        int red, green, blue;
    };
    static constexpr Band bands[] = {
        {"band0", 49, 54, 149}, {"band1", 116, 173, 209}, {"band2", 253, 174, 97}, {"band3", 215, 48, 39}};

    static std::size_t bandOf(double x, double y) {
        double const squared = x * x + y * y;
        return squared < 1 ? 0 : squared < 4 ? 1 : squared < 9 ? 2 : 3;
    }

    // The band's colour at the opacity, 255 for fully opaque.
    static bool isBand(Rgba pixel, std::size_t band, int alpha = 255) {
        return isColour(pixel, bands[band].red, bands[band].green, bands[band].blue, alpha);
    }

    // How much of a point at (x, y) the mask keeps: its radial gradient is
    // white to 2 standard deviations from the mean and black at 5, its
    // lightness falling evenly in between.
    static double kept(double x, double y) { return std::clamp((5 - std::hypot(x, y)) / 3, 0.0, 1.0); }

    // Whether no other mark lies within 6 pixels of each, so that its pixel
    // shows its own colour alone.
    static std::vector<bool> isolated(std::vector<Mark> const& all) {
        // Marks by cells of 6 pixels, to find each one's neighbours.
        std::map<std::pair<int, int>, std::vector<std::size_t>> cells;
        auto const cellOf = [](Mark const& mark) {
            return std::make_pair(static_cast<int>(std::floor(mark.column / 6)),
                                  static_cast<int>(std::floor(mark.row / 6)));
        };
        for (std::size_t i = 0; i < all.size(); ++i) cells[cellOf(all[i])].push_back(i);
        std::vector<bool> alone(all.size(), true);
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto const [cell_x, cell_y] = cellOf(all[i]);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    auto const cell = cells.find({cell_x + dx, cell_y + dy});
                    if (cell == cells.end()) continue;
                    for (std::size_t const j : cell->second)
                        if (j != i && std::hypot(all[j].column - all[i].column, all[j].row - all[i].row) < 6)
                            alone[i] = false;
                }
        }
        return alone;
    }

    // The pixel at a mark's point.
    static Rgba pixelOf(Mark const& mark) {
        return scatter.picture.at(static_cast<std::uint32_t>(std::floor(mark.column)),
                                  static_cast<std::uint32_t>(std::floor(mark.row)));
    }

    static inline Example scatter;
};

TEST_P(Scatter, TheDocsPictureIsTheExamplesOutput) {
    EXPECT_EQ(scatter.svg, test_support::readFile(SVG_DOCS_DIR "/scatter.svg"));
}

// 10,000 uses at the points of a standard normal sample: mean 0, variance 1,
// no correlation, and the share within r of the mean 1 - exp(-r^2 / 2). Each
// names the symbol of the band its own position lies in.
TEST_P(Scatter, TheUsesAreANormalSampleColouredByDistance) {
    std::vector<Mark> const all = marks();
    ASSERT_EQ(all.size(), 10000u);
    double sum_x = 0, sum_y = 0, sum_xx = 0, sum_yy = 0, sum_xy = 0;
    int within[3] = {0, 0, 0};
    int wrong_symbol = 0;
    for (Mark const& mark : all) {
        sum_x += mark.x;
        sum_y += mark.y;
        sum_xx += mark.x * mark.x;
        sum_yy += mark.y * mark.y;
        sum_xy += mark.x * mark.y;
        std::size_t const band = bandOf(mark.x, mark.y);
        for (std::size_t r = band; r < 3; ++r) ++within[r];
        wrong_symbol += mark.symbol != bands[band].symbol;
    }
    double const n = 10000;
    // Five standard errors or so of each estimate from 10,000 draws.
    EXPECT_NEAR(sum_x / n, 0, 0.05);
    EXPECT_NEAR(sum_y / n, 0, 0.05);
    EXPECT_NEAR(sum_xx / n, 1, 0.07);
    EXPECT_NEAR(sum_yy / n, 1, 0.07);
    EXPECT_NEAR(sum_xy / n, 0, 0.05);
    for (int r = 1; r <= 3; ++r)
        EXPECT_NEAR(within[r - 1] / n, 1 - std::exp(-r * r / 2.0), 0.025) << "the share within " << r;
    EXPECT_EQ(wrong_symbol, 0) << "uses that name another band's symbol than their position's";
}

// A mark with no other within 6 pixels, well inside the plot area, shows its
// band's colour at its point, as opaque as the mask keeps it there (the
// colour is left unchecked where the mask keeps less than a quarter, too
// little for the renderers to keep the colour exact); one that lies past
// the plot area's edge is cut away by the clip.
TEST_P(Scatter, SymbolsAreDrawnAtTheirPointsInsideThePlotAreaOnly) {
    std::vector<Mark> const all = marks();
    std::vector<bool> const alone = isolated(all);
    int probed_inside = 0, probed_outside = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Mark const& mark = all[i];
        std::size_t const band = bandOf(mark.x, mark.y);
        double const reach = std::max(std::fabs(mark.x), std::fabs(mark.y));
        if (mark.column < 0 || mark.column >= 600 || mark.row < 0 || mark.row >= 540) continue;  // off the picture
        Rgba const pixel = pixelOf(mark);
        std::string const where = "the mark at (" + std::to_string(mark.x) + ", " + std::to_string(mark.y) + ")";
        if (reach < 3.5 - 3.0 / 64 && alone[i]) {
            ++probed_inside;
            double const share = kept(mark.x, mark.y);
            auto const alpha = static_cast<int>(std::lround(255 * share));
            EXPECT_TRUE(share >= 0.25 ? isBand(pixel, band, alpha) : std::abs(pixel.alpha - alpha) <= 40)
                << where << ", kept " << share << ": rgba " << int{pixel.red} << ' ' << int{pixel.green} << ' '
                << int{pixel.blue} << ' ' << int{pixel.alpha};
        } else if (reach > 3.5 + 3.0 / 64 && mark.x < 3.9) {  // clear of the legend, which shows the same colours
            ++probed_outside;
            EXPECT_FALSE(!isBackground(pixel) && isBand(pixel, band, pixel.alpha))
                << where << ", past the plot area's edge, is drawn";
        }
    }
    EXPECT_GE(probed_inside, 20) << "marks alone, well inside the plot area";
    EXPECT_GE(probed_outside, 1) << "marks past the plot area's edge";
}

// The points fade out towards the plot area's edges: of the marks alone
// inside it, those of the two outer bands farther out are lighter (less
// opaque over the page) than those of the same band nearer the mean, and
// those near the mean are fully opaque.
TEST_P(Scatter, ThePointsFadeOutTowardsTheEdgesOfThePlotArea) {
    std::vector<Mark> const all = marks();
    std::vector<bool> const alone = isolated(all);
    struct Ring {
        std::size_t band;
        double near, far;  // the mean's distance below which a mark is near, above which it is far
    } const rings[] = {{2, 2.3, 2.8}, {3, 3.2, 3.5}};
    for (Ring const& ring : rings) {
        SCOPED_TRACE(bands[ring.band].symbol);
        double near_alpha = 0, far_alpha = 0;
        int near = 0, far = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            Mark const& mark = all[i];
            double const distance = std::hypot(mark.x, mark.y);
            if (!alone[i] || bandOf(mark.x, mark.y) != ring.band) continue;
            if (std::max(std::fabs(mark.x), std::fabs(mark.y)) > 3.5 - 3.0 / 64) continue;  // at the edge or past it
            if (distance < ring.near) {
                ++near;
                near_alpha += pixelOf(mark).alpha;
            } else if (distance > ring.far) {
                ++far;
                far_alpha += pixelOf(mark).alpha;
            }
        }
        ASSERT_GE(near, 5);
        ASSERT_GE(far, 5);
        near_alpha /= near;
        far_alpha /= far;
        EXPECT_LT(far_alpha, near_alpha - 40) << near << " near, " << far << " far";
    }
    // Within 1.9 of the mean, a mark and every other that covers its point are kept whole.
    int inner = 0;
    for (Mark const& mark : all)
        if (std::hypot(mark.x, mark.y) < 1.9) {
            ++inner;
            EXPECT_GE(pixelOf(mark).alpha, 240) << "the mark at (" << mark.x << ", " << mark.y << ")";
        }
    EXPECT_GE(inner, 8000) << "marks within 1.9 of the mean";
}

// The legend bar, from y = -2 to 2, is painted by a gradient in user units:
// each band's colour over its unit of distance, the nearest at the foot.
TEST_P(Scatter, TheLegendShowsTheBandsColoursFromTheFootUp) {
    auto const column = static_cast<std::uint32_t>(std::lround(64 * (4.15 + 4)));
    for (std::size_t band = 0; band < 4; ++band) {
        SCOPED_TRACE(bands[band].symbol);
        for (double const within : {0.2, 0.8}) {  // clear of the sharp edges between bands
            double const y = -2 + static_cast<double>(band) + within;
            Rgba const pixel = scatter.picture.at(column, static_cast<std::uint32_t>(std::lround(540 - 64 * (y + 4))));
            EXPECT_TRUE(isBand(pixel, band)) << "y = " << y << ": rgba " << int{pixel.red} << ' ' << int{pixel.green}
                                             << ' ' << int{pixel.blue} << ' ' << int{pixel.alpha};
        }
    }
}

// The file with a circle for each point draws the same picture.
TEST_P(Scatter, TheCirclesDrawTheSamePicture) {
    Example const& circles = drawnBy(GetParam(), SVG_SCATTER_PATH, "scatter_circles.svg");
    ASSERT_EQ(circles.picture.error, "");
    ASSERT_EQ(circles.picture.width, scatter.picture.width);
    ASSERT_EQ(circles.picture.height, scatter.picture.height);
    int different = 0, drawn = 0;
    for (std::uint32_t row = 0; row < scatter.picture.height; ++row)
        for (std::uint32_t column = 0; column < scatter.picture.width; ++column) {
            Rgba const a = scatter.picture.at(column, row), b = circles.picture.at(column, row);
            drawn += !isBackground(a);
            different += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 ||
                         std::abs(a.blue - b.blue) > 24 || std::abs(a.alpha - b.alpha) > 24;
        }
    EXPECT_GE(drawn, 50000) << "pixels drawn";
    EXPECT_LE(different, 50) << "pixels that differ";
}

// The animated curve drawn by Chromium in a page that holds it, its
// animations paused where the script leaves them. XHTML, so that the drawing
// is read as the XML it is; without the prologue, which a page cannot hold in
// its middle.
test_support::RgbaImage drawnInChromium(std::string const& svg, std::string const& script) {
    test_support::TempDir dir;
    std::ofstream(dir / "animated.xhtml")
        << "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>body { margin: 0 } svg { display: "
           "block }"
           "</style></head><body>"
        << svg.substr(svg.find("<svg "))
        << "<script>var drawing = document.getElementsByTagName('svg')[0]; drawing.pauseAnimations(); "
        << script << "</script></body></html>";
    return test_support::render(Renderer::Chromium, dir / "animated.xhtml");
}

std::string animatedExamplesOutput() {
    test_support::TempDir dir;
    auto const run = test_support::runProgram(dir.path(), {SVG_ANIMATED_PATH});
    EXPECT_EQ(run.exit_status, 0) << run.output;
    return test_support::readFile(dir / "animated.svg");
}

// The animated curve as it stands at time 0, which is what rsvg-convert,
// which does not animate, draws. Chromium animates, and would have moved the
// point by the time it takes its picture: it is given time 0.
Example drawnAtTimeZero(Renderer renderer) {
    Example example;
    example.svg = animatedExamplesOutput();
    if (renderer == Renderer::RsvgConvert) {
        test_support::TempDir dir;
        std::ofstream(dir / "animated.svg") << example.svg;
        example.picture = test_support::render(renderer, dir / "animated.svg");
    } else {
        example.picture = drawnInChromium(example.svg, "drawing.setCurrentTime(0);");
    }
    return example;
}

// The layout puts the user's (0, 0) at pixel (40, 132), 80 pixels a unit,
// y up: user (x, y) is column 80 (x + 0.5), row 132 - 80 y.
class Animated : public testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        static std::map<Renderer, Example> drawings;
        if (drawings.count(GetParam()) == 0) drawings.emplace(GetParam(), drawnAtTimeZero(GetParam()));
        animated = drawings.at(GetParam());
        ASSERT_EQ(animated.picture.error, "");
        ASSERT_EQ(animated.picture.width, 640u);
        ASSERT_EQ(animated.picture.height, 260u);
    }

    static double columnOf(double x) { return 80 * (x + 0.5); }
    static double rowOf(double y) { return 132 - 80 * y; }

    static bool isRed(Rgba pixel) {
        return pixel.alpha >= 128 && pixel.red >= 160 && pixel.green <= 90 && pixel.blue <= 90;
    }
    static bool isBlue(Rgba pixel) {
        return pixel.alpha >= 96 && pixel.blue >= 160 && pixel.red <= 96 && pixel.green <= 96;
    }

    // The red ink within half a side of a point.
    static Extent redAround(double column, double row, double half_side) {
        auto const at = [](double value) {
            return static_cast<std::uint32_t>(std::lround(std::max(value, 0.0)));
        };
        return inkExtent(animated.picture, isRed, at(column - half_side), at(column + half_side),
                         at(row - half_side), at(row + half_side));
    }

    static inline Example animated;
};

TEST_P(Animated, TheDocsPictureIsTheExamplesOutput) {
    EXPECT_EQ(animated.svg, test_support::readFile(SVG_DOCS_DIR "/animated.svg"));
}

// The curve is drawn whole; the point stands on its start, the ring on its
// maximum at its first radius, 8 pixels, and opaque; the label is hidden.
TEST_P(Animated, AtTimeZeroThePointIsAtTheCurvesStartAndTheLabelHidden) {
    double const pi = std::acos(-1.0);
    for (double const x : {1.0, 2.5, 3.5, 4.5, 5.5}) {
        auto const column = static_cast<std::uint32_t>(std::lround(columnOf(x)));
        double sum = 0;
        int count = 0;
        for (std::uint32_t row = 0; row < animated.picture.height; ++row)
            if (isBlue(animated.picture.at(column, row))) {
                sum += row;
                ++count;
            }
        ASSERT_GT(count, 0) << "no curve at x = " << x;
        EXPECT_NEAR(sum / count, rowOf(std::sin(x)), 1.5) << "the curve at x = " << x;
    }

    // The point, a disc of 6.4 pixels, about the curve's start and nowhere else on its way.
    Extent const point = redAround(columnOf(0), rowOf(0), 20);
    EXPECT_NEAR(point.count, pi * 6.4 * 6.4, 40);
    EXPECT_NEAR(point.mean_column, columnOf(0), 1);
    EXPECT_NEAR(point.mean_row, rowOf(0), 1);
    Extent const elsewhere =
        inkExtent(animated.picture, isRed, static_cast<std::uint32_t>(columnOf(pi / 2) + 30),
                  animated.picture.width - 1, 0, animated.picture.height - 1);
    EXPECT_EQ(elsewhere.count, 0) << "red past the ring, first at column " << elsewhere.left;

    // The ring: 8 pixels and half its stroke of 2 from its centre each way.
    Extent const ring = redAround(columnOf(pi / 2), rowOf(1), 28);
    EXPECT_GE(ring.count, 60);
    EXPECT_NEAR(ring.mean_column, columnOf(pi / 2), 1);
    EXPECT_NEAR(ring.right - ring.left, 18, 2);
    EXPECT_NEAR(ring.bottom - ring.top, 18, 2);

    // The label would lie above the ring, in red: nothing there but the background.
    for (std::uint32_t row = 10; row <= 38; ++row)
        for (std::uint32_t column = 60; column <= 270; ++column)
            ASSERT_TRUE(isBackground(animated.picture.at(column, row)))
                << "drawn at (" << column << ", " << row << ")";

    // The button's face, under its text.
    EXPECT_TRUE(isColour(animated.picture.at(385, 45), 192, 192, 192)) << "the button's face";
}

// Four seconds in, after a click on the button at one second, in Chromium:
// the point has run two thirds of the curve's length (a motion keeps its
// pace), its red gone to orange and a third of the way back; the ring has
// grown two thirds of the way to 20 pixels, faded to a third; the label is
// shown, and stays.
TEST(AnimatedInChromium, FourSecondsInAfterAClickThePointHasRunTwoThirdsOfTheCurveAndTheLabelIsShown) {
    RgbaImage const picture = drawnInChromium(
        animatedExamplesOutput(),
        "drawing.setCurrentTime(1); document.getElementById('button').dispatchEvent(new MouseEvent('click', "
        "{bubbles: true})); drawing.setCurrentTime(4);");
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, 640u);
    ASSERT_EQ(picture.height, 260u);

    // Where two thirds of the curve's length end, along its 100 segments in pixels.
    double const pi = std::acos(-1.0);
    std::vector<double> columns, rows, lengths = {0};
    for (int i = 0; i <= 100; ++i) {
        double const x = 2 * pi * i / 100;
        columns.push_back(80 * (x + 0.5));
        rows.push_back(132 - 80 * std::sin(x));
        if (i > 0)
            lengths.push_back(lengths.back() +
                              std::hypot(columns[i] - columns[i - 1], rows[i] - rows[i - 1]));
    }
    double const run = lengths.back() * 2 / 3;
    std::size_t segment = 1;
    while (lengths[segment] < run) ++segment;
    double const along = (run - lengths[segment - 1]) / (lengths[segment] - lengths[segment - 1]);
    double const column = columns[segment - 1] + along * (columns[segment] - columns[segment - 1]);
    double const row = rows[segment - 1] + along * (rows[segment] - rows[segment - 1]);

    auto const at = [](double value) { return static_cast<std::uint32_t>(std::lround(value)); };
    Extent const point = inkExtent(
        picture,
        [](Rgba p) {
            return p.alpha >= 200 && p.red >= 200 && p.green >= 60 && p.green <= 170 && p.blue <= 80;
        },
        at(column - 14), at(column + 14), at(row - 14), at(row + 14));
    EXPECT_NEAR(point.count, pi * 6.4 * 6.4, 45);
    EXPECT_NEAR(point.mean_column, column, 1.5);
    EXPECT_NEAR(point.mean_row, row, 1.5);
    Rgba const middle = picture.at(at(column), at(row));
    EXPECT_TRUE(isColour(middle, 255, 110, 0))
        << "the point's colour: rgba " << int{middle.red} << ' ' << int{middle.green} << ' '
        << int{middle.blue} << ' ' << int{middle.alpha};

    // The ring about (165.7, 52), 16 pixels and half its stroke each way, at a third of its opacity.
    Extent const ring = inkExtent(
        picture,
        [](Rgba p) {
            return p.alpha >= 40 && p.alpha <= 140 && p.red >= 160 && p.green <= 90 && p.blue <= 90;
        },
        140, 192, 32, 72);
    EXPECT_GE(ring.count, 60);
    EXPECT_NEAR(ring.right - ring.left, 34, 3);

    // The label above it, opaque red.
    Extent const label = inkExtent(
        picture, [](Rgba p) { return p.alpha >= 128 && p.red >= 160 && p.green <= 90 && p.blue <= 90; }, 60,
        270, 10, 31);
    EXPECT_GE(label.count, 50);
    EXPECT_NEAR(label.mean_column, 80 * (pi / 2 + 0.5), 8) << "the label is centred over the maximum";
}

INSTANTIATE_TEST_SUITE_P(Renderers, Gallery, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());
INSTANTIATE_TEST_SUITE_P(Renderers, Plot, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());
INSTANTIATE_TEST_SUITE_P(Renderers, Scatter, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());
INSTANTIATE_TEST_SUITE_P(Renderers, Animated, testing::ValuesIn(test_support::all_renderers),
                         test_support::RendererName());

}  // namespace
