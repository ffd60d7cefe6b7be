// The open polyline.
#pragma once

#include "color.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "number.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <string>
#include <vector>

namespace svg {
namespace detail {

/// Appends the points attribute: every mapped pair "x,y" followed by one
/// blank, the last one included.
inline void appendPoints(std::string& out, std::vector<Point> const& points, Layout const& layout) {
    appendAttributeWith(out, "points", "", [&](std::string& text) {
        for (Point const& point : points) {
            appendNumber(text, translateX(point.x, layout));
            text.push_back(',');
            appendNumber(text, translateY(point.y, layout));
            text.push_back(' ');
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
        points.push_back(point);
        return *this;
    }

    /// The element line `\t<polyline points="..." fill... stroke... />\n`.
    std::string toString(Layout const& layout) const override {
        std::string text;
        text.reserve(64 + points.size() * 16);
        detail::appendElemStart(text, "polyline");
        detail::appendPoints(text, points, layout);
        detail::appendFill(text, fill);
        detail::appendStroke(text, stroke, layout);
        detail::appendEmptyElemEnd(text);
        return text;
    }

    void offset(Point const& displacement) override { detail::moveAll(points, displacement); }

    std::vector<Point> points;
};

}  // namespace svg
