// The text label.
#pragma once

#include "escape.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <string>

namespace svg {

/// Characters placed at one anchor point, in a font.
class Text : public Shape {
public:
    /// Note the order: the stroke comes last, after the font.
    Text(Point const& origin, std::string const& content, Fill const& fill, Font const& font,
         Stroke const& stroke)
        : Shape(fill, stroke), origin(origin), content(content), font(font) {}

    /// The element line `\t<text x y fill... stroke... font... >content</text>\n`, the
    /// content escaped: it may hold any bytes, and stays one text node.
    std::string toString(Layout const& layout) const override {
        std::string text;
        text.reserve(96 + content.size() + font.family.size());
        detail::appendElemStart(text, "text");
        detail::appendAttribute(text, "x", translateX(origin.x, layout), "");
        detail::appendAttribute(text, "y", translateY(origin.y, layout), "");
        detail::appendFill(text, fill);
        detail::appendStroke(text, stroke, layout);
        detail::appendFont(text, font, layout);
        text.push_back('>');
        detail::appendEscapedText(text, content);
        detail::appendElemEnd(text, "text");
        return text;
    }

    /// Moves the anchor; paint, font and content stay.
    void offset(Point const& displacement) override {
        origin.x = displacement.x + origin.x;
        origin.y = displacement.y + origin.y;
    }

    Point origin;
    std::string content;
    Font font;
};

}  // namespace svg
