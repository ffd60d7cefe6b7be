// Definitions and the references to them: their lines under every origin,
// stops, where references are written, the errors a document refuses them
// with, copies, the xlink declaration, embedded pictures and style sheets.
#include <svg_writer/svg.hpp>

#include "support/xml_parse.hpp"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace svg;

// The visible stroke of these tests: it writes stroke-width="1" and a black stroke, the run that
// pen_run spells out further down.
Stroke const pen(1, Color(Color::Black));
// A width of -1 makes the shape write no stroke attributes at all, which keeps the expected lines
// down to geometry and fill.
Stroke const none(-1, Color(Color::Black));
// NaN and infinity are fed to setters whose contract is to leave an attribute out instead of
// writing a number that SVG cannot read. As nan equals nothing, numberIn also returns it for a
// missing attribute, so a comparison after it fails too.
double const nan = std::numeric_limits<double>::quiet_NaN();
double const inf = std::numeric_limits<double>::infinity();

// A plain top-left layout for the lines where the mapping does not matter.
Layout const D(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));

// The start tag of a document laid out by D that holds nothing needing xlink. The blank before the
// closing bracket is part of the library's format, so it has to stand in the expected text.
std::string const root =
    "<svg width=\"100px\" height=\"100px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" >\n";
// The same tag once a use, an image or a text along a path is present, or when the frame asks for
// it. The declaration comes last, after the version.
std::string const root_with_xlink =
    "<svg width=\"100px\" height=\"100px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" >\n";

// The root start tag of a document's text.
std::string rootOf(std::string const& text) {
    // The search for the end begins at the tag itself, so whatever precedes the root is skipped.
    // Adding 2 keeps both the bracket and the line feed, which is how root and root_with_xlink end
    // too.
    std::size_t const start = text.find("<svg ");
    return text.substr(start, text.find(">\n", start) + 2 - start);
}

// What lies between the root's start tag and its end tag.
std::string bodyOf(Document const& document) {
    // Leaving out the root's own tag matters: adding a use may put the xlink declaration into it,
    // and the bodies before and after could otherwise not be compared as prefix and whole. The end
    // tag is searched from the back, so an inner svg element would not cut the body short.
    std::string const text = document.toString();
    std::size_t const start = text.find(">\n", text.find("<svg ")) + 2;
    return text.substr(start, text.rfind("</svg>\n") - start);
}

// The lines that adding something appends to the body.
std::string linesAdded(Document& document, std::function<void(Document&)> const& add) {
    // Takes the body twice and returns the difference. The check in between holds the rule that
    // adding only appends: if earlier lines changed, cutting at the old length would return text
    // from the wrong place, so that is reported first.
    std::string const before = bodyOf(document);
    add(document);
    std::string const after = bodyOf(document);
    EXPECT_EQ(after.substr(0, before.size()), before);
    return after.substr(before.size());
}

// The filler shape of these tests. Without a stroke its line is just x, y, width, height and a red
// fill, so any further attribute in an expected line comes from what the test itself added.
Rectangle redRect(Point const& corner, double width, double height) {
    return Rectangle(corner, width, height, Fill(Color::Red), none);
}

template <typename Kind>
Kind withMarkers(Kind shape, Markers const& markers) {
    // The shape came in by value, so the caller's own stays unmarked and can be used for other
    // cases. Returning the same type keeps its setters, such as withOpacity and withClip, open for
    // chaining.
    shape.markers = markers;
    return shape;
}

// ---- Under every origin ----

// User point p maps to (p + (5, 10)) * 2, mirrored against 100 and 80; the
// last layout flips both axes by its scale alone: p * -2. Every number below
// is worked out by hand from that.
struct OriginCase {
    // Names the case in the failure trace; without it a mismatch would only show two strings, and
    // one loop runs through five layouts.
    char const* what;
    Layout layout;
    std::string linear_user;  // (1, 2) to (3, 4)
    std::string linear_box;   // (0.25, 0) to (0.75, 1)
    std::string radial_user;  // center (1, 2), radius 3, focus (2, 3)
    std::string radial_box;   // center (0.25, 0.5), radius 0.5, focus (0.125, 0.75)
    std::string tile;         // corner (1, 2), 4 wide, 3 high: a pattern's tile and an image's box
    std::string tile_content;  // the tile's rectangle at (1, 0.5), 1 by 0.5, in a 8 by 6 tile
    std::string arrow;         // the arrowhead's path, 6 long and 4 wide
    std::string symbol_content;  // a symbol's rectangle at (1, 2), 1 by 0.5
    std::string use_at;          // a use at (1, 2)
    std::string rotation;        // that use turned by 30 degrees
};

// The head is 6 long and 4 wide: the tip at 1.5 and the base at -4.5 lie 6 apart, and the base
// corners stand 2 to each side of the line.
std::string const arrow_kept = "M1.5,0 L-4.5,2 L-4.5,-2 Z ";
// The same head with y negated, which is what a layout with exactly one reversed axis writes.
// Where both axes are reversed, by a bottom right origin or a negative scale, orientation is kept
// and arrow_kept applies.
std::string const arrow_mirrored = "M1.5,0 L-4.5,-2 L-4.5,2 Z ";

// With scale 2 and offset (5, 10) the user point (1, 2) becomes ((1 + 5) * 2, (2 + 10) * 2) = (12,
// 24). From the bottom, y is 80 - 24 = 56; from the right, x is 100 - 12 = 88. An offset on both
// axes makes a forgotten shift visible.
Layout originLayout(Layout::Origin origin) { return Layout(Dimensions(100, 80), origin, 2, Point(5, 10)); }

// Boxes need more than a mapped corner. From the bottom left the tile's y range 2 to 5 maps to 56
// and 50, so y is the smaller, 50, with height 6. The tile's content is mirrored within the tile:
// its rectangle starts at 6 - 1 - 1 = 4. A symbol's content is mirrored about 0 instead, so y 4
// with height 1 becomes -5.
std::vector<OriginCase> const origin_cases = {
    {"top left", originLayout(Layout::TopLeft), "x1=\"12\" y1=\"24\" x2=\"16\" y2=\"28\" ",
     "x1=\"0.25\" y1=\"0\" x2=\"0.75\" y2=\"1\" ", "cx=\"12\" cy=\"24\" r=\"6\" fx=\"14\" fy=\"26\" ",
     "cx=\"0.25\" cy=\"0.5\" r=\"0.5\" fx=\"0.125\" fy=\"0.75\" ", "x=\"12\" y=\"24\" width=\"8\" height=\"6\" ",
     "x=\"2\" y=\"1\" width=\"2\" height=\"1\" ", arrow_kept, "x=\"2\" y=\"4\" width=\"2\" height=\"1\" ",
     "x=\"12\" y=\"24\" ", "rotate(30 12 24)"},
    {"bottom left", originLayout(Layout::BottomLeft), "x1=\"12\" y1=\"56\" x2=\"16\" y2=\"52\" ",
     "x1=\"0.25\" y1=\"1\" x2=\"0.75\" y2=\"0\" ", "cx=\"12\" cy=\"56\" r=\"6\" fx=\"14\" fy=\"54\" ",
     "cx=\"0.25\" cy=\"0.5\" r=\"0.5\" fx=\"0.125\" fy=\"0.25\" ", "x=\"12\" y=\"50\" width=\"8\" height=\"6\" ",
     "x=\"2\" y=\"4\" width=\"2\" height=\"1\" ", arrow_mirrored, "x=\"2\" y=\"-5\" width=\"2\" height=\"1\" ",
     "x=\"12\" y=\"56\" ", "rotate(-30 12 56)"},
    {"top right", originLayout(Layout::TopRight), "x1=\"88\" y1=\"24\" x2=\"84\" y2=\"28\" ",
     "x1=\"0.75\" y1=\"0\" x2=\"0.25\" y2=\"1\" ", "cx=\"88\" cy=\"24\" r=\"6\" fx=\"86\" fy=\"26\" ",
     "cx=\"0.75\" cy=\"0.5\" r=\"0.5\" fx=\"0.875\" fy=\"0.75\" ", "x=\"80\" y=\"24\" width=\"8\" height=\"6\" ",
     "x=\"4\" y=\"1\" width=\"2\" height=\"1\" ", arrow_mirrored, "x=\"-4\" y=\"4\" width=\"2\" height=\"1\" ",
     "x=\"88\" y=\"24\" ", "rotate(-30 88 24)"},
    {"bottom right", originLayout(Layout::BottomRight), "x1=\"88\" y1=\"56\" x2=\"84\" y2=\"52\" ",
     "x1=\"0.75\" y1=\"1\" x2=\"0.25\" y2=\"0\" ", "cx=\"88\" cy=\"56\" r=\"6\" fx=\"86\" fy=\"54\" ",
     "cx=\"0.75\" cy=\"0.5\" r=\"0.5\" fx=\"0.875\" fy=\"0.25\" ", "x=\"80\" y=\"50\" width=\"8\" height=\"6\" ",
     "x=\"4\" y=\"4\" width=\"2\" height=\"1\" ", arrow_kept, "x=\"-4\" y=\"-5\" width=\"2\" height=\"1\" ",
     "x=\"88\" y=\"56\" ", "rotate(30 88 56)"},
    {"negative scale", Layout(Dimensions(100, 80), Layout::TopLeft, -2, Point(0, 0)),
     "x1=\"-2\" y1=\"-4\" x2=\"-6\" y2=\"-8\" ", "x1=\"0.75\" y1=\"1\" x2=\"0.25\" y2=\"0\" ",
     "cx=\"-2\" cy=\"-4\" r=\"6\" fx=\"-4\" fy=\"-6\" ", "cx=\"0.75\" cy=\"0.5\" r=\"0.5\" fx=\"0.875\" fy=\"0.25\" ",
     "x=\"-10\" y=\"-10\" width=\"8\" height=\"6\" ", "x=\"4\" y=\"4\" width=\"2\" height=\"1\" ", arrow_kept,
     "x=\"-4\" y=\"-5\" width=\"2\" height=\"1\" ", "x=\"-2\" y=\"-4\" ", "rotate(30 -2 -4)"},
};

// The point type picks the units. A Point gives userSpaceOnUse and fully mapped coordinates; a
// BoxPoint writes no gradientUnits, since fractions of the box are SVG's default, and its numbers
// are neither scaled nor shifted, only replaced by 1 - f on a reversed axis.
TEST(DefinitionLines, GradientsUnderEveryOrigin) {
    for (OriginCase const& c : origin_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LinearGradient(Id("lin"), Point(1, 2), Point(3, 4)).toString(c.layout),
                  "\t<linearGradient id=\"lin\" gradientUnits=\"userSpaceOnUse\" " + c.linear_user +
                      ">\n\t</linearGradient>\n");
        EXPECT_EQ(LinearGradient(Id("lin"), BoxPoint(0.25, 0), BoxPoint(0.75, 1)).toString(c.layout),
                  "\t<linearGradient id=\"lin\" " + c.linear_box + ">\n\t</linearGradient>\n");
        // The radius is a length, so it is scaled and never mirrored: 3 becomes 6 under each of
        // these layouts, the one with scale -2 included. The focus is a point and follows the same
        // mapping as the center.
        EXPECT_EQ(RadialGradient(Id("rad"), Point(1, 2), 3).withFocus(Point(2, 3)).toString(c.layout),
                  "\t<radialGradient id=\"rad\" gradientUnits=\"userSpaceOnUse\" " + c.radial_user +
                      ">\n\t</radialGradient>\n");
        EXPECT_EQ(RadialGradient(Id("rad"), BoxPoint(0.25, 0.5), 0.5).withFocus(BoxPoint(0.125, 0.75)).toString(c.layout),
                  "\t<radialGradient id=\"rad\" " + c.radial_box + ">\n\t</radialGradient>\n");
    }
}

// Case 1 is the bottom left layout, which gives the center (12, 56). Without withFocus neither fx
// nor fy may appear, as SVG then takes the center for the focus.
TEST(DefinitionLines, RadialGradientWithoutFocusWritesNone) {
    EXPECT_EQ(RadialGradient(Id("rad"), Point(1, 2), 3).toString(origin_cases[1].layout),
              "\t<radialGradient id=\"rad\" gradientUnits=\"userSpaceOnUse\" cx=\"12\" cy=\"56\" r=\"6\" >\n"
              "\t</radialGradient>\n");
}

// A tile and its content live in two systems: the tile's box is placed in the drawing, with offset
// and mirroring, while the content counts from the tile's own corner and must not receive the
// offset a second time.
TEST(DefinitionLines, PatternTileAndContentUnderEveryOrigin) {
    for (OriginCase const& c : origin_cases) {
        SCOPED_TRACE(c.what);
        Pattern tile(Id("tile"), Point(1, 2), 4, 3);
        tile << redRect(Point(1, 0.5), 1, 0.5);
        EXPECT_EQ(tile.toString(c.layout), "\t<pattern id=\"tile\" patternUnits=\"userSpaceOnUse\" " + c.tile +
                                               ">\n\t<rect " + c.tile_content +
                                               "fill=\"rgb(255,0,0)\" />\n\t</pattern>\n");
    }
    // The tiling's transform is a user transform: mapped as a group's, about the mapped (0, 0).
    Pattern turned(Id("tile"), Point(1, 2), 4, 3);
    // Under the bottom left layout user (0, 0) lies at ((0 + 5) * 2, 80 - (0 + 10) * 2) = (10,
    // 60), the center that is expected, and the angle is negated because y is turned around.
    turned.withTransform(Transform().rotate(45));
    EXPECT_EQ(turned.toString(origin_cases[1].layout),
              "\t<pattern id=\"tile\" patternUnits=\"userSpaceOnUse\" x=\"12\" y=\"50\" width=\"8\" height=\"6\" "
              "patternTransform=\"rotate(-45 10 60)\" >\n\t</pattern>\n");
}

// A marker is measured in stroke widths. Its size stays 6 by 4 under a layout that doubles
// everything else, and the layout acts on the content only by negating y where orientation is
// reversed.
TEST(DefinitionLines, MarkerUnderEveryOrigin) {
    for (OriginCase const& c : origin_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Marker::arrowhead(Id("arrow"), 6, 4, Fill(Color::Black)).toString(c.layout),
                  "\t<marker id=\"arrow\" markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" "
                  "orient=\"auto\" overflow=\"visible\" >\n\t<path d=\"" +
                      c.arrow + "\" fill=\"rgb(0,0,0)\" />\n\t</marker>\n");
    }
    // Backwards, for the start of a line: the tip on the other side of the vertex.
    EXPECT_EQ(Marker::arrowhead(Id("back"), 6, 4, Fill(Color::Red), true).toString(D),
              "\t<marker id=\"back\" markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" "
              "orient=\"auto\" overflow=\"visible\" >\n\t<path d=\"M-1.5,0 L4.5,2 L4.5,-2 Z \" fill=\"rgb(255,0,0)\" "
              "/>\n\t</marker>\n");
    // Content of one's own, in stroke widths and never scaled by the layout.
    Marker dot(Id("dot"), 2, 2);
    // Under scale 2 and offset (5, 10) the circle would be at (10, 22) with radius 2 if it were
    // mapped like a shape of the drawing. It has to keep (0, 1) and radius 1.
    dot << Circle(Point(0, 1), 1, Fill(Color::Blue), none);
    EXPECT_EQ(dot.toString(originLayout(Layout::TopLeft)),
              "\t<marker id=\"dot\" markerUnits=\"strokeWidth\" markerWidth=\"2\" markerHeight=\"2\" "
              "orient=\"auto\" overflow=\"visible\" >\n\t<circle cx=\"0\" cy=\"1\" r=\"1\" fill=\"rgb(0,0,255)\" "
              "/>\n\t</marker>\n");
}

// Written alone, with no document around it, a use names its symbol without checking that the
// symbol was ever added; that check belongs to the document.
TEST(DefinitionLines, SymbolAndUseUnderEveryOrigin) {
    for (OriginCase const& c : origin_cases) {
        SCOPED_TRACE(c.what);
        // The symbol's content is scaled and mirrored but not shifted by the offset, because each
        // use brings the position itself. Shifting here as well would move every mark twice.
        Symbol glyph(Id("sym"));
        glyph << redRect(Point(1, 2), 1, 0.5);
        EXPECT_EQ(glyph.toString(c.layout), "\t<symbol id=\"sym\" overflow=\"visible\" >\n\t<rect " +
                                                c.symbol_content + "fill=\"rgb(255,0,0)\" />\n\t</symbol>\n");
        EXPECT_EQ(Use(glyph, Point(1, 2)).toString(c.layout), "\t<use xlink:href=\"#sym\" " + c.use_at + "/>\n");
        // withRotation turns about the use's position at the time of the call, so the center that
        // is written equals the use's own mapped x and y. The angle changes sign where exactly one
        // axis is reversed.
        EXPECT_EQ(Use(glyph, Point(1, 2)).withRotation(30).toString(c.layout),
                  "\t<use xlink:href=\"#sym\" " + c.use_at + "transform=\"" + c.rotation + "\" />\n");
    }
}

// The value of an attribute in the first element line that has it.
double numberIn(std::string const& line, std::string const& name) {
    // The leading blank in the pattern keeps "x" from matching the end of "cx" or "fx". The offset
    // of 3 skips that blank, the equals sign and the opening quote, and std::stod stops by itself
    // at the closing quote.
    std::size_t const at = line.find(" " + name + "=\"");
    EXPECT_NE(at, std::string::npos) << name << " in " << line;
    return at == std::string::npos ? nan : std::stod(line.substr(at + name.size() + 3));
}

