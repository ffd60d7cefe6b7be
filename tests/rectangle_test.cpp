// A rectangle covers the user ranges from its corner over its width and
// height, whatever the origin; the written width and height are never negative.
#include <svg_writer/rectangle.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace {

using namespace svg;

TEST(Rectangle, NonNegativeExtentAtTheRightPlace) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Layout::Origin origin;
        double scale;
        Point layout_offset;
        Point corner;
        double width, height;
        char const* expected;  // x, y, width and height, in a 500 by 500 layout
        char const* what;
    } const cases[] = {
        {Layout::BottomLeft,
         1,
         {0, 0},
         {10, 20},
         100,
         50,
         "10 430 100 50",
         "the corner is the bottom-left one"},
        {Layout::BottomLeft, 1, {0, 0}, {110, 20}, -100, 50, "10 430 100 50", "a negative width"},
        {Layout::BottomLeft, 1, {0, 0}, {10, 70}, 100, -50, "10 430 100 50", "a negative height"},
        {Layout::BottomLeft, 1, {0, 0}, {110, 70}, -100, -50, "10 430 100 50", "both negative"},
        {Layout::TopLeft, 1, {0, 0}, {10, 20}, 100, 50, "10 20 100 50", "no axis flipped"},
        {Layout::TopRight, 1, {0, 0}, {10, 20}, 100, 50, "390 20 100 50", "x flipped"},
        {Layout::BottomRight, 1, {0, 0}, {10, 20}, 100, 50, "390 430 100 50", "both flipped"},
        {Layout::TopRight, 1, {0, 0}, {110, 20}, -100, 50, "390 20 100 50", "x flipped and a negative width"},
        {Layout::BottomLeft, 1, {0, 0}, {10, 20}, 0, 0, "10 480 0 0", "empty"},
        {Layout::TopLeft, 2, {1, 1}, {10, 20}, 100, 50, "22 42 200 100", "scaled, with the layout's offset"},
        {Layout::BottomRight, 0.5, {1, 1}, {10, 20}, 100, 50, "444.5 464.5 50 25", "scaled, both flipped"},
        // No order holds with NaN: the second end is taken, and the extent is NaN.
        {Layout::BottomLeft, 1, {0, 0}, {10, 20}, nan, 50, "nan 430 nan 50", "a NaN width"},
        {Layout::BottomLeft, 1, {0, 0}, {10, 20}, 100, nan, "10 nan 100 nan", "a NaN height"},
    };
    for (Case const& test : cases) {
        Layout const layout(Dimensions(500, 500), test.origin, test.scale, test.layout_offset);
        Rectangle const rectangle(test.corner, test.width, test.height, Fill(Color::Blue),
                                  Stroke(-1, Color(Color::Black)));
        std::string x, y, width, height;
        std::istringstream(test.expected) >> x >> y >> width >> height;
        EXPECT_EQ(rectangle.toString(layout), "\t<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + width +
                                                  "\" height=\"" + height + "\" fill=\"rgb(0,0,255)\" />\n")
            << test.what;
    }
}

}  // namespace
