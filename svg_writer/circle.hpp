// The circle.
#pragma once

#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <string>
#include <string_view>

namespace svg {

/// A circle around its center; the radius is a length, scaled by the size of
/// the scale but never moved.
class Circle : public detail::ShapeOf<Circle> {
public:
    static constexpr std::string_view element_name = "circle";

    Circle(Point const& middle, double r, Fill const& interior, Stroke const& outline)
        : ShapeOf(interior, outline), center(middle), radius(r) {}

    /// Moves the center; the radius stays.
    void offset(Point const& displacement) override { detail::moveBy(center, displacement); }

    Point center;
    double radius;

protected:
    /// The element line: a tab, `<circle cx cy r fill... stroke... />` and a line feed.
    void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const override {
        detail::appendNumbersElement(out, "circle",
                                     {{"cx", translateX(center.x, layout)},
                                      {"cy", translateY(center.y, layout)},
                                      {"r", translateLength(radius, layout)}},
                                     *this, context, layout);
    }
};

}  // namespace svg
