// The axis-aligned ellipse.
#pragma once

#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <string>
#include <string_view>

namespace svg {

/// An ellipse around its center, its axes along x and y; the radii are
/// lengths, scaled by the size of the scale but never moved.
class Ellipse : public detail::ShapeOf<Ellipse> {
public:
    static constexpr std::string_view element_name = "ellipse";

    Ellipse(Point const& middle, double rx, double ry, Fill const& interior, Stroke const& outline)
        : ShapeOf(interior, outline), center(middle), radius_x(rx), radius_y(ry) {}

    /// Moves the center; the radii stay.
    void offset(Point const& displacement) override { detail::moveBy(center, displacement); }

    Point center;
    double radius_x;
    double radius_y;

protected:
    /// The element line: a tab, `<ellipse cx cy rx ry fill... stroke... />` and a line feed.
    void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const override {
        detail::appendNumbersElement(out, "ellipse",
                                     {{"cx", translateX(center.x, layout)},
                                      {"cy", translateY(center.y, layout)},
                                      {"rx", translateLength(radius_x, layout)},
                                      {"ry", translateLength(radius_y, layout)}},
                                     *this, context, layout);
    }
};

}  // namespace svg
