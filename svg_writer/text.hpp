// The text: a label of one run, or of runs, on lines or along a path.
#pragma once

#include "baseline.hpp"
#include "detail/boxed.hpp"
#include "detail/compiler.hpp"
#include "detail/escape.hpp"
#include "detail/text_buffer.hpp"
#include "detail/text_runs.hpp"
#include "element.hpp"
#include "font.hpp"
#include "geometry.hpp"
#include "length.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "ref.hpp"
#include "shape.hpp"
#include "span.hpp"
#include "stroke_style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// Which part of a text its anchor point holds, in reading order: the start,
/// the middle or the end. Text reads left to right on the page under every
/// origin, so the layout does not change it.
enum class Anchor { Start, Middle, End };

namespace detail {

/// The text-anchor keywords, by Anchor.
inline constexpr std::string_view anchor_names[] = {"start", "middle", "end"};

inline std::string_view anchorName(Anchor anchor) { return nameOf(anchor, anchor_names); }

/// What stands before a rotation's three numbers, and after them.
inline constexpr std::string_view rotation_start = "transform=\"rotate(";
inline constexpr std::string_view rotation_end = ")\" ";

/// Room that writeRotation may use: the numbers, and a blank between each two.
inline constexpr std::size_t max_rotation_run =
    rotation_start.size() + 3 * max_number_length + 2 * sizeof ' ' + rotation_end.size();

/// Writes the rotation's transform, when set and finite, at out and returns
/// the end. The rotation turns about the anchor, from the user's +x towards
/// the user's +y: where the layout mirrors one axis, SVG turns the other way,
/// so the angle's sign is flipped there.
inline char* writeRotation(char* out, std::optional<double> rotation, Point const& origin,
                           Layout const& layout) {
    if (!rotation) return out;
    std::uint64_t bits = bitsOf(*rotation);
    if (!finiteBits(bits)) return out;
    if (mirrorsX(layout) != mirrorsY(layout)) bits ^= sign_bit;
    out = writeRaw(out, rotation_start);
    out = writeNumber(out, withoutNegativeZero(doubleOf(bits)));
    *out++ = ' ';
    out = writeNumber(out, withoutNegativeZero(translateX(origin.x, layout)));
    *out++ = ' ';
    out = writeNumber(out, withoutNegativeZero(translateY(origin.y, layout)));
    return writeRaw(out, rotation_end);
}

/// Appends text-anchor, the baseline and spacing, the element's opacity,
/// its clip-path, the rotation's transform and the attributes added by
/// name, each when set. Out of line, as most labels set none of it.
SVG_WRITER_NOINLINE inline void appendTextPlacement(TextBuffer& out, std::optional<Anchor> anchor,
                                                    TextRuns const* runs, Element const& element,
                                                    std::optional<double> rotation, Point const& origin,
                                                    Layout const& layout, WriteContext const& context) {
    if (anchor)
        out.commit(writeKeywordAttribute(out.reserve(maxKeywordAttributeLength("text-anchor", anchor_names)),
                                         "text-anchor", anchorName(*anchor)));
    if (runs != nullptr) appendTextProperties(out, *runs, layout);
    appendOpacityAndClip(out, element, context);
    out.commit(writeRotation(out.reserve(max_rotation_run), rotation, origin, layout));
    element.attributes.append(out);
}

}  // namespace detail

class Text;

namespace detail {
inline void checkTextReferences(Text const& text, WriteContext const& context);
}  // namespace detail

/// Characters placed at one anchor point, in a font: one run of them, or
/// several, each with paint and font of its own, on one line or on several,
/// or along a path.
class Text : public detail::ShapeOf<Text> {
public:
    static constexpr std::string_view element_name = "text";

    /// Note the order: the stroke comes last, after the font.
    Text(Point const& at, std::string characters, Fill interior, Font typeface, Stroke outline)
        : ShapeOf(std::move(interior), std::move(outline)),
          origin(at),
          content(std::move(characters)),
          font(std::move(typeface)) {}

    /// Without a stroke of its own: the outline, if any, is that of the group
    /// or use around the text.
    Text(Point const& at, std::string characters, Fill interior, Font typeface)
        : Text(at, std::move(characters), std::move(interior), std::move(typeface), Stroke::inherited()) {}

    /// One text of several lines, the first at first, each line_height (in
    /// user units, scaled) further down the page than the one before, at the
    /// same x, under every origin. Each line is a run that withAnchor aligns
    /// as a line of its own; runs added after the lines continue the last.
    static Text lines(Point const& first, std::vector<std::string> line_texts, double line_height,
                      Fill interior, Font typeface) {
        Text text(first, std::string(), std::move(interior), std::move(typeface));
        detail::TextRuns& runs = text.runs_.made();
        runs.spans.reserve(line_texts.size());
        for (std::string& line : line_texts) runs.spans.emplace_back(std::move(line));
        runs.lines = runs.spans.size();
        runs.line_height = line_height;
        return text;
    }

    /// Appends a run after the text's characters and the runs before it.
    Text& operator<<(Span span) {
        runs_.made().spans.push_back(std::move(span));
        return *this;
    }

