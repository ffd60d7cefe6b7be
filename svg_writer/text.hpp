// The text label.
#pragma once

#include "escape.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "shape.hpp"
#include "text_buffer.hpp"

#include <string>

namespace svg {

/// Characters placed at one anchor point, in a font.
class Text : public Shape {
public:
    /// Note the order: the stroke comes last, after the font.
    Text(Point const& anchor, std::string const& characters, Fill const& interior, Font const& typeface,
         Stroke const& outline)
        : Shape(interior, outline), origin(anchor), content(characters), font(typeface) {}

    /// The element line: a tab, `<text x y fill... stroke... font... >content</text>` and a
    /// line feed, the content escaped: it may hold any bytes, and stays one text node.
    std::string toString(Layout const& layout) const override {
        return detail::textOf([&](detail::TextBuffer& out) { appendTo(out, layout); });
    }

    /// Moves the anchor; paint, font and content stay.
    void offset(Point const& displacement) override {
        detail::moveBy(origin, displacement);
    }

    Point origin;
    std::string content;
    Font font;

protected:
    void appendTo(detail::TextBuffer& out, Layout const& layout) const override {
        // Everything up to the family has a bounded length: written at once.
        constexpr std::size_t head =
            7 + 2 * detail::maxNumberAttributeLength(1) + detail::max_paint_runs + detail::max_font_size_run;
        char* cursor = detail::writeElemStart(out.reserve(head), "text");
        cursor = detail::writeNumberAttribute(cursor, "x", translateX(origin.x, layout));
        cursor = detail::writeNumberAttribute(cursor, "y", translateY(origin.y, layout));
        cursor = detail::writeFill(cursor, fill);
        cursor = detail::writeStroke(cursor, stroke, layout);
        out.commit(detail::writeFontSize(cursor, font, layout));
        detail::appendFontFamily(out, font);
        out.push_back('>');
        detail::appendEscapedText(out, content);
        out.append("</text>\n");  // the end tag in one piece: labels are many
    }
};

}  // namespace svg
