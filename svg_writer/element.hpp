// What every element may carry beside its geometry and paint: an id, classes,
// an opacity of its own, a title and a description.
#pragma once

#include "detail/compiler.hpp"
#include "detail/escape.hpp"
#include "detail/extra_attributes.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "errors.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "ref.hpp"
#include "stroke_style.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace svg {

/// The deepest that elements nest in a file the library writes, the root
/// counted: libxml2 refuses a deeper file by default ("Excessive depth in
/// document: 256"), and with it librsvg, ImageMagick and xmllint. What would
/// nest deeper is refused where it is built, so that nothing the library
/// does, writing or destroying, recurses deeper either.
inline constexpr std::size_t max_nesting = 256;

/// The properties shared by every element. Each writes nothing while it is
/// unset: an empty id, empty strings, no opacity, no clip.
class Element {
public:
    Id id;
    std::string classes;                 // free text, written as the class attribute
    std::optional<double> opacity;       // of the whole element, clamped to [0, 1]; NaN writes nothing
    std::string title;                   // the element's name, shown as a tooltip
    std::string desc;                    // a longer description
    std::optional<Ref> clip;             // a clip path: only what lies inside it is drawn
    detail::ExtraAttributes attributes;  // added by name with withAttribute, written last
};

namespace detail {

/// Throws std::invalid_argument for elements that would nest levels deep.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseNesting(std::size_t levels) {
    fail<std::invalid_argument>("elements nested " + std::to_string(levels) +
                                " deep are refused: libxml2, and the "
                                "viewers that read with it, refuse files deeper than " +
                                std::to_string(max_nesting));
}

/// Refuses elements that would nest deeper than max_nesting.
inline void checkNesting(std::size_t levels) {
    if (levels > max_nesting) refuseNesting(levels);
}

/// The levels that an element's title, description and animations add
/// inside it: one for the first two, two for a motion along a path.
inline std::size_t innerLevels(Element const& element) {
    std::size_t levels = element.title.empty() && element.desc.empty() ? 0 : 1;
    if (std::vector<Animation> const* animations = element.attributes.animations())
        for (Animation const& animation : *animations)
            if (animationLevels(animation) > levels) levels = animationLevels(animation);
    return levels;
}

/// The setters of the element's properties, for a Kind derived from Element
/// and from this: each returns the Kind itself, so that one expression builds
/// the element and keeps its type.
template <typename Kind>
class ElementSetters : public AttributeSetter<Kind> {
public:
    Kind& withId(Id value) {
        self().id = std::move(value);
        return self();
    }

    Kind& withClasses(std::string value) {
        self().classes = std::move(value);
        return self();
    }

    Kind& withOpacity(double value) {
        self().opacity = value;
        return self();
    }

    Kind& withTitle(std::string value) {
        self().title = std::move(value);
        return self();
    }

    Kind& withDesc(std::string value) {
        self().desc = std::move(value);
        return self();
    }

    Kind& withClip(Ref value) {
        self().clip = value;
        return self();
    }

    /// Draws the element through a filter added before it (a shadow, a blur,
    /// a glow), as filter="url(#id)"; inside a document a name that is no
    /// filter's, or one used inside a pattern's, a marker's or a symbol's
    /// content, throws UnknownReference or WrongReferenceKind, as a clip's does.
    Kind& withFilter(Ref value) {
        self().attributes.setFilter(std::move(value));
        return self();
    }

    /// Draws the element through a mask added before it, as mask="url(#id)":
    /// where the mask's content is dark or transparent, the element is too.
    /// Checked as a filter is.
    Kind& withMask(Ref value) {
        self().attributes.setMask(std::move(value));
        return self();
    }

    /// Animates the element, written as its child after its title and
    /// description; in a document, the path it follows and the element whose
    /// click begins it must have been written before, as a clip's must.
    /// Throws std::invalid_argument, and changes nothing, for an animation of
    /// an attribute the element does not have or a value it does not take.
    Kind& withAnimation(Animation animation) {
        checkAnimationOn(Kind::element_name, animation);
        self().attributes.addAnimation(std::move(animation));
        return self();
    }

private:
    Kind& self() { return static_cast<Kind&>(*this); }
};

/// None of the element's properties set: the element takes the bounded fast path.
inline bool plainElement(Element const& element) {
    // One test of all the lengths together: no branch a property.
    return (element.id.name().size() | element.classes.size() | element.title.size() | element.desc.size()) ==
               0 &&
           !anyOf(element.opacity.has_value(), element.clip.has_value(), !element.attributes.empty());
}

