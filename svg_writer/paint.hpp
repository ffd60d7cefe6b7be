// Attribute objects: the paint of a shape's interior and outline. Each writes
// an attribute run, every attribute followed by a blank.
#pragma once

#include "color.hpp"
#include "detail/compiler.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "ref.hpp"
#include "serializeable.hpp"
#include "stroke_style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// Which points a shape whose outline crosses itself counts as inside. Either
/// survives the layout's mirroring: a mirror reverses every ring's winding at once.
enum class FillRule { NonZero, EvenOdd };

/// What a fill or a stroke writes of its paint.
enum class PaintSource : std::uint8_t {
    Own,     // its colour or server, and a stroke's width
    Parent,  // nothing of its own, so that the paint of the group or use around it applies
    None     // "none" and nothing else: no paint, whatever the parent's
};

/// The paint of a shape's interior: a colour, where transparent means no
/// fill, or a gradient or pattern with a colour to fall back on.
class Fill : public Serializeable {
public:
    /// A palette entry. Kept beside the constructor from any colour: a palette
    /// name would otherwise need two conversions to become a fill, which C++
    /// does not make implicitly.
    Fill(Color::Defaults value) : color(value) {}  // NOLINT(google-explicit-constructor)

    /// Any colour, from the palette or with components of its own.
    Fill(Color const& paint) : color(paint) {}  // NOLINT(google-explicit-constructor)

    /// A gradient or a pattern, from a definition added to the document before
    /// the shape: `Fill(sky)`. A viewer that cannot paint it paints nothing.
    Fill(Ref paint_server)
        : color(Color::Transparent), server(paint_server) {}  // NOLINT(google-explicit-constructor)

    /// A gradient or a pattern itself, so that it stands where a fill is
    /// asked, as a colour does: `Rectangle(corner, 10, 10, sky, pen)`.
    template <typename Definition, typename = decltype(Definition::definition_kind)>
    Fill(Definition const& paint_server) : Fill(Ref(paint_server)) {}  // NOLINT(google-explicit-constructor)

    /// The same, and the colour a viewer paints when it cannot resolve the reference.
    Fill(Ref paint_server, Color fallback) : color(fallback), server(paint_server) {}

    /// No fill attribute: the interior takes the paint of the group or use
    /// around it. An opacity or a rule set on it is still written.
    static Fill inherited() {
        Fill fill(Color::Transparent);
        fill.color.paint_source_ = static_cast<std::uint8_t>(PaintSource::Parent);
        return fill;
    }

    /// `fill="none"`, as a transparent colour writes.
    static Fill none() { return Fill(Color::Transparent); }

    /// From 0 (invisible) to 1; written clamped to that range, and not at all when NaN.
    Fill& withOpacity(double value) {
        opacity = value;
        return *this;
    }

    Fill& withRule(FillRule value) {
        rule = value;
        return *this;
    }

    /// The run `fill="..." `, then fill-opacity and fill-rule when they are set.
    std::string toString(Layout const& layout) const override;

    /// Own, or Parent for inherited(): then neither the colour nor a server is written.
    PaintSource source() const { return static_cast<PaintSource>(color.paint_source_); }

    Color color;                // with a server, the fallback: transparent writes none
    std::optional<Ref> server;  // a gradient or a pattern
    std::optional<double> opacity;
    std::optional<FillRule> rule;
};

/// The width and paint of a shape's outline. A width below zero writes
/// nothing at all: that is how a shape goes without stroke attributes.
class Stroke : public Serializeable {
public:
    Stroke(double line_width, Color paint) : width(line_width), color(paint) {}

    /// A gradient or a pattern, from a definition added to the document before the shape.
    Stroke(double line_width, Ref paint_server)
        : width(line_width), color(Color::Transparent), server(paint_server) {}

    /// The same, and the colour a viewer paints when it cannot resolve the reference.
    Stroke(double line_width, Ref paint_server, Color fallback)
        : width(line_width), color(fallback), server(paint_server) {}

    /// No width and no colour of its own: the outline takes those of the
    /// group or use around it. Its opacity, dashes, caps, joins and miter
    /// limit are still written when set.
    static Stroke inherited() {
        Stroke stroke(0, Color(Color::Transparent));
        stroke.color.paint_source_ = static_cast<std::uint8_t>(PaintSource::Parent);
        return stroke;
    }

    /// `stroke="none"` alone: no outline, whatever the parent's.
    static Stroke none() {
        Stroke stroke(0, Color(Color::Transparent));
        stroke.color.paint_source_ = static_cast<std::uint8_t>(PaintSource::None);
        return stroke;
    }

    /// From 0 (invisible) to 1; written clamped to that range, and not at all when NaN.
    Stroke& withOpacity(double value) {
        opacity = value;
        return *this;
    }

