// Geometry of a drawing: its size, points in user units, the user's coordinate
// system, and the mapping of user values into SVG's top-left, y-down space.
#pragma once

#include "detail/value_tests.hpp"

#include <cstdint>

namespace svg {

/// Size of the drawing area, in output units.
struct Dimensions {
    Dimensions(double w, double h) : width(w), height(h) {}

    double width;
    double height;
};

/// A coordinate pair in user units.
struct Point {
    Point(double at_x, double at_y) : x(at_x), y(at_y) {}

    double x;
    double y;
};

/// The user's coordinate system: area, scale, the corner where (0, 0) lies, and
/// an offset added to every user coordinate before scaling. Nothing is checked:
/// any scale and any origin value are accepted.
struct Layout {
    /// The corner of the drawing area where the user's (0, 0) lies.
    enum Origin : std::int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

    Layout(Dimensions const& area, Origin zero_corner, double factor, Point const& offset)
        : dimensions(area), scale(factor), origin(zero_corner), origin_offset(offset) {}

    Dimensions dimensions;
    double scale;
    Origin origin;
    Point origin_offset;
};

namespace detail {

/// The one mapping of a user coordinate: offset, then scale, then mirrored
/// against the extent when asked. A loop over many points fixes the mirroring
/// for all of them; the operations and their order stay these. A NaN's sign
/// is left as the arithmetic gives it: the number writer writes any NaN alike.
template <bool mirrored>
inline double mapCoordinate(double value, double offset, double scale, double extent) {
    double const scaled = (value + offset) * scale;
    return mirrored ? extent - scaled : scaled;
}

inline bool mirrorsX(Layout const& layout) {
    return layout.origin == Layout::TopRight || layout.origin == Layout::BottomRight;
}

inline bool mirrorsY(Layout const& layout) {
    return layout.origin == Layout::BottomLeft || layout.origin == Layout::BottomRight;
}

/// Whether the layout turns the user's x axis around on the page: its
/// mirroring and the sign of the scale disagree.
inline bool reversesX(Layout const& layout) { return mirrorsX(layout) != (layout.scale < 0); }

/// The same for the y axis.
inline bool reversesY(Layout const& layout) { return mirrorsY(layout) != (layout.scale < 0); }

/// The origin that mirrors exactly the axes the layout turns around, for
/// coordinates of a definition's own that take the layout's directions but
/// not its scale's sign.
inline Layout::Origin reversingOrigin(Layout const& layout) {
    bool const reversed_x = reversesX(layout), reversed_y = reversesY(layout);
    return reversed_x ? (reversed_y ? Layout::BottomRight : Layout::TopRight)
                      : (reversed_y ? Layout::BottomLeft : Layout::TopLeft);
}

}  // namespace detail

/// Maps a user x coordinate to SVG: offset, then scale, then mirrored against
/// the (unscaled) width when the origin is on the right.
inline double translateX(double x, Layout const& layout) {
    double const offset = layout.origin_offset.x, width = layout.dimensions.width;
    return detail::mirrorsX(layout) ? detail::mapCoordinate<true>(x, offset, layout.scale, width)
                                    : detail::mapCoordinate<false>(x, offset, layout.scale, width);
}

/// Maps a user y coordinate to SVG: offset, then scale, then mirrored against
/// the (unscaled) height when the origin is at the bottom.
inline double translateY(double y, Layout const& layout) {
    double const offset = layout.origin_offset.y, height = layout.dimensions.height;
    return detail::mirrorsY(layout) ? detail::mapCoordinate<true>(y, offset, layout.scale, height)
                                    : detail::mapCoordinate<false>(y, offset, layout.scale, height);
}

/// The user point that the layout maps to SVG's (0, 0): where to draw an
/// element that moves along a path by the path's own points.
inline Point userPointAtSvgOrigin(Layout const& layout) {
    double const x = detail::mirrorsX(layout) ? layout.dimensions.width : 0;
    double const y = detail::mirrorsY(layout) ? layout.dimensions.height : 0;
    return Point(x / layout.scale - layout.origin_offset.x, y / layout.scale - layout.origin_offset.y);
}

namespace detail {

/// Moves a point by a displacement in user units, as every shape's offset does.
inline void moveBy(Point& point, Point const& displacement) {
    point.x = displacement.x + point.x;
    point.y = displacement.y + point.y;
}

}  // namespace detail

/// Scales a length by the signed scale, so a negative scale negates it; never
/// shifted or mirrored. What the library writes as a length goes through
/// translateLength instead.
inline double translateScale(double length, Layout const& layout) { return layout.scale * length; }

/// Scales a length that SVG refuses below zero (a radius, a stroke width, a
/// font size, a dash) by the size of the scale: a negative scale mirrors the
/// drawing, it cannot make a length negative. A negative length given stays
/// negative, as under a positive scale.
inline double translateLength(double length, Layout const& layout) {
    return detail::magnitudeOf(layout.scale) * length;
}

}  // namespace svg
