// A run of a text's characters with paint, font and placement of its own:
// a word in bold, a unit in grey, a subscript.
#pragma once

#include "baseline.hpp"
#include "detail/compiler.hpp"
#include "detail/escape.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "font.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// Characters that follow a text's own, or another run's, in the paint and
/// font of the text unless the run sets its own. What the run does not set
/// comes from the text around it.
class Span {
public:
    explicit Span(std::string text) : content(std::move(text)) {}

    Span& withFill(Fill value) {
        fill = std::move(value);
        return *this;
    }

    Span& withStroke(Stroke value) {
        stroke = std::move(value);
        return *this;
    }

    /// The run's size and family; a weight, style or decoration set on the
    /// run before stays unless the font sets its own.
    Span& withFont(Font typeface) {
        if (!typeface.weight) typeface.weight = font.weight;
        if (!typeface.style) typeface.style = font.style;
        if (!typeface.decoration) typeface.decoration = font.decoration;
        font = std::move(typeface);
        return *this;
    }

    Span& withWeight(Weight value) {
        font.weight = value;
        return *this;
    }

    Span& withStyle(FontStyle value) {
        font.style = value;
        return *this;
    }

    Span& withDecoration(Decoration value) {
        font.decoration = value;
        return *this;
    }

    /// Raises or lowers the run from the baseline.
    Span& withBaselineShift(BaselineShift value) {
        baseline_shift = value;
        return *this;
    }

    /// Moves each glyph, the first by the first number, and every one after
    /// it with it, along the user's x axis, in user units; in a text along a
    /// path, on along the path, as a larger start offset would.
    Span& withDx(std::vector<double> shifts) {
        dx = std::move(shifts);
        return *this;
    }

    /// The same along the user's y axis: a positive dy is towards the
    /// user's +y, up on the page when the origin is at the bottom.
    Span& withDy(std::vector<double> shifts) {
        dy = std::move(shifts);
        return *this;
    }

    /// Turns each glyph about its own point by degrees, as Text::withRotation
    /// turns a text; the last number turns the glyphs after it too.
    Span& withRotate(std::vector<double> degrees) {
        rotate = std::move(degrees);
        return *this;
    }

    /// Starts the run at a point of the user's, as a new text would start;
    /// not written in a text along a path, which the path places.
    Span& withPosition(Point const& at) {
        position = at;
        return *this;
    }

    std::string content;
    Fill fill = Fill::inherited();
    Stroke stroke = Stroke::inherited();
    Font font = Font::inherited();
    std::optional<BaselineShift> baseline_shift;
    // Per glyph; a list with a NaN or an infinity writes nothing.
    std::vector<double> dx;
    std::vector<double> dy;
    std::vector<double> rotate;
    std::optional<Point> position;
};

namespace detail {

/// Appends name="a b c" and its blank, each number times factor, or nothing
/// when the list is empty or any of them is not finite.
inline void appendGlyphList(TextBuffer& out, std::string_view name, std::vector<double> const& values,
                            double factor) {
    if (values.empty()) return;
    for (double const value : values)
        if (!finiteBits(bitsOf(value * factor))) return;
    out.append(name);
    out.append("=\"");
    char const* blank = "";
    for (double const value : values) {
        out.append(blank);
        appendNumber(out, withoutNegativeZero(value * factor));
        blank = " ";
    }
    out.append("\" ");
}

/// Appends name="number" and its blank when the number is finite.
inline void appendFiniteNumberAttribute(TextBuffer& out, std::string_view name, double value) {
    if (!finiteBits(bitsOf(value))) return;
    out.commit(
        writeNumberAttribute(out.reserve(maxNumberAttributeLength(name)), name, withoutNegativeZero(value)));
}

/// Appends baseline-shift, when the shift is a keyword or a finite length.
inline void appendBaselineShift(TextBuffer& out, BaselineShift const& shift, Layout const& layout) {
    std::string_view const keyword = shift.keyword();
    if (keyword.empty())
        return appendFiniteNumberAttribute(out, "baseline-shift", translateLength(shift.length(), layout));
    out.append("baseline-shift=\"");
    out.append(keyword);
    out.append("\" ");
}

/// Appends the run as a tspan: at, a point already in SVG's coordinates,
/// when set; the glyph shifts and turns, mapped as displacements and
/// angles are; its paint, font and baseline shift; its characters escaped.
/// Along a path a dx is a distance along it, as the start offset is: scaled,
/// but never turned around with the page's x, or a glyph would move back
/// towards the path's start where the user moved it on.
SVG_WRITER_NOINLINE inline void appendSpan(TextBuffer& out, Span const& span, std::optional<Point> const& at,
                                           bool along_path, Layout const& layout,
                                           WriteContext const& context) {
    out.append("<tspan ");
    if (at) {
        appendFiniteNumberAttribute(out, "x", at->x);
        appendFiniteNumberAttribute(out, "y", at->y);
    }
    double const size = magnitudeOf(layout.scale);
    appendGlyphList(out, "dx", span.dx, reversesX(layout) && !along_path ? -size : size);
    appendGlyphList(out, "dy", span.dy, reversesY(layout) ? -size : size);
    appendGlyphList(out, "rotate", span.rotate, mirrorsX(layout) != mirrorsY(layout) ? -1 : 1);
    appendPaint(out, span.fill, span.stroke, layout, context);
    appendFont(out, span.font, layout);
    if (span.baseline_shift) appendBaselineShift(out, *span.baseline_shift, layout);
    out.push_back('>');
    appendEscapedText(out, span.content);
    out.append("</tspan>");
}

}  // namespace detail
}  // namespace svg