// A use of an element moves it by a displacement in user units: its copy
// lands where the same shape drawn that far away lands, under every origin
// and scale. A sized use of a symbol covers what a Rectangle of that corner
// and size covers.
TEST(DefinitionLines, AUseMovesAnElementAndSizesASymbolAsTheUserSeesIt) {
    // The moved shape lands at (40, 35). Displacements of different size and sign on the two axes
    // make swapped axes or a lost sign visible.
    Point const drawn(30, 40), moved(10, -5);
    for (Layout::Origin const origin :
         {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight}) {
        for (double const scale : {1.0, 2.5, -1.0}) {
            SCOPED_TRACE(std::to_string(origin) + " at scale " + std::to_string(scale));
            // The offset (3, 4) is what a displacement must not pick up. At scale 2.5 from the
            // bottom left the use has to write x = 10 * 2.5 = 25 and y = 12.5, the second positive
            // because user y grows upwards.
            Layout const layout(Dimensions(100, 80), origin, scale, Point(3, 4));
            Document document("unused.svg", layout);
            document << Circle(drawn, 1, Fill(Color::Red), none).withId(Id("dot"));
            // The use goes through the document since only there is it known that "dot" is an
            // element and not a symbol; an element's use writes a displacement where a symbol's
            // would write a position.
            std::string const use = linesAdded(document, [&](Document& d) { d << Use(Ref(Id("dot")), moved); });
            std::string const there =
                Circle(Point(drawn.x + moved.x, drawn.y + moved.y), 1, Fill(Color::Red), none).toString(layout);
            std::string const here = Circle(drawn, 1, Fill(Color::Red), none).toString(layout);
            // Comparing exactly works because whole coordinates times 1, 2.5 or -1 have no
            // rounding in a double. At the bottom left and 2.5, y is (80 - 97.5) - (80 - 110) =
            // 12.5.
            EXPECT_EQ(numberIn(use, "x"), numberIn(there, "cx") - numberIn(here, "cx"));
            EXPECT_EQ(numberIn(use, "y"), numberIn(there, "cy") - numberIn(here, "cy"));
            // In place, not shifted by the layout's offset or mirroring.
            EXPECT_EQ(linesAdded(document, [](Document& d) { d << Use(Ref(Id("dot")), Point(0, 0)); }),
                      "\t<use xlink:href=\"#dot\" x=\"0\" y=\"0\" />\n");

            Symbol glyph(Id("glyph"));
            document << glyph;
            std::string const sized =
                linesAdded(document, [&](Document& d) { d << Use(glyph, drawn).withSize(20, 10); });
            std::string const box = Rectangle(drawn, 20, 10, Fill(Color::Red), none).toString(layout);
            // Cuts the rectangle's line from the blank before x up to the blank before fill. That
            // leaves the four geometry attributes without a trailing blank, so the expected line
            // supplies its own.
            std::string const box_numbers = box.substr(box.find(" x="), box.find(" fill=") - box.find(" x="));
            EXPECT_EQ(sized, "\t<use xlink:href=\"#glyph\"" + box_numbers + " />\n");
        }
    }
}

// A size SVG would refuse writes none, and the use is placed as without one;
// an element, which SVG does not size, takes none either.
TEST(DefinitionLines, AUseTakesOnlyASizeThatSvgAccepts) {
    // Both values must be finite and not negative, or neither is written. A use with only one of
    // the two would be fitted into a box that nobody asked for.
    Symbol const glyph(Id("glyph"));
    std::string const unsized = Use(glyph, Point(1, 2)).toString(D);
    // Only the first pair spells out its type; the others take it from there. Each pair has one
    // good and one refused value, so a test of only the width or only the height would let some of
    // them through.
    for (auto const& size : {std::pair{-1.0, 2.0}, {1.0, -2.0}, {nan, 1.0}, {1.0, inf}})
        EXPECT_EQ(Use(glyph, Point(1, 2)).withSize(size.first, size.second).toString(D), unsized);
    // Zero is a size that SVG accepts, so it has to be told apart from a refused one and written
    // as it is.
    EXPECT_EQ(Use(glyph, Point(1, 2)).withSize(0, 0).toString(D),
              "\t<use xlink:href=\"#glyph\" x=\"1\" y=\"2\" width=\"0\" height=\"0\" />\n");
    // A real document is needed for this part: "dot" must be found there as an element before the
    // use can know that a size means nothing to it.
    Document document("unused.svg", D);
    document << Circle(Point(5, 5), 1, Fill(Color::Red), none).withId(Id("dot"));
    EXPECT_EQ(linesAdded(document, [](Document& d) { d << Use(Ref(Id("dot")), Point(1, 2)).withSize(5, 5); }),
              "\t<use xlink:href=\"#dot\" x=\"1\" y=\"2\" />\n");
}

// ---- View boxes, refs, orients and gradient transforms, under every origin and scale ----

// On a 100 by 80 page without offset, worked out by hand. A symbol's content
// maps q to s·q, negated on a mirrored axis; a marker's keeps x and negates y
// where the layout reverses orientation (bottom left, top right); an orient
// points along the mapped direction: the angle negated where orientation is
// reversed, and half a turn added where the x axis is turned around.
struct ContentCase {
    // One row serves several tests: the symbol's box, the marker's box with ref and orient, and
    // two gradient turns, one in user units and one in fractions of the box.
    char const* what;
    Layout layout;
    std::string symbol_box;  // the symbol's region from (1, 2), 4 by 3
    std::string marker_box;  // the marker's region from (-2, -1), 4 by 3
    std::string ref;         // the marker's ref point (1, 0.5)
    std::string orient;      // 30 degrees
    std::string user_turn;   // rotate(30) about the user point (1, 2)
    std::string box_turn;    // rotate(30) about the fractions (0.25, 0.75)
};

// Leaving the offset at zero makes the expected numbers shorter; the offset's own effect is
// covered by origin_cases.
Layout pageLayout(Layout::Origin origin, double scale) { return Layout(Dimensions(100, 80), origin, scale, Point(0, 0)); }

// Mirroring a box is more than negating its corner. The y range -1 to 2 becomes -2 to 1, so the
// box starts at -2 and keeps its height of 3; the x range stays as it is.
std::string const kept_marker_box = "-2 -1 4 3", mirrored_marker_box = "-2 -2 4 3";
// A ref is a point, so here negating y is all there is: 0.5 becomes -0.5. The values do not change
// with the layout's scale, as a marker is never scaled.
std::string const kept_ref = "refX=\"1\" refY=\"0.5\" ", mirrored_ref = "refX=\"1\" refY=\"-0.5\" ";

// Take the bottom left at 2.5. The symbol's y range 2 to 5 becomes -5 to -12.5, so its box starts
// at -12.5 and is 7.5 high. The user point (1, 2) lands at (2.5, 80 - 5 = 75) and the angle turns
// negative. An orient of 30 gives -30 there, 180 - 30 = 150 at the top right and 30 + 180 = 210 at
// the bottom right.
std::vector<ContentCase> const content_cases = {
    {"top left", pageLayout(Layout::TopLeft, 1), "1 2 4 3", kept_marker_box, kept_ref, "30", "rotate(30 1 2)",
     "rotate(30 0.25 0.75)"},
    {"bottom left", pageLayout(Layout::BottomLeft, 1), "1 -5 4 3", mirrored_marker_box, mirrored_ref, "-30",
     "rotate(-30 1 78)", "rotate(-30 0.25 0.25)"},
    {"top right", pageLayout(Layout::TopRight, 1), "-5 2 4 3", mirrored_marker_box, mirrored_ref, "150",
     "rotate(-30 99 2)", "rotate(-30 0.75 0.75)"},
    {"bottom right", pageLayout(Layout::BottomRight, 1), "-5 -5 4 3", kept_marker_box, kept_ref, "210",
     "rotate(30 99 78)", "rotate(30 0.75 0.25)"},
    {"top left at 2.5", pageLayout(Layout::TopLeft, 2.5), "2.5 5 10 7.5", kept_marker_box, kept_ref, "30",
     "rotate(30 2.5 5)", "rotate(30 0.25 0.75)"},
    {"bottom left at 2.5", pageLayout(Layout::BottomLeft, 2.5), "2.5 -12.5 10 7.5", mirrored_marker_box,
     mirrored_ref, "-30", "rotate(-30 2.5 75)", "rotate(-30 0.25 0.25)"},
    {"top right at 2.5", pageLayout(Layout::TopRight, 2.5), "-12.5 5 10 7.5", mirrored_marker_box, mirrored_ref,
     "150", "rotate(-30 97.5 5)", "rotate(-30 0.75 0.75)"},
    {"bottom right at 2.5", pageLayout(Layout::BottomRight, 2.5), "-12.5 -12.5 10 7.5", kept_marker_box, kept_ref,
     "210", "rotate(30 97.5 75)", "rotate(30 0.75 0.25)"},
    // A scale of -1 turns the page by half a turn: orientation is kept, and each axis turned around once more.
    {"top left at -1", pageLayout(Layout::TopLeft, -1), "-5 -5 4 3", kept_marker_box, kept_ref, "210",
     "rotate(30 -1 -2)", "rotate(30 0.75 0.25)"},
    {"bottom left at -1", pageLayout(Layout::BottomLeft, -1), "-5 2 4 3", mirrored_marker_box, mirrored_ref,
     "150", "rotate(-30 -1 82)", "rotate(-30 0.75 0.75)"},
    {"top right at -1", pageLayout(Layout::TopRight, -1), "1 -5 4 3", mirrored_marker_box, mirrored_ref, "-30",
     "rotate(-30 101 -2)", "rotate(-30 0.25 0.25)"},
    {"bottom right at -1", pageLayout(Layout::BottomRight, -1), "1 2 4 3", kept_marker_box, kept_ref, "30",
     "rotate(30 101 82)", "rotate(30 0.25 0.75)"},
};

// The rectangle attributes of the region "x y width height": content drawn
// over exactly the region given to the view box is written over the box.
std::string rectOver(std::string const& box) {
    // Turns the four numbers of a view box into the attributes of a rectangle, so that one
    // expected string checks box and content against each other. Numbers are copied as text and
    // not parsed, so no formatting difference can slip in.
    std::string attributes;
    char const* const names[] = {"x", "y", "width", "height"};
    std::size_t start = 0;
    for (char const* name : names) {
        // The last number has no blank after it; find then gives npos, which std::min brings down
        // to the text's size. After that round start lies past the end, but the loop is over and
        // does not use it again.
        std::size_t const end = std::min(box.find(' ', start), box.size());
        attributes += std::string(name) + "=\"" + box.substr(start, end - start) + "\" ";
        start = end + 1;
    }
    return attributes;
}

// Box and content are given the same region in user numbers and must come out with the same mapped
// numbers. If one were mirrored or scaled without the other, the content would slide out of the
// area the symbol shows.
TEST(DefinitionLines, SymbolViewBoxUnderEveryOriginAndScale) {
    for (ContentCase const& c : content_cases) {
        SCOPED_TRACE(c.what);
        Symbol glyph(Id("sym"));
        // The setters hand back the symbol itself, so the shape streamed in at the end of the
        // chain lands in glyph and not in a temporary.
        glyph.withViewBox(Point(1, 2), 4, 3).withAspect(Align::XMinYMax, Scaling::Slice) << redRect(Point(1, 2), 4, 3);
        EXPECT_EQ(glyph.toString(c.layout), "\t<symbol id=\"sym\" viewBox=\"" + c.symbol_box +
                                                "\" preserveAspectRatio=\"xMinYMax slice\" overflow=\"visible\" >\n"
                                                "\t<rect " +
                                                rectOver(c.symbol_box) + "fill=\"rgb(255,0,0)\" />\n\t</symbol>\n");
    }
}

// Beside the box this pins where ref and orient stand: after viewBox and before overflow. The
// region from (-2, -1) is not symmetric in y, so a box that was not mirrored would be noticed.
TEST(DefinitionLines, MarkerViewBoxRefAndOrientUnderEveryOriginAndScale) {
    for (ContentCase const& c : content_cases) {
        SCOPED_TRACE(c.what);
        Marker tip(Id("tip"), 6, 4);
        tip.withViewBox(Point(-2, -1), 4, 3).withRef(Point(1, 0.5)).withOrient(30) << redRect(Point(-2, -1), 4, 3);
        EXPECT_EQ(tip.toString(c.layout),
                  "\t<marker id=\"tip\" markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" viewBox=\"" +
                      c.marker_box + "\" " + c.ref + "orient=\"" + c.orient + "\" overflow=\"visible\" >\n\t<rect " +
                      rectOver(c.marker_box) + "fill=\"rgb(255,0,0)\" />\n\t</marker>\n");
    }
}

// Each gradient is written once without and once with a transform, and the second text must be the
// first plus one attribute. That holds the rule that a transform never alters the gradient's own
// coordinates.
TEST(DefinitionLines, GradientTransformUnderEveryOriginAndScale) {
    // The line a gradient writes without a transform, with the transform at the end of its start tag.
    auto const withTurn = [](std::string line, std::string const& turn) {
        // The first ">\n" ends the gradient's start tag, so the attribute goes in behind
        // everything else written there. The line is taken by value because insert changes it.
        return line.insert(line.find(">\n"), "gradientTransform=\"" + turn + "\" ");
    };
    for (ContentCase const& c : content_cases) {
        SCOPED_TRACE(c.what);
        LinearGradient const line(Id("lin"), Point(1, 2), Point(3, 4));
        // The copy takes the transform, while the const original still gives the line without one
        // for the comparison.
        EXPECT_EQ(LinearGradient(line).withTransform(Transform().rotate(30, Point(1, 2))).toString(c.layout),
                  withTurn(line.toString(c.layout), c.user_turn));
        RadialGradient const glow(Id("rad"), Point(1, 2), 3);
        EXPECT_EQ(RadialGradient(glow).withTransform(Transform().rotate(30, Point(1, 2))).toString(c.layout),
                  withTurn(glow.toString(c.layout), c.user_turn));
        // In fractions of the box: about the mapped fractions, never scaled.
        LinearGradient const bar(Id("bar"), BoxPoint(0, 0), BoxPoint(0, 1));
        // For a gradient in fractions the transform's Point is read as fractions too. At the
        // bottom left (0.25, 0.75) becomes (0.25, 0.25), at 2.5 just as at 1, because the scale
        // must not reach it.
        EXPECT_EQ(LinearGradient(bar).withTransform(Transform().rotate(30, Point(0.25, 0.75))).toString(c.layout),
                  withTurn(bar.toString(c.layout), c.box_turn));
        RadialGradient const spot(Id("spot"), BoxPoint(0.5, 0.5), 0.5);
        EXPECT_EQ(RadialGradient(spot).withTransform(Transform().rotate(30, Point(0.25, 0.75))).toString(c.layout),
                  withTurn(spot.toString(c.layout), c.box_turn));
    }
    // After the spread; a move in fractions is turned around with the axis and not scaled.
    EXPECT_EQ(LinearGradient(Id("bar"), BoxPoint(0, 0), BoxPoint(0, 1))
                  .withSpread(Spread::Reflect)
                  .withTransform(Transform().translate(0.1, 0.2))
                  .toString(pageLayout(Layout::BottomLeft, 2.5)),
              "\t<linearGradient id=\"bar\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\" spreadMethod=\"reflect\" "
              "gradientTransform=\"translate(0.1 -0.2)\" >\n\t</linearGradient>\n");
    // On a 500 by 500 page, as the guide shows it.
    LinearGradient sky(Id("sky"), Point(0, 200), Point(0, 300));
    // On this page user y 200 becomes 300 and 300 becomes 200, so y1 and y2 seem to change places,
    // and the turn's center (100, 100) lands at (100, 400).
    sky.withTransform(Transform().rotate(30, Point(100, 100)));
    EXPECT_EQ(sky.toString(Layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0))),
              "\t<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"300\" x2=\"0\" y2=\"200\" "
              "gradientTransform=\"rotate(-30 100 400)\" >\n\t</linearGradient>\n");
    // The same transform writes the same list on a pattern, a gradient in user units and a group.
    Transform const every = Transform().translate(3, 4).rotate(20, Point(5, 6)).scale(2, 3, Point(1, 1)).skewX(10);
    // Each kind of operation occurs once, two of them with a center of their own. The bottom left
    // at 2.5 both scales and mirrors, so an operation mapped in only one of the three places would
    // show.
    Layout const flipped = pageLayout(Layout::BottomLeft, 2.5);
    std::string const group_line = Group(every).toString(flipped);
    // Starts at the attribute's name, whose text up to the opening quote is 11 characters long.
    // The substr(11, ...) calls below skip exactly that, leaving the bare list of operations to
    // look for under the other attribute names.
    std::string const list = group_line.substr(group_line.find("transform=\""));
    std::string const pattern_line = Pattern(Id("p"), Point(0, 0), 1, 1).withTransform(every).toString(flipped);
    std::string const gradient_line = LinearGradient(Id("g"), Point(0, 0), Point(1, 1)).withTransform(every).toString(flipped);
    EXPECT_NE(pattern_line.find("patternTransform=\"" + list.substr(11, list.find("\" ") - 11)), std::string::npos)
        << pattern_line << list;
    EXPECT_NE(gradient_line.find("gradientTransform=\"" + list.substr(11, list.find("\" ") - 11)), std::string::npos)
        << gradient_line << list;
}

// The rule behind these rows is that a value SVG would refuse leaves its attribute out and the
// element otherwise whole. A zero, negative zero included, and a negative box size are not refused
// but brought into a form that SVG takes.
TEST(DefinitionLines, RefusedViewBoxesAspectsAndOrientsWriteNothing) {
    // A flipped layout makes the zero rows meaningful: negating 0 gives -0.0, which must still be
    // written as 0. The box from (1, 2) with size -4 by -3 spans x -3 to 1 and y -1 to 2, which
    // mirrored is -2 to 1, hence "-3 -2 4 3".
    Layout const flipped = pageLayout(Layout::BottomLeft, 1);
    struct Case {
        char const* what;
        std::string line, expected;
    } const cases[] = {
        {"symbol box with a NaN corner", Symbol(Id("s")).withViewBox(Point(nan, 0), 1, 1).toString(flipped),
         "\t<symbol id=\"s\" overflow=\"visible\" >\n\t</symbol>\n"},
        {"symbol box infinitely wide", Symbol(Id("s")).withViewBox(Point(0, 0), inf, 1).toString(flipped),
         "\t<symbol id=\"s\" overflow=\"visible\" >\n\t</symbol>\n"},
        {"symbol alignment outside the list",
         Symbol(Id("s")).withAspect(static_cast<Align>(-1), Scaling::Meet).toString(flipped),
         "\t<symbol id=\"s\" overflow=\"visible\" >\n\t</symbol>\n"},
        {"no scaling after none", Symbol(Id("s")).withAspect(Align::None, Scaling::Slice).toString(flipped),
         "\t<symbol id=\"s\" preserveAspectRatio=\"none\" overflow=\"visible\" >\n\t</symbol>\n"},
        {"a symbol box of negative size lies on the other side of its corner",
         Symbol(Id("s")).withViewBox(Point(1, 2), -4, -3).toString(flipped),
         "\t<symbol id=\"s\" viewBox=\"-3 -2 4 3\" overflow=\"visible\" >\n\t</symbol>\n"},
        {"marker box with an infinite height", Marker(Id("m"), 1, 1).withViewBox(Point(0, 0), 1, -inf).toString(flipped),
         "\t<marker id=\"m\" markerUnits=\"strokeWidth\" markerWidth=\"1\" markerHeight=\"1\" orient=\"auto\" "
         "overflow=\"visible\" >\n\t</marker>\n"},
        {"NaN orient stays along the line", Marker(Id("m"), 1, 1).withOrient(nan).toString(flipped),
         "\t<marker id=\"m\" markerUnits=\"strokeWidth\" markerWidth=\"1\" markerHeight=\"1\" orient=\"auto\" "
         "overflow=\"visible\" >\n\t</marker>\n"},
        {"infinite orient stays along the line", Marker(Id("m"), 1, 1).withOrient(-inf).toString(flipped),
         "\t<marker id=\"m\" markerUnits=\"strokeWidth\" markerWidth=\"1\" markerHeight=\"1\" orient=\"auto\" "
         "overflow=\"visible\" >\n\t</marker>\n"},
        {"orient 0 negated is 0, the ref point's 0 too", Marker(Id("m"), 1, 1).withOrient(0).withRef(Point(0, 0)).toString(flipped),
         "\t<marker id=\"m\" markerUnits=\"strokeWidth\" markerWidth=\"1\" markerHeight=\"1\" refX=\"0\" refY=\"0\" "
         "orient=\"0\" overflow=\"visible\" >\n\t</marker>\n"},
        {"a negative zero orient", Marker(Id("m"), 1, 1).withOrient(-0.0).toString(D),
         "\t<marker id=\"m\" markerUnits=\"strokeWidth\" markerWidth=\"1\" markerHeight=\"1\" orient=\"0\" "
         "overflow=\"visible\" >\n\t</marker>\n"},
        {"an empty gradient transform", LinearGradient(Id("g"), Point(0, 0), Point(1, 1)).withTransform(Transform()).toString(D),
         LinearGradient(Id("g"), Point(0, 0), Point(1, 1)).toString(D)},
    };
    for (Case const& c : cases) EXPECT_EQ(c.line, c.expected) << c.what;
}

