// The axis-aligned rectangle.
#pragma once

#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <string>
#include <string_view>

namespace svg {
namespace detail {

/// The start and the non-negative length of the interval between two mapped
/// coordinates, whichever of them is the smaller.
struct Interval {
    double start;
    double length;
};

inline Interval intervalBetween(double first, double second) {
    return first <= second ? Interval{first, second - first} : Interval{second, first - second};
}

}  // namespace detail

/// The rectangle over the user x range corner.x to corner.x + width and the
/// user y range corner.y to corner.y + height, whatever the origin: under a
/// bottom-left origin the corner is the bottom-left one, as the user sees it.
/// The written width and height are never negative.
class Rectangle : public detail::ShapeOf<Rectangle> {
public:
    static constexpr std::string_view element_name = "rect";

    Rectangle(Point const& at, double w, double h, Fill const& interior, Stroke const& outline)
        : ShapeOf(interior, outline), corner(at), width(w), height(h) {}

    /// Moves the corner; width and height stay.
    void offset(Point const& displacement) override { detail::moveBy(corner, displacement); }

    Point corner;
    double width;
    double height;

protected:
    /// The element line: a tab, `<rect x y width height fill... stroke... />` and a line feed.
    void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const override {
        // Both ends mapped, then ordered: a flipped axis or a negative extent
        // swaps them.
        detail::Interval const x =
            detail::intervalBetween(translateX(corner.x, layout), translateX(corner.x + width, layout));
        detail::Interval const y =
            detail::intervalBetween(translateY(corner.y, layout), translateY(corner.y + height, layout));
        detail::appendNumbersElement(
            out, "rect", {{"x", x.start}, {"y", y.start}, {"width", x.length}, {"height", y.length}}, *this,
            context, layout);
    }
};

}  // namespace svg
