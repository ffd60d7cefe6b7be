// Patterns: a tile of shapes repeated over what it paints, hatching say.
#pragma once

#include "detail/definition.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "rectangle.hpp"
#include "ref.hpp"
#include "serializeable.hpp"
#include "transform.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {
namespace detail {

/// The layout of a tile's content, which SVG places from the tile's top-left
/// corner: a point q of the tile lies |s|·q from it on an axis that keeps its
/// direction, and |s|·(size - q) on one the layout reverses. A negative size
/// means the tile lies on the other side of its corner.
inline Layout tileLayout(double width, double height, Layout const& layout) {
    double const scale = magnitudeOf(layout.scale);
    double const span_x = magnitudeOf(width), span_y = magnitudeOf(height);
    return Layout(Dimensions(scale * span_x, scale * span_y), reversingOrigin(layout), scale,
                  Point(width < 0 ? span_x : 0, height < 0 ? span_y : 0));
}

}  // namespace detail

/// A tile in user units, given by a corner and a size like a rectangle, and
/// its content, in user units from that corner, repeated over every shape
/// that it fills or strokes.
class Pattern : public detail::DefinitionWithContent<Pattern> {
public:
    static constexpr std::string_view element_name = "pattern";

    static constexpr DefinitionKind definition_kind = DefinitionKind::Pattern;

    /// Throws std::invalid_argument for an empty id.
    Pattern(Id id, Point const& tile_corner, double tile_width, double tile_height)
        : DefinitionWithContent(std::move(id), detail::Coordinates::OwnContent),
          corner(tile_corner),
          width(tile_width),
          height(tile_height) {}

    /// Turns, scales or skews the tiling, in user units: patternTransform.
    Pattern& withTransform(Transform value) {
        transform = std::move(value);
        return *this;
    }

    Point corner;
    double width;
    double height;
    Transform transform;

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::Interval const x =
            detail::intervalBetween(translateX(corner.x, layout), translateX(corner.x + width, layout));
        detail::Interval const y =
            detail::intervalBetween(translateY(corner.y, layout), translateY(corner.y + height, layout));
        detail::appendDefinitionStart(out, "pattern", *this, context);
        out.append("patternUnits=\"userSpaceOnUse\" ");
        detail::appendAttribute(out, "x", x.start, "");
        detail::appendAttribute(out, "y", y.start, "");
        detail::appendAttribute(out, "width", x.length, "");
        detail::appendAttribute(out, "height", y.length, "");
        detail::appendTransformListAttribute(out, "patternTransform", transform, layout);
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        content_.append(out, detail::tileLayout(width, height, layout), context);
        detail::appendCloseTagLine(out, "pattern");
    }

    friend class detail::Drawing;
    friend class detail::DefinitionWithContent<Pattern>;
    friend class detail::SerializeableOf<Pattern>;
};

}  // namespace svg
