// Attribute objects: the paint of a shape's interior and outline, and the font
// of a text. Each writes an attribute run, every attribute followed by a blank.
#pragma once

#include "color.hpp"
#include "markup.hpp"
#include "serializeable.hpp"
#include "text_buffer.hpp"

#include <string>

namespace svg {

/// The paint of a shape's interior; a transparent colour means no fill.
class Fill : public Serializeable {
public:
    Fill(Color::Defaults value) : color(value) {}  // NOLINT(google-explicit-constructor)

    /// The run `fill="..." `.
    std::string toString(Layout const& layout) const override;

    Color color;
};

/// The width and paint of a shape's outline. A width below zero writes
/// nothing at all: that is how a shape goes without stroke attributes.
class Stroke : public Serializeable {
public:
    Stroke(double width, Color color) : width(width), color(color) {}

    /// The run `stroke-width="..." stroke="..." `, or nothing for a negative width.
    std::string toString(Layout const& layout) const override;

    double width;
    Color color;
};

/// The size and family of a text's font.
class Font : public Serializeable {
public:
    Font(double size, std::string const& family) : size(size), family(family) {}

    /// The run `font-size="..." font-family="..." `.
    std::string toString(Layout const& layout) const override;

    double size;
    std::string family;
};

namespace detail {

inline void appendFill(TextBuffer& out, Fill const& fill) {
    appendAttributeWith(out, "fill", "", [&fill](TextBuffer& text) { appendColor(text, fill.color); });
}

inline void appendStroke(TextBuffer& out, Stroke const& stroke, Layout const& layout) {
    // A strict test on the stored width: zero, negative zero and NaN still write.
    if (stroke.width < 0) return;
    appendAttribute(out, "stroke-width", translateScale(stroke.width, layout), "");
    appendAttributeWith(out, "stroke", "", [&stroke](TextBuffer& text) { appendColor(text, stroke.color); });
}

inline void appendFont(TextBuffer& out, Font const& font, Layout const& layout) {
    appendAttribute(out, "font-size", translateScale(font.size, layout), "");
    appendAttribute(out, "font-family", font.family, "");
}

}  // namespace detail

inline std::string Fill::toString(Layout const&) const {
    return detail::textOf([this](detail::TextBuffer& out) { detail::appendFill(out, *this); });
}

inline std::string Stroke::toString(Layout const& layout) const {
    return detail::textOf([&](detail::TextBuffer& out) { detail::appendStroke(out, *this, layout); });
}

inline std::string Font::toString(Layout const& layout) const {
    return detail::textOf([&](detail::TextBuffer& out) { detail::appendFont(out, *this, layout); });
}

}  // namespace svg
