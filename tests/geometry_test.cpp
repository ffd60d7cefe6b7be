/*
 * Checks how a layout turns user coordinates into SVG coordinates, first on the bare translate
 * functions and then on the text that drawings produce. The early tests build a Layout, pass it to
 * translateX, translateY, translateScale or translateLength, and compare doubles exactly, which
 * works because the inputs are small values whose results have no rounding. The last test sends
 * one point through a Document and a StreamingDocument and cuts the written coordinates out of
 * both texts with valueAfter. The tests share no state, so they can run in any order.
 */
#include <svg_writer/document.hpp>
#include <svg_writer/geometry.hpp>
#include <svg_writer/path.hpp>
#include <svg_writer/polyline.hpp>
#include <svg_writer/streaming_document.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

using svg::Dimensions;
using svg::Layout;
using svg::Point;

struct MappingCase {
    Layout::Origin origin;
    double x, y;            // user point
    double expected_x, expected_y;
};

// 500 by 400, scale 2, offset (10, 20): the offset is added in user units,
// scaled with the coordinate, and a flipped axis is mirrored against the
// unscaled dimension.
TEST(Mapping, AllFourOriginsWithScaleAndOffset) {
    // Worked for the point 5,5: x is (5 + 10) * 2 = 30 and y is (5 + 20) * 2 = 50; mirrored they
    // become 500 - 30 = 470 and 400 - 50 = 350. The row 300,0 under TopRight gives 500 - 620 =
    // -120, outside the area.
    MappingCase const cases[] = {
        {Layout::TopLeft, 5, 5, 30, 50},          {Layout::BottomLeft, 5, 5, 30, 350},
        {Layout::TopRight, 5, 5, 470, 50},        {Layout::BottomRight, 5, 5, 470, 350},
        {Layout::TopLeft, -10, -20, 0, 0},        {Layout::BottomLeft, 240, 180, 500, 0},
        {Layout::TopRight, 300, 0, -120, 40},     {Layout::BottomRight, -10, -20, 500, 400},
    };
    for (MappingCase const& c : cases) {
        Layout const layout(Dimensions(500, 400), c.origin, 2, Point(10, 20));
        // The trace names the row in a failure message, since every row fails on the same source
        // lines. The origin prints as a number.
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " point " << c.x << "," << c.y);
        EXPECT_EQ(svg::translateX(c.x, layout), c.expected_x);
        EXPECT_EQ(svg::translateY(c.y, layout), c.expected_y);
        EXPECT_EQ(svg::translateScale(3, layout), 6);
    }
}

// An origin of 7 matches no enumerator and must give the same 30 and 50 as TopLeft does for this
// point.
TEST(Mapping, OriginValuesOutsideTheEnumerationFlipNothing) {
    Layout const layout(Dimensions(500, 400), static_cast<Layout::Origin>(7), 2, Point(10, 20));
    EXPECT_EQ(svg::translateX(5, layout), 30);
    EXPECT_EQ(svg::translateY(5, layout), 50);
}

TEST(Mapping, ResultsAreNotClampedToTheArea) {
    Layout const bottom_left(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    EXPECT_EQ(svg::translateX(-5, bottom_left), -5);
    // Mirrored, -5 lands beyond the far edge: 500 - (-5) = 505.
    EXPECT_EQ(svg::translateY(-5, bottom_left), 505);
    Layout const top_right(Dimensions(500, 500), Layout::TopRight, 1, Point(0, 0));
    EXPECT_EQ(svg::translateX(600, top_right), -100);
}

TEST(Mapping, ZeroAndNegativeScale) {
    Layout const zero(Dimensions(500, 400), Layout::BottomLeft, 0, Point(-3, 0));
    EXPECT_EQ(svg::translateX(1, zero), 0);
    // EXPECT_EQ treats negative zero and zero as equal, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(svg::translateX(1, zero))) << "(1 - 3) * 0 is negative zero";
    // With scale 0 every finite y collapses onto the mirrored edge, 400 - 0.
    EXPECT_EQ(svg::translateY(123, zero), 400);
    EXPECT_EQ(svg::translateScale(7, zero), 0);

    Layout const negative(Dimensions(500, 400), Layout::BottomRight, -1, Point(0, 0));
    // Mirroring subtracts an already negative product: 500 - (10 * -1) = 510.
    EXPECT_EQ(svg::translateX(10, negative), 510);
    EXPECT_EQ(svg::translateY(10, negative), 410);
    EXPECT_EQ(svg::translateScale(2, negative), -2) << "the signed scale, as callers have it";
    EXPECT_EQ(svg::translateLength(2, negative), 2) << "a length takes the size of the scale";
    EXPECT_EQ(svg::translateLength(-2, negative), -2) << "a negative length given stays as under scale 1";
    // The factor is the absolute value of the scale: 3 * 2.5 = 7.5.
    EXPECT_EQ(svg::translateLength(3, Layout(Dimensions(1, 1), Layout::TopLeft, -2.5, Point(0, 0))), 7.5);
}

TEST(Mapping, NotANumberAndInfinity) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    Layout const plain(Dimensions(500, 400), Layout::BottomLeft, 1, Point(0, 0));
    // A NaN compares unequal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(svg::translateX(nan, plain)));
    EXPECT_TRUE(std::isnan(svg::translateY(1, Layout(Dimensions(1, 1), Layout::TopLeft, nan, Point(0, 0)))));
    EXPECT_TRUE(std::isnan(svg::translateX(1, Layout(Dimensions(1, 1), Layout::TopLeft, 1, Point(nan, 0)))));
    EXPECT_EQ(svg::translateX(inf, plain), inf);
    EXPECT_EQ(svg::translateY(inf, plain), -inf) << "a flipped axis reverses the sign";
}

