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

#include <string>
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

}  // namespace detail

/// Content drawn at the start, middle or end vertices of a line, polyline,
/// polygon or path, turned along the line there and sized in its stroke
/// widths: x along the line, y to the user's left of it. SVG 1.1 gives a marker no way to take the line's
/// colour: make one marker for each colour.
class Marker : public detail::DefinitionWithContent<Marker> {
public:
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

    double width;
    double height;

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendDefinitionStart(out, "marker", *this, context);
        out.append("markerUnits=\"strokeWidth\" ");
        detail::appendAttribute(out, "markerWidth", width, "");
        detail::appendAttribute(out, "markerHeight", height, "");
        // Visible overflow: content at negative coordinates would be cut off.
        out.append("orient=\"auto\" overflow=\"visible\" ");
        detail::appendOpenTagEnd(out);
        content_.append(out, detail::markerLayout(layout), context);
        detail::appendCloseTagLine(out, "marker");
    }

    friend class detail::Drawing;
    friend class detail::DefinitionWithContent<Marker>;
    friend class detail::SerializeableOf<Marker>;
};

}  // namespace svg
