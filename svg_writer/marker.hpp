// Markers: an arrowhead, or any small shape, drawn at a line's vertices.
#pragma once

#include "color.hpp"
#include "detail/definition.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "path.hpp"
#include "ref.hpp"
#include "serializeable.hpp"
#include "transform.hpp"
#include "view_box.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {
namespace detail {

/// The layout of a marker's content, in stroke widths around the vertex: x
/// along the line, never mirrored (the viewer turns the marker along the
/// mapped line), and y to the user's left of it, mirrored where the layout
/// reverses orientation.
inline Layout markerLayout(Layout const& layout) {
    bool const reverses_orientation = mirrorsX(layout) != mirrorsY(layout);
    return Layout(Dimensions(0, 0), reverses_orientation ? Layout::BottomLeft : Layout::TopLeft, 1,
                  Point(0, 0));
}

/// The orient angle that points the marker's x along the user's direction
/// at degrees from the user's +x towards the user's +y: the angle negated
/// where the layout reverses orientation, and turned by half a turn where it
/// turns the x axis around, which is where the layout maps that direction on
/// the page. A negative zero is written "0".
inline double orientAngle(double degrees, Layout const& layout) {
    double const turned = negatedIf(mirrorsX(layout) != mirrorsY(layout), degrees);
    return withoutNegativeZero(reversesX(layout) ? turned + 180 : turned);
}

/// Appends orient: the angle when it is finite, or else "auto".
inline void appendOrient(TextBuffer& out, std::optional<double> const& degrees, Layout const& layout) {
    if (degrees && finiteBits(bitsOf(*degrees))) {
        appendAttribute(out, "orient", orientAngle(*degrees, layout), "");
        return;
    }
    out.append("orient=\"auto\" ");
}

}  // namespace detail

/// Content drawn at the start, middle or end vertices of a line, polyline,
/// polygon or path, turned along the line there and sized in its stroke
/// widths: x along the line, y to the user's left of it. SVG 1.1 gives a marker no way to take the line's
/// colour: make one marker for each colour.
class Marker : public detail::DefinitionWithContent<Marker> {
public:
    static constexpr std::string_view element_name = "marker";

    static constexpr DefinitionKind definition_kind = DefinitionKind::Marker;

    /// A marker of the size given in stroke widths, its content around the
    /// vertex at (0, 0). Content beyond that size is drawn too. A width or a
    /// height of 0 makes SVG draw nothing. Throws std::invalid_argument for an empty id.
    Marker(Id id, double marker_width, double marker_height)
        : DefinitionWithContent(std::move(id), detail::Coordinates::Marker),
          width(marker_width),
          height(marker_height) {}

    /// An arrowhead length stroke widths long and width wide, pointing along
    /// the line at an end marker, or back along it for a start marker when
    /// backwards. Its tip lies length/width past the vertex, so that it covers
    /// the end of a butt-capped line; round or square caps still poke out.
    static Marker arrowhead(Id id, double length, double width, Fill fill, bool backwards = false) {
        double const tip = width > 0 ? length / width : 0;
        double const base = tip - length;
        double const direction = backwards ? -1 : 1;
        Path head(Point(direction * tip, 0), std::move(fill), Stroke(-1, Color(Color::Black)));
        head << Point(direction * base, width / 2) << Point(direction * base, -width / 2);
        head.close();
        Marker marker(std::move(id), length, width);
        marker << head;
        return marker;
    }

    /// The region of the content, in stroke widths around the vertex, that
    /// is fitted into the marker's width and height, mapped as the content
    /// is. Content outside it is drawn all the same. A region with a NaN or
    /// an infinity writes no view box.
    Marker& withViewBox(Point const& corner, double region_width, double region_height) {
        view_box = ViewBox(corner, region_width, region_height);
        return *this;
    }

    /// The point of the content, mapped as the content is, that lies on the
    /// vertex: (0, 0) when unset.
    Marker& withRef(Point const& point) {
        ref = point;
        return *this;
    }

    /// A fixed direction for the marker's x, in degrees from the user's +x
    /// towards the user's +y, instead of along the line. A NaN or an
    /// infinity keeps it along the line.
    Marker& withOrient(double degrees) {
        orient = degrees;
        return *this;
    }

    double width;
    double height;
    std::optional<ViewBox> view_box;
    std::optional<Point> ref;      // refX and refY
    std::optional<double> orient;  // unset: "auto", along the line

private:
    /// <marker id markerUnits markerWidth markerHeight [viewBox] [refX refY] orient overflow >
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        Layout const content_layout = detail::markerLayout(layout);
        detail::appendDefinitionStart(out, "marker", *this, context);
        out.append("markerUnits=\"strokeWidth\" ");
        detail::appendAttribute(out, "markerWidth", width, "");
        detail::appendAttribute(out, "markerHeight", height, "");
        if (view_box) detail::appendViewBox(out, *view_box, content_layout);
        if (ref) {
            detail::appendAttribute(out, "refX",
                                    detail::withoutNegativeZero(translateX(ref->x, content_layout)), "");
            detail::appendAttribute(out, "refY",
                                    detail::withoutNegativeZero(translateY(ref->y, content_layout)), "");
        }
        detail::appendOrient(out, orient, layout);
        // Visible overflow: content at negative coordinates would be cut off.
        out.append("overflow=\"visible\" ");
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        content_.append(out, content_layout, context);
        detail::appendCloseTagLine(out, "marker");
    }

    friend class detail::Drawing;
    friend class detail::DefinitionWithContent<Marker>;
    friend class detail::SerializeableOf<Marker>;
};

}  // namespace svg