    /// Writes the text along a path written before it with an id, in the
    /// direction the path was drawn, from its start (or the start offset).
    /// The text's point and rotation are then not written: the path places
    /// it. Inside a document, the reference must name a path of the drawing,
    /// written where the text is written (not in a symbol's, a pattern's or
    /// a marker's content), or the text is refused: UnknownReference,
    /// WrongReferenceKind. A transform of a group around the path does not
    /// move the text: the text follows the path's own coordinates. The runs'
    /// positions are not written either. Throws std::invalid_argument for a
    /// text of several lines, which one path cannot hold.
    Text& alongPath(Ref path) {
        detail::TextRuns& runs = runs_.made();
        if (runs.lines > 1) detail::refuseLinesAlongAPath();
        runs.path = std::move(path);
        return *this;
    }

    /// Where along the path the text starts, in user units along it (scaled).
    Text& withStartOffset(double distance) {
        detail::TextRuns& runs = runs_.made();
        runs.start_offset = distance;
        runs.start_offset_length.reset();
        return *this;
    }

    /// The same as a length written as given, mostly a part of the path's
    /// length: Length::percent(50) starts it half way.
    Text& withStartOffset(Length distance) {
        detail::TextRuns& runs = runs_.made();
        runs.start_offset_length = distance;
        runs.start_offset.reset();
        return *this;
    }

    /// The line of the glyphs that the anchor point lies on.
    Text& withBaseline(Baseline value) {
        runs_.made().baseline = value;
        return *this;
    }

    /// Room added after each glyph, in user units (scaled); negative draws them closer.
    Text& withLetterSpacing(double spacing) {
        runs_.made().letter_spacing = spacing;
        return *this;
    }

    /// Room added after each word, in user units (scaled).
    Text& withWordSpacing(double spacing) {
        runs_.made().word_spacing = spacing;
        return *this;
    }

    Text& withAnchor(Anchor value) {
        anchor = value;
        return *this;
    }

    /// Turns the text about its anchor by degrees, counter-clockwise on the
    /// page when y grows upwards: 90 reads from bottom to top there.
    Text& withRotation(double degrees) {
        rotation = degrees;
        return *this;
    }

    /// Moves the anchor; paint, font and content stay.
    void offset(Point const& displacement) override { detail::moveBy(origin, displacement); }

    Point origin;
    std::string content;
    Font font;
    std::optional<Anchor> anchor;
    std::optional<double> rotation;  // degrees, about the anchor; NaN and infinities write nothing

protected:
    /// The element line: a tab, `<text x y fill... stroke... font... >content</text>` and a
    /// line feed, the content escaped: it may hold any bytes, and stays one text node.
    void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const override {
        // Everything up to the family has a bounded length: written at once.
        constexpr std::size_t head = detail::elemStartLength("text") + detail::maxNumberAttributeLength("x") +
                                     detail::maxNumberAttributeLength("y") + detail::max_paint_runs +
                                     detail::max_font_size_run;
        bool const plain_element = detail::plainElement(*this);
        char* cursor;
        if (plain_element) {
            cursor = detail::writeElemStart(out.reserve(head), "text");
        } else {  // id and class are of any length: the bounded part follows them
            detail::appendShapeStart(out, "text", *this, context);
            cursor = out.reserve(head);
        }
        detail::TextRuns const* const runs = runs_.get();
        bool const along_path = runs != nullptr && runs->path.has_value();
        if (!along_path) {  // a path places the text
            cursor = detail::writeNumberAttribute(cursor, "x", translateX(origin.x, layout));
            cursor = detail::writeNumberAttribute(cursor, "y", translateY(origin.y, layout));
        }
        if (detail::plainPaint(fill, stroke)) {
            cursor = detail::writeFill(cursor, fill);
            cursor = detail::writeStroke(cursor, stroke, layout);
        } else {
            out.commit(cursor);
            detail::appendPaint(out, fill, stroke, layout, context);
            cursor = out.reserve(detail::max_font_size_run);
        }
        out.commit(detail::writeFontSize(cursor, font, layout));
        detail::appendFontFamily(out, font);
        if (!detail::plainFont(font) || anchor.has_value() || rotation.has_value() || !plain_element ||
            runs != nullptr) {
            out.commit(detail::writeFontStyle(out.reserve(detail::max_font_style_run), font));
            detail::appendTextPlacement(out, anchor, runs, *this, along_path ? std::nullopt : rotation,
                                        origin, layout, context);
        }
        out.push_back('>');
        if (!plain_element) {
            detail::appendTitleAndDesc(out, *this);
            detail::appendAnimations(out, *this, layout, context, false);
        }
        if (runs != nullptr) return detail::appendRunsAndEnd(out, content, *runs, origin, layout, context);
        detail::appendEscapedText(out, content);
        out.append("</text>\n");  // the end tag in one piece: labels are many
    }

private:
    detail::Boxed<detail::TextRuns> runs_;  // none for a text of one run, as most are

    friend void detail::checkTextReferences(Text const&, detail::WriteContext const&);
};

namespace detail {

/// Checks what a text's runs and path refer to, after what every shape refers to.
inline void checkTextReferences(Text const& text, WriteContext const& context) {
    if (text.runs_) checkRunReferences(*text.runs_, context);
}

}  // namespace detail

}  // namespace svg
