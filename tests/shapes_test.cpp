// The element lines of the circle, ellipse, rectangle, line, polygon and path
// under every origin, with a scale and an offset in the layout.
#include <svg_writer/circle.hpp>
#include <svg_writer/document.hpp>
#include <svg_writer/ellipse.hpp>
#include <svg_writer/line.hpp>
#include <svg_writer/path.hpp>
#include <svg_writer/polygon.hpp>
#include <svg_writer/rectangle.hpp>

#include "support/room_check.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace svg;

// The stroke width reads 1 because thin is 0.5 wide and the mapped layout doubles it; tests at
// scale 1 pass their own paint text with 0.5. The trailing space is part of the expected text,
// since element() puts the closing "/>" straight after it.
std::string const paint = "fill=\"rgb(255,0,0)\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" ";
Fill const red(Color::Red);
Stroke const thin(0.5, Color(Color::Black));

// Three user points, A = (10, 5), B = (30, 15) and C = (0, 0), mapped by hand
// under a 200 by 100 layout at scale 2 with offset (1, 3): x' = 2 (x + 1), or
// 200 minus that on the right; y' = 2 (y + 3), or 100 minus that at the bottom.
struct Mapped {
    Layout::Origin origin;
    std::string ax, ay, bx, by, cx, cy;
    std::string left, top;  // the smaller of ax and bx, of ay and by
};

// Worked for A under BottomRight: x' = 200 - 2 (10 + 1) = 178 and y' = 100 - 2 (5 + 3) = 84. B
// gives 138 and 64 there, both smaller, so left and top come from B; under TopLeft they come from
// A. Changing the layout in the test means working out this table again.
Mapped const mappings[] = {
    {Layout::TopLeft, "22", "16", "62", "36", "2", "6", "22", "16"},
    {Layout::BottomLeft, "22", "84", "62", "64", "2", "94", "22", "64"},
    {Layout::TopRight, "178", "16", "138", "36", "198", "6", "138", "16"},
    {Layout::BottomRight, "178", "84", "138", "64", "198", "94", "138", "64"},
};

Point const a(10, 5), b(30, 15), c(0, 0);

// Puts the parts together with no separator of its own but the space after the name, so geometry
// and its_paint must each end in a space. A shape whose paint differs from the shared text, such
// as a line with its fill of none, passes a third argument.
std::string element(std::string const& name, std::string const& geometry,
                    std::string const& its_paint = paint) {
    return "\t<" + name + " " + geometry + its_paint + "/>\n";
}

