// The open polyline.
#pragma once

#include "color.hpp"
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

/// Appends the points attribute: every mapped pair "x,y" followed by one
/// blank, the last one included.
inline void appendPoints(TextBuffer& out, std::vector<Point> const& points, Layout const& caller_layout) {
    constexpr std::size_t room_per_point = 2 * max_number_length;
    // A copy of its own: the text written through a char pointer could alias
    // the caller's layout, and the compiler would read it again for every point.
    Layout const layout = caller_layout;
    appendAttributeWith(out, "points", "", [&](TextBuffer& text) {
        // As many points as the room at hand takes, with the position in a
        // local: through the buffer it would go to memory and back each time.
        auto point = points.begin();
        while (point != points.end()) {
            char* cursor = text.reserve(room_per_point);
            char* const last_start = text.roomEnd() - room_per_point;
            for (; point != points.end() && cursor <= last_start; ++point) {
                cursor = writeNumber(cursor, translateX(point->x, layout));
                *cursor++ = ',';
                cursor = writeNumber(cursor, translateY(point->y, layout));
                *cursor++ = ' ';
            }
            text.commit(cursor);
        }
    });
}

inline void moveAll(std::vector<Point>& points, Point const& displacement) {
    for (Point& point : points) {
        point.x = displacement.x + point.x;
        point.y = displacement.y + point.y;
    }
}

}  // namespace detail

/// An open line through its points, in the order they were appended.
class Polyline : public Shape {
public:
    Polyline(Fill const& fill, Stroke const& stroke) : Shape(fill, stroke) {}

    /// A polyline without fill.
    explicit Polyline(Stroke const& stroke) : Shape(Fill(Color::Transparent), stroke) {}

    /// Appends a point; returns the polyline so that appends chain.
    Polyline& operator<<(Point const& point) {
        // Most polylines have a few points: one allocation for them, not three.
        if (points.capacity() == 0) points.reserve(8);
        points.push_back(point);
        return *this;
    }

    /// The element line `\t<polyline points="..." fill... stroke... />\n`.
    std::string toString(Layout const& layout) const override {
        return detail::textOf([&](detail::TextBuffer& out) { appendTo(out, layout); });
    }

    void offset(Point const& displacement) override { detail::moveAll(points, displacement); }

    std::vector<Point> points;

protected:
    void appendTo(detail::TextBuffer& out, Layout const& layout) const override {
        detail::appendElemStart(out, "polyline");
        detail::appendPoints(out, points, layout);
        char* cursor = out.reserve(detail::max_paint_runs + 3);
        cursor = detail::writeFill(cursor, fill);
        cursor = detail::writeStroke(cursor, stroke, layout);
        out.commit(detail::writeEmptyElemEnd(cursor));
    }
};

}  // namespace svg
