// The straight line segment.
#pragma once

#include "color.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <string>
#include <string_view>

namespace svg {

/// A segment from start to end. It has no inside: its fill is transparent
/// (the fill member stays public, as for every shape, and is written as set).
class Line : public detail::ShapeOf<Line> {
public:
    static constexpr std::string_view element_name = "line";

    Line(Point const& from, Point const& to, Stroke const& outline)
        : ShapeOf(Fill(Color::Transparent), outline), start(from), end(to) {}

    /// Moves both ends.
    void offset(Point const& displacement) override {
        detail::moveBy(start, displacement);
        detail::moveBy(end, displacement);
    }

    Point start;
    Point end;
    Markers markers;

protected:
    /// The element line: a tab, `<line x1 y1 x2 y2 fill="none" stroke... />` and a line feed.
    void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const override {
        detail::appendNumbersElement(out, "line",
                                     {{"x1", translateX(start.x, layout)},
                                      {"y1", translateY(start.y, layout)},
                                      {"x2", translateX(end.x, layout)},
                                      {"y2", translateY(end.y, layout)}},
                                     *this, context, layout, &markers);
    }
};

}  // namespace svg