    /// Dashes and gaps in turn, in user units, and where in that pattern the
    /// stroke starts. A list with a negative or non-finite entry, or only
    /// zeros, writes nothing: SVG draws such a stroke solid.
    Stroke& withDash(std::vector<double> lengths, std::optional<double> offset = {}) {
        dash.lengths = std::move(lengths);
        dash.offset = offset;
        return *this;
    }

    Stroke& withCap(Cap value) {
        cap = value;
        return *this;
    }

    Stroke& withJoin(Join value) {
        join = value;
        return *this;
    }

    /// A ratio to the stroke width, not scaled; below 1 or not finite, nothing is written.
    Stroke& withMiterLimit(double value) {
        miter_limit = value;
        return *this;
    }

    /// The run `stroke-width="..." stroke="..." ` and the style attributes that
    /// are set, or nothing for a negative width.
    std::string toString(Layout const& layout) const override;

    /// Own; Parent for inherited(), which writes no width or colour; None for none().
    PaintSource source() const { return static_cast<PaintSource>(color.paint_source_); }

    double width;
    Color color;                // with a server, the fallback: transparent writes none
    std::optional<Ref> server;  // a gradient or a pattern
    std::optional<double> opacity;
    Dash dash;
    std::optional<Cap> cap;
    std::optional<Join> join;
    std::optional<double> miter_limit;
};

