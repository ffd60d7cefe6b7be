// Geometry of a drawing: its size, points in user units, the user's coordinate
// system, and the mapping of user values into SVG's top-left, y-down space.
#pragma once

#include <cstdint>

namespace svg {

/// Size of the drawing area, in output units.
struct Dimensions {
    Dimensions(double width, double height) : width(width), height(height) {}

    double width;
    double height;
};

/// A coordinate pair in user units.
struct Point {
    Point(double x, double y) : x(x), y(y) {}

    double x;
    double y;
};

/// The user's coordinate system: area, scale, the corner where (0, 0) lies, and
/// an offset added to every user coordinate before scaling. Nothing is checked:
/// any scale and any origin value are accepted.
struct Layout {
    /// The corner of the drawing area where the user's (0, 0) lies.
    enum Origin : std::int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

    Layout(Dimensions const& dimensions, Origin origin, double scale, Point const& origin_offset)
        : dimensions(dimensions), scale(scale), origin(origin), origin_offset(origin_offset) {}

    Dimensions dimensions;
    double scale;
    Origin origin;
    Point origin_offset;
};

/// Maps a user x coordinate to SVG: offset, then scale, then mirrored against
/// the (unscaled) width when the origin is on the right.
inline double translateX(double x, Layout const& layout) {
    double const scaled = (x + layout.origin_offset.x) * layout.scale;
    bool const flipped = layout.origin == Layout::TopRight || layout.origin == Layout::BottomRight;
    return flipped ? layout.dimensions.width - scaled : scaled;
}

/// Maps a user y coordinate to SVG: offset, then scale, then mirrored against
/// the (unscaled) height when the origin is at the bottom.
inline double translateY(double y, Layout const& layout) {
    double const scaled = (y + layout.origin_offset.y) * layout.scale;
    bool const flipped = layout.origin == Layout::BottomLeft || layout.origin == Layout::BottomRight;
    return flipped ? layout.dimensions.height - scaled : scaled;
}

namespace detail {

/// Moves a point by a displacement in user units, as every shape's offset does.
inline void moveBy(Point& point, Point const& displacement) {
    point.x = displacement.x + point.x;
    point.y = displacement.y + point.y;
}

}  // namespace detail

/// Scales a length (a stroke width, a font size); a length is never shifted or mirrored.
inline double translateScale(double length, Layout const& layout) {
    return layout.scale * length;
}

}  // namespace svg
