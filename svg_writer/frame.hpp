// What a document writes around its shapes: the XML declaration, the root
// and its end.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "markup.hpp"

#include <optional>
#include <string>
#include <utility>

namespace svg {

/// What the document writes around its shapes beyond today's root: a view
/// box, a title and a description; and the prefix of every id it writes, so
/// that two drawings inlined in one page keep their ids apart.
struct Frame {
    bool view_box = false;  // viewBox="0 0 width height", which lets the file scale when embedded
    std::optional<bool>
        xlink;  // unset: declared when a link, a use or an image is written; false: they are refused
    std::string title;
    std::string desc;
    std::string id_prefix;  // an id's name rule, or empty

    Frame& withViewBox(bool value = true) {
        view_box = value;
        return *this;
    }

    Frame& withTitle(std::string value) {
        title = std::move(value);
        return *this;
    }

    Frame& withDesc(std::string value) {
        desc = std::move(value);
        return *this;
    }

    /// Declares the xlink namespace always (true), or never, so that adding
    /// anything that needs it is refused (false).
    Frame& withXlink(bool value) {
        xlink = value;
        return *this;
    }

    Frame& withIdPrefix(std::string value) {
        id_prefix = std::move(value);
        return *this;
    }
};

namespace detail {

/// The XML declaration, the document type and the root start tag. The root
/// carries the layout's dimensions unscaled: they are already output units.
/// It declares the xlink namespace as the frame says, or, when the frame
/// leaves it open, when the body uses it.
inline void appendFrameStart(TextBuffer& out, Layout const& layout, Frame const& frame,
                             bool body_uses_xlink) {
    out.append("<?xml ");
    appendAttribute(out, "version", "1.0", "");
    appendAttribute(out, "standalone", "no", "");
    out.append(
        "?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg ");
    appendAttribute(out, "width", layout.dimensions.width, "px");
    appendAttribute(out, "height", layout.dimensions.height, "px");
    appendAttribute(out, "xmlns", "http://www.w3.org/2000/svg", "");
    appendAttribute(out, "version", "1.1", "");
    if (frame.xlink.value_or(body_uses_xlink))
        appendAttribute(out, "xmlns:xlink", "http://www.w3.org/1999/xlink", "");
    if (frame.view_box) {
        out.append("viewBox=\"0 0 ");
        appendNumber(out, layout.dimensions.width);
        out.push_back(' ');
        appendNumber(out, layout.dimensions.height);
        out.append("\" ");
    }
    out.append(">\n");
    appendTitleAndDescLines(out, frame.title, frame.desc);
}

inline void appendFrameEnd(TextBuffer& out) { appendElemEnd(out, "svg"); }

}  // namespace detail

}  // namespace svg