namespace detail {

// The paint runs have a bounded length, so a shape makes room for them at
// once and writes them through a pointer.

/// What stands before the colour of a fill run and of a stroke's.
inline constexpr std::string_view fill_start = "fill=\"";
inline constexpr std::string_view stroke_start = "stroke=\"";

/// Room that writeFill may use.
inline constexpr std::size_t max_fill_run = fill_start.size() + max_color_length + attribute_value_end.size();
/// Room that writeStroke may use.
inline constexpr std::size_t max_stroke_run = maxNumberAttributeLength("stroke-width") + stroke_start.size() +
                                              max_color_length + attribute_value_end.size();
/// Room for a fill run and a stroke run together.
inline constexpr std::size_t max_paint_runs = max_fill_run + max_stroke_run;

/// Writes the fill run at out and returns its end.
inline char* writeFill(char* out, Fill const& fill) {
    out = writeRaw(out, fill_start);
    out = writeColor(out, fill.color);
    return writeAttributeEnd(out);
}

/// Writes the stroke run at out, nothing for a negative width, and returns its end.
inline char* writeStroke(char* out, Stroke const& stroke, Layout const& layout) {
    // A strict test on the stored width: zero, negative zero and NaN still write.
    if (stroke.width < 0) return out;
    out = writeSizeAttribute(out, "stroke-width", translateLength(stroke.width, layout));
    out = writeRaw(out, stroke_start);
    out = writeColor(out, stroke.color);
    return writeAttributeEnd(out);
}

// Paint that sets none of the style properties takes the bounded runs above.
// A dash list has no bounded length, so styled paint is appended piece by
// piece instead; the shapes choose between the two with one test.

/// No fill-opacity and no fill-rule to write.
inline bool plainFill(Fill const& fill) {
    return !anyOf(fill.server.has_value(), fill.opacity.has_value(), fill.rule.has_value(),
                  fill.source() != PaintSource::Own);
}

/// No stroke attribute to write beyond the width and the colour. An offset
/// alone writes nothing, so it is not asked about.
inline bool plainStroke(Stroke const& stroke) {
    return !anyOf(stroke.server.has_value(), stroke.opacity.has_value(), !stroke.dash.lengths.empty(),
                  stroke.cap.has_value(), stroke.join.has_value(), stroke.miter_limit.has_value(),
                  stroke.source() != PaintSource::Own);
}

/// Whether the run written names a paint server, which a document checks first.
inline bool writesServer(Fill const& fill) { return fill.server && fill.source() == PaintSource::Own; }

/// The same for a stroke, which without a width writes no paint.
inline bool writesServer(Stroke const& stroke) {
    return stroke.server && stroke.source() == PaintSource::Own && !(stroke.width < 0);
}

inline bool plainPaint(Fill const& fill, Stroke const& stroke) {
    return plainFill(fill) && plainStroke(stroke);
}

/// Room that writeOpacity may use for this name.
constexpr std::size_t maxOpacityAttributeLength(std::string_view name) {
    return maxNumberAttributeLength(name);
}

/// Writes name="opacity" clamped to [0, 1] at out, nothing for a NaN, and returns the end.
inline char* writeOpacity(char* out, std::string_view name, double opacity) {
    std::optional<double> const clamped = unitInterval(opacity);
    return clamped ? writeNumberAttribute(out, name, *clamped) : out;
}

/// The fill-rule keywords, by FillRule.
inline constexpr std::string_view fill_rule_names[] = {"nonzero", "evenodd"};

inline std::string_view fillRuleName(FillRule rule) { return nameOf(rule, fill_rule_names); }

/// Room that writeFillStyle may use.
inline constexpr std::size_t max_fill_style_run =
    maxOpacityAttributeLength("fill-opacity") + maxKeywordAttributeLength("fill-rule", fill_rule_names);

/// Writes fill-opacity and fill-rule, each when set, at out and returns the end.
inline char* writeFillStyle(char* out, Fill const& fill) {
    if (fill.opacity) out = writeOpacity(out, "fill-opacity", *fill.opacity);
    if (fill.rule) out = writeKeywordAttribute(out, "fill-rule", fillRuleName(*fill.rule));
    return out;
}

/// Appends name="url(#id) colour" for a paint server and its fallback; a
/// transparent fallback writes none.
inline void appendServerPaint(TextBuffer& out, std::string_view name, Ref const& server,
                              Color const& fallback, WriteContext const& context) {
    out.append(name);
    out.append("=\"");
    appendReferenceUrl(out, server, paint_reference, context);
    if (!fallback.transparent) {
        char* cursor = out.reserve(sizeof ' ' + max_color_length);
        *cursor++ = ' ';
        out.commit(writeColor(cursor, fallback));
    }
    out.append("\" ");
}

inline void appendFill(TextBuffer& out, Fill const& fill, WriteContext const& context) {
    if (plainFill(fill)) {
        out.commit(writeFill(out.reserve(max_fill_run), fill));
        return;
    }
    if (fill.source() == PaintSource::None) {
        out.append("fill=\"none\" ");
        return;
    }
    if (fill.source() == PaintSource::Parent) {
        out.commit(writeFillStyle(out.reserve(max_fill_style_run), fill));
        return;
    }
    if (fill.server) {
        appendServerPaint(out, "fill", *fill.server, fill.color, context);
        out.commit(writeFillStyle(out.reserve(max_fill_style_run), fill));
        return;
    }
    out.commit(writeFillStyle(writeFill(out.reserve(max_fill_run + max_fill_style_run), fill), fill));
}

inline void appendStroke(TextBuffer& out, Stroke const& stroke, Layout const& layout,
                         WriteContext const& context) {
    if (plainStroke(stroke)) {
        out.commit(writeStroke(out.reserve(max_stroke_run), stroke, layout));
        return;
    }
    // The same test as writeStroke's: no width, no stroke style either.
    if (stroke.width < 0) return;
    if (stroke.source() == PaintSource::None) {
        out.append("stroke=\"none\" ");
        return;
    }
    char* cursor;
    if (stroke.source() == PaintSource::Parent) {
        cursor = out.reserve(maxOpacityAttributeLength("stroke-opacity"));
    } else if (stroke.server) {
        out.commit(writeSizeAttribute(out.reserve(maxNumberAttributeLength("stroke-width")), "stroke-width",
                                      translateLength(stroke.width, layout)));
        appendServerPaint(out, "stroke", *stroke.server, stroke.color, context);
        cursor = out.reserve(maxOpacityAttributeLength("stroke-opacity"));
    } else {
        cursor = writeStroke(out.reserve(max_stroke_run + maxOpacityAttributeLength("stroke-opacity")),
                             stroke, layout);
    }
    if (stroke.opacity) cursor = writeOpacity(cursor, "stroke-opacity", *stroke.opacity);
    out.commit(cursor);
    if (!stroke.dash.lengths.empty()) appendDash(out, stroke.dash, layout);
    out.commit(
        writeStrokeEnds(out.reserve(max_stroke_ends_run), stroke.cap, stroke.join, stroke.miter_limit));
}

/// Appends the fill run and the stroke run, styled or not.
/// Out of line, as styled paint is rare: inlined, it would crowd the plain
/// runs out of the inlining their callers get.
SVG_WRITER_NOINLINE inline void appendPaint(TextBuffer& out, Fill const& fill, Stroke const& stroke,
                                            Layout const& layout, WriteContext const& context) {
    appendFill(out, fill, context);
    appendStroke(out, stroke, layout, context);
}

}  // namespace detail

inline std::string Fill::toString(Layout const&) const {
    return detail::textOf(
        [this](detail::TextBuffer& out) { detail::appendFill(out, *this, detail::WriteContext()); });
}

inline std::string Stroke::toString(Layout const& layout) const {
    return detail::textOf(
        [&](detail::TextBuffer& out) { detail::appendStroke(out, *this, layout, detail::WriteContext()); });
}

}  // namespace svg
