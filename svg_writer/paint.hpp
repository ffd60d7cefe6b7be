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
    /// A palette entry. Kept beside the constructor from any colour: a palette
    /// name would otherwise need two conversions to become a fill, which C++
    /// does not make implicitly.
    Fill(Color::Defaults value) : color(value) {}  // NOLINT(google-explicit-constructor)

    /// Any colour, from the palette or with components of its own.
    Fill(Color const& paint) : color(paint) {}  // NOLINT(google-explicit-constructor)

    /// The run `fill="..." `.
    std::string toString(Layout const& layout) const override;

    Color color;
};

/// The width and paint of a shape's outline. A width below zero writes
/// nothing at all: that is how a shape goes without stroke attributes.
class Stroke : public Serializeable {
public:
    Stroke(double line_width, Color paint) : width(line_width), color(paint) {}

    /// The run `stroke-width="..." stroke="..." `, or nothing for a negative width.
    std::string toString(Layout const& layout) const override;

    double width;
    Color color;
};

/// The size and family of a text's font.
class Font : public Serializeable {
public:
    Font(double font_size, std::string const& font_family) : size(font_size), family(font_family) {}

    /// The run `font-size="..." font-family="..." `.
    std::string toString(Layout const& layout) const override;

    double size;
    std::string family;
};

namespace detail {

// The paint runs have a bounded length, so a shape makes room for them at
// once and writes them through a pointer.

/// Room that writeFill may use.
inline constexpr std::size_t max_fill_run = 8 + max_color_length;
/// Room that writeStroke may use.
inline constexpr std::size_t max_stroke_run = maxNumberAttributeLength(12) + 10 + max_color_length;
/// Room for a fill run and a stroke run together.
inline constexpr std::size_t max_paint_runs = max_fill_run + max_stroke_run;
/// Room that writeFontSize may use.
inline constexpr std::size_t max_font_size_run = maxNumberAttributeLength(9);

/// Writes the fill run at out and returns its end.
inline char* writeFill(char* out, Fill const& fill) {
    out = writeRaw(out, "fill=\"");
    out = writeColor(out, fill.color);
    return writeRaw(out, "\" ");
}

/// Writes the stroke run at out, nothing for a negative width, and returns its end.
inline char* writeStroke(char* out, Stroke const& stroke, Layout const& layout) {
    // A strict test on the stored width: zero, negative zero and NaN still write.
    if (stroke.width < 0) return out;
    out = writeNumberAttribute(out, "stroke-width", translateScale(stroke.width, layout));
    out = writeRaw(out, "stroke=\"");
    out = writeColor(out, stroke.color);
    return writeRaw(out, "\" ");
}

/// Writes the font-size attribute at out and returns its end; the family,
/// of any length, follows through appendFontFamily.
inline char* writeFontSize(char* out, Font const& font, Layout const& layout) {
    return writeNumberAttribute(out, "font-size", translateScale(font.size, layout));
}

inline void appendFontFamily(TextBuffer& out, Font const& font) {
    out.append("font-family=\"");
    appendEscapedAttributeValue(out, font.family);
    out.append("\" ");
}

inline void appendFill(TextBuffer& out, Fill const& fill) {
    out.commit(writeFill(out.reserve(max_fill_run), fill));
}

inline void appendStroke(TextBuffer& out, Stroke const& stroke, Layout const& layout) {
    out.commit(writeStroke(out.reserve(max_stroke_run), stroke, layout));
}

inline void appendFont(TextBuffer& out, Font const& font, Layout const& layout) {
    out.commit(writeFontSize(out.reserve(max_font_size_run), font, layout));
    appendFontFamily(out, font);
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
