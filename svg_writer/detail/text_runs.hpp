// What a text holds beyond one run of characters: runs of their own, lines,
// a path to follow, its baseline and spacing. Kept apart from the text,
// behind one pointer, as most labels have none of it.
#pragma once

#include "../baseline.hpp"
#include "../geometry.hpp"
#include "../length.hpp"
#include "../markup.hpp"
#include "../ref.hpp"
#include "../span.hpp"
#include "compiler.hpp"
#include "escape.hpp"
#include "text_buffer.hpp"
#include "value_tests.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace svg::detail {

struct TextRuns {
    std::vector<Span> spans;  // after the text's own characters
    std::size_t lines = 0;    // the first spans are lines, each line_height below the one before
    double line_height = 0;   // in user units, scaled
    std::optional<Ref> path;  // the path the text is written along
    // Where along the path it starts: in user units (scaled), or a length as given.
    std::optional<double> start_offset;
    std::optional<Length> start_offset_length;
    std::optional<Baseline> baseline;
    std::optional<double> letter_spacing;  // in user units, scaled
    std::optional<double> word_spacing;
};

/// Appends dominant-baseline, letter-spacing and word-spacing, each when set and valid.
inline void appendTextProperties(TextBuffer& out, TextRuns const& runs, Layout const& layout) {
    if (runs.baseline) {
        std::string_view const name = nameOf(*runs.baseline, baseline_names);
        if (!name.empty()) {
            out.append("dominant-baseline=\"");
            out.append(name);
            out.append("\" ");
        }
    }
    if (runs.letter_spacing)
        appendFiniteNumberAttribute(out, "letter-spacing", translateLength(*runs.letter_spacing, layout));
    if (runs.word_spacing)
        appendFiniteNumberAttribute(out, "word-spacing", translateLength(*runs.word_spacing, layout));
}

/// Appends startOffset: a length as given (finite; it may be negative), or
/// user units scaled.
inline void appendStartOffset(TextBuffer& out, TextRuns const& runs, Layout const& layout) {
    if (runs.start_offset_length) {
        Length const& length = *runs.start_offset_length;
        std::string_view const unit = nameOf(length.unit, length_unit_names);
        if (!finiteBits(bitsOf(length.value)) || unit.empty()) return;
        out.append("startOffset=\"");
        appendNumber(out, withoutNegativeZero(length.value));
        out.append(unit);
        out.append("\" ");
    } else if (runs.start_offset) {
        appendFiniteNumberAttribute(out, "startOffset", translateLength(*runs.start_offset, layout));
    }
}

[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseLinesAlongAPath() {
    fail<std::invalid_argument>(
        "a text of several lines cannot follow one path: write each line along a path");
}

[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseTextPathWithoutXlink() {
    fail<std::logic_error>("a text along a path needs the xlink namespace, which the frame leaves out");
}

/// Appends a text's characters and runs, escaped, and its end tag: inside a
/// textPath when the text follows a path, the path checked first. Lines
/// start at the text's x, each line height further down the page.
SVG_WRITER_NOINLINE inline void appendRunsAndEnd(TextBuffer& out, std::string_view content,
                                                 TextRuns const& runs, Point const& origin,
                                                 Layout const& layout, WriteContext const& context) {
    if (runs.path) {
        if (context.written != nullptr && context.written->xlink_refused) refuseTextPathWithoutXlink();
        out.append("<textPath xlink:href=\"");
        appendReferenceName(out, *runs.path, text_path_reference, context);
        out.append("\" ");
        appendStartOffset(out, runs, layout);
        out.push_back('>');
    }
    appendEscapedText(out, content);
    double const line_x = translateX(origin.x, layout), first_y = translateY(origin.y, layout);
    double const line_step = translateLength(runs.line_height, layout);
    for (std::size_t index = 0; index < runs.spans.size(); ++index) {
        Span const& span = runs.spans[index];
        std::optional<Point> at;
        if (runs.path) {
            // Along a path, SVG takes an x for a distance along it: the path places every run.
        } else if (index < runs.lines) {  // the first line exactly at the text's point, whatever the step
            at = Point(line_x, index == 0 ? first_y : first_y + static_cast<double>(index) * line_step);
        } else if (span.position) {
            at = Point(translateX(span.position->x, layout), translateY(span.position->y, layout));
        }
        appendSpan(out, span, at, runs.path.has_value(), layout, context);
    }
    if (runs.path) out.append("</textPath>");
    out.append("</text>\n");
    // Only now: a text refused part-way leaves the namespace as it was.
    if (runs.path && context.uses_xlink != nullptr) *context.uses_xlink = true;
}

/// Checks the path and the runs' paint, in the order written.
inline void checkRunReferences(TextRuns const& runs, WriteContext const& context) {
    if (runs.path) checkReference(*runs.path, text_path_reference, context);
    for (Span const& span : runs.spans) {
        if (writesServer(span.fill)) checkReference(*span.fill.server, paint_reference, context);
        if (writesServer(span.stroke)) checkReference(*span.stroke.server, paint_reference, context);
    }
}

}  // namespace svg::detail
