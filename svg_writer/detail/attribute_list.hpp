// Attributes the library does not model, added by name: each checked against
// the SVG 1.1 DTD for the element it goes on, and written as given, after the
// library's own attributes, in the order added.
#pragma once

#include "../errors.hpp"
#include "../markup.hpp"
#include "../url.hpp"
#include "compiler.hpp"
#include "dtd.hpp"
#include "escape.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {
namespace detail {

/// Attribute names in braces, {"cx", "cy", "r"}: the attributes that the
/// library writes on an element itself.
using NameList = std::initializer_list<std::string_view>;

inline bool containsName(NameList names, std::string_view name) {
    for (std::string_view const listed : names)
        if (listed == name) return true;
    return false;
}

/// Whether the name is that of an event attribute: onclick, onload and every
/// other that begins with "on", which SVG 1.1 runs as script.
inline bool isEventAttribute(std::string_view name) { return name.substr(0, 2) == "on"; }

/// The refused URL scheme in the value of an attribute that a viewer follows
/// or sets one from: a link's or a reference's href, a base URL, and the
/// values an animation sets (to, from, by, each of values), any of which may
/// set an href; an empty view when there is none.
inline std::string_view refusedSchemeIn(std::string_view name, std::string_view value) {
    if (name == "href" || name == "xlink:href" || name == "xml:base") return refusedUrlScheme(value);
    if (name != "to" && name != "from" && name != "by" && name != "values") return {};
    while (true) {  // values holds several, between semicolons
        std::size_t const end = value.find(';');
        std::string_view const scheme = refusedUrlScheme(value.substr(0, end));
        if (!scheme.empty() || end == std::string_view::npos) return scheme;
        value.remove_prefix(end + 1);
    }
}

/// Throws std::invalid_argument that names the element and the attribute.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseExtraAttribute(
    std::string_view element_name, std::string_view name, std::string_view why) {
    fail<std::invalid_argument>(std::string("the attribute \"")
                                    .append(name)
                                    .append("\" on <")
                                    .append(element_name)
                                    .append("> is refused: ")
                                    .append(why));
}

/// Checks an attribute that the caller adds by name to the element of that
/// name. Throws std::invalid_argument, naming the element and the attribute:
/// for an event attribute (every "on…"); an element or an attribute on it
/// that the SVG 1.1 DTD does not declare; an attribute in modeled, which the
/// library writes there itself; an id, which withId sets so that the document
/// checks it; a value that the DTD does not take there (one of a list, a
/// fixed value, a name token); and a URL that svg::Url refuses (javascript:
/// and the like) in an href, a base URL or a value an animation sets.
SVG_WRITER_NOINLINE inline void checkExtraAttribute(std::string_view element_name, std::string_view name,
                                                    std::string_view value, NameList modeled) {
    if (isEventAttribute(name))
        refuseExtraAttribute(element_name, name,
                             "event attributes run script, which the library never writes");
    dtd::ElementEntry const* const element = dtd::findElement(element_name);
    if (element == nullptr) refuseExtraAttribute(element_name, name, "SVG 1.1 has no such element");
    dtd::AttributeEntry const* const attribute = dtd::findAttribute(*element, name);
    if (attribute == nullptr) refuseExtraAttribute(element_name, name, "SVG 1.1 does not allow it there");
    if (containsName(modeled, name))
        refuseExtraAttribute(element_name, name, "the library writes it itself: set the property instead");
    if (attribute->kind == dtd::ValueKind::Id)
        refuseExtraAttribute(element_name, name, "set it with withId, so that the document checks it");
    if (!dtd::allowsValue(*attribute, value)) {
        std::string why = std::string("SVG 1.1 does not take the value \"").append(value).append("\" there");
        if (attribute->kind == dtd::ValueKind::Choice) {
            // The choices are each followed by '|': shown one after the other, between blanks.
            std::string_view const choices = attribute->values;
            why.append("; it takes one of: ");
            for (char const choice : choices.substr(0, choices.size() - 1))
                why.push_back(choice == '|' ? ' ' : choice);
        }
        if (attribute->kind == dtd::ValueKind::Fixed)
            why.append("; it takes only ").append(attribute->values);
        refuseExtraAttribute(element_name, name, why);
    }
    std::string_view const scheme = refusedSchemeIn(name, value);
    if (!scheme.empty())
        refuseExtraAttribute(
            element_name, name,
            std::string("a URL with the scheme ").append(scheme).append(": could run script"));
}

/// One attribute added by name, with its value as given.
struct ExtraAttribute {
    std::string name;
    std::string value;
};

/// The attributes added by name to one element, in the order added; empty,
/// it writes nothing.
class AttributeList {
public:
    /// Checks the attribute as checkExtraAttribute does, for the element of
    /// that name, and adds it. A name added before keeps its place and takes
    /// the new value: an element carries each attribute once.
    void add(std::string_view element_name, std::string name, std::string value, NameList modeled) {
        checkExtraAttribute(element_name, name, value, modeled);
        for (ExtraAttribute& added : list_) {
            if (added.name == name) {
                added.value = std::move(value);
                return;
            }
        }
        if (name.compare(0, 6, "xlink:") == 0) needs_xlink_ = true;
        list_.push_back(ExtraAttribute{std::move(name), std::move(value)});
    }

    bool empty() const { return list_.empty(); }

    /// Whether one of them is an xlink: attribute, whose namespace the root must declare.
    bool needsXlink() const { return needs_xlink_; }

    std::vector<ExtraAttribute> const& attributes() const { return list_; }

    /// Appends name="value" and its blank for each, the value escaped as any
    /// attribute value and otherwise as given: in SVG's units, not mapped.
    void append(TextBuffer& out) const {
        for (ExtraAttribute const& attribute : list_) {
            appendAttributeWith(out, attribute.name, {}, [&attribute](TextBuffer& text) {
                appendEscapedAttributeValue(text, attribute.value);
            });
        }
    }

private:
    std::vector<ExtraAttribute> list_;
    bool needs_xlink_ = false;
};

}  // namespace detail
}  // namespace svg
