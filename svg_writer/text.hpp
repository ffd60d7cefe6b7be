// The text label.
#pragma once

#include "detail/compiler.hpp"
#include "detail/escape.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "font.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "shape.hpp"
#include "stroke_style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

/// Appends text-anchor, the element's opacity, its clip-path, the
/// rotation's transform and the attributes added by name, each when set. Out of line, as most labels set none
/// of it.
SVG_WRITER_NOINLINE inline void appendTextPlacement(TextBuffer& out, std::optional<Anchor> anchor,
                                                    Element const& element, std::optional<double> rotation,
                                                    Point const& origin, Layout const& layout,
                                                    WriteContext const& context) {
    if (anchor)
        out.commit(writeKeywordAttribute(out.reserve(maxKeywordAttributeLength("text-anchor", anchor_names)),
                                         "text-anchor", anchorName(*anchor)));
    appendOpacityAndClip(out, element, context);
    out.commit(writeRotation(out.reserve(max_rotation_run), rotation, origin, layout));
    element.attributes.append(out);
}

}  // namespace detail

/// Characters placed at one anchor point, in a font.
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
        cursor = detail::writeNumberAttribute(cursor, "x", translateX(origin.x, layout));
        cursor = detail::writeNumberAttribute(cursor, "y", translateY(origin.y, layout));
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
        if (!detail::plainFont(font) || anchor.has_value() || rotation.has_value() || !plain_element) {
            out.commit(detail::writeFontStyle(out.reserve(detail::max_font_style_run), font));
            detail::appendTextPlacement(out, anchor, *this, rotation, origin, layout, context);
        }
        out.push_back('>');
        if (!plain_element) detail::appendTitleAndDesc(out, *this);
        detail::appendEscapedText(out, content);
        out.append("</text>\n");  // the end tag in one piece: labels are many
    }
};

}  // namespace svg