/// Appends id and class, each when set, the id after the document's prefix.
/// Out of line, as the other writers of set element properties are: most
/// shapes set none, and inlined they would crowd the plain path out of its callers.
SVG_WRITER_NOINLINE inline void appendIdAndClasses(TextBuffer& out, Element const& element,
                                                   WriteContext const& context) {
    if (!element.id.empty()) {
        out.append("id=\"");
        out.append(context.id_prefix);  // both checked names: nothing to escape
        out.append(element.id.name());
        out.append("\" ");
    }
    if (!element.classes.empty()) {
        out.append("class=\"");
        appendEscapedAttributeValue(out, element.classes);
        out.append("\" ");
    }
}

/// Room that writeElementOpacity may use.
inline constexpr std::size_t max_element_opacity_run = maxOpacityAttributeLength("opacity");

/// Writes the element's opacity, when set and not NaN, at out and returns the end.
inline char* writeElementOpacity(char* out, Element const& element) {
    return element.opacity ? writeOpacity(out, "opacity", *element.opacity) : out;
}

/// Appends `<name>text</name>`, the text escaped as text content: a title or
/// a description, of an element or of the document.
inline void appendTextElement(TextBuffer& out, std::string_view name, std::string_view text) {
    out.push_back('<');
    out.append(name);
    out.push_back('>');
    appendEscapedText(out, text);
    out.append("</");
    out.append(name);
    out.push_back('>');
}

/// Appends the title and the description each on a line of its own, when
/// set: the first lines inside a container or the document.
inline void appendTitleAndDescLines(TextBuffer& out, std::string_view title, std::string_view desc) {
    auto const line = [&out](std::string_view name, std::string_view text) {
        if (text.empty()) return;
        out.push_back('\t');
        appendTextElement(out, name, text);
        out.push_back('\n');
    };
    line("title", title);
    line("desc", desc);
}

/// Appends the title and the description as child elements, each when set.
SVG_WRITER_NOINLINE inline void appendTitleAndDesc(TextBuffer& out, Element const& element) {
    if (!element.title.empty()) appendTextElement(out, "title", element.title);
    if (!element.desc.empty()) appendTextElement(out, "desc", element.desc);
}

/// Appends the element's filter and its mask, each when set.
inline void appendFilterAndMask(TextBuffer& out, Element const& element, WriteContext const& context) {
    if (Ref const* filter = element.attributes.filter())
        appendReferenceAttribute(out, "filter", *filter, filter_reference, context);
    if (Ref const* mask = element.attributes.mask())
        appendReferenceAttribute(out, "mask", *mask, mask_reference, context);
}

/// Appends the element's opacity, its clip-path, its filter and its mask, each when set.
inline void appendOpacityAndClip(TextBuffer& out, Element const& element, WriteContext const& context) {
    out.commit(writeElementOpacity(out.reserve(max_element_opacity_run), element));
    if (element.clip) appendReferenceAttribute(out, "clip-path", *element.clip, clip_reference, context);
    appendFilterAndMask(out, element, context);
}

/// Checks the element's clip, filter, mask and animations, in the order written.
inline void checkClipFilterAndMask(Element const& element, WriteContext const& context) {
    if (element.clip) checkReference(*element.clip, clip_reference, context);
    if (Ref const* filter = element.attributes.filter()) checkReference(*filter, filter_reference, context);
    if (Ref const* mask = element.attributes.mask()) checkReference(*mask, mask_reference, context);
    if (std::vector<Animation> const* animations = element.attributes.animations())
        for (Animation const& animation : *animations)
            checkAnimationReferences(animation, element.id, context);
}

/// Appends the element's animations, inside its line or each on a line of its own.
inline void appendAnimations(TextBuffer& out, Element const& element, Layout const& layout,
                             WriteContext const& context, bool on_lines) {
    if (std::vector<Animation> const* animations = element.attributes.animations())
        for (Animation const& animation : *animations)
            appendAnimation(out, animation, element.id, layout, context, on_lines);
}

/// Appends the end of an element's line: "/>", or, with a title, a
/// description or animations, ">" them and the end tag.
inline void appendElementEnd(TextBuffer& out, Element const& element, std::string_view name,
                             Layout const& layout, WriteContext const& context) {
    if (element.title.empty() && element.desc.empty() && element.attributes.animations() == nullptr) {
        appendEmptyElemEnd(out);
        return;
    }
    out.push_back('>');
    appendTitleAndDesc(out, element);
    appendAnimations(out, element, layout, context, false);
    appendElemEnd(out, name);
}

/// Appends the element's opacity, its clip-path, the attributes added by
/// name and the end of its line.
SVG_WRITER_NOINLINE inline void appendOpacityAndEnd(TextBuffer& out, Element const& element,
                                                    std::string_view name, Layout const& layout,
                                                    WriteContext const& context) {
    appendOpacityAndClip(out, element, context);
    element.attributes.append(out);
    appendElementEnd(out, element, name, layout, context);
}

}  // namespace detail
}  // namespace svg
