/*
 * Compares the whole text of polyline elements with expected lines, so a changed blank, number
 * format or attribute order fails. Points are appended with <<, optionally moved by offset, and
 * converted to SVG coordinates only when toString is given a layout. The stored points therefore
 * stay in user units, and one polyline can be written, moved and written again. A polygon takes a
 * range of points in the same way.
 */
#include <svg_writer/polyline.hpp>

#include <svg_writer/polygon.hpp>

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <string>
#include <vector>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Fill;
using svg::Layout;
using svg::Point;
using svg::Polyline;
using svg::Stroke;

// With the origin at the bottom left, y is written as 500 minus the user y and x is unchanged:
// (100, 0) becomes "100,500".
Layout const demo_layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));

Polyline blackPolyline() {
    return Polyline(Fill(Color::Transparent), Stroke(3, Color(Color::Black)));
}

// The paint text must end in a blank, since "/>" follows it directly; each point in the points
// text ends in one too.
std::string line(std::string const& points, std::string const& paint =
                                                 "fill=\"none\" stroke-width=\"3\" stroke=\"rgb(0,0,0)\" ") {
    return "\t<polyline points=\"" + points + "\" " + paint + "/>\n";
}

TEST(Polyline, ElementLines) {
    Polyline triangle = blackPolyline();
    triangle << Point(0, 0) << Point(100, 0) << Point(0, 100);
    EXPECT_EQ(triangle.toString(demo_layout), line("0,500 100,500 0,400 "));

    // Without points the element is still written, with an empty points attribute.
    EXPECT_EQ(blackPolyline().toString(demo_layout), line(""));

    Polyline single = blackPolyline();
    single << Point(3, 4);
    EXPECT_EQ(single.toString(demo_layout), line("3,496 "));

    Polyline numbers = blackPolyline();
    // Large numbers take exponent form, 1e6 as "1e+06", and a repeated point is written twice, not
    // merged.
    numbers << Point(2.25, 0.125) << Point(1e6, 0) << Point(1, 1) << Point(1, 1);
    EXPECT_EQ(numbers.toString(demo_layout), line("2.25,499.875 1e+06,500 1,499 1,499 "));

    // A negative stroke width leaves out both stroke attributes, while the width of 0 further down
    // still writes them.
    Polyline no_stroke(Fill(Color::Transparent), Stroke(-1, Color(Color::Black)));
    no_stroke << Point(0, 0);
    EXPECT_EQ(no_stroke.toString(demo_layout), line("0,500 ", "fill=\"none\" "));

    Polyline stroke_only(Stroke(0.5, Color(Color::Black)));
    stroke_only << Point(0, 0);
    EXPECT_EQ(stroke_only.toString(demo_layout),
              line("0,500 ", "fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "));

    Polyline zero_width(Fill(Color::Red), Stroke(0, Color(Color::Black)));
    EXPECT_EQ(zero_width.toString(demo_layout),
              line("", "fill=\"rgb(255,0,0)\" stroke-width=\"0\" stroke=\"rgb(0,0,0)\" "));
}

// A range of points in one call appends them as the same points one by one
// do, after those there, whatever holds them.
TEST(Polyline, RangesOfPointsAppendInOrder) {
    std::vector<Point> const vector = {Point(1, 2), Point(3, 4), Point(5, 6)};
    std::array<Point, 2> const array = {Point(7, 8), Point(9, 10)};
    std::list<Point> const list = {Point(11, 12)};
    Point const c_array[] = {Point(13, 14), Point(15, 16)};
    Polyline ranges = blackPolyline();
    ranges << Point(0, 0) << vector << array << std::vector<Point>() << list << c_array;
    Polyline one_by_one = blackPolyline();
    one_by_one << Point(0, 0);
    // The odd values 1 to 15 give (1, 2), (3, 4) up to (15, 16), the eight points held by the
    // ranges above.
    for (int i = 1; i <= 16; i += 2) one_by_one << Point(i, i + 1);
    EXPECT_EQ(ranges.toString(demo_layout), one_by_one.toString(demo_layout));
    EXPECT_EQ(ranges.toString(demo_layout), line("0,500 1,498 3,496 5,494 7,492 9,490 11,488 13,486 15,484 "));

    // Its own points, whose room moves as they are appended: each once more.
    Polyline doubled = blackPolyline();
    doubled << vector;
    // Asks for spare capacity to be dropped, so that the append has to reallocate while its source
    // is the same vector.
    doubled.points.shrink_to_fit();
    doubled << doubled.points;
    EXPECT_EQ(doubled.toString(demo_layout), line("1,498 3,496 5,494 1,498 3,496 5,494 "));

    svg::Polygon triangle(Fill(Color::Transparent), Stroke(3, Color(Color::Black)));
    triangle << vector;
    EXPECT_EQ(triangle.points.size(), 3u);
    EXPECT_EQ(triangle.points[2].y, 6);
}

TEST(Polyline, ScaleAndOffsetOfTheLayout) {
    Polyline origin = blackPolyline();
    origin << Point(0, 0);
    Layout const layout(Dimensions(500, 500), Layout::TopLeft, 2, Point(1, 1));
    // The layout's offset is scaled as well: (0 + 1) * 2 gives 2 on both axes, and the stroke
    // width 3 becomes 6.
    EXPECT_EQ(origin.toString(layout), line("2,2 ", "fill=\"none\" stroke-width=\"6\" stroke=\"rgb(0,0,0)\" "));
}

TEST(Polyline, OffsetMovesEveryPointInUserUnits) {
    Polyline triangle = blackPolyline();
    triangle << Point(0, 0) << Point(100, 0) << Point(0, 100);
    // Up by 10 in user units is down by 10 in the written y: 500 becomes 490.
    triangle.offset(Point(10, 10));
    EXPECT_EQ(triangle.toString(demo_layout), line("10,490 110,490 10,390 "));
    triangle.offset(Point(-10, -10));
    triangle.offset(Point(0, 0));
    EXPECT_EQ(triangle.toString(demo_layout), line("0,500 100,500 0,400 "));

    Polyline empty = blackPolyline();
    empty.offset(Point(5, 5));
    EXPECT_TRUE(empty.points.empty());
}

TEST(Polyline, AssignmentCopiesPaintAndPointsDeeply) {
    Polyline first = blackPolyline();
    first << Point(0, 0) << Point(100, 0) << Point(0, 100);
    // Starts with another paint and a point of its own, so anything left over after the assignment
    // would show in the text.
    Polyline second(Stroke(0.5, Color(Color::Red)));
    second << Point(42, 42);
    second = first;
    second.offset(Point(10, 10));
    EXPECT_EQ(first.toString(demo_layout), line("0,500 100,500 0,400 "));
    EXPECT_EQ(second.toString(demo_layout), line("10,490 110,490 10,390 "));
}

}  // namespace
