// The paint a group, a use or a link hands to what it holds: written on the
// container, and taken by every child that leaves its own paint inherited.
#pragma once

#include "../font.hpp"
#include "../geometry.hpp"
#include "../paint.hpp"
#include "../ref.hpp"
#include "compiler.hpp"
#include "text_buffer.hpp"

#include <optional>
#include <utility>

namespace svg::detail {

/// A fill, a stroke and a font for a container's children, each written only
/// when set; for a Kind derived from this, whose setters return the Kind. Set
/// them as a shape's: widths and dashes are in user units, scaled by the layout.
template <typename Kind>
class PaintForChildren {
public:
    Kind& withFill(Fill value) {
        fill = std::move(value);
        return static_cast<Kind&>(*this);
    }

    Kind& withStroke(Stroke value) {
        stroke = std::move(value);
        return static_cast<Kind&>(*this);
    }

    Kind& withFont(Font value) {
        font = std::move(value);
        return static_cast<Kind&>(*this);
    }

    std::optional<Fill> fill;
    std::optional<Stroke> stroke;
    std::optional<Font> font;
};

/// None of the three set.
template <typename Kind>
bool noPaintForChildren(PaintForChildren<Kind> const& paint) {
    return !anyOf(paint.fill.has_value(), paint.stroke.has_value(), paint.font.has_value());
}

/// Appends the fill, the stroke and the font that are set, as a shape writes its own.
SVG_WRITER_NOINLINE inline void appendPaintOf(TextBuffer& out, std::optional<Fill> const& fill,
                                              std::optional<Stroke> const& stroke,
                                              std::optional<Font> const& font, Layout const& layout,
                                              WriteContext const& context) {
    if (fill) appendFill(out, *fill, context);
    if (stroke) appendStroke(out, *stroke, layout, context);
    if (font) appendFont(out, *font, layout);
}

template <typename Kind>
void appendPaintForChildren(TextBuffer& out, PaintForChildren<Kind> const& paint, Layout const& layout,
                            WriteContext const& context) {
    if (!noPaintForChildren(paint)) appendPaintOf(out, paint.fill, paint.stroke, paint.font, layout, context);
}

/// Checks the paint servers that the fill and the stroke name, as writing them does.
template <typename Kind>
void checkPaintForChildren(PaintForChildren<Kind> const& paint, WriteContext const& context) {
    if (paint.fill && writesServer(*paint.fill))
        checkReference(*paint.fill->server, paint_reference, context);
    if (paint.stroke && writesServer(*paint.stroke))
        checkReference(*paint.stroke->server, paint_reference, context);
}

}  // namespace svg::detail
