// The list of points that polylines and polygons are made of, and the one way
// a mapped point is written.
#pragma once

#include "geometry.hpp"
#include "markup.hpp"
#include "number.hpp"
#include "paint.hpp"
#include "shape.hpp"
#include "text_buffer.hpp"

#include <string>
#include <vector>

namespace svg {
namespace detail {

/// Room that writePoint may use.
inline constexpr std::size_t max_point_length = 2 * max_number_length;

/// Writes the mapped point as "x,y" and one blank at out and returns the end.
inline char* writePoint(char* out, Point const& point, Layout const& layout) {
    out = writeNumber(out, translateX(point.x, layout));
    *out++ = ',';
    out = writeNumber(out, translateY(point.y, layout));
    *out++ = ' ';
    return out;
}

/// Appends the points attribute: every mapped pair "x,y" followed by one
/// blank, the last one included.
inline void appendPoints(TextBuffer& out, std::vector<Point> const& points, Layout const& caller_layout) {
    // A copy of its own: the text written through a char pointer could alias
    // the caller's layout, and the compiler would read it again for every point.
    Layout const layout = caller_layout;
    appendAttributeWith(out, "points", "", [&](TextBuffer& text) {
        // As many points as the room at hand takes, with the position in a
        // local: through the buffer it would go to memory and back each time.
        auto point = points.begin();
        while (point != points.end()) {
            char* cursor = text.reserve(max_point_length);
            char* const last_start = text.roomEnd() - max_point_length;
            for (; point != points.end() && cursor <= last_start; ++point)
                cursor = writePoint(cursor, *point, layout);
            text.commit(cursor);
        }
    });
}

inline void moveAll(std::vector<Point>& points, Point const& displacement) {
    for (Point& point : points) moveBy(point, displacement);
}

/// A shape drawn through its points, in the order they were appended: the
/// polyline and the polygon, which differ only in their element's name,
/// Kind::element_name.
template <typename Kind>
class PointList : public Shape {
public:
    /// Appends a point; returns the shape so that appends chain.
    Kind& operator<<(Point const& point) {
        // Most point lists are short: one allocation for them, not three.
        if (points.capacity() == 0) points.reserve(8);
        points.push_back(point);
        return static_cast<Kind&>(*this);
    }

    /// The element line `\t<name points="..." fill... stroke... />\n`.
    std::string toString(Layout const& layout) const override {
        return textOf([&](TextBuffer& out) { appendTo(out, layout); });
    }

    void offset(Point const& displacement) override { moveAll(points, displacement); }

    std::vector<Point> points;

protected:
    using Shape::Shape;

    void appendTo(TextBuffer& out, Layout const& layout) const override {
        appendElemStart(out, Kind::element_name);
        appendPoints(out, points, layout);
        appendPaintAndEnd(out, fill, stroke, layout);
    }
};

}  // namespace detail
}  // namespace svg