TEST(Shapes, ElementLinesUnderEveryOrigin) {
    for (Mapped const& m : mappings) {
        Layout const layout(Dimensions(200, 100), m.origin, 2, Point(1, 3));
        SCOPED_TRACE(testing::Message() << "origin " << m.origin);

        // The radius 4 becomes 8 by the scale alone: neither the offset nor the flip of an axis
        // touches a length. The centre is a point and takes all three.
        EXPECT_EQ(Circle(a, 4, red, thin).toString(layout),
                  element("circle", "cx=\"" + m.ax + "\" cy=\"" + m.ay + "\" r=\"8\" "));
        EXPECT_EQ(Ellipse(a, 4, 1.5, red, thin).toString(layout),
                  element("ellipse", "cx=\"" + m.ax + "\" cy=\"" + m.ay + "\" rx=\"8\" ry=\"3\" "));
        // With its corner at A, 20 wide and 10 high, the rectangle has B = (30, 15) as its
        // opposite corner. The element names the top left corner on the page, so which user corner
        // supplies x and y changes with the origin, while the size stays 40 by 20.
        EXPECT_EQ(Rectangle(a, 20, 10, red, thin).toString(layout),
                  element("rect", "x=\"" + m.left + "\" y=\"" + m.top + "\" width=\"40\" height=\"20\" "));
        EXPECT_EQ(Line(a, b, thin).toString(layout),
                  element("line",
                          "x1=\"" + m.ax + "\" y1=\"" + m.ay + "\" x2=\"" + m.bx + "\" y2=\"" + m.by + "\" ",
                          "fill=\"none\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" "));

        std::string const pa = m.ax + "," + m.ay + " ", pb = m.bx + "," + m.by + " ",
                          pc = m.cx + "," + m.cy + " ";
        Polygon polygon(red, thin);
        polygon << a << b << c;
        EXPECT_EQ(polygon.toString(layout), element("polygon", "points=\"" + pa + pb + pc + "\" "));

        Path path(a, red, thin);
        // One command of each kind in this list, with the control points first and the end point
        // last: quadTo(c, a) must give "Q", C and then A. A close writes "Z " with its own space,
        // which is why the expected text holds two characters before the quote.
        path.lineTo(b).quadTo(c, a).cubicTo(b, c, a).moveTo(c).close();
        EXPECT_EQ(path.toString(layout), element("path", "d=\"M" + pa + "L" + pb + "Q" + pc + pa + "C" + pb +
                                                             pc + pa + "M" + pc + "Z \" "));
    }
}

TEST(Shapes, NumbersTakeTheNumberFormAndNothingIsClamped) {
    Layout const layout(Dimensions(500, 500), Layout::TopLeft, 1, Point(0, 0));
    // A negative radius is written as it is. The numbers also show the two notations: 0.125 stays
    // plain, while 1e6 turns into 1e+06 because it needs more than six significant digits.
    EXPECT_EQ(Circle(Point(0.125, 1e6), -2.5, red, thin).toString(layout),
              element("circle", "cx=\"0.125\" cy=\"1e+06\" r=\"-2.5\" ",
                      "fill=\"rgb(255,0,0)\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "));
    // The stroke has a negative width, and the expected paint then holds the fill alone, with no
    // stroke attribute at all. 1/3 is cut to six significant digits, and a zero radius is still
    // written.
    EXPECT_EQ(
        Ellipse(Point(1.0 / 3, -7), 0, -1e-5, red, Stroke(-1, Color(Color::Black))).toString(layout),
        element("ellipse", "cx=\"0.333333\" cy=\"-7\" rx=\"0\" ry=\"-1e-05\" ", "fill=\"rgb(255,0,0)\" "));
}

TEST(Shapes, PolygonsWithNoPointOrOne) {
    Layout const layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    std::string const no_fill = "fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" ";
    EXPECT_EQ(Polygon(thin).toString(layout), element("polygon", "points=\"\" ", no_fill));
    Polygon single(thin);
    single << Point(3, 4);
    // With the origin at the bottom, y = 4 becomes 500 - 4 = 496. A single point keeps the
    // trailing space that follows each point, whereas the empty polygon above has nothing between
    // its quotes.
    EXPECT_EQ(single.toString(layout), element("polygon", "points=\"3,496 \" ", no_fill));
}

// Every shape moved by (5, -2) in user units, under the demo's layout (500 by
// 500, bottom-left, scale 1): points move, radii, widths and heights do not.
TEST(Shapes, OffsetMovesEveryPointButNoLength) {
    Layout const layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    Point const by(5, -2);
    struct Case {
        std::function<std::string()> moved;
        std::string expected_geometry;
        char const* name;
    };
    Circle circle(Point(10, 20), 4, red, thin);
    Ellipse ellipse(Point(10, 20), 4, 3, red, thin);
    Rectangle rectangle(Point(10, 20), 100, 50, red, thin);
    Line line(Point(10, 20), Point(30, 40), thin);
    Polygon polygon(red, thin);
    polygon << Point(10, 20) << Point(30, 40);
    Path path(Point(10, 20), red, thin);
    path.cubicTo(Point(1, 2), Point(3, 4), Point(5, 6)).quadTo(Point(7, 8), Point(9, 10)).close();
    // The lambdas move the shared shapes when they are called, so each may run once; a second call
    // would move its shape again. For the rectangle, the corner (10, 20) goes to (15, 18), its
    // upper edge lies at 18 + 50 = 68, and y is 500 - 68 = 432.
    Case const cases[] = {
        {[&] {
             circle.offset(by);
             return circle.toString(layout);
         },
         "cx=\"15\" cy=\"482\" r=\"4\" ", "circle"},
        {[&] {
             ellipse.offset(by);
             return ellipse.toString(layout);
         },
         "cx=\"15\" cy=\"482\" rx=\"4\" ry=\"3\" ", "ellipse"},
        {[&] {
             rectangle.offset(by);
             return rectangle.toString(layout);
         },
         "x=\"15\" y=\"432\" width=\"100\" height=\"50\" ", "rect"},
        {[&] {
             line.offset(by);
             return line.toString(layout);
         },
         "x1=\"15\" y1=\"482\" x2=\"35\" y2=\"462\" ", "line"},
        {[&] {
             polygon.offset(by);
             return polygon.toString(layout);
         },
         "points=\"15,482 35,462 \" ", "polygon"},
        {[&] {
             path.offset(by);
             return path.toString(layout);
         },
         "d=\"M15,482 C6,500 8,498 10,496 Q12,494 14,492 Z \" ", "path"},
    };
    for (Case const& test : cases) {
        std::string const its_paint =
            std::string(test.name) == "line"
                ? "fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "
                : "fill=\"rgb(255,0,0)\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" ";
        EXPECT_EQ(test.moved(), element(test.name, test.expected_geometry, its_paint)) << test.name;
    }
}

TEST(Shapes, CopiesAreDeep) {
    Layout const layout(Dimensions(500, 500), Layout::TopLeft, 1, Point(0, 0));
    Polygon polygon(red, thin);
    polygon << Point(1, 2);
    Polygon polygon_copy = polygon;
    polygon << Point(3, 4);
    polygon.offset(Point(1, 1));
    EXPECT_EQ(polygon_copy.toString(layout),
              element("polygon", "points=\"1,2 \" ",
                      "fill=\"rgb(255,0,0)\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "));

    Path path(Point(1, 2), thin);
    Path path_copy(Point(9, 9), red, thin);
    // Assignment has to replace the start point, the commands and the paint: path_copy began at
    // (9, 9) with a red fill and must end up at (1, 2) with none. Both sides are changed
    // afterwards, so commands shared between the two would show in one of the texts below.
    path_copy = path;
    path.lineTo(Point(3, 4));
    path.offset(Point(1, 1));
    path_copy.close();
    EXPECT_EQ(path.toString(layout), element("path", "d=\"M2,3 L4,5 \" ",
                                             "fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "));
    EXPECT_EQ(path_copy.toString(layout),
              element("path", "d=\"M1,2 Z \" ", "fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "));
}

// Each shape with its longest numbers and colours, at every position across
// the ends of the document's first chunks: a shape that makes less room than it
// writes runs past a chunk (the sanitizer build catches it) or garbles the text.
TEST(Shapes, EachWritesWithinTheRoomItMakes) {
    Layout const layout(Dimensions(500, 500), Layout::TopLeft, 1, Point(0, 0));
    double const longest = -1.23456789e-300;  // "-1.23457e-300": 13 characters
    Point const far(longest, longest);
    Color widest(Color::Black);
    widest.assign(INT_MIN, INT_MIN, INT_MIN);
    Fill fill(Color::Black);
    fill.color = widest;
    // The sign is turned round because a stroke of negative width writes nothing, as the ellipse
    // with width -1 above shows. A positive width brings the stroke's attributes, with their long
    // number and colour, into the text that is measured.
    Stroke const stroke(-longest, widest);
    Polygon polygon(fill, stroke);
    polygon << far << far << far;
    Path path(far, fill, stroke);
    path.cubicTo(far, far, far).quadTo(far, far).close().lineTo(far);
    std::unique_ptr<Shape> const shapes[] = {
        std::make_unique<Circle>(far, longest, fill, stroke),
        std::make_unique<Ellipse>(far, longest, longest, fill, stroke),
        std::make_unique<Rectangle>(far, longest, longest, fill, stroke),
        std::make_unique<Line>(far, far, stroke),
        std::make_unique<Polygon>(polygon),
        std::make_unique<Path>(path),
    };
    test_support::expectEachWritesWithinItsRoom(shapes, layout);
}

}  // namespace
