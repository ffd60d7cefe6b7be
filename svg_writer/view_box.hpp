// A view box: the region of some coordinates that an area shows, given by a
// corner and a size as a rectangle is, and written as the mapped region.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "geometry.hpp"
#include "rectangle.hpp"

namespace svg {

/// The x range corner.x to corner.x + width and the y range corner.y to
/// corner.y + height, in the coordinates of what it shows.
struct ViewBox {
    ViewBox(Point const& box_corner, double box_width, double box_height)
        : corner(box_corner), width(box_width), height(box_height) {}

    Point corner;
    double width;
    double height;
};

namespace detail {

/// Appends viewBox="min-x min-y width height" for the box as the layout maps
/// it: the smallest mapped x and y and the mapped size, never negative, so
/// that the box names the same region whatever the layout turns around. A
/// box with a NaN or an infinity among those four writes nothing, as SVG
/// refuses it.
inline void appendViewBox(TextBuffer& out, ViewBox const& box, Layout const& layout) {
    Interval const x =
        intervalBetween(translateX(box.corner.x, layout), translateX(box.corner.x + box.width, layout));
    Interval const y =
        intervalBetween(translateY(box.corner.y, layout), translateY(box.corner.y + box.height, layout));
    double const written[4] = {x.start, y.start, x.length, y.length};
    for (double const value : written)
        if (!finiteBits(bitsOf(value))) return;
    out.append("viewBox=\"");
    for (int i = 0; i < 4; ++i) {
        if (i != 0) out.push_back(' ');
        appendNumber(out, withoutNegativeZero(written[i]));
    }
    out.append("\" ");
}

}  // namespace detail
}  // namespace svg