// An image's box is mapped as a pattern's tile is, so both share the tile column of origin_cases.
// The picture's bytes do not change with the layout and are never mirrored; only the box moves.
TEST(DefinitionLines, ImageBoxUnderEveryOrigin) {
    // The eight bytes of the PNG signature, and their base64 text.
    ImageData const png = ImageData::png({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    for (OriginCase const& c : origin_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Image(Point(1, 2), 4, 3, png).toString(c.layout),
                  "\t<image " + c.tile + "xlink:href=\"data:image/png;base64,iVBORw0KGgo=\" />\n");
    }
    // Fit and smoothing write nothing unless they were set, and smoothing turned on writes nothing
    // either, since it is the default. In a linked URL the ampersand and the quotes are escaped,
    // while the question mark and the equals signs stay.
    struct Case {
        char const* what;
        Image image;
        std::string text;
    } const cases[] = {
        {"linked, escaped", Image::linked(Point(1, 2), 3, 4, Url("a.png?x=1&y=\"2\"")),
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"a.png?x=1&amp;y=&quot;2&quot;\" />\n"},
        {"meet", Image::linked(Point(1, 2), 3, 4, Url("a.png")).withFit(Fit::Meet),
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"a.png\" "
         "preserveAspectRatio=\"xMidYMid meet\" />\n"},
        {"slice, unsmoothed", Image::linked(Point(1, 2), 3, 4, Url("a.png")).withFit(Fit::Slice).withSmooth(false),
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"a.png\" "
         "preserveAspectRatio=\"xMidYMid slice\" image-rendering=\"optimizeSpeed\" />\n"},
        {"stretch, smoothed as by default", Image::linked(Point(1, 2), 3, 4, Url("a.png")).withFit(Fit::Stretch).withSmooth(true),
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"a.png\" preserveAspectRatio=\"none\" />\n"},
        {"jpeg", Image(Point(1, 2), 3, 4, ImageData::jpeg({0xFF, 0xD8, 0xFF})),
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"data:image/jpeg;base64,/9j/\" />\n"},
        {"svg", Image(Point(1, 2), 3, 4, ImageData::svg("<svg/>")),
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"data:image/svg+xml;base64,PHN2Zy8+\" />\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.image.toString(D), c.text);
    }
}

// ---- Stops ----

std::string stopLine(std::string const& offset, std::string const& color, std::string const& opacity = "") {
    // An empty opacity stands for an attribute that must be missing, which differs from "1": a
    // stop made without an opacity writes none, one clamped down to 1 writes it.
    return "\t<stop offset=\"" + offset + "\" stop-color=\"" + color + "\" " +
           (opacity.empty() ? "" : "stop-opacity=\"" + opacity + "\" ") + "/>\n";
}

// A transparent stop has no colour of its own, so it borrows one and writes opacity 0. Otherwise
// the blend would pass through a colour that the user never gave.
TEST(Stops, AreClampedDroppedAndColouredAsGiven) {
    std::string const red = "rgb(255,0,0)", blue = "rgb(0,0,255)", black = "rgb(0,0,0)";
    Color const clear(Color::Transparent);
    struct Case {
        char const* what;
        std::vector<Stop> stops;
        std::string lines;
    };
    // In the row with three clear stops the one at 0.4 stands two places from each coloured stop,
    // the tie, and takes the earlier red; the one at 0.6 is one place from blue. A stop dropped
    // for its NaN offset counts for nothing: the clear stop after it takes blue, not red. An
    // opacity of 2 becomes 1, while a NaN opacity writes none but keeps the stop.
    Case const cases[] = {
        {"none", {}, ""},
        {"one, as given", {Stop(0.5, Color(Color::Red))}, stopLine("0.5", red)},
        {"offsets clamped",
         {Stop(-1, Color(Color::Red)), Stop(-0.0, Color(Color::Red)), Stop(0.25, Color(Color::Red)),
          Stop(2, Color(Color::Red)), Stop(-inf, Color(Color::Red)), Stop(inf, Color(Color::Red))},
         stopLine("0", red) + stopLine("0", red) + stopLine("0.25", red) + stopLine("1", red) + stopLine("0", red) +
             stopLine("1", red)},
        {"NaN offset dropped", {Stop(0, Color(Color::Red)), Stop(nan, Color(Color::Blue)), Stop(1, Color(Color::Red))},
         stopLine("0", red) + stopLine("1", red)},
        {"opacity clamped, NaN omitted",
         {Stop(0, Color(Color::Red), 2), Stop(0.5, Color(Color::Red), -1), Stop(0.75, Color(Color::Red), 0.25),
          Stop(1, Color(Color::Red), nan)},
         stopLine("0", red, "1") + stopLine("0.5", red, "0") + stopLine("0.75", red, "0.25") + stopLine("1", red)},
        {"transparent takes the colour before it",
         {Stop(0, Color(Color::Red)), Stop(1, clear)}, stopLine("0", red) + stopLine("1", red, "0")},
        {"transparent takes the colour after it, its opacity ignored",
         {Stop(0, clear, 0.7), Stop(1, Color(Color::Blue))}, stopLine("0", blue, "0") + stopLine("1", blue)},
        {"the nearest neighbour, the earlier on a tie",
         {Stop(0, Color(Color::Red)), Stop(0.2, clear), Stop(0.4, clear), Stop(0.6, clear),
          Stop(1, Color(Color::Blue))},
         stopLine("0", red) + stopLine("0.2", red, "0") + stopLine("0.4", red, "0") + stopLine("0.6", blue, "0") +
             stopLine("1", blue)},
        {"a dropped stop lends no colour",
         {Stop(nan, Color(Color::Red)), Stop(0.5, clear), Stop(1, Color(Color::Blue))},
         stopLine("0.5", blue, "0") + stopLine("1", blue)},
        {"black when no stop has a colour", {Stop(0, clear), Stop(1, clear)},
         stopLine("0", black, "0") + stopLine("1", black, "0")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Both kinds of gradient get the same stops and must write the same lines between their
        // tags, so a rule changed for one of them alone is noticed.
        LinearGradient linear(Id("g"), Point(0, 0), Point(1, 0));
        RadialGradient radial(Id("g"), Point(0, 0), 1);
        for (Stop const& stop : c.stops) {
            linear << stop;
            radial << stop;
        }
        EXPECT_EQ(linear.toString(D), "\t<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
                                      "x2=\"1\" y2=\"0\" >\n" + c.lines + "\t</linearGradient>\n");
        EXPECT_EQ(radial.toString(D), "\t<radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"0\" cy=\"0\" "
                                      "r=\"1\" >\n" + c.lines + "\t</radialGradient>\n");
    }
}

// Pad is SVG's default and still written once it was asked for. The radial case has a focus so
// that the place after fx and fy is pinned as well.
TEST(Stops, SpreadMethodFollowsTheGeometry) {
    struct Case {
        Spread spread;
        std::string name;
    } const cases[] = {{Spread::Pad, "pad"}, {Spread::Reflect, "reflect"}, {Spread::Repeat, "repeat"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinearGradient(Id("g"), BoxPoint(0, 0), BoxPoint(1, 0)).withSpread(c.spread).toString(D),
                  "\t<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" spreadMethod=\"" + c.name +
                      "\" >\n\t</linearGradient>\n");
        EXPECT_EQ(RadialGradient(Id("g"), Point(1, 2), 3).withFocus(Point(1, 1)).withSpread(c.spread).toString(D),
                  "\t<radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"1\" cy=\"2\" r=\"3\" fx=\"1\" "
                  "fy=\"1\" spreadMethod=\"" + c.name + "\" >\n\t</radialGradient>\n");
    }
}

// ---- References ----

// A document with one definition of each kind, a circle and a path with an
// id, and a path inside the symbol.
Document documentWithDefinitions(Frame frame = Frame()) {
    // Gives most of the later tests their starting point: the ids g, c, m, s, p, k and f for one
    // definition each, dot and curve for elements drawn, and glyph-curve inside the symbol.
    // Nothing in it needs xlink, so with a default frame the root does not declare it. Changing an
    // id here breaks the reference tests.
    Document document("unused.svg", D, std::move(frame));
    ClipPath area(Id("c"));
    area << redRect(Point(0, 0), 50, 50);
    Symbol glyph(Id("s"));
    // The path inside the symbol has an id that the document knows but that is no path of the
    // drawing. Text, motions and clicks that name it have to fail for its kind, not as unknown.
    glyph << redRect(Point(0, 0), 1, 1) << Path(Point(0, 0), pen).lineTo(Point(1, 1)).withId(Id("glyph-curve"));
    Pattern hatch(Id("p"), Point(0, 0), 2, 2);
    hatch << redRect(Point(0, 0), 1, 1);
    document << LinearGradient(Id("g"), Point(0, 0), Point(1, 0)) << area
             << Marker::arrowhead(Id("m"), 6, 4, Fill(Color::Black)) << glyph << hatch
             << Circle(Point(5, 5), 1, Fill(Color::Blue), none).withId(Id("dot"))
             << Path(Point(0, 0), pen).cubicTo(Point(20, 0), Point(30, 40), Point(50, 40)).withId(Id("curve"));
    // The mask and the filter come last; as none of the definitions refers to another, their order
    // matters only for the text of the document.
    Mask fade(Id("k"));
    fade << Rectangle(Point(0, 0), 50, 50, Fill(Color::White), none);
    document << fade << Filter::blur(Id("f"), 1);
    return document;
}

// The short text that path, filter and mask tests share. Font size 4 and one letter keep the
// expected lines brief, and its position (1, 2) is left out of the output when the text follows a
// path.
Text label(std::string const& content = "v") { return Text(Point(1, 2), content, Fill(Color::Black), Font(4, "serif")); }

// Checked references made from definitions of those ids; the document checks them by name.
LinearGradient const g_ref(Id("g"), Point(0, 0), Point(1, 0));
// An empty clip path is enough to make a reference, since only its id and its kind travel with it.
// What gets applied is the clip path of that id which the document holds.
ClipPath const c_ref(Id("c"));
// This marker is 1 by 1 while the document's "m" is an arrowhead of 6 by 4. The difference has no
// effect, because the object itself is never added.
Marker const m_ref(Id("m"), 1, 1);
Symbol const s_ref(Id("s"));
Pattern const p_ref(Id("p"), Point(0, 0), 1, 1);
Mask const k_ref(Id("k"));
Filter const f_ref(Id("f"));

// Pins the order of attributes for each kind of element: geometry, fill, stroke, markers, opacity,
// clip, then transform. A fallback colour stands behind the url in the same attribute, for paint
// whose reference cannot be used.
TEST(References, PaintClipAndMarkersWhereTheyBelong) {
    Font const font(10, "Verdana");
    // One marker at all three places shows that each is an attribute of its own; a later row sets
    // only the end and must write only marker-end.
    Markers const all = Markers().withStart(m_ref).withMid(m_ref).withEnd(m_ref);
    // The stroke as each open shape below writes it. Kept apart from the markers so that the line,
    // the polyline, the polygon and the path are held to the same run.
    std::string const pen_run = "stroke-width=\"1\" stroke=\"rgb(0,0,0)\" ";
    std::string const all_markers = "marker-start=\"url(#m)\" marker-mid=\"url(#m)\" marker-end=\"url(#m)\" ";
    std::string const faded_clipped = "opacity=\"0.5\" clip-path=\"url(#c)\" ";
    Polyline polyline(pen);
    polyline << Point(0, 0) << Point(10, 0) << Point(10, 10);
    // A transparent fill is still written, as fill="none"; left out, SVG would fill the polygon
    // black.
    Polygon polygon(Fill(Color::Transparent), pen);
    polygon << Point(0, 0) << Point(10, 0) << Point(10, 10);
    Path path(Point(0, 0), pen);
    path << Point(10, 0);
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
        std::string lines;
    };
    // The use is the exception in this table. Its clip goes to a group of its own around it, while
    // opacity stays on the use, because a clip on the use itself would be moved by its x and y.
    Case const cases[] = {
        {"fill", [](Document& d) { d << Rectangle(Point(1, 2), 3, 4, Fill(g_ref), none); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"url(#g)\" />\n"},
        {"fill with fallback",
         [](Document& d) { d << Rectangle(Point(1, 2), 3, 4, Fill(g_ref, Color(Color::Red)), none); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"url(#g) rgb(255,0,0)\" />\n"},
        {"fill with a pattern", [](Document& d) { d << Rectangle(Point(1, 2), 3, 4, Fill(p_ref), none); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"url(#p)\" />\n"},
        {"stroke", [](Document& d) { d << Rectangle(Point(1, 2), 3, 4, Fill(Color::Transparent), Stroke(2, g_ref)); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"none\" stroke-width=\"2\" stroke=\"url(#g)\" />\n"},
        {"stroke with fallback",
         [](Document& d) {
             d << Rectangle(Point(1, 2), 3, 4, Fill(Color::Transparent), Stroke(2, p_ref, Color(Color::Blue)));
         },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"none\" stroke-width=\"2\" "
         "stroke=\"url(#p) rgb(0,0,255)\" />\n"},
        {"clip on a shape",
         [](Document& d) { d << redRect(Point(1, 2), 3, 4).withOpacity(0.5).withClip(c_ref); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"rgb(255,0,0)\" " + faded_clipped + "/>\n"},
        {"clip on a text, between opacity and transform",
         [&font](Document& d) {
             d << Text(Point(1, 2), "a", Fill(Color::Black), font, none).withOpacity(0.5).withClip(c_ref).withRotation(90);
         },
         "\t<text x=\"1\" y=\"2\" fill=\"rgb(0,0,0)\" font-size=\"10\" font-family=\"Verdana\" " + faded_clipped +
             "transform=\"rotate(90 1 2)\" >a</text>\n"},
        {"clip on a group",
         [](Document& d) { d << Group(Transform().translate(1, 2)).withOpacity(0.5).withClip(c_ref); },
         "\t<g " + faded_clipped + "transform=\"translate(1 2)\" >\n\t</g>\n"},
        // On a group around the use: SVG would move a use's own clip with it.
        {"clip on a use", [](Document& d) { d << Use(s_ref, Point(1, 2)).withOpacity(0.5).withClip(c_ref); },
         "\t<g clip-path=\"url(#c)\" >\n\t<use xlink:href=\"#s\" x=\"1\" y=\"2\" opacity=\"0.5\" />\n\t</g>\n"},
        {"clip on an image",
         [](Document& d) { d << Image::linked(Point(1, 2), 3, 4, Url("a.png")).withOpacity(0.5).withClip(c_ref); },
         "\t<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"a.png\" " + faded_clipped + "/>\n"},
        {"markers on a line",
         [&all](Document& d) {
             d << withMarkers(Line(Point(0, 0), Point(10, 0), pen), all).withOpacity(0.5).withClip(c_ref);
         },
         "\t<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" fill=\"none\" " + pen_run + all_markers + faded_clipped +
             "/>\n"},
        {"markers on a polyline",
         [&](Document& d) { d << withMarkers(polyline, all).withOpacity(0.5).withClip(c_ref); },
         "\t<polyline points=\"0,0 10,0 10,10 \" fill=\"none\" " + pen_run + all_markers + faded_clipped + "/>\n"},
        {"markers on a polygon",
         [&](Document& d) { d << withMarkers(polygon, all).withOpacity(0.5).withClip(c_ref); },
         "\t<polygon points=\"0,0 10,0 10,10 \" fill=\"none\" " + pen_run + all_markers + faded_clipped + "/>\n"},
        {"markers on a path", [&](Document& d) { d << withMarkers(path, all).withOpacity(0.5).withClip(c_ref); },
         "\t<path d=\"M0,0 L10,0 \" fill=\"none\" " + pen_run + all_markers + faded_clipped + "/>\n"},
        {"an end marker alone",
         [](Document& d) { d << withMarkers(Line(Point(0, 0), Point(10, 0), pen), Markers().withEnd(m_ref)); },
         "\t<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" fill=\"none\" " + pen_run + "marker-end=\"url(#m)\" />\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each row keeps one row's additions from changing what the next one
        // sees, so rows can be moved or removed freely.
        Document document = documentWithDefinitions();
        EXPECT_EQ(linesAdded(document, c.add), c.lines);
    }
}

// A checked reference gets the document's prefix just as the ids do, so the two still match. An
// unchecked one names something outside the drawing, which the prefix must not touch.
TEST(References, UncheckedOnesGoWithoutThePrefix) {
    Document document("unused.svg", D, Frame().withIdPrefix("p-"));
    LinearGradient const sky(Id("sky"), Point(0, 0), Point(0, 1));
    Symbol glyph(Id("glyph"));
    glyph << redRect(Point(0, 0), 1, 1).withId(Id("inner"));
    // Fill(sky) becomes url(#p-sky), while the next rectangle, which names the same id unchecked,
    // writes url(#sky). The ids "elsewhere" and "page-clip" exist nowhere in the document and are
    // taken all the same.
    document << sky << glyph << Rectangle(Point(1, 2), 3, 4, Fill(sky), none).withId(Id("r"))
             << Rectangle(Point(1, 2), 3, 4, Fill(Ref::unchecked(Id("sky"))), none)
             << Use(glyph, Point(1, 2)) << Use(Ref::unchecked(Id("elsewhere")), Point(1, 2))
             << Line(Point(0, 0), Point(1, 0), pen).withClip(Ref::unchecked(Id("page-clip")));
    // Each definition added on its own gets its own pair of defs lines. Ids inside a definition's
    // content, such as "inner", take the prefix as well.
    EXPECT_EQ(bodyOf(document),
              "\t<defs>\n"
              "\t<linearGradient id=\"p-sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\" >\n"
              "\t</linearGradient>\n"
              "\t</defs>\n"
              "\t<defs>\n"
              "\t<symbol id=\"p-glyph\" overflow=\"visible\" >\n"
              "\t<rect id=\"p-inner\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"rgb(255,0,0)\" />\n"
              "\t</symbol>\n"
              "\t</defs>\n"
              "\t<rect id=\"p-r\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"url(#p-sky)\" />\n"
              "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"url(#sky)\" />\n"
              "\t<use xlink:href=\"#p-glyph\" x=\"1\" y=\"2\" />\n"
              "\t<use xlink:href=\"#elsewhere\" x=\"1\" y=\"2\" />\n"
              "\t<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" fill=\"none\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" "
              "clip-path=\"url(#page-clip)\" />\n");
}

TEST(References, ATextFollowsAPathWrittenAnywhereInTheDrawingsOwnCoordinates) {
    // Four places where a path may stand: drawn directly, within a group, inside defs without
    // being drawn, and as a node with the element name "path". The prefix shows that the ids are
    // looked up in the form they were written in.
    Document document("unused.svg", D, Frame().withIdPrefix("p-"));
    Path const curve = Path(Point(0, 0), pen).lineTo(Point(9, 9));
    Definitions kept;
    kept << Path(curve).withId(Id("kept"));
    document << Path(curve).withId(Id("top")) << (Group() << Path(curve).withId(Id("grouped"))) << kept
             << Node("path").withId(Id("by-name")).withAttribute("d", "M0,0 L9,9");
    // Kept to show at the end that all the additions and refusals in between left these first
    // lines as they were.
    std::string const before = bodyOf(document);
    for (char const* name : {"top", "grouped", "kept", "by-name"}) {
        SCOPED_TRACE(name);
        // A text along a path writes no x and y: the path places it, and the words go into a
        // textPath element that names the path with the prefix.
        EXPECT_EQ(linesAdded(document, [&](Document& d) { d << label().alongPath(Ref(Id(name))); }),
                  std::string("\t<text fill=\"rgb(0,0,0)\" font-size=\"4\" font-family=\"serif\" "
                              "><textPath xlink:href=\"#p-") +
                      name + "\" >v</textPath></text>\n");
    }
    // A node of another element is no path, and a definition's content is not the drawing's.
    document << Node("rect").withId(Id("box")).withAttribute("width", "1").withAttribute("height", "1");
    // The node's element name decides what its id stands for. A rect made by name is known to the
    // document, so the error is about the wrong kind and not about an unknown id.
    EXPECT_THROW(document << label().alongPath(Ref(Id("box"))), WrongReferenceKind);
    // Callers name ids as they gave them. An id that already has the prefix is not found, even
    // though exactly this text stands in the output.
    EXPECT_THROW(document << label().alongPath(Ref(Id("p-top"))), UnknownReference);
    EXPECT_EQ(rootOf(document.toString()),
              "<svg width=\"100px\" height=\"100px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" >\n");
    EXPECT_NE(bodyOf(document).find(before), std::string::npos);
}

// One table covers the kinds of element that take a filter and the place of the attribute: after
// opacity and clip, before attributes set by name. On a use the filter stays on the use itself,
// unlike a clip or a mask.
TEST(References, AFilterIsWrittenOnEveryElementAfterItsClipAndCheckedAsAClipIs) {
    Document document = documentWithDefinitions();
    // A second filter beside "f", added before the table runs, so that each reference in it can be
    // resolved. The rows give no ids of their own and can therefore share one document.
    Filter const soft = Filter::blur(Id("soft"), 2);
    document << soft;
    Image const picture = Image::linked(Point(0, 0), 1, 1, Url("a.png"));
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
        char const* line;
    } const cases[] = {
        {"a shape, after its clip", [&](Document& d) { d << redRect(Point(1, 2), 3, 4).withClip(c_ref).withFilter(soft); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"rgb(255,0,0)\" clip-path=\"url(#c)\" "
         "filter=\"url(#soft)\" />\n"},
        {"a group", [&](Document& d) { d << Group().withFilter(Ref(Id("soft"))); },
         "\t<g filter=\"url(#soft)\" >\n\t</g>\n"},
        {"a use, after its opacity", [&](Document& d) { d << Use(s_ref, Point(1, 2)).withOpacity(0.5).withFilter(soft); },
         "\t<use xlink:href=\"#s\" x=\"1\" y=\"2\" opacity=\"0.5\" filter=\"url(#soft)\" />\n"},
        {"a text", [&](Document& d) { d << label().withFilter(soft); },
         "\t<text x=\"1\" y=\"2\" fill=\"rgb(0,0,0)\" font-size=\"4\" font-family=\"serif\" "
         "filter=\"url(#soft)\" >v</text>\n"},
        {"an image", [&](Document& d) { d << Image(picture).withFilter(soft); },
         "\t<image x=\"0\" y=\"0\" width=\"1\" height=\"1\" xlink:href=\"a.png\" filter=\"url(#soft)\" />\n"},
        {"attributes by name after it", [&](Document& d) {
             d << redRect(Point(1, 2), 3, 4).withFilter(soft).withAttribute("cursor", "pointer");
         },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"rgb(255,0,0)\" filter=\"url(#soft)\" "
         "cursor=\"pointer\" />\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesAdded(document, c.add), c.line);
    }
    // Refused as a clip is: nothing of it written, the document as it was.
    std::string const before = document.toString();
    // Three ways to fail: an id that was never added, a definition of another kind, and the same
    // mistake within a group. In the last one the group must vanish along with its child.
    EXPECT_THROW(document << redRect(Point(0, 0), 1, 1).withFilter(Ref(Id("never"))), UnknownReference);
    EXPECT_THROW(document << redRect(Point(0, 0), 1, 1).withFilter(m_ref), WrongReferenceKind);
    EXPECT_THROW(document << (Group() << redRect(Point(0, 0), 1, 1).withFilter(c_ref)), WrongReferenceKind);
    // The same filter that a shape of the drawing may name is refused for a shape in a symbol. The
    // error arises only when the symbol is added, as the symbol alone does not know the document.
    Symbol inner(Id("s8"));
    inner << redRect(Point(0, 0), 1, 1).withFilter(soft);
    EXPECT_THROW(document << inner, WrongReferenceKind);
    // One filter attribute: by name or through withFilter, not both.
    EXPECT_THROW(redRect(Point(0, 0), 1, 1).withFilter(soft).withAttribute("filter", "url(#soft)"),
                 std::invalid_argument);
    EXPECT_THROW(redRect(Point(0, 0), 1, 1).withAttribute("filter", "url(#soft)").withFilter(soft),
                 std::invalid_argument);
    // Compares the whole text and not only the body, so a refused element may leave no trace in
    // the root's start tag either.
    EXPECT_EQ(document.toString(), before);
    // A filter makes an element no longer plain, and a copy keeps it.
    Circle const dot = Circle(Point(1, 1), 1, Fill(Color::Red), none).withFilter(soft);
    // The copy is made before anything was written, which shows that the filter travels with the
    // element's value.
    Circle const copy = dot;
    EXPECT_EQ(copy.toString(D), "\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\" filter=\"url(#soft)\" />\n");
}

// Known ids can still be refused inside a definition's content, so the allowed combination needs a
// test as well: here a pattern holds a use of a symbol and a line with a marker.
TEST(References, UseInsideContentOfItsOwnMayNameASymbol) {
    // A symbol or a marker does not follow the user space: it may stand in a pattern, a marker or a symbol.
    Document document = documentWithDefinitions();
    Pattern dots(Id("dots"), Point(0, 0), 2, 2);
    // Both references are resolved against the document when the pattern is added. Neither the
    // symbol nor the marker is copied into the pattern; the content only names them.
    dots << Use(s_ref, Point(1, 1)) << withMarkers(Line(Point(0, 0), Point(1, 0), pen), Markers().withEnd(m_ref));
    EXPECT_EQ(linesAdded(document, [&dots](Document& d) { d << dots; }),
              "\t<defs>\n\t<pattern id=\"dots\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" >\n"
              "\t<use xlink:href=\"#s\" x=\"1\" y=\"1\" />\n"
              "\t<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" fill=\"none\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" "
              "marker-end=\"url(#m)\" />\n\t</pattern>\n\t</defs>\n");
}

// ---- Errors ----

enum class Failure { Duplicate, Unknown, WrongKind, Logic };

// Runs an action and reports which of the library's errors it threw, or nothing if it threw none.
// The handlers go from the specific to the general, for the first that matches wins:
// std::invalid_argument is a std::logic_error, so in the other order it would be taken for
// Failure::Logic.
std::optional<Failure> failureOf(std::function<void()> const& action) {
    try {
        action();
    } catch (DuplicateId const&) {
        return Failure::Duplicate;
    } catch (UnknownReference const&) {
        return Failure::Unknown;
    } catch (WrongReferenceKind const&) {
        return Failure::WrongKind;
    } catch (std::invalid_argument const&) {
        // A bare std::invalid_argument is no valid answer for a bad reference, so it is reported
        // as a failure of its own and not folded into one of the four results.
        ADD_FAILURE() << "a plain invalid_argument";
        return std::nullopt;
    } catch (std::logic_error const&) {
        return Failure::Logic;
    }
    // Reached when nothing was thrown. An empty optional equals none of the failures, so a
    // document that accepts a bad reference fails the comparison in the caller.
    return std::nullopt;
}

// The promise tested here is all or nothing: an element that is refused, however deep the reason
// lies, leaves the document's text unchanged and reserves none of its ids. A caller can catch the
// error, mend the element and add it again under the same id.
TEST(ReferenceErrors, LeaveTheDocumentAndTheIdsAsTheyWere) {
    struct Case {
        char const* what;
        // False turns the xlink declaration off in the frame, and whatever needs it must then be
        // refused. True leaves the frame at its default, where the declaration appears once
        // something needs it.
        bool xlink;
        std::function<void(Document&)> add;
        Failure failure;
        // The ids the refused thing brought along, its children's included. Each is used again
        // afterwards; an id listed here that the document already holds would make the row fail
        // for the wrong reason.
        std::vector<std::string> freed_ids;
    };
    // The rows run from single references through definitions with content to groups, masks,
    // motions and clicks. Unknown means that the id is not in the document, WrongKind that it is
    // there but may not stand in this place, Duplicate that a new id is taken, and Logic that
    // xlink is needed but turned off.
    Case const cases[] = {
        {"fill names a gradient never added", true,
         [](Document& d) {
             // The gradient is made on the spot, as a caller would who forgot to add it. The fill
             // is valid by itself; only adding the rectangle finds that "never" is unknown.
             d << Rectangle(Point(0, 0), 1, 1, Fill(LinearGradient(Id("never"), Point(0, 0), Point(1, 1))), none)
                      .withId(Id("r2"));
         },
         Failure::Unknown, {"r2"}},
        {"clip names a clip path not added yet", true,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withId(Id("r")).withClip(ClipPath(Id("later"))); },
         Failure::Unknown, {"r"}},
        {"marker names nothing", true,
         [](Document& d) { d << withMarkers(Line(Point(0, 0), Point(1, 0), pen), Markers().withMid(Marker(Id("x"), 1, 1))); },
         Failure::Unknown, {}},
        {"use names nothing", true, [](Document& d) { d << Use(Symbol(Id("nothing")), Point(0, 0)).withId(Id("u")); },
         Failure::Unknown, {"u"}},
        {"fill names a clip path", true, [](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(c_ref), none); },
         Failure::WrongKind, {}},
        {"stroke names a symbol", true,
         [](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), Stroke(1, s_ref)); },
         Failure::WrongKind, {}},
        {"clip names a gradient", true, [](Document& d) { d << redRect(Point(0, 0), 1, 1).withClip(g_ref); },
         Failure::WrongKind, {}},
        {"marker names a symbol", true,
         [](Document& d) { d << withMarkers(Line(Point(0, 0), Point(1, 0), pen), Markers().withEnd(s_ref)); },
         Failure::WrongKind, {}},
        {"use names a marker", true, [](Document& d) { d << Use(m_ref, Point(0, 0)); }, Failure::WrongKind, {}},
        {"symbol used inside a marker", true,
         [](Document& d) {
             // The symbol exists and a pattern may use it, yet a marker's content may not. Symbol
             // content is written at the layout's scale, while a marker counts in stroke widths.
             Marker inner(Id("m2"), 1, 1);
             inner << Use(s_ref, Point(0, 0));
             d << inner;
         },
         Failure::WrongKind, {"m2"}},
        {"use names a gradient by its id", true, [](Document& d) { d << Use(Ref(Id("g")), Point(0, 0)); },
         Failure::WrongKind, {}},
        {"use in a symbol names a shape of the drawing", true,
         [](Document& d) {
             // Inside a symbol a use may name another symbol but not a shape of the drawing,
             // although the same reference is fine outside of it.
             Symbol mark(Id("s9"));
             mark << Use(Ref(Id("dot")), Point(0, 0));
             d << mark;
         },
         Failure::WrongKind, {"s9"}},
        {"fill names a plain shape's id", true,
         [](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(Pattern(Id("dot"), Point(0, 0), 1, 1)), none); },
         Failure::WrongKind, {}},
        {"gradient inside a pattern", true,
         [](Document& d) {
             // The gradient is known and given in user units, but the content of a pattern counts
             // from its tile. Both the pattern's id and that of the rectangle in it must be free
             // again.
             Pattern inner(Id("p2"), Point(0, 0), 1, 1);
             inner << Rectangle(Point(0, 0), 1, 1, Fill(g_ref), none).withId(Id("in-p2"));
             d << inner;
         },
         Failure::WrongKind, {"p2", "in-p2"}},
        {"pattern inside a symbol", true,
         [](Document& d) {
             // The first rectangle is fine and only the second, through its stroke, names the
             // pattern. The symbol is refused as a whole, with nothing kept of the good part.
             Symbol inner(Id("s2"));
             inner << redRect(Point(0, 0), 1, 1) << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), Stroke(1, p_ref));
             d << inner;
         },
         Failure::WrongKind, {"s2"}},
        {"clip inside a marker", true,
         [](Document& d) {
             Marker inner(Id("m2"), 1, 1);
             inner << redRect(Point(0, 0), 1, 1).withClip(c_ref);
             d << inner;
         },
         Failure::WrongKind, {"m2"}},
        {"clip on a group inside a symbol", true,
         [](Document& d) {
             // The check goes down through groups in the content and does not stop at the symbol's
             // direct children. Here the group itself has the clip and an id of its own to give
             // back.
             Symbol inner(Id("s3"));
             inner << (Group().withId(Id("g3")).withClip(c_ref) << redRect(Point(0, 0), 1, 1));
             d << inner;
         },
         Failure::WrongKind, {"s3", "g3"}},
        {"a definition takes an element's id", true,
         [](Document& d) { d << LinearGradient(Id("dot"), Point(0, 0), Point(1, 1)); }, Failure::Duplicate, {}},
        {"an element takes a definition's id", true,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withId(Id("g")); }, Failure::Duplicate, {}},
        {"a group takes a definition's id", true,
         [](Document& d) { d << (Group().withId(Id("free")) << redRect(Point(0, 0), 1, 1).withId(Id("m"))); },
         Failure::Duplicate, {"free"}},
        {"a definition takes another's id", true, [](Document& d) { d << ClipPath(Id("s")); }, Failure::Duplicate, {}},
        {"content takes an element's id", true,
         [](Document& d) {
             // The pattern's own id is new, the clash is one level down. "p4" must not stay
             // reserved just because it was looked at before the content.
             Pattern inner(Id("p4"), Point(0, 0), 1, 1);
             inner << redRect(Point(0, 0), 1, 1).withId(Id("dot"));
             d << inner;
         },
         Failure::Duplicate, {"p4"}},
        {"a use without xlink", false, [](Document& d) { d << Use(s_ref, Point(0, 0)).withId(Id("u")); },
         Failure::Logic, {"u"}},
        {"an image without xlink", false,
         [](Document& d) { d << Image::linked(Point(0, 0), 1, 1, Url("a.png")).withId(Id("i")); }, Failure::Logic,
         {"i"}},
        {"a group holding an image without xlink", false,
         [](Document& d) { d << (Group().withId(Id("g5")) << Image::linked(Point(0, 0), 1, 1, Url("a.png"))); },
         Failure::Logic, {"g5"}},
        {"a symbol holding a use without xlink", false,
         [](Document& d) {
             // Nothing at the top level needs xlink; the need has to be found inside the symbol's
             // content, or the file would use a prefix that it never declares.
             Symbol inner(Id("s5"));
             inner << Use(s_ref, Point(0, 0));
             d << inner;
         },
         Failure::Logic, {"s5"}},
        {"text along a path never added", true,
         [](Document& d) { d << label().alongPath(Ref(Id("nowhere"))).withId(Id("t")); }, Failure::Unknown, {"t"}},
        {"text along a circle", true, [](Document& d) { d << label().alongPath(Ref(Id("dot"))); }, Failure::WrongKind, {}},
        {"text along a symbol", true, [](Document& d) { d << label().alongPath(s_ref); }, Failure::WrongKind, {}},
        {"text along a gradient, by its id", true, [](Document& d) { d << label().alongPath(Ref(Id("g"))); },
         Failure::WrongKind, {}},
        {"text along a path inside a symbol", true,
         [](Document& d) { d << label().alongPath(Ref(Id("glyph-curve"))); }, Failure::WrongKind, {}},
        {"text in a symbol along a path of the drawing", true,
         [](Document& d) {
             // The drawing's curve lies in other coordinates than the symbol's content, so the
             // reference is refused although a text of the drawing may follow the same curve.
             Symbol inner(Id("s7"));
             inner << label().alongPath(Ref(Id("curve")));
             d << inner;
         },
         Failure::WrongKind, {"s7"}},
        {"a run filled with a clip path", true,
         [](Document& d) { d << (label() << Span("w").withFill(Fill(c_ref))); }, Failure::WrongKind, {}},
        {"a run stroked with a gradient never added", true,
         [](Document& d) {
             // A run's paint is checked like that of the whole text. Without a look into the spans
             // this reference would be written without ever having been resolved.
             d << (label() << Span("w").withStroke(Stroke(1, LinearGradient(Id("never"), Point(0, 0), Point(1, 1)))));
         },
         Failure::Unknown, {}},
        {"a group: a text along the curve, then a clip never added", true,
         [](Document& d) {
             // The first child is valid and needs xlink, the second fails. Comparing the whole
             // document afterwards shows that the text along the curve is gone and that the root
             // does not declare xlink for a text that was taken back.
             d << (Group().withId(Id("g6")) << label().alongPath(Ref(Id("curve")))
                                            << redRect(Point(0, 0), 1, 1).withClip(ClipPath(Id("missing"))));
         },
         Failure::Unknown, {"g6"}},
        {"a text along a path without xlink", false,
         [](Document& d) { d << label().alongPath(Ref(Id("curve"))).withId(Id("t")); }, Failure::Logic, {"t"}},
        {"a group holding a text along a path without xlink", false,
         [](Document& d) { d << (Group().withId(Id("g7")) << label().alongPath(Ref(Id("curve")))); },
         Failure::Logic, {"g7"}},
        {"a mask never added", true,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withId(Id("r")).withMask(Ref(Id("never"))); },
         Failure::Unknown, {"r"}},
        {"a marker named as a filter", true, [](Document& d) { d << redRect(Point(0, 0), 1, 1).withFilter(m_ref); },
         Failure::WrongKind, {}},
        {"a mask named as a clip", true, [](Document& d) { d << redRect(Point(0, 0), 1, 1).withClip(Ref(Id("k"))); },
         Failure::WrongKind, {}},
        {"a filter named as a mask", true, [](Document& d) { d << Group().withId(Id("g8")).withMask(f_ref); },
         Failure::WrongKind, {"g8"}},
        {"a mask named as a filter, on a use", true, [](Document& d) { d << Use(s_ref, Point(0, 0)).withFilter(k_ref); },
         Failure::WrongKind, {}},
        {"a mask on an element of a symbol", true,
         [](Document& d) {
             Symbol inner(Id("s10"));
             inner << redRect(Point(0, 0), 1, 1).withMask(k_ref);
             d << inner;
         },
         Failure::WrongKind, {"s10"}},
        {"a gradient in a mask's content in fractions of the box", true,
         [](Document& d) {
             // Content units of the box turn the mask's content into fractions, and a gradient in
             // user units does not fit there. With content in user units the same fill is
             // accepted.
             Mask inner(Id("k2"));
             inner.withContentUnits(Units::ObjectBox) << Rectangle(Point(0, 0), 1, 1, Fill(g_ref), none).withId(Id("in-k2"));
             d << inner;
         },
         Failure::WrongKind, {"k2", "in-k2"}},
        {"a symbol used in a mask's content in fractions of the box", true,
         [](Document& d) {
             Mask inner(Id("k5"));
             inner.withContentUnits(Units::ObjectBox) << Use(s_ref, Point(0, 0)).withId(Id("in-k5"));
             d << inner;
         },
         Failure::WrongKind, {"k5", "in-k5"}},
        {"a mask's content names a mask never added", true,
         [](Document& d) {
             // A mask that names itself finds nothing, since its id counts as a definition only
             // after the mask was added whole. That also rules out a circle of masks.
             Mask inner(Id("k3"));
             inner << redRect(Point(0, 0), 1, 1).withMask(Ref(Id("k3")));
             d << inner;
         },
         Failure::Unknown, {"k3"}},
        {"a motion along a path never added", true,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withId(Id("r")).withAnimation(Animation::alongPath(Ref(Id("nowhere")))); },
         Failure::Unknown, {"r"}},
        {"a motion along a circle", true,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withAnimation(Animation::alongPath(Ref(Id("dot")))); },
         Failure::WrongKind, {}},
        {"a motion along a path inside a symbol", true,
         [](Document& d) { d << Group().withAnimation(Animation::alongPath(Ref(Id("glyph-curve")))); },
         Failure::WrongKind, {}},
        {"a motion along a path without xlink", false,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withId(Id("r")).withAnimation(Animation::alongPath(Ref(Id("curve")))); },
         Failure::Logic, {"r"}},
        {"a click on an element never added", true,
         [](Document& d) { d << label().withId(Id("t")).withAnimation(Animation::fade(1, 0).withBegin(Event::click(Ref(Id("later"))))); },
         Failure::Unknown, {"t"}},
        {"a click on a gradient", true,
         [](Document& d) { d << redRect(Point(0, 0), 1, 1).withAnimation(Animation::fade(1, 0).withBegin(Event::click(g_ref))); },
         Failure::WrongKind, {}},
        {"a click on an element inside a symbol", true,
         [](Document& d) {
             // The symbol is used in the drawing, but an element within its content still cannot
             // be what a click waits for.
             d << Use(s_ref, Point(0, 0)).withAnimation(Animation::fade(1, 0).withBegin(Event::click(Ref(Id("glyph-curve")))));
         },
         Failure::WrongKind, {}},
        {"a click on a sibling in the same group, whose ids are kept once the group is written", true,
         [](Document& d) {
             // Ids of a group's children become known only when the group is complete, so one
             // sibling cannot name another. An element may name itself, and anything that was
             // written before the group.
             d << (Group().withId(Id("g9")) << redRect(Point(0, 0), 1, 1).withId(Id("b9"))
                                            << redRect(Point(2, 0), 1, 1).withAnimation(
                                                   Animation::fade(1, 0).withBegin(Event::click(Ref(Id("b9"))))));
         },
         Failure::Unknown, {"g9", "b9"}},
        {"a reference deep inside groups", true,
         [](Document& d) {
             // Four ids on three levels, with the fault in the innermost and last element.
             // Whatever was collected on the way down, in the outer group, the inner one and the
             // good leaf beside it, has to be given back.
             Group inner;
             inner.id = Id("mid");
             inner << redRect(Point(0, 0), 1, 1).withId(Id("ok"))
                   << redRect(Point(0, 0), 1, 1).withId(Id("leaf")).withClip(ClipPath(Id("missing")));
             Group outer;
             outer.id = Id("outer");
             outer << redRect(Point(0, 0), 1, 1) << inner;
             d << outer;
         },
         Failure::Unknown, {"outer", "mid", "ok", "leaf"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        // Only rows about xlink touch the frame, so the others run with what a user gets without
        // asking.
        if (!c.xlink) frame.withXlink(false);
        Document document = documentWithDefinitions(frame);
        // Taken after the definitions were added, so the comparison covers the definitions, the
        // elements and the root's start tag together.
        std::string const before = document.toString();
        EXPECT_EQ(failureOf([&] { c.add(document); }), c.failure);
        EXPECT_EQ(document.toString(), before);
        for (std::string const& id : c.freed_ids) {
            SCOPED_TRACE(id);
            // Adding a plain rectangle under the id is the proof that it is free: if the refused
            // element had left it reserved, DuplicateId would be thrown. It runs after the text
            // was compared, since it changes the document.
            EXPECT_NO_THROW(document << redRect(Point(0, 0), 1, 1).withId(Id(id)));
        }
    }
}

// The same filled rectangle is first refused and then accepted, so the check happens when it is
// added and not when it is made. No definition can be supplied after the element that names it.
TEST(ReferenceErrors, AReferenceMustFollowItsDefinition) {
    Document document("unused.svg", D);
    Pattern hatch(Id("hatch"), Point(0, 0), 1, 1);
    Rectangle const filled(Point(0, 0), 1, 1, Fill(hatch), none);
    EXPECT_THROW(document << filled, UnknownReference);
    document << hatch << filled;
    EXPECT_EQ(bodyOf(document),
              "\t<defs>\n\t<pattern id=\"hatch\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"1\" "
              "height=\"1\" >\n\t</pattern>\n\t</defs>\n"
              "\t<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"url(#hatch)\" />\n");
}

// A symbol that was refused for its content must not leave its id behind as a definition. The use
// then fails with UnknownReference; WrongReferenceKind would mean that "broken" had been kept.
TEST(ReferenceErrors, ARefusedDefinitionIsNotDefined) {
    Document document = documentWithDefinitions();
    Symbol broken(Id("broken"));
    broken << Rectangle(Point(0, 0), 1, 1, Fill(g_ref), none);
    EXPECT_THROW(document << broken, WrongReferenceKind);
    EXPECT_THROW(document << Use(broken, Point(0, 0)), UnknownReference);
}

// An id is optional on a shape but is the only way to reach a definition, so each constructor
// refuses an empty one at once, without waiting for a document. An unchecked reference is held to
// the same rule.
TEST(ReferenceErrors, ADefinitionNeedsAnId) {
    std::function<void()> const makers[] = {
        [] { static_cast<void>(LinearGradient(Id(), Point(0, 0), Point(1, 1))); },
        [] { static_cast<void>(LinearGradient(Id(), BoxPoint(0, 0), BoxPoint(1, 1))); },
        [] { static_cast<void>(RadialGradient(Id(), Point(0, 0), 1)); },
        [] { static_cast<void>(RadialGradient(Id(), BoxPoint(0, 0), 1)); },
        [] { static_cast<void>(Pattern(Id(), Point(0, 0), 1, 1)); },
        [] { static_cast<void>(ClipPath(Id())); },
        [] { static_cast<void>(Marker(Id(), 1, 1)); },
        [] { static_cast<void>(Marker::arrowhead(Id(), 6, 4, Fill(Color::Black))); },
        [] { static_cast<void>(Symbol(Id())); },
        [] { static_cast<void>(Ref::unchecked(Id())); },
    };
    for (std::size_t i = 0; i < std::size(makers); ++i) {
        // The makers have no names, so the index is what tells them apart when one fails.
        SCOPED_TRACE(i);
        EXPECT_THROW(makers[i](), std::invalid_argument);
    }
}

// ---- Definitions are values ----

TEST(DefinitionValues, ChangesAfterAddingDoNotReachTheDocument) {
    // Adding copies the definition with its content. The caller may go on changing its own object,
    // or reuse it as a template, without reaching what the document already holds.
    Document document("unused.svg", D);
    LinearGradient sky(Id("sky"), Point(0, 0), Point(0, 1));
    sky << Stop(0, Color(Color::Blue));
    Pattern tile(Id("tile"), Point(0, 0), 2, 2);
    tile << redRect(Point(0, 0), 1, 1);
    Symbol glyph(Id("glyph"));
    glyph << redRect(Point(0, 0), 1, 1);
    ClipPath area(Id("area"));
    area << redRect(Point(0, 0), 1, 1);
    Marker tip(Id("tip"), 1, 1);
    tip << redRect(Point(0, 0), 1, 1);
    document << sky << tile << glyph << area << tip;
    std::string const before = document.toString();
    // Both forms of change are tried: further content or stops, and plain public fields such as
    // width. A document that kept a pointer instead of a copy would show one of them in the second
    // text.
    sky << Stop(1, Color(Color::White));
    sky.withSpread(Spread::Repeat);
    tile << Circle(Point(1, 1), 1, Fill(Color::Blue), none);
    tile.width = 7;
    glyph << Circle(Point(1, 1), 1, Fill(Color::Blue), none);
    area << Circle(Point(1, 1), 1, Fill(Color::Blue), none);
    tip << Circle(Point(1, 1), 1, Fill(Color::Blue), none);
    tip.width = 9;
    EXPECT_EQ(document.toString(), before);
}

// Content is held inside the definition, so a copy must clone it. After copying, original and copy
// each get a different second child; if they shared the list, one of the two texts would have
// three children.
TEST(DefinitionValues, CopiesShareNothing) {
    std::string const rect = "\t<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"rgb(255,0,0)\" />\n";
    std::string const circle = "\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(0,0,255)\" />\n";
    std::string const tile_start =
        "\t<pattern id=\"tile\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" >\n";
    std::string const symbol_start = "\t<symbol id=\"glyph\" overflow=\"visible\" >\n";

    Pattern tile(Id("tile"), Point(0, 0), 2, 2);
    tile << redRect(Point(0, 0), 1, 1);
    Pattern tile_copy = tile;
    tile_copy << Circle(Point(1, 1), 1, Fill(Color::Blue), none);
    // Changing the original after the copy checks the other direction: the copy must not receive
    // this second rectangle.
    tile << redRect(Point(0, 0), 1, 1);
    EXPECT_EQ(tile.toString(D), tile_start + rect + rect + "\t</pattern>\n");
    EXPECT_EQ(tile_copy.toString(D), tile_start + rect + circle + "\t</pattern>\n");

    Symbol glyph(Id("glyph"));
    glyph << redRect(Point(0, 0), 1, 1);
    Symbol glyph_copy = glyph;
    glyph_copy << Circle(Point(1, 1), 1, Fill(Color::Blue), none);
    glyph << redRect(Point(0, 0), 1, 1);
    EXPECT_EQ(glyph.toString(D), symbol_start + rect + rect + "\t</symbol>\n");
    EXPECT_EQ(glyph_copy.toString(D), symbol_start + rect + circle + "\t</symbol>\n");
}

// ---- The xlink declaration ----

TEST(DefinitionXlink, DeclaredExactlyWhenAUseOrAnImageIsWritten) {
    // A linked image is the smallest thing that needs xlink, and serves both directly and nested
    // in groups, patterns and markers.
    Image const picture = Image::linked(Point(0, 0), 1, 1, Url("a.png"));
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
        bool xlink;
    };
    // Only what is written with xlink:href counts. References in fill, clip-path or the marker
    // attributes are url(#...) values and need no declaration. A need inside a definition counts
    // even if that definition is never used.
    Case const cases[] = {
        {"linear gradient and its use", [](Document& d) {
             LinearGradient const sky(Id("sky"), Point(0, 0), Point(0, 1));
             d << sky << Rectangle(Point(0, 0), 1, 1, Fill(sky), Stroke(1, sky));
         }, false},
        {"radial gradient", [](Document& d) { d << RadialGradient(Id("r"), Point(0, 0), 1); }, false},
        {"clip path and a clipped shape", [](Document& d) {
             ClipPath area(Id("area"));
             area << redRect(Point(0, 0), 1, 1);
             d << area << redRect(Point(0, 0), 1, 1).withClip(area);
         }, false},
        {"marker and a marked line", [](Document& d) {
             Marker const tip = Marker::arrowhead(Id("tip"), 6, 4, Fill(Color::Black));
             d << tip << withMarkers(Line(Point(0, 0), Point(1, 0), pen), Markers().withEnd(tip));
         }, false},
        {"style", [](Document& d) { d << Style("rect { fill: red; }"); }, false},
        {"pattern of shapes", [](Document& d) {
             Pattern tile(Id("tile"), Point(0, 0), 1, 1);
             tile << redRect(Point(0, 0), 1, 1);
             d << tile;
         }, false},
        {"symbol of shapes, unused", [](Document& d) {
             Symbol glyph(Id("glyph"));
             glyph << redRect(Point(0, 0), 1, 1);
             d << glyph;
         }, false},
        {"a use", [](Document& d) {
             Symbol const glyph(Id("glyph"));
             d << glyph << Use(glyph, Point(0, 0));
         }, true},
        {"an image", [&picture](Document& d) { d << picture; }, true},
        {"an image in a group", [&picture](Document& d) { d << (Group() << picture); }, true},
        {"a use in a symbol", [](Document& d) {
             // The outer symbol is never drawn, yet its content is written, with the xlink:href of
             // the inner use. The declaration therefore has to follow what is written, not what is
             // visible.
             Symbol const glyph(Id("glyph"));
             Symbol outer(Id("outer"));
             outer << Use(glyph, Point(0, 0));
             d << glyph << outer;
         }, true},
        {"an image in a pattern", [&picture](Document& d) {
             Pattern tile(Id("tile"), Point(0, 0), 1, 1);
             tile << picture;
             d << tile;
         }, true},
        {"an image in a group in a marker", [&picture](Document& d) {
             Marker tip(Id("tip"), 1, 1);
             tip << (Group() << picture);
             d << tip;
         }, true},
        {"a path and a text in runs", [](Document& d) {
             d << Path(Point(0, 0), pen).lineTo(Point(1, 1)).withId(Id("line")) << (label() << Span("w"));
         }, false},
        {"a text along a path", [](Document& d) {
             d << Path(Point(0, 0), pen).lineTo(Point(1, 1)).withId(Id("line")) << label().alongPath(Ref(Id("line")));
         }, true},
        {"a text along a path, in a group", [](Document& d) {
             d << Path(Point(0, 0), pen).lineTo(Point(1, 1)).withId(Id("line"))
               << (Group() << label().alongPath(Ref(Id("line"))));
         }, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", D);
        c.add(document);
        // The whole start tag is compared, not just searched for the prefix, so a declaration
        // written twice or in another place fails as well.
        EXPECT_EQ(rootOf(document.toString()), c.xlink ? root_with_xlink : root);
    }
    // Asked for, it is declared with nothing that needs it.
    Document asked("unused.svg", D, Frame().withXlink(true));
    // A gradient alone never needs the declaration; it appears here only because the frame asked
    // for it. That helps where xlink content is put into the drawing by other means.
    asked << LinearGradient(Id("sky"), Point(0, 0), Point(0, 1));
    EXPECT_EQ(rootOf(asked.toString()), root_with_xlink);
}

// ---- Embedded pictures ----

// The bytes of base64 text, or nothing when it is not well-formed base64: a
// multiple of four long, padding only at the very end.
std::optional<std::vector<unsigned char>> decodeBase64(std::string const& text) {
    // A decoder of the test's own, so that the library's encoder is not checked against itself. A
    // character's position in this alphabet is its six-bit value.
    std::string const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> bytes;
    for (std::size_t at = 0; at < text.size(); at += 4) {
        bool const last = at + 4 == text.size();
        unsigned group = 0;
        int padding = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            char const c = text[at + i];
            unsigned value = 0;
            if (c == '=') {
                // A padding sign is allowed only in the last group, and there only as third or
                // fourth character: two characters are the least that carry a whole byte.
                if (!last || i < 2) return std::nullopt;
                ++padding;
            } else {
                // Once padding has begun no other character may follow, so "TQ=x" is refused.
                if (padding != 0) return std::nullopt;
                std::size_t const found = alphabet.find(c);
                if (found == std::string::npos) return std::nullopt;
                value = static_cast<unsigned>(found);
            }
            // Four characters gather 24 bits, the first one highest. A padding sign shifts in
            // zeros, which keeps the bytes before it in place. "TWE=" gives 19, 22, 4 and 0,
            // together 0x4D6100.
            group = (group << 6) | value;
        }
        // The top byte is there in any group. Each padding sign takes one byte off the end:
        // 0x4D6100 with one sign yields 0x4D and 0x61, "Ma", and drops the last 0x00.
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<unsigned char>((group >> 8) & 0xFF));
        if (padding < 1) bytes.push_back(static_cast<unsigned char>(group & 0xFF));
    }
    return bytes;
}

std::string base64Of(std::vector<unsigned char> const& bytes) {
    // The encoder is reached through an image's line, the way a caller meets it. The general
    // constructor takes any well-formed type and does not look at the bytes, so arbitrary data can
    // be sent through, the empty list included.
    std::string const line = Image(Point(0, 0), 1, 1, ImageData(bytes, "application/octet-stream")).toString(D);
    std::string const head = "\t<image x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
                             "xlink:href=\"data:application/octet-stream;base64,";
    std::string const tail = "\" />\n";
    // Start and end of the line are checked before they are cut off, so that a change in the
    // image's format is reported as such and not as wrong base64.
    EXPECT_EQ(line.substr(0, head.size()), head);
    EXPECT_GE(line.size(), head.size() + tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    return line.substr(head.size(), line.size() - head.size() - tail.size());
}

// Covers each remainder of a division by three and the rim of the alphabet: 0xFB 0xFF splits into
// 62, 63 and 60, written as "+/8=". Leading zero bytes must appear as "AAAA" and not be lost.
TEST(ImageBytes, Base64OfShortData) {
    struct Case {
        std::vector<unsigned char> bytes;
        std::string text;
    } const cases[] = {
        {{}, ""},
        {{'M'}, "TQ=="},
        {{'M', 'a'}, "TWE="},
        {{'M', 'a', 'n'}, "TWFu"},
        {{0xFB, 0xFF}, "+/8="},
        {{0x00, 0x00, 0x00, 0xFF}, "AAAA/w=="},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64Of(c.bytes), c.text);
    }
}

TEST(ImageBytes, Base64RoundTripsAcrossTheStepsItIsWrittenIn) {
    // 3072 is three times 1024 and fills 4096 characters without padding. The sizes one below and
    // one above it are where an encoder working in pieces of that size would lose bytes or pad in
    // the middle.
    for (std::size_t const size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{3071},
                                   std::size_t{3072}, std::size_t{3073}, std::size_t{10000}}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> bytes(size);
        // As 37 is odd, 256 bytes in a row take each value once. Adding i / 256 shifts the next
        // round by one, so a block that was repeated or swapped cannot look right.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + i / 256);
        std::string const text = base64Of(bytes);
        // Each started group of three bytes takes four characters: 10000 bytes give 3334 groups
        // and 13336 characters.
        EXPECT_EQ(text.size(), 4 * ((size + 2) / 3));
        std::size_t const padding = (3 - size % 3) % 3;
        // The first padding sign has to stand exactly as far from the end as the size demands:
        // 10000 leaves a remainder of 1, hence two signs. Padding between two pieces would be
        // found too early.
        EXPECT_EQ(text.find('='), padding == 0 ? std::string::npos : text.size() - padding);
        EXPECT_EQ(decodeBase64(text), std::optional<std::vector<unsigned char>>(bytes));
    }
}

TEST(ImageBytes, RefusedSignaturesAndMimeTypes) {
    // The png and jpeg makers compare the first bytes only. One byte short, one byte changed or
    // the signature of the other format is refused. The type is checked apart from the data: it
    // needs a name on both sides of the slash and takes neither blanks nor parameters.
    std::function<void()> const refused[] = {
        [] { static_cast<void>(ImageData::png({})); },
        [] { static_cast<void>(ImageData::png({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A})); },
        [] { static_cast<void>(ImageData::png({0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n', 0})); },
        [] { static_cast<void>(ImageData::png({0xFF, 0xD8, 0xFF, 0xE0})); },
        [] { static_cast<void>(ImageData::jpeg({})); },
        [] { static_cast<void>(ImageData::jpeg({0xFF, 0xD8})); },
        [] { static_cast<void>(ImageData::jpeg({0xFF, 0xD9, 0xFF})); },
        [] { static_cast<void>(ImageData::jpeg({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})); },
        [] { static_cast<void>(ImageData::svg("")); },
        [] { static_cast<void>(ImageData::svg(" \n\t")); },
        [] { static_cast<void>(ImageData::svg("svg>")); },
        [] { static_cast<void>(ImageData::svg("\xEF\xBB\xBF x<svg/>")); },
        [] { static_cast<void>(ImageData({1}, "image")); },
        [] { static_cast<void>(ImageData({1}, "image/")); },
        [] { static_cast<void>(ImageData({1}, "/png")); },
        [] { static_cast<void>(ImageData({1}, "a b/c")); },
        [] { static_cast<void>(ImageData({1}, "text/html;x")); },
        [] { static_cast<void>(ImageData({1}, "")); },
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(refused[i](), std::invalid_argument);
    }
    // What they accept, at the edge of what they refuse.
    EXPECT_EQ(ImageData::png({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}).mime(), "image/png");
    // Three bytes are all a JPEG needs here. SVG text may start with a byte order mark and blanks
    // before its first bracket, and the general constructor takes even empty data as long as the
    // type is well formed.
    EXPECT_EQ(ImageData::jpeg({0xFF, 0xD8, 0xFF}).mime(), "image/jpeg");
    EXPECT_EQ(ImageData::svg("\xEF\xBB\xBF \r\n<svg/>").mime(), "image/svg+xml");
    EXPECT_EQ(ImageData({}, "image/x-icon").mime(), "image/x-icon");
}

// ---- Style sheets ----

TEST(StyleSheet, SplitsEverySectionEnd) {
    // A style is written as a CDATA section, which ends at the first "]]>". The text is therefore
    // cut between the brackets and the ">": the old section closes after "]]" and a new one opens
    // in front of ">". A reader joins both and sees the sheet as it was given.
    struct Case {
        std::string css, data;
    } const cases[] = {
        {"", ""},
        {"a > b { c: \"&<\" }", "a > b { c: \"&<\" }"},
        {"]]>", "]]]]><![CDATA[>"},
        {"]]>x", "]]]]><![CDATA[>x"},
        {"x]]>", "x]]]]><![CDATA[>"},
        {"a]]>b]]>c", "a]]]]><![CDATA[>b]]]]><![CDATA[>c"},
        {"]]>]]>", "]]]]><![CDATA[>]]]]><![CDATA[>"},
        {"]]]>", "]]]]]><![CDATA[>"},
        {"]]", "]]"},
        {"]>", "]>"},
    };
    // Markup characters such as "<" and "&" stay as they are within the section. Of three brackets
    // before a ">" only the last two belong to the end mark, and "]]" or "]>" alone is not
    // touched.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.css);
        EXPECT_EQ(Style(c.css).toString(D), "\t<style type=\"text/css\" ><![CDATA[" + c.data + "]]></style>\n");
    }
}

// The text content of the first style element, CDATA sections joined, as libxml2 reads it.
std::string styleTextOf(std::string const& document) {
    // XML_PARSE_NONET forbids the parser to fetch anything, so the result depends on the
    // document's text alone. The caller owns the tree that is returned.
    xmlDocPtr const tree = xmlReadMemory(document.data(), static_cast<int>(document.size()), "drawing.svg", nullptr,
                                         XML_PARSE_NONET);
    std::string text;
    if (tree == nullptr) {
        ADD_FAILURE() << "not parsed";
        return text;
    }
    // Only direct children of the root are looked at, which is where the style stands. The type is
    // tested first because text nodes, such as the line breaks between elements, are in the same
    // list.
    for (xmlNodePtr node = xmlDocGetRootElement(tree)->children; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || std::string(reinterpret_cast<char const*>(node->name)) != "style")
            continue;
        // libxml2 hands out a new string that has to be freed with xmlFree. It is copied into text
        // before that, and the tree is freed after the loop, when no node is needed any more.
        xmlChar* const content = xmlNodeGetContent(node);
        text = reinterpret_cast<char const*>(content);
        xmlFree(content);
        break;
    }
    xmlFreeDoc(tree);
    return text;
}

TEST(StyleSheet, AnySheetStaysOneWellFormedDocument) {
    // U+FFFD in UTF-8, the replacement character. It takes the place of whatever XML cannot hold,
    // since a single such byte would make the whole drawing unreadable.
    std::string const fffd = "\xEF\xBF\xBD";
    // The controls row gives its length of 11, as the text contains a zero byte that would
    // otherwise end it; its literal is split so that the letters after \x01 and \x1F do not join
    // the escape. Tab and line feed are allowed in XML and stay. In the last row an encoded
    // surrogate gives three marks, one for each byte, while the sequence cut off at the end gives
    // one.
    struct Case {
        char const* what;
        std::string css, read;
    } const cases[] = {
        {"section ends", "a::after { content: \"]]>\" } ]]]> ]]", "a::after { content: \"]]>\" } ]]]> ]]"},
        {"controls", std::string("a\x01" "b\x1F" "c\0d\te\nf", 11), "a" + fffd + "b" + fffd + "c" + fffd + "d\te\nf"},
        {"invalid UTF-8 beside valid",
         "\xC3\xA9 \xFF \xC3( \xED\xA0\x80 \xF0\x9F\x98\x80 \x80]]>\xE2\x82",
         "\xC3\xA9 " + fffd + " " + fffd + "( " + fffd + fffd + fffd + " \xF0\x9F\x98\x80 " + fffd + "]]>" + fffd},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", D);
        document << Style(c.css) << redRect(Point(0, 0), 1, 1);
        std::string const text = document.toString();
        // Two questions are asked of the same text: whether a parser accepts the document, and
        // whether the sheet read back is the expected one. A document could be well formed and
        // still have lost part of the sheet.
        test_support::ParsedXml const parsed = test_support::parseXml(text);
        EXPECT_TRUE(parsed.accepted) << parsed.messages;
        EXPECT_EQ(styleTextOf(text), c.read);
    }
}

// ---- Filters ----

// The line a primitive writes under the layout, as a filter writes it.
template <typename Primitive>
std::string primitiveLine(Primitive const& primitive, Layout const& layout = D) {
    // Writes one primitive without a filter or a document around it, with a default context.
    // Inputs given by name are therefore not checked here, and "a" or "noise" can be used without
    // anything that produces them.
    return detail::textOf(
        [&](detail::TextBuffer& out) { primitive.append(out, layout, detail::WriteContext()); });
}

// The attributes come in a fixed order whatever the order of the calls: inputs first, then the
// primitive's own, result last. A component transfer writes red, green, blue and alpha in this
// order although the setters here were called in another.
TEST(FilterLines, EachPrimitiveWritesItsInputsAttributesAndResult) {
    struct Case {
        std::string written;
        std::string expected;
    };
    // Options that were not set write nothing, so SVG's defaults apply. One blur value is written
    // once and two differing ones as a pair. Calling arithmetic() replaces the operator Over that
    // was given before, since k1 to k4 have a meaning only there.
    Case const cases[] = {
        {primitiveLine(GaussianBlur(2)), "\t<feGaussianBlur stdDeviation=\"2\" />\n"},
        {primitiveLine(GaussianBlur(2, 3).withInput(In::SourceAlpha).result("blur")),
         "\t<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"2 3\" result=\"blur\" />\n"},
        {primitiveLine(Offset(1.5, -2).withInput(In::BackgroundImage)),
         "\t<feOffset in=\"BackgroundImage\" dx=\"1.5\" dy=\"-2\" />\n"},
        {primitiveLine(Flood(Color(Color::Red), 0.25)),
         "\t<feFlood flood-color=\"rgb(255,0,0)\" flood-opacity=\"0.25\" />\n"},
        {primitiveLine(Composite(CompositeOperator::Atop, In::FillPaint, In::StrokePaint)),
         "\t<feComposite in=\"FillPaint\" in2=\"StrokePaint\" operator=\"atop\" />\n"},
        {primitiveLine(Composite(CompositeOperator::Over, "a", "b").arithmetic(0.5, 1, -1, 0)),
         "\t<feComposite in=\"a\" in2=\"b\" operator=\"arithmetic\" k1=\"0.5\" k2=\"1\" k3=\"-1\" k4=\"0\" />\n"},
        {primitiveLine(Merge{"a", In::BackgroundAlpha}.result("m")),
         "\t<feMerge result=\"m\" >\n\t<feMergeNode in=\"a\" />\n\t<feMergeNode in=\"BackgroundAlpha\" />\n"
         "\t</feMerge>\n"},
        {primitiveLine(Merge(std::vector<In>{})), "\t<feMerge />\n"},
        {primitiveLine(ColorMatrix::matrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0})),
         "\t<feColorMatrix type=\"matrix\" values=\"1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0.5 0\" />\n"},
        {primitiveLine(ColorMatrix::saturate(0.3)), "\t<feColorMatrix type=\"saturate\" values=\"0.3\" />\n"},
        {primitiveLine(ColorMatrix::hueRotate(-90)), "\t<feColorMatrix type=\"hueRotate\" values=\"-90\" />\n"},
        {primitiveLine(ColorMatrix::luminanceToAlpha()), "\t<feColorMatrix type=\"luminanceToAlpha\" />\n"},
        {primitiveLine(Blend(BlendMode::Screen, In::SourceGraphic, "b")),
         "\t<feBlend in=\"SourceGraphic\" in2=\"b\" mode=\"screen\" />\n"},
        {primitiveLine(Morphology(MorphologyOperator::Erode, 1.5)),
         "\t<feMorphology operator=\"erode\" radius=\"1.5\" />\n"},
        {primitiveLine(Turbulence(0.05)), "\t<feTurbulence baseFrequency=\"0.05\" />\n"},
        {primitiveLine(Turbulence(0.05, 0.1)
                           .withOctaves(3)
                           .withSeed(7)
                           .withType(Turbulence::Type::Turbulence)
                           .withStitchTiles(false)),
         "\t<feTurbulence baseFrequency=\"0.05 0.1\" numOctaves=\"3\" seed=\"7\" type=\"turbulence\" "
         "stitchTiles=\"noStitch\" />\n"},
        {primitiveLine(ComponentTransfer()
                           .withAlpha(TransferFunction::discrete({0, 1}))
                           .withRed(TransferFunction::identity())
                           .withBlue(TransferFunction::gamma(2, 0.5, 0.1))
                           .withGreen(TransferFunction::linear(0.5, 0.25))),
         "\t<feComponentTransfer >\n\t<feFuncR type=\"identity\" />\n"
         "\t<feFuncG type=\"linear\" slope=\"0.5\" intercept=\"0.25\" />\n"
         "\t<feFuncB type=\"gamma\" amplitude=\"2\" exponent=\"0.5\" offset=\"0.1\" />\n"
         "\t<feFuncA type=\"discrete\" tableValues=\"0 1\" />\n\t</feComponentTransfer>\n"},
        {primitiveLine(ComponentTransfer().withBlue(TransferFunction::table({0, 0.5, 1}))),
         "\t<feComponentTransfer >\n\t<feFuncB type=\"table\" tableValues=\"0 0.5 1\" />\n"
         "\t</feComponentTransfer>\n"},
        {primitiveLine(ComponentTransfer()), "\t<feComponentTransfer />\n"},
        {primitiveLine(DisplacementMap(In::SourceGraphic, "noise", 10, Channel::G, Channel::B)),
         "\t<feDisplacementMap in=\"SourceGraphic\" in2=\"noise\" scale=\"10\" xChannelSelector=\"G\" "
         "yChannelSelector=\"B\" />\n"},
        {primitiveLine(Tile().withInput("t")), "\t<feTile in=\"t\" />\n"},
        {primitiveLine(ConvolveMatrix(3, 2, {1, 2, 3, 4, 5, 6})), "\t<feConvolveMatrix order=\"3 2\" "
                                                                   "kernelMatrix=\"1 2 3 4 5 6\" />\n"},
        {primitiveLine(ConvolveMatrix(2, {1, 0, 0, -1})
                           .withDivisor(2)
                           .withBias(0.5)
                           .withTarget(1, 0)
                           .withEdgeMode(EdgeMode::Wrap)
                           .withPreserveAlpha(true)),
         "\t<feConvolveMatrix order=\"2\" kernelMatrix=\"1 0 0 -1\" divisor=\"2\" bias=\"0.5\" targetX=\"1\" "
         "targetY=\"0\" edgeMode=\"wrap\" preserveAlpha=\"true\" />\n"},
        {primitiveLine(DiffuseLighting(DistantLight(45, 30))),
         "\t<feDiffuseLighting >\n\t<feDistantLight azimuth=\"45\" elevation=\"30\" />\n\t</feDiffuseLighting>\n"},
        {primitiveLine(DiffuseLighting(PointLight(Point(1, 2), 3))
                           .withInput(In::SourceAlpha)
                           .withSurfaceScale(4)
                           .withDiffuseConstant(1.5)
                           .withColor(Color::rgb(0, 0, 255))
                           .result("lit")),
         "\t<feDiffuseLighting in=\"SourceAlpha\" surfaceScale=\"4\" diffuseConstant=\"1.5\" "
         "lighting-color=\"rgb(0,0,255)\" result=\"lit\" >\n\t<fePointLight x=\"1\" y=\"2\" z=\"3\" />\n"
         "\t</feDiffuseLighting>\n"},
        {primitiveLine(SpecularLighting(SpotLight(Point(1, 2), 3, Point(4, 5), 0, 8, 20))
                           .withSurfaceScale(2)
                           .withSpecularConstant(0.75)
                           .withSpecularExponent(16)
                           .withColor(Color(Color::White))),
         "\t<feSpecularLighting surfaceScale=\"2\" specularConstant=\"0.75\" specularExponent=\"16\" "
         "lighting-color=\"rgb(255,255,255)\" >\n\t<feSpotLight x=\"1\" y=\"2\" z=\"3\" pointsAtX=\"4\" "
         "pointsAtY=\"5\" pointsAtZ=\"0\" specularExponent=\"8\" limitingConeAngle=\"20\" />\n"
         "\t</feSpecularLighting>\n"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(FilterLines, RefusedValuesWriteNothingInTheirPlace) {
    // One NaN among the values spoils the whole list: a shorter list would describe another curve,
    // so tableValues is left out entirely.
    std::vector<double> const with_nan = {1, nan, 0, 1};
    struct Case {
        std::string written;
        std::string expected;
    };
    // What is refused depends on how values belong together. Offsets are independent, so a NaN dx
    // leaves dy in place; the two blur values and the twenty of a matrix stand or fall as one.
    // Opacity is clamped, 3 becoming 1. With an order of 2 a target may be 0 or 1, so (0, 2)
    // writes only targetX. A transparent flood writes opacity 0 whatever opacity was given.
    Case const cases[] = {
        {primitiveLine(GaussianBlur(-1)), "\t<feGaussianBlur />\n"},
        {primitiveLine(GaussianBlur(nan)), "\t<feGaussianBlur />\n"},
        {primitiveLine(GaussianBlur(1, inf)), "\t<feGaussianBlur />\n"},
        {primitiveLine(GaussianBlur(2, -0.0)), "\t<feGaussianBlur stdDeviation=\"2 0\" />\n"},
        {primitiveLine(Offset(nan, 2)), "\t<feOffset dy=\"2\" />\n"},
        {primitiveLine(Offset(-0.0, -inf)), "\t<feOffset dx=\"0\" />\n"},
        {primitiveLine(Flood(Color(Color::Red), 3)), "\t<feFlood flood-color=\"rgb(255,0,0)\" flood-opacity=\"1\" />\n"},
        {primitiveLine(Flood(Color(Color::Red), nan)), "\t<feFlood flood-color=\"rgb(255,0,0)\" />\n"},
        {primitiveLine(Flood(Color(Color::Transparent), 0.5)), "\t<feFlood flood-opacity=\"0\" />\n"},
        {primitiveLine(Composite(CompositeOperator::Arithmetic, "a", "b").arithmetic(nan, 1, inf, -inf)),
         "\t<feComposite in=\"a\" in2=\"b\" operator=\"arithmetic\" k2=\"1\" />\n"},
        {primitiveLine(Composite(static_cast<CompositeOperator>(9), "a", "b")),
         "\t<feComposite in=\"a\" in2=\"b\" />\n"},
        {primitiveLine(ColorMatrix::saturate(1.5)), "\t<feColorMatrix type=\"saturate\" />\n"},
        {primitiveLine(ColorMatrix::saturate(-0.5)), "\t<feColorMatrix type=\"saturate\" />\n"},
        {primitiveLine(ColorMatrix::hueRotate(inf)), "\t<feColorMatrix type=\"hueRotate\" />\n"},
        {primitiveLine(ColorMatrix::matrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, nan, 0})),
         "\t<feColorMatrix type=\"matrix\" />\n"},
        {primitiveLine(Morphology(MorphologyOperator::Dilate, -1)), "\t<feMorphology operator=\"dilate\" />\n"},
        {primitiveLine(Morphology(MorphologyOperator::Dilate, nan)), "\t<feMorphology operator=\"dilate\" />\n"},
        {primitiveLine(Turbulence(-0.1).withOctaves(-1).withSeed(nan)), "\t<feTurbulence />\n"},
        {primitiveLine(ComponentTransfer().withRed(TransferFunction::table({})).withGreen(TransferFunction::discrete(with_nan))
                           .withBlue(TransferFunction::linear(nan, 1))),
         "\t<feComponentTransfer >\n\t<feFuncR type=\"table\" />\n\t<feFuncG type=\"discrete\" />\n"
         "\t<feFuncB type=\"linear\" intercept=\"1\" />\n\t</feComponentTransfer>\n"},
        {primitiveLine(DisplacementMap("a", "b", inf, Channel::R, Channel::A)),
         "\t<feDisplacementMap in=\"a\" in2=\"b\" xChannelSelector=\"R\" yChannelSelector=\"A\" />\n"},
        {primitiveLine(ConvolveMatrix(2, {1, 0, 0, 1}).withDivisor(0).withBias(nan).withTarget(2, -1)),
         "\t<feConvolveMatrix order=\"2\" kernelMatrix=\"1 0 0 1\" />\n"},
        {primitiveLine(ConvolveMatrix(2, {1, 0, 0, 1}).withDivisor(-0.0).withTarget(0, 2)),
         "\t<feConvolveMatrix order=\"2\" kernelMatrix=\"1 0 0 1\" targetX=\"0\" />\n"},
        {primitiveLine(DiffuseLighting(DistantLight(nan, inf))
                           .withDiffuseConstant(-1)
                           .withSurfaceScale(nan)
                           .withColor(Color(Color::Transparent))),
         "\t<feDiffuseLighting >\n\t<feDistantLight />\n\t</feDiffuseLighting>\n"},
        {primitiveLine(SpecularLighting(PointLight(Point(nan, 1), inf)).withSpecularExponent(129).withSpecularConstant(-2)),
         "\t<feSpecularLighting >\n\t<fePointLight y=\"1\" />\n\t</feSpecularLighting>\n"},
        {primitiveLine(SpecularLighting(PointLight(Point(0, 0), 1)).withSpecularExponent(0.5)),
         "\t<feSpecularLighting >\n\t<fePointLight x=\"0\" y=\"0\" z=\"1\" />\n\t</feSpecularLighting>\n"},
        {primitiveLine(SpecularLighting(SpotLight(Point(0, 0), 1, Point(1, 1), nan, inf, nan))),
         "\t<feSpecularLighting >\n\t<feSpotLight x=\"0\" y=\"0\" z=\"1\" pointsAtX=\"1\" pointsAtY=\"1\" />\n"
         "\t</feSpecularLighting>\n"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(FilterLines, TheFilterAndItsRegionAndTheReadyFilters) {
    // No region, no primitives: only the id is written, and SVG's own default region applies.
    Filter plain(Id("plain"));
    EXPECT_EQ(plain.toString(D), "\t<filter id=\"plain\" >\n\t</filter>\n");
    plain.withRegion(BoxPoint(-0.1, -0.2), 1.2, 1.4).withAttribute("color-interpolation-filters", "sRGB");
    // A descriptive node may stand between primitives without disturbing the chain: the offset
    // after it still finds the result "b" given before it.
    plain << GaussianBlur(1).result("b") << Node("title").withText("soft") << Offset(1, 1).withInput("b");
    EXPECT_EQ(plain.toString(D),
              "\t<filter id=\"plain\" x=\"-0.1\" y=\"-0.2\" width=\"1.2\" height=\"1.4\" "
              "color-interpolation-filters=\"sRGB\" >\n\t<feGaussianBlur stdDeviation=\"1\" result=\"b\" />\n"
              "\t<title >soft</title>\n\t<feOffset in=\"b\" dx=\"1\" dy=\"1\" />\n\t</filter>\n");
    // A region that SVG would refuse is not written at all, its units neither.
    EXPECT_EQ(Filter(Id("f")).withRegion(Point(0, nan), 1, 1).toString(D), "\t<filter id=\"f\" >\n\t</filter>\n");
    EXPECT_EQ(Filter(Id("f")).withRegion(BoxPoint(0, 0), inf, 1).toString(D), "\t<filter id=\"f\" >\n\t</filter>\n");
    // The units follow from the kind of point passed to withRegion. Set by name as well, they
    // could contradict the numbers or appear twice.
    EXPECT_THROW(Filter(Id("f")).withAttribute("filterUnits", "userSpaceOnUse"), std::invalid_argument);
    // A node's result is one that later primitives may take in.
    Filter imaged(Id("imaged"));
    // For a node the filter learns the result from its attribute of that name, and so the blend
    // may take in "picture".
    imaged << Node("feImage").withAttribute("xlink:href", "#dot").withAttribute("result", "picture")
           << Blend(BlendMode::Multiply, "picture", In::SourceGraphic);
    EXPECT_EQ(imaged.toString(D),
              "\t<filter id=\"imaged\" >\n\t<feImage xlink:href=\"#dot\" result=\"picture\" />\n"
              "\t<feBlend in=\"picture\" in2=\"SourceGraphic\" mode=\"multiply\" />\n\t</filter>\n");
    // "dot" occurs in the node only as the target of its link. It is no result, and a later
    // primitive that asks for it is refused.
    EXPECT_THROW(imaged << Tile().withInput("dot"), std::invalid_argument);

    EXPECT_EQ(Filter::blur(Id("soft"), 2.5).toString(D),
              "\t<filter id=\"soft\" >\n\t<feGaussianBlur stdDeviation=\"2.5\" />\n\t</filter>\n");
    // The chain: the source's alpha is blurred, moved by (2, 3), and used to cut a flood of the
    // given colour to shape, then merged under the source. The region is twice the box in each
    // direction, from -0.5, so that a shadow that leaves the element is not cut off at SVG's
    // narrower default.
    EXPECT_EQ(Filter::dropShadow(Id("shadow"), 2, 3, 1.5, Color(Color::Black), 0.5).toString(D),
              "\t<filter id=\"shadow\" x=\"-0.5\" y=\"-0.5\" width=\"2\" height=\"2\" >\n"
              "\t<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"1.5\" result=\"blur\" />\n"
              "\t<feOffset dx=\"2\" dy=\"3\" result=\"offset\" />\n"
              "\t<feFlood flood-color=\"rgb(0,0,0)\" flood-opacity=\"0.5\" result=\"color\" />\n"
              "\t<feComposite in=\"color\" in2=\"offset\" operator=\"in\" result=\"shadow\" />\n"
              "\t<feMerge >\n\t<feMergeNode in=\"shadow\" />\n\t<feMergeNode in=\"SourceGraphic\" />\n"
              "\t</feMerge>\n\t</filter>\n");
    // A glow starts by growing the shape by the full 4 and then blurs by half of that, 2, so the
    // edge fades out around the enlarged outline. It is not moved, and the flood is fully opaque.
    EXPECT_EQ(Filter::glow(Id("halo"), 4, Color(Color::Yellow)).toString(D),
              "\t<filter id=\"halo\" x=\"-0.5\" y=\"-0.5\" width=\"2\" height=\"2\" >\n"
              "\t<feMorphology in=\"SourceAlpha\" operator=\"dilate\" radius=\"4\" result=\"spread\" />\n"
              "\t<feGaussianBlur stdDeviation=\"2\" result=\"blur\" />\n"
              "\t<feFlood flood-color=\"rgb(255,255,0)\" flood-opacity=\"1\" result=\"color\" />\n"
              "\t<feComposite in=\"color\" in2=\"blur\" operator=\"in\" result=\"glow\" />\n"
              "\t<feMerge >\n\t<feMergeNode in=\"glow\" />\n\t<feMergeNode in=\"SourceGraphic\" />\n"
              "\t</feMerge>\n\t</filter>\n");

    // In a document: inside defs lines of its own, with the prefix, and named
    // by a reference of its kind only.
    Document document("f.svg", D, Frame().withIdPrefix("p-"));
    Filter const soft = Filter::blur(Id("soft"), 1);
    EXPECT_EQ(linesAdded(document, [&](Document& d) { d << soft; }),
              "\t<defs>\n\t<filter id=\"p-soft\" >\n\t<feGaussianBlur stdDeviation=\"1\" />\n\t</filter>\n"
              "\t</defs>\n");
    std::string const before = document.toString();
    // The type alone would not show whether the message helps. It has to name the id as it is
    // written, prefix included, say what that id is and what was wanted instead; hence the catch
    // in place of EXPECT_THROW.
    try {
        document << Rectangle(Point(0, 0), 1, 1, Fill(Ref(soft)), none);
        ADD_FAILURE() << "a filter taken for paint";
    } catch (WrongReferenceKind const& error) {
        EXPECT_NE(std::string(error.what()).find("\"p-soft\" is a filter, not a gradient or a pattern"),
                  std::string::npos)
            << error.what();
    }
    // The second filter differs in its blur but has the same id. It is refused without replacing
    // the first.
    EXPECT_THROW(document << Filter::blur(Id("soft"), 2), DuplicateId);
    EXPECT_EQ(document.toString(), before);

    // A streamed document takes a filter as a document does.
    std::string streamed;
    {
        // The sink receives the text piece by piece and returns true to go on. It appends to a
        // string that outlives the stream, because the block destroys the stream before the text
        // is read.
        StreamingDocument stream(
            [&](std::string_view text) {
                streamed.append(text);
                return true;
            },
            D);
        stream << soft;
        // finish writes the closing part while the sink is still there; only then is the collected
        // text complete.
        stream.finish();
    }
    EXPECT_NE(streamed.find("\t<defs>\n\t<filter id=\"soft\" >\n\t<feGaussianBlur stdDeviation=\"1\" />\n"),
              std::string::npos)
        << streamed;
    // Looks at the table of allowed kinds directly: a filter attribute accepts a filter and not,
    // for one, a clip path.
    EXPECT_TRUE(detail::filter_reference.kinds.contains(DefinitionKind::Filter));
    EXPECT_FALSE(detail::filter_reference.kinds.contains(DefinitionKind::ClipPath));
}

// The layouts the mapping is checked under: each origin at scales 1, 2.5
// and -1, offset so that no axis maps 0 to 0.
std::vector<Layout> filterLayouts() {
    // Twelve layouts in all. Scale 2.5 separates scaled from unscaled values, -1 reverses both
    // axes once more, and the offset reveals a displacement that was mapped as if it were a point.
    std::vector<Layout> layouts;
    for (Layout::Origin origin : {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight})
        for (double scale : {1.0, 2.5, -1.0}) layouts.emplace_back(Dimensions(100, 80), origin, scale, Point(5, 10));
    return layouts;
}

// A number as the library writes it.
std::string numberText(double value) {
    // Borrows the library's own formatting: attribute gives n="2.5" and a blank, of which the
    // first three characters and the last two are cut off. Expected texts thus follow the
    // library's rounding instead of repeating it.
    std::string const written = attribute("n", value);
    return written.substr(3, written.size() - 5);
}

// The expected values come from translateX and translateY, the functions that map points of
// shapes. The test thereby states the rule itself, that a filter moves with the drawing, and does
// not repeat a formula for each kind of value.
TEST(FilterMapping, LengthsDisplacementsLightsAndRegionsFollowMappedPoints) {
    for (Layout const& layout : filterLayouts()) {
        SCOPED_TRACE(std::to_string(layout.origin) + " at " + std::to_string(layout.scale));
        auto const x = [&](double user) { return translateX(user, layout); };
        auto const y = [&](double user) { return translateY(user, layout); };
        // A length: the distance between the mapped ends of a user length.
        auto const length = [&](double user) { return std::abs(x(user) - x(0)); };

        // A displacement: from the mapped (0, 0) to the mapped (dx, dy).
        EXPECT_EQ(primitiveLine(Offset(3, -4), layout),
                  "\t<feOffset " + attribute("dx", x(3) - x(0)) + attribute("dy", y(-4) - y(0)) + "/>\n");
        // Blur widths are lengths, so they grow with the scale's size and are never negative:
        // under scale -1 the 2 stays 2.
        EXPECT_EQ(primitiveLine(GaussianBlur(2, 3), layout),
                  "\t<feGaussianBlur stdDeviation=\"" + numberText(length(2)) + " " + numberText(length(3)) +
                      "\" />\n");
        EXPECT_DOUBLE_EQ(numberIn(primitiveLine(Morphology(MorphologyOperator::Erode, 2), layout), "radius"),
                         length(2));
        // A frequency counts waves per unit and shrinks where lengths grow: 0.5 at scale 2.5 is
        // written as 0.2. Multiplying would make the noise finer on an enlarged drawing.
        EXPECT_DOUBLE_EQ(numberIn(primitiveLine(Turbulence(0.5), layout), "baseFrequency"), 0.5 / length(1));

        // A point light and a spot light at mapped points, their heights scaled.
        std::string const point = primitiveLine(DiffuseLighting(PointLight(Point(1, 2), 3)), layout);
        EXPECT_NE(point.find("<fePointLight " + attribute("x", x(1)) + attribute("y", y(2)) +
                             attribute("z", length(3)) + "/>"),
                  std::string::npos)
            << point;
        // Both the lamp and the point it aims at are mapped as points, and their heights as
        // lengths. The exponent 2 and the cone of 30 degrees are no lengths and stay as they are.
        std::string const spot =
            primitiveLine(SpecularLighting(SpotLight(Point(1, 2), 3, Point(-4, 6), 1, 2, 30)), layout);
        EXPECT_NE(spot.find("<feSpotLight " + attribute("x", x(1)) + attribute("y", y(2)) +
                            attribute("z", length(3)) + attribute("pointsAtX", x(-4)) +
                            attribute("pointsAtY", y(6)) + attribute("pointsAtZ", length(1)) +
                            "specularExponent=\"2\" limitingConeAngle=\"30\" />"),
                  std::string::npos)
            << spot;

        // A distant light's azimuth: the SVG angle of the mapped direction.
        for (double azimuth : {90.0, 30.0, -135.0, 0.0}) {
            // std::acos(-1.0) is pi. The direction of the light is taken as a step of length 1
            // from the origin, and its two ends are mapped, which gives the direction as it
            // appears on the page.
            double const radians = azimuth * std::acos(-1.0) / 180;
            double const dx = x(std::cos(radians)) - x(0), dy = y(std::sin(radians)) - y(0);
            double const written =
                numberIn(primitiveLine(DiffuseLighting(DistantLight(azimuth, 45)), layout), "azimuth") *
                std::acos(-1.0) / 180;
            // Dividing by the mapped step's length takes the scale out again. Sine and cosine are
            // compared instead of the angles, since -90 and 270 degrees name the same direction
            // and the library may write either.
            double const norm = std::hypot(dx, dy);
            EXPECT_NEAR(std::cos(written), dx / norm, 1e-9) << azimuth;
            EXPECT_NEAR(std::sin(written), dy / norm, 1e-9) << azimuth;
        }

        // A region in user units: the box between the mapped corners.
        std::string const user = Filter(Id("f")).withRegion(Point(1, 2), 4, -3).toString(layout);
        // The negative height makes the region run from y 2 down to -1. Whatever the layout
        // reverses, the smaller mapped end has to be written, with a size that is not negative.
        EXPECT_EQ(user.substr(0, user.find(">\n")),
                  "\t<filter id=\"f\" filterUnits=\"userSpaceOnUse\" " + attribute("x", std::min(x(1), x(5))) +
                      attribute("y", std::min(y(2), y(-1))) + attribute("width", std::abs(x(5) - x(1))) +
                      attribute("height", std::abs(y(-1) - y(2))));
    }
}

TEST(FilterMapping, UpStaysUpAndBoxFractionsFollowTheReversedAxes) {
    // User y grows upwards here, so an offset of 2 must come out as -2, and a light from 90
    // degrees, above, as -90. With the sign kept, shadows would fall upwards and light would come
    // from below.
    Layout const bottom_left(Dimensions(100, 80), Layout::BottomLeft, 1, Point(0, 0));
    EXPECT_EQ(primitiveLine(Offset(0, 2), bottom_left), "\t<feOffset dx=\"0\" dy=\"-2\" />\n");
    EXPECT_EQ(primitiveLine(DiffuseLighting(DistantLight(90, 10)), bottom_left),
              "\t<feDiffuseLighting >\n\t<feDistantLight azimuth=\"-90\" elevation=\"10\" />\n"
              "\t</feDiffuseLighting>\n");
    // Fractions (0.1, 0.2) to (0.6, 0.8) of the box: 1 - f on a reversed axis.
    struct Case {
        Layout layout;
        std::string region;
    };
    Case const cases[] = {
        {Layout(Dimensions(100, 80), Layout::TopLeft, 2.5, Point(5, 10)),
         "x=\"0.1\" y=\"0.2\" width=\"0.5\" height=\"0.6\" "},
        {Layout(Dimensions(100, 80), Layout::BottomLeft, 2.5, Point(5, 10)),
         "x=\"0.1\" y=\"0.2\" width=\"0.5\" height=\"0.6\" "},
        {Layout(Dimensions(100, 80), Layout::TopRight, 1, Point(5, 10)),
         "x=\"0.4\" y=\"0.2\" width=\"0.5\" height=\"0.6\" "},
        {Layout(Dimensions(100, 80), Layout::BottomRight, -1, Point(5, 10)),
         "x=\"0.1\" y=\"0.2\" width=\"0.5\" height=\"0.6\" "},
        {Layout(Dimensions(100, 80), Layout::TopLeft, -1, Point(5, 10)),
         "x=\"0.4\" y=\"0.2\" width=\"0.5\" height=\"0.6\" "},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Filter(Id("f")).withRegion(BoxPoint(0.1, 0.2), 0.5, 0.6).toString(c.layout),
                  "\t<filter id=\"f\" " + c.region + ">\n\t</filter>\n");
}

TEST(FilterErrors, RefusedInputsResultsNodesAndKernelsLeaveTheFilterAsItWas) {
    struct Case {
        char const* what;
        std::function<void(Filter&)> add;
    };
    // An input must be one of SVG's own images or a result given by a primitive before it; a
    // primitive's own result comes too late for itself. Names are case sensitive, so "A" does not
    // find "a". A kernel needs exactly as many finite values as its order says, and a positive
    // order.
    Case const cases[] = {
        {"an input never given", [](Filter& f) { f << GaussianBlur(1).withInput("nothing"); }},
        {"a second input never given", [](Filter& f) { f << Composite(CompositeOperator::In, "a", "b"); }},
        {"a merged input never given", [](Filter& f) { f << Merge{"a", In::SourceGraphic, "later"}; }},
        {"an input that the primitive itself gives", [](Filter& f) { f << Tile().withInput("self").result("self"); }},
        {"a lighting's input never given",
         [](Filter& f) { f << SpecularLighting(DistantLight(0, 0)).withInput("A"); }},
        {"a displacement's map never given",
         [](Filter& f) { f << DisplacementMap("a", "map", 1, Channel::R, Channel::G); }},
        {"a shape's element in a filter", [](Filter& f) {
             f << Node("rect").withAttribute("width", "1").withAttribute("height", "1");
         }},
        {"a node that is not complete", [](Filter& f) { f << Node("feImage"); }},
        {"a light outside a lighting", [](Filter& f) { f << Node("fePointLight"); }},
        {"a result that is empty", [](Filter& f) { f << Offset(1, 1).result(""); }},
        {"a result that starts with a digit", [](Filter& f) { f << Offset(1, 1).result("1st"); }},
        {"a result with a blank", [](Filter& f) { f << Offset(1, 1).result("a b"); }},
        {"a result with a colon", [](Filter& f) { f << Offset(1, 1).result("a:b"); }},
        {"a result with a quote", [](Filter& f) { f << Offset(1, 1).result("a\""); }},
        {"a kernel of order 0", [](Filter& f) { f << ConvolveMatrix(0, {}); }},
        {"a kernel of too few values", [](Filter& f) { f << ConvolveMatrix(3, {1, 2, 3}); }},
        {"a kernel of a negative order", [](Filter& f) { f << ConvolveMatrix(-1, 2, {1, 2}); }},
        {"a kernel with a NaN", [](Filter& f) { f << ConvolveMatrix(1, {nan}); }},
        {"a kernel with an infinity", [](Filter& f) { f << ConvolveMatrix(1, 2, {1, inf}); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Filter filter(Id("f"));
        // The flood provides "a", so rows that use it fail because of their other input and not
        // because the filter is empty.
        filter << Flood(Color(Color::Red), 1).result("a");
        std::string const before = filter.toString(D);
        // Filters report these faults when the primitive is streamed in, long before a document
        // sees them, so the error arises at the call that caused it.
        EXPECT_THROW(c.add(filter), std::invalid_argument);
        EXPECT_EQ(filter.toString(D), before);
        // And the filter still takes what it should: the result given, and SVG's own images.
        filter << Composite(CompositeOperator::Over, "a", In::SourceGraphic);
        // A failed addition must not leave the filter unusable: it still knows "a" and takes the
        // next valid primitive.
        EXPECT_NE(filter.toString(D).find("in=\"a\" in2=\"SourceGraphic\""), std::string::npos);
    }
    // A refused result name leaves the primitive's own as it was.
    GaussianBlur named(1);
    // A good name is set first, for otherwise it could not be told whether the refused one was
    // ignored or had cleared what was there.
    named.result("kept");
    EXPECT_THROW(named.result("-no"), std::invalid_argument);
    EXPECT_EQ(named.resultName(), "kept");
    EXPECT_THROW(Filter(Id("")), std::invalid_argument);
}

// ---- Masks ----

TEST(MaskLines, TheRegionTheContentUnitsAndTheContent) {
    // Here the scale is 1 and there is no offset, so only the turned y axis acts on the rows that
    // use this layout, and their numbers can be checked by hand.
    Layout const bottom_left(Dimensions(100, 80), Layout::BottomLeft, 1, Point(0, 0));
    // Chosen so that it maps onto itself: from the bottom its y is 80 - (20 + 40) = 20, the same
    // as from the top. Both of the first rows therefore expect one text.
    Rectangle const white = Rectangle(Point(10, 20), 30, 40, Fill(Color::White), none);
    // The region and the content have units of their own. A region from user (0, 10), 20 high,
    // covers y 10 to 30 and so starts at 80 - 30 = 50. Content in fractions ignores scale 2.5 and
    // the offset; only 1 - f applies, turning cy 0.25 into 0.75. A region with a NaN is dropped
    // together with its units.
    struct Case {
        char const* what;
        Mask mask;
        Layout layout;
        std::string lines;
    } const cases[] = {
        {"SVG's region and user units by default", Mask(Id("m")) << white, D,
         "\t<mask id=\"m\" >\n\t<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" fill=\"rgb(255,255,255)\" />\n"
         "\t</mask>\n"},
        {"the content mapped as the drawing is", Mask(Id("m")) << white, bottom_left,
         "\t<mask id=\"m\" >\n\t<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" fill=\"rgb(255,255,255)\" />\n"
         "\t</mask>\n"},
        {"a region in fractions of the box", Mask(Id("m")).withRegion(BoxPoint(0, 0.5), 1, 0.5), bottom_left,
         "\t<mask id=\"m\" x=\"0\" y=\"0\" width=\"1\" height=\"0.5\" >\n\t</mask>\n"},
        {"a region in user units", Mask(Id("m")).withRegion(Point(0, 10), 50, 20), bottom_left,
         "\t<mask id=\"m\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"50\" width=\"50\" height=\"20\" >\n\t</mask>\n"},
        {"a region not finite writes none", Mask(Id("m")).withRegion(Point(0, nan), 50, 20), D,
         "\t<mask id=\"m\" >\n\t</mask>\n"},
        {"content in fractions of the box, unscaled, y turned up",
         Mask(Id("m")).withContentUnits(Units::ObjectBox)
             << Circle(Point(0.25, 0.25), 0.25, Fill(Color::White), none),
         Layout(Dimensions(100, 80), Layout::BottomLeft, 2.5, Point(5, 10)),
         "\t<mask id=\"m\" maskContentUnits=\"objectBoundingBox\" >\n"
         "\t<circle cx=\"0.25\" cy=\"0.75\" r=\"0.25\" fill=\"rgb(255,255,255)\" />\n\t</mask>\n"},
        {"content in fractions under a negative scale",
         Mask(Id("m")).withContentUnits(Units::ObjectBox)
             << Circle(Point(0.25, 0.25), 0.25, Fill(Color::White), none),
         Layout(Dimensions(100, 80), Layout::TopLeft, -1, Point(5, 10)),
         "\t<mask id=\"m\" maskContentUnits=\"objectBoundingBox\" >\n"
         "\t<circle cx=\"0.75\" cy=\"0.75\" r=\"0.25\" fill=\"rgb(255,255,255)\" />\n\t</mask>\n"},
        {"attributes by name after the library's",
         Mask(Id("m")).withRegion(BoxPoint(0, 0), 1, 1).withAttribute("color-interpolation", "linearRGB"), D,
         "\t<mask id=\"m\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" color-interpolation=\"linearRGB\" >\n"
         "\t</mask>\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.mask.toString(c.layout), c.lines);
    }
    // What the library writes itself is not taken by name.
    for (char const* name : {"maskUnits", "maskContentUnits", "x", "width"}) {
        // The mask writes these itself as soon as a region or content units are set. Taken by name
        // as well, one attribute could stand twice in a tag, which XML does not allow.
        SCOPED_TRACE(name);
        EXPECT_THROW(Mask(Id("m")).withAttribute(name, "0"), std::invalid_argument);
    }
    EXPECT_THROW(Mask(Id("")), std::invalid_argument);
}

TEST(References, AMaskIsWrittenOnEveryElementAfterItsFilterAndCheckedAsAClipIs) {
    // The rows share this document. That works because the two that add definitions bring ids of
    // their own, "k6" and "k4", and the others bring none.
    Document document = documentWithDefinitions();
    // The attributes come out as clip, filter, mask, no matter in which order they were set. For a
    // use, clip and mask share one group around it, while its filter and opacity remain on the
    // use.
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
        char const* line;
    } const cases[] = {
        {"a shape, after its clip and filter",
         [](Document& d) { d << redRect(Point(1, 2), 3, 4).withMask(k_ref).withFilter(f_ref).withClip(c_ref); },
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"rgb(255,0,0)\" clip-path=\"url(#c)\" "
         "filter=\"url(#f)\" mask=\"url(#k)\" />\n"},
        {"a group", [](Document& d) { d << Group().withMask(k_ref); }, "\t<g mask=\"url(#k)\" >\n\t</g>\n"},
        // SVG would move a use's own mask to its x and y, as its clip.
        {"a use, on a group around it, its filter kept",
         [](Document& d) { d << Use(s_ref, Point(1, 2)).withMask(k_ref).withFilter(f_ref); },
         "\t<g mask=\"url(#k)\" >\n\t<use xlink:href=\"#s\" x=\"1\" y=\"2\" filter=\"url(#f)\" />\n\t</g>\n"},
        {"a use of an element, on one group with its clip",
         [](Document& d) { d << Use(Ref(Id("dot")), Point(1, 2)).withMask(k_ref).withClip(c_ref).withOpacity(0.5); },
         "\t<g clip-path=\"url(#c)\" mask=\"url(#k)\" >\n\t<use xlink:href=\"#dot\" x=\"1\" y=\"2\" "
         "opacity=\"0.5\" />\n\t</g>\n"},
        {"a text", [](Document& d) { d << label().withMask(k_ref); },
         "\t<text x=\"1\" y=\"2\" fill=\"rgb(0,0,0)\" font-size=\"4\" font-family=\"serif\" "
         "mask=\"url(#k)\" >v</text>\n"},
        {"an image", [](Document& d) { d << Image::linked(Point(0, 0), 1, 1, Url("a.png")).withMask(k_ref); },
         "\t<image x=\"0\" y=\"0\" width=\"1\" height=\"1\" xlink:href=\"a.png\" mask=\"url(#k)\" />\n"},
        {"a link", [](Document& d) { d << Link(Url("a.html")).withMask(k_ref); },
         "\t<a xlink:href=\"a.html\" mask=\"url(#k)\" >\n\t</a>\n"},
        {"a node takes it by name", [](Document& d) { d << Node("g").withAttribute("mask", "url(#k)"); },
         "\t<g mask=\"url(#k)\" />\n"},
        {"a mask's content in user units may use a symbol",
         [](Document& d) { d << (Mask(Id("k6")) << Use(s_ref, Point(1, 2))); },
         "\t<defs>\n\t<mask id=\"k6\" >\n\t<use xlink:href=\"#s\" x=\"1\" y=\"2\" />\n\t</mask>\n\t</defs>\n"},
        {"a mask's content may be masked and painted in user space",
         [](Document& d) {
             // The content of a mask in user units shares the drawing's coordinates, so a gradient
             // in user units and another mask may be named there. With content in fractions of the
             // box the same fill is refused.
             Mask outer(Id("k4"));
             outer << Rectangle(Point(0, 0), 1, 1, Fill(g_ref), none).withMask(k_ref);
             d << outer;
         },
         "\t<defs>\n\t<mask id=\"k4\" >\n\t<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"url(#g)\" "
         "mask=\"url(#k)\" />\n\t</mask>\n\t</defs>\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesAdded(document, c.add), c.line);
    }
    // One mask attribute: by name or through withMask, not both, either way round.
    EXPECT_THROW(redRect(Point(0, 0), 1, 1).withMask(k_ref).withAttribute("mask", "url(#k)"), std::invalid_argument);
    // Tried the other way round as well, since the two orders go through different setters, and
    // each has to notice what the other one set.
    EXPECT_THROW(redRect(Point(0, 0), 1, 1).withAttribute("mask", "url(#k)").withMask(k_ref), std::invalid_argument);
    // A mask makes an element no longer plain, a copy keeps it, and it stands beside a filter.
    Circle const dot = Circle(Point(1, 1), 1, Fill(Color::Red), none).withMask(k_ref);
    // The filter is added to a copy that already has a mask. The output still puts the filter
    // first, and dot keeps only its mask.
    Circle const copy = Circle(dot).withFilter(f_ref);
    EXPECT_EQ(dot.toString(D), "\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\" mask=\"url(#k)\" />\n");
    EXPECT_EQ(copy.toString(D),
              "\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\" filter=\"url(#f)\" mask=\"url(#k)\" />\n");
}

// ---- Animations in a document ----

TEST(References, AnAnimationFollowsAPathAndBeginsOnAClickOfWhatWasWrittenBefore) {
    // The prefix matters here because an animation names ids in two forms, "p-button.click" as the
    // start of an event and "#p-route" as a link. Both have to match the ids as they were written.
    Document document("unused.svg", D, Frame().withIdPrefix("p-"));
    Path route(Point(0, 0), pen);
    route.lineTo(Point(50, 50)).withId(Id("route"));
    // Both targets are added before any animation, since a checked reference looks only at what
    // the document already holds.
    document << route << redRect(Point(0, 0), 10, 10).withId(Id("button"));
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
        char const* line;
    } const cases[] = {
        {"a click on an element written before, with the prefix",
         [](Document& d) { d << Group().withAnimation(Animation::fade(1, 0).withBegin(Event::click(Ref(Id("button"))))); },
         "\t<g >\n\t<animate attributeName=\"opacity\" from=\"1\" to=\"0\" begin=\"p-button.click\" />\n\t</g>\n"},
        {"a click on the element itself",
         [](Document& d) {
             // An element may wait for a click on itself although its id is not in the document
             // yet when it is added: its own id counts as known for its own animations.
             d << redRect(Point(0, 0), 1, 1).withId(Id("self")).withAnimation(
                 Animation::set("visibility", "hidden").withBegin(Event::click(Ref(Id("self")))));
         },
         "\t<rect id=\"p-self\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"rgb(255,0,0)\" ><set "
         "attributeName=\"visibility\" to=\"hidden\" begin=\"p-self.click\" /></rect>\n"},
        {"an unchecked click, as given",
         [](Document& d) {
             // An unchecked event is written as given, without the prefix and without a search. It
             // may name an element of the page around the drawing.
             d << redRect(Point(0, 0), 1, 1).withAnimation(Animation::fade(1, 0).withBegin(Event::click(Ref::unchecked(Id("elsewhere")))));
         },
         "\t<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"rgb(255,0,0)\" ><animate attributeName=\"opacity\" "
         "from=\"1\" to=\"0\" begin=\"elsewhere.click\" /></rect>\n"},
        {"a motion along a path written before",
         [](Document& d) {
             d << Circle(Point(0, 0), 2, Fill(Color::Red), none).withAnimation(Animation::alongPath(Ref(Id("route"))).withDuration(4));
         },
         "\t<circle cx=\"0\" cy=\"0\" r=\"2\" fill=\"rgb(255,0,0)\" ><animateMotion dur=\"4s\" ><mpath "
         "xlink:href=\"#p-route\" /></animateMotion></circle>\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesAdded(document, c.add), c.line);
    }
    // A motion needs xlink, which the root then declares; an element's levels count its motion's path.
    EXPECT_NE(document.toString().find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
    // A second document with only a fade. It shows that animations as such do not call for xlink;
    // only a motion does, through the link to its path.
    Document plain("unused.svg", D);
    plain << route << Circle(Point(0, 0), 2, Fill(Color::Red), none).withAnimation(Animation::fade(1, 0));
    EXPECT_EQ(plain.toString().find("xmlns:xlink"), std::string::npos);
    Circle const mover = Circle(Point(0, 0), 2, Fill(Color::Red), none).withAnimation(Animation::alongPath(Ref(Id("route"))));
    // Three levels: the circle, the animateMotion in it and the mpath in that. A fade has nothing
    // inside and ends at two.
    EXPECT_EQ(detail::levelsOf(mover), 3u);
    EXPECT_EQ(detail::levelsOf(Circle(Point(0, 0), 2, Fill(Color::Red), none).withAnimation(Animation::fade(1, 0))), 2u);

    // A path inside defs, not drawn, is one to move along; what is not a
    // path is refused with a reason that names the motion.
    Definitions kept;
    // Within a Definitions the path is written but not drawn. A motion may follow it all the same,
    // just as a text may.
    kept << Path(route).withId(Id("kept-route"));
    document << kept;
    EXPECT_NO_THROW(document << Circle(Point(0, 0), 2, Fill(Color::Red), none)
                                    .withAnimation(Animation::alongPath(Ref(Id("kept-route")))));
    // The rectangle is known and may be clicked, but nothing can move along it. The message is
    // searched for the words about moving so that the reason given fits a motion and not, say, a
    // text along a path.
    try {
        document << Circle(Point(0, 0), 2, Fill(Color::Red), none)
                        .withAnimation(Animation::alongPath(Ref(Id("button"))));
        ADD_FAILURE() << "a motion along a rectangle is taken";
    } catch (WrongReferenceKind const& error) {
        EXPECT_NE(std::string(error.what()).find("an element moves"), std::string::npos) << error.what();
    }
}

}  // namespace