// A zero extent gets no special case: the mirrored x is 0 - 3 * 2 = -6.
TEST(Mapping, ZeroDimensionOnAFlippedAxisNegates) {
    Layout const layout(Dimensions(0, 0), Layout::BottomRight, 2, Point(0, 0));
    EXPECT_EQ(svg::translateX(3, layout), -6);
    EXPECT_EQ(svg::translateY(4, layout), -8);
}

TEST(Layout, ConstructorTakesOriginBeforeScale) {
    // The values are all different, so two arguments stored in each other's place would show up.
    Layout const layout(Dimensions(1, 2), Layout::TopRight, 3, Point(4, 5));
    EXPECT_EQ(layout.dimensions.width, 1);
    EXPECT_EQ(layout.dimensions.height, 2);
    EXPECT_EQ(layout.origin, Layout::TopRight);
    EXPECT_EQ(layout.scale, 3);
    EXPECT_EQ(layout.origin_offset.x, 4);
    EXPECT_EQ(layout.origin_offset.y, 5);
    static_assert(sizeof(Layout::Origin) == 4);
}

// The text between `start` and the next double quote after it.
std::string valueAfter(std::string const& text, std::string const& start) {
    // Only the first match counts. When it is absent, the returned text names what was sought, so
    // the caller's comparison fails with a readable message.
    std::size_t const at = text.find(start);
    if (at == std::string::npos) return "(no " + start + ")";
    std::size_t const from = at + start.size();
    // Without a closing quote find returns npos; the count is then huge and substr stops at the
    // end of the text.
    return text.substr(from, text.find('"', from) - from);
}

// A NaN in the coordinate, the offset, the scale or (on a mirrored axis) the
// extent, of either sign, comes out as "nan" on every path that writes a
// point: a document's polyline and path, and a streaming document's sinks.
// The sign of a NaN out of arithmetic changes with the compiler and its flags.
TEST(Mapping, ANaNComesOutAsOneNaNOnEveryPath) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Three choices for each of four quantities give 81 combinations per origin, and the single
    // one without a NaN checks ordinary numbers.
    double const values[] = {3, nan, -nan};
    svg::Stroke const pen(1, svg::Color(svg::Color::Black));
    svg::Fill const none(svg::Color::Transparent);
    int cases = 0;
    for (Layout::Origin const origin : {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight})
        for (double const value : values)
            for (double const offset : values)
                for (double const scale : values)
                    for (double const extent : values) {
                        Layout const layout(Dimensions(extent, extent), origin, scale, Point(offset, offset));
                        Point const point(value, value);
                        auto const expected = [&](bool mirrored) {
                            // The extent enters only through mirroring, so a NaN there must leave
                            // an unmirrored axis at 18.
                            bool const any_nan = std::isnan(value) || std::isnan(offset) || std::isnan(scale) ||
                                                 (mirrored && std::isnan(extent));
                            // (3 + 3) * 3, mirrored against 3
                            return std::string(any_nan ? "nan" : mirrored ? "-15" : "18");
                        };
                        bool const mirrored_x = origin == Layout::TopRight || origin == Layout::BottomRight;
                        bool const mirrored_y = origin == Layout::BottomLeft || origin == Layout::BottomRight;
                        // The axes are judged separately: under TopRight with only the extent NaN,
                        // the text is "nan,18".
                        std::string const mapped = expected(mirrored_x) + "," + expected(mirrored_y);
                        SCOPED_TRACE(testing::Message() << "origin " << origin << ", value " << value << ", offset "
                                                        << offset << ", scale " << scale << ", extent " << extent);

                        svg::Document document("unused.svg", layout);
                        svg::Polyline polyline(none, pen);
                        polyline << point;
                        svg::Path path(point, none, pen);
                        document << polyline << path;
                        std::string const saved = document.toString();

                        // Declared before the stream, whose sink holds a reference to it, so that
                        // it outlives the stream.
                        std::string streamed;
                        svg::StreamingDocument stream(
                            [&streamed](std::string_view piece) {
                                // Appending copies the characters, so nothing depends on how long
                                // the piece stays valid.
                                streamed.append(piece);
                                return true;
                            },
                            layout);
                        (stream.polyline(none, pen) << point).end();
                        stream.path(point, none, pen).end();
                        // The streamed text is read only after finish() has succeeded; a failure
                        // here leaves the whole test.
                        ASSERT_TRUE(stream.finish());

                        // The expected text ends in a space because the writers put one after each
                        // point.
                        EXPECT_EQ(valueAfter(saved, "points=\""), mapped + " ");
                        EXPECT_EQ(valueAfter(saved, "d=\"M"), mapped + " ");
                        EXPECT_EQ(valueAfter(streamed, "points=\""), mapped + " ");
                        EXPECT_EQ(valueAfter(streamed, "d=\"M"), mapped + " ");
                        ++cases;
                    }
    // Guards against loops that silently cover fewer combinations: 4 origins times 3 * 3 * 3 * 3.
    EXPECT_EQ(cases, 4 * 81);
}

}  // namespace
