// A style sheet in the drawing, which themes it through the elements' classes.
#pragma once

#include "detail/escape.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "serializeable.hpp"

#include <string>
#include <utility>

namespace svg {

namespace detail {
class Drawing;
}  // namespace detail

/// CSS rules for the drawing. The library writes presentation attributes,
/// never style="…", so every rule here overrides them: classes and a sheet
/// theme a drawing.
class Style : public Serializeable {
public:
    explicit Style(std::string rules) : css(std::move(rules)) {}

    /// The element line, the rules in CDATA: written as given, only what XML
    /// cannot hold replaced.
    std::string toString(Layout const&) const override {
        return detail::textOf([this](detail::TextBuffer& out) { append(out); });
    }

    std::string css;

private:
    void append(detail::TextBuffer& out) const {
        detail::appendElemStart(out, "style");
        out.append("type=\"text/css\" >");
        detail::appendCharacterData(out, css);
        detail::appendElemEnd(out, "style");
    }

    friend class detail::Drawing;
};

}  // namespace svg
