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

/// Checks an attribute that the caller adds by name to the element. Throws
/// std::invalid_argument, naming the element and the attribute: for an event
/// attribute (every "on…"); an attribute that the SVG 1.1 DTD does not
/// declare on the element; an attribute in modeled, which the library writes
/// there itself; an id, which withId sets so that the document checks it; a
/// value that the DTD does not take there (one of a list, a fixed value, a
/// name token); and a URL that svg::Url refuses (javascript: and the like)
/// in an href, a base URL or a value an animation sets.
SVG_WRITER_NOINLINE inline void checkExtraAttribute(dtd::ElementEntry const& element, std::string_view name,
                                                    std::string_view value, NameList modeled) {
    std::string_view const element_name = dtd::nameOf(element);
    if (isEventAttribute(name))
        refuseExtraAttribute(element_name, name,
                             "event attributes run script, which the library never writes");
    dtd::AttributeEntry const* const attribute = dtd::findAttribute(element, name);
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

/// The same for the element of that name; one that SVG 1.1 does not declare is refused too.
inline void checkExtraAttribute(std::string_view element_name, std::string_view name, std::string_view value,
                                NameList modeled) {
    if (isEventAttribute(name))
        refuseExtraAttribute(element_name, name,
                             "event attributes run script, which the library never writes");
    dtd::ElementEntry const* const element = dtd::findElement(element_name);
    if (element == nullptr) refuseExtraAttribute(element_name, name, "SVG 1.1 has no such element");
    checkExtraAttribute(*element, name, value, modeled);
}

/// The attributes added by name to one element, in the order added, kept as
/// they are written: ` name="value"` each, the value escaped. Empty, it writes nothing.
class AttributeList {
public:
    /// Checks the attribute as checkExtraAttribute does, for the element of
    /// that name, and adds it. A name added before keeps its place and takes
    /// the new value: an element carries each attribute once.
    void add(std::string_view element_name, std::string_view name, std::string_view value, NameList modeled) {
        checkExtraAttribute(element_name, name, value, modeled);
        addChecked(name, value);
    }

    /// The same for an element found in the DTD's table.
    void add(dtd::ElementEntry const& element, std::string_view name, std::string_view value,
             NameList modeled) {
        checkExtraAttribute(element, name, value, modeled);
        addChecked(name, value);
    }

    bool empty() const { return text_.empty(); }

    /// Whether one of them is an xlink: attribute, whose namespace the root must declare.
    bool needsXlink() const { return needs_xlink_; }

    /// Their text: name="value" and a blank for each, the value escaped as
    /// any attribute value and otherwise as given (in SVG's units, not mapped).
    std::string const& text() const { return text_; }

    void append(TextBuffer& out) const { out.append(text_); }

    /// Whether an attribute of that name was added.
    bool holds(std::string_view name) const {
        for (std::size_t start = 0; start < names_.size();) {
            std::size_t const end = names_.find('\0', start);
            if (std::string_view(names_).substr(start, end - start) == name) return true;
            start = end + 1;
        }
        return false;
    }

private:
    void addChecked(std::string_view name, std::string_view value) {
        if (holds(name)) return replace(name, value);
        if (text_.empty()) text_.reserve(first_room);
        names_.append(name).push_back('\0');
        appendWritten(text_, name, value);
        if (name.substr(0, 6) == "xlink:") needs_xlink_ = true;
    }

    /// Room for a few attributes, so that a node of several grows its text once or twice.
    static constexpr std::size_t first_room = 128;

    static void appendWritten(std::string& out, std::string_view name, std::string_view value) {
        out.append(name).append("=\"");
        if (endOfPlainRun(value, 0, attribute_escapes) == value.size())
            out.append(value);  // most values: nothing to escape
        else
            out.append(textOf([value](TextBuffer& text) { appendEscapedAttributeValue(text, value); }));
        out.append("\" ");
    }

    /// Writes the attribute of that name again where it stands.
    SVG_WRITER_NOINLINE void replace(std::string_view name, std::string_view value) {
        std::string written;
        appendWritten(written, name, value);
        // Every entry is name="value" and its blank; an escaped value holds no '"'.
        for (std::size_t start = 0;;) {
            std::size_t const end = text_.find("\" ", text_.find("=\"", start) + 2) + 2;
            if (std::string_view(text_).substr(start, end - start).substr(0, name.size() + 2) ==
                std::string(name).append("=\"")) {
                text_.replace(start, end - start, written);
                return;
            }
            start = end;
        }
    }

    std::string text_;
    std::string names_;  // "name\0name\0…", the names added, each ended by a zero byte
    bool needs_xlink_ = false;
};

}  // namespace detail
}  // namespace svg
