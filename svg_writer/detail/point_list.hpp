// The list of points that polylines and polygons are made of, and the one way
// a mapped point is written.
#pragma once

#include "../geometry.hpp"
#include "../markup.hpp"
#include "../paint.hpp"
#include "../shape.hpp"
#include "number.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace svg {
namespace detail {

class Drawing;

/// Room that writePoint may use.
inline constexpr std::size_t max_point_length = 2 * max_number_length;

/// Writes mapped coordinates as "x,y" and one blank at out and returns the end:
/// the one text form of a point.
inline char* writeMappedPoint(char* out, double x, double y) {
    out = writeNumber(out, x);
    *out++ = ',';
    out = writeNumber(out, y);
    *out++ = ' ';
    return out;
}

/// Writes the point, mapped by the layout, as writeMappedPoint does.
inline char* writePoint(char* out, Point const& point, Layout const& layout) {
    return writeMappedPoint(out, translateX(point.x, layout), translateY(point.y, layout));
}

/// Writes the points from point to end through the text's room, each as
/// writePoint writes it, the mirroring of x and y fixed for the whole loop.
template <bool mirrored_x, bool mirrored_y>
void appendMappedPoints(TextBuffer& text, Point const* point, Point const* const end, Layout const& layout) {
    double const offset_x = layout.origin_offset.x;
    double const offset_y = layout.origin_offset.y;
    double const scale = layout.scale;
    double const width = layout.dimensions.width;
    double const height = layout.dimensions.height;
    while (point != end) {
        char* cursor = text.reserve(max_point_length);
        // As many points as surely fit the room left, counted once: no test of
        // the cursor for each point. Then the room left is counted again.
        for (;;) {
            std::size_t const fit = static_cast<std::size_t>(text.roomEnd() - cursor) / max_point_length;
            std::size_t const left = static_cast<std::size_t>(end - point);
            std::size_t const count = fit < left ? fit : left;
            if (count == 0) break;
            Point const* const stop = point + count;
            for (; point != stop; ++point)
                cursor = writeMappedPoint(cursor, mapCoordinate<mirrored_x>(point->x, offset_x, scale, width),
                                          mapCoordinate<mirrored_y>(point->y, offset_y, scale, height));
        }
        text.commit(cursor);
    }
}

/// Appends every mapped pair "x,y" followed by one blank, the last one included.
inline void appendPointsValue(TextBuffer& text, std::vector<Point> const& points, Layout const& layout) {
    // The mirroring of x and y, decided once for all points.
    bool const mirrored_x = mirrorsX(layout);
    bool const mirrored_y = mirrorsY(layout);
    Point const* const begin = points.data();
    Point const* const end = begin + points.size();
    if (mirrored_x) {
        if (mirrored_y)
            appendMappedPoints<true, true>(text, begin, end, layout);
        else
            appendMappedPoints<true, false>(text, begin, end, layout);
    } else {
        if (mirrored_y)
            appendMappedPoints<false, true>(text, begin, end, layout);
        else
            appendMappedPoints<false, false>(text, begin, end, layout);
    }
}

/// Appends the points attribute.
inline void appendPoints(TextBuffer& out, std::vector<Point> const& points, Layout const& layout) {
    appendAttributeWith(out, "points", "",
                        [&](TextBuffer& text) { appendPointsValue(text, points, layout); });
}

inline void moveAll(std::vector<Point>& points, Point const& displacement) {
    for (Point& point : points) moveBy(point, displacement);
}

/// A shape drawn through its points, in the order they were appended: the
/// polyline and the polygon, which differ only in their element's name,
/// Kind::element_name.
template <typename Kind>
class PointList : public ShapeOf<Kind> {
public:
    /// Appends a point; returns the shape so that appends chain.
    Kind& operator<<(Point const& point) {
        // Most point lists are short: one allocation for them, not three.
        if (points.capacity() == 0) points.reserve(8);
        points.push_back(point);
        return static_cast<Kind&>(*this);
    }

    /// Appends every point of a range that can be read twice (a
    /// std::vector<Point>, a std::array, a list), in its order: all of them,
    /// or none when memory runs out. A shape's own points may be appended to it.
    template <typename Range, typename = decltype(Point(*std::declval<Range const&>().begin()))>
    Kind& operator<<(Range const& range) {
        std::size_t count = 0;
        for (auto at = range.begin(), end = range.end(); at != end; ++at) ++count;
        points.reserve(points.size() + count);
        // Read after the room is made: a range of these very points has moved with it.
        auto at = range.begin();
        for (std::size_t i = 0; i < count; ++i, ++at) points.push_back(*at);
        return static_cast<Kind&>(*this);
    }

    /// The same for an array of points.
    template <std::size_t count>
    Kind& operator<<(Point const (&array)[count]) {
        points.insert(points.end(), array, array + count);
        return static_cast<Kind&>(*this);
    }

    void offset(Point const& displacement) override { moveAll(points, displacement); }

    std::vector<Point> points;
    Markers markers;

protected:
    using ShapeOf<Kind>::ShapeOf;

    /// The element line: a tab, `<name points="..." fill... stroke... />` and a line feed.
    void appendMarkup(TextBuffer& out, Layout const& layout, WriteContext const& context) const override {
        appendShapeElement(out, Kind::element_name, *this, context, layout, &markers,
                           [&](TextBuffer& text) { appendPoints(text, points, layout); });
    }

    /// The element line as appendMarkup writes it, and the size of the text
    /// where its last point ends: a streaming document writes more points there.
    std::size_t appendOpenElement(TextBuffer& out, Layout const& layout, WriteContext const& context) const {
        std::size_t points_end = 0;
        appendShapeElement(out, Kind::element_name, *this, context, layout, &markers,
                           [&](TextBuffer& element) {
                               appendAttributeWith(element, "points", "", [&](TextBuffer& text) {
                                   appendPointsValue(text, points, layout);
                                   points_end = text.size();
                               });
                           });
        return points_end;
    }

    friend class Drawing;
};

}  // namespace detail
}  // namespace svg
