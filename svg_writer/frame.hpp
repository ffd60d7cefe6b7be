// What a document writes around its shapes: the XML declaration, the root
// and its end.
#pragma once

#include "alignment.hpp"
#include "detail/extra_attributes.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "length.hpp"
#include "markup.hpp"
#include "view_box.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace svg {

/// What the document writes around its shapes beyond today's root: its size
/// in any unit, or none, a view box and how it fits, a title and a
/// description; and the prefix of every id it writes, so that two drawings
/// inlined in one page keep their ids apart. The root's attributes come in
/// this order, each only when there is one:
///   width height xmlns version xmlns:xlink viewBox preserveAspectRatio
struct Frame {
    bool view_box = false;  // viewBox="0 0 width height", which lets the file scale when embedded
    std::optional<bool>
        xlink;  // unset: declared when a link, a use or an image is written; false: they are refused
    std::string title;
    std::string desc;
    std::string id_prefix;  // an id's name rule, or empty
    // While view_box is set, the region it shows in user units, mapped by the
    // layout; unset, the whole drawing, 0 0 width height.
    std::optional<ViewBox> view_box_region;
    // The root's width and height; each unset: the layout's dimension in px.
    std::optional<Length> width;
    std::optional<Length> height;
    bool without_size = false;           // no width and no height: the drawing fills what holds it
    std::optional<Aspect> aspect;        // preserveAspectRatio
    detail::ExtraAttributes attributes;  // added by name with withAttribute, written last on the root

    /// The view box over the whole drawing, 0 0 width height (or none).
    Frame& withViewBox(bool value = true) {
        view_box = value;
        view_box_region.reset();
        return *this;
    }

    /// A view box over the region of the drawing from the corner over width
    /// and height, in user units: under a bottom-left origin the corner is
    /// the bottom-left one, as the user sees it. A region with a NaN or an
    /// infinity writes no view box.
    Frame& withViewBox(Point const& corner, double region_width, double region_height) {
        view_box = true;
        view_box_region = ViewBox(corner, region_width, region_height);
        return *this;
    }

    /// The root's width and height in these units instead of the layout's
    /// pixels. A negative or non-finite one writes no attribute, as SVG 1.1
    /// refuses it: the viewer then takes 100%.
    Frame& withSize(Length size_width, Length size_height) {
        width = size_width;
        height = size_height;
        without_size = false;
        return *this;
    }

    /// Neither width nor height: the drawing takes the size of what holds it.
    Frame& withoutSize() {
        width.reset();
        height.reset();
        without_size = true;
        return *this;
    }

    /// How the view box fits the root's area. The names speak of the page
    /// whatever the origin: Align::XMinYMin puts the box at the top left.
    Frame& withAspect(Align align, Scaling scaling = Scaling::Meet) {
        aspect = Aspect(align, scaling);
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

    /// Adds name="value" to the root, written as given after its own
    /// attributes; refused as an element's is (detail::AttributeSetter).
    Frame& withAttribute(std::string_view name, std::string_view value) {
        attributes.add("svg", name, value);
        return *this;
    }

    Frame& withIdPrefix(std::string value) {
        id_prefix = std::move(value);
        return *this;
    }
};

namespace detail {

/// The XML declaration, the document type and the root start tag. The root
/// carries the frame's size, or by default the layout's dimensions unscaled:
/// they are already output units. It declares the xlink namespace as the
/// frame says, or, when the frame leaves it open, when the body uses it.
inline void appendFrameStart(TextBuffer& out, Layout const& layout, Frame const& frame,
                             bool body_uses_xlink) {
    out.append("<?xml ");
    appendAttribute(out, "version", "1.0", "");
    appendAttribute(out, "standalone", "no", "");
    out.append(
        "?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg ");
    if (!frame.without_size) {
        if (frame.width)
            appendLengthAttribute(out, "width", *frame.width);
        else
            appendAttribute(out, "width", layout.dimensions.width, "px");
        if (frame.height)
            appendLengthAttribute(out, "height", *frame.height);
        else
            appendAttribute(out, "height", layout.dimensions.height, "px");
    }
    appendAttribute(out, "xmlns", "http://www.w3.org/2000/svg", "");
    appendAttribute(out, "version", "1.1", "");
    if (frame.xlink.value_or(body_uses_xlink))
        appendAttribute(out, "xmlns:xlink", "http://www.w3.org/1999/xlink", "");
    if (frame.view_box && frame.view_box_region) {
        appendViewBox(out, *frame.view_box_region, layout);
    } else if (frame.view_box) {
        out.append("viewBox=\"0 0 ");
        appendNumber(out, layout.dimensions.width);
        out.push_back(' ');
        appendNumber(out, layout.dimensions.height);
        out.append("\" ");
    }
    if (frame.aspect) appendAspect(out, *frame.aspect);
    frame.attributes.append(out);
    out.append(">\n");
    appendTitleAndDescLines(out, frame.title, frame.desc);
}

inline void appendFrameEnd(TextBuffer& out) { appendElemEnd(out, "svg"); }

}  // namespace detail

}  // namespace svg
