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
#include <cstdint>
#include <cstring>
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

/// What is checked of an attribute beyond its declaration, or written of
/// it, as bits by its position in attribute_entries: found with the
/// declaration, they cost no comparison of names. The table's generator
/// sets them by these rules (dtd::attribute_trait_bits).
namespace attribute_traits {
constexpr std::uint8_t event = 1;       // on…, which SVG 1.1 runs as script
constexpr std::uint8_t url = 2;         // href, xlink:href and xml:base: a URL that a viewer follows
constexpr std::uint8_t set_values = 4;  // to, from, by and values: what an animation sets, maybe an href
constexpr std::uint8_t xlink = 8;       // xlink:…, whose namespace the root must declare
constexpr std::uint8_t property = 16;   // class, opacity and clip-path: what every element writes itself

}  // namespace attribute_traits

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

[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseEventAttribute(
    std::string_view element_name, std::string_view name) {
    refuseExtraAttribute(element_name, name, "event attributes run script, which the library never writes");
}

/// Throws for a value that the declaration does not take, saying which it takes.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseExtraValue(
    std::string_view element_name, std::string_view name, std::string_view value,
    dtd::AttributeEntry const& attribute) {
    std::string why = std::string("SVG 1.1 does not take the value \"").append(value).append("\" there");
    if (attribute.kind == dtd::ValueKind::Choice) {
        // The choices are each followed by '|': shown one after the other, between blanks.
        std::string_view const choices = attribute.values;
        why.append("; it takes one of: ");
        for (char const choice : choices.substr(0, choices.size() - 1))
            why.push_back(choice == '|' ? ' ' : choice);
    }
    if (attribute.kind == dtd::ValueKind::Fixed) why.append("; it takes only ").append(attribute.values);
    refuseExtraAttribute(element_name, name, why);
}

/// Checks the attribute as checkExtraAttribute says, and gives the position
/// of its declaration in attribute_entries; first is that of the first entry
/// of its name (dtd::firstAttributeEntry).
template <typename Modeled>
SVG_WRITER_ALWAYS_INLINE inline std::size_t checkedExtraAttribute(dtd::ElementEntry const& element,
                                                                  std::size_t first, std::string_view name,
                                                                  std::string_view value, Modeled modeled) {
    std::size_t const found = dtd::attributeEntryOn(element, first);
    if (found == dtd::attribute_count) {
        if (isEventAttribute(name)) refuseEventAttribute(dtd::nameOf(element), name);
        refuseExtraAttribute(dtd::nameOf(element), name, "SVG 1.1 does not allow it there");
    }
    std::uint8_t const traits = dtd::attribute_trait_bits[found];
    if ((traits & attribute_traits::event) != 0) refuseEventAttribute(dtd::nameOf(element), name);
    if (modeled(traits))
        refuseExtraAttribute(dtd::nameOf(element), name,
                             "the library writes it itself: set the property instead");
    dtd::AttributeEntry const& attribute = dtd::attribute_entries[found];
    if (attribute.kind == dtd::ValueKind::Id)
        refuseExtraAttribute(dtd::nameOf(element), name,
                             "set it with withId, so that the document checks it");
    if (attribute.kind != dtd::ValueKind::Text && !dtd::allowsValue(attribute, value))
        refuseExtraValue(dtd::nameOf(element), name, value, attribute);
    if ((traits & (attribute_traits::url | attribute_traits::set_values)) != 0) {
        std::string_view const scheme = refusedSchemeIn(name, value);
        if (!scheme.empty())
            refuseExtraAttribute(
                dtd::nameOf(element), name,
                std::string("a URL with the scheme ").append(scheme).append(": could run script"));
    }
    return found;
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
    checkedExtraAttribute(element, dtd::firstAttributeEntry(name), name, value,
                          [modeled, name](std::uint8_t) { return containsName(modeled, name); });
}

/// The same for the element of that name; one that SVG 1.1 does not declare is refused too.
inline void checkExtraAttribute(std::string_view element_name, std::string_view name, std::string_view value,
                                NameList modeled) {
    if (isEventAttribute(name)) refuseEventAttribute(element_name, name);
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
        if (isEventAttribute(name)) refuseEventAttribute(element_name, name);
        dtd::ElementEntry const* const element = dtd::findElement(element_name);
        if (element == nullptr) refuseExtraAttribute(element_name, name, "SVG 1.1 has no such element");
        add(*element, name, value, modeled);
    }

    /// The same for an element found in the DTD's table.
    SVG_WRITER_NOINLINE void add(dtd::ElementEntry const& element, std::string_view name,
                                 std::string_view value, NameList modeled) {
        addChecked(element, name, value,
                   [modeled, name](std::uint8_t) { return containsName(modeled, name); });
    }

    /// The same where what the library writes there itself is class,
    /// opacity and clip-path, as on every element: a node's attributes.
    SVG_WRITER_NOINLINE void addBesideProperties(dtd::ElementEntry const& element, std::string_view name,
                                                 std::string_view value) {
        addChecked(element, name, value,
                   [](std::uint8_t traits) { return (traits & attribute_traits::property) != 0; });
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
        std::size_t const first = dtd::firstAttributeEntry(name);
        return first != dtd::attribute_count && dtd::hasBit(names_, first);
    }

private:
    template <typename Modeled>
    SVG_WRITER_ALWAYS_INLINE void addChecked(dtd::ElementEntry const& element, std::string_view name,
                                             std::string_view value, Modeled modeled) {
        std::size_t const first = dtd::firstAttributeEntry(name);
        std::size_t const found = checkedExtraAttribute(element, first, name, value, modeled);
        if (dtd::hasBit(names_, first)) return replace(name, value);
        names_[first / 64] |= std::uint64_t{1} << (first % 64);
        if ((dtd::attribute_trait_bits[found] & attribute_traits::xlink) != 0) needs_xlink_ = true;
        if (!isPlainValue(value)) return appendEscaped(name, value);
        std::size_t const size = name.size() + value.size() + 4;
        if (text_.capacity() - text_.size() < size) grow(size);
        // Room made in one call, then written in place: most of what a piece
        // costs is the calls that append it. Put together on the stack and
        // copied in, it was read back before its stores had landed.
        std::size_t const at = text_.size();
        text_.append(size, ' ');
        char* out = &text_[at];
        copyShort(out, name);
        out += name.size();
        *out++ = '=';
        *out++ = '"';
        copyShort(out, value);
        out += value.size();
        *out = '"';  // and the blank, already there
    }

    /// Room for the attributes of a node of ten short ones, so that most
    /// nodes take their text in one allocation.
    static constexpr std::size_t first_room = 192;

    /// Whether the value is written as it is, nothing in it escaped. Most
    /// are short and of printable ASCII, which a byte at a time tells without
    /// a call; the rest are judged by the rules of attribute values.
    SVG_WRITER_ALWAYS_INLINE static bool isPlainValue(std::string_view value) {
        for (char const c : value)
            if (!plain_in_every_context[static_cast<unsigned char>(c)])
                return endOfPlainRun(value, 0, attribute_escapes) == value.size();
        return true;
    }

    /// Copies the bytes with a few moves of words, not a call to memcpy,
    /// which cost more for pieces this short.
    SVG_WRITER_ALWAYS_INLINE static void copyShort(char* out, std::string_view text) {
        std::size_t const size = text.size();
        char const* const in = text.data();
        if (size > 16) {
            std::memcpy(out, in, size);
        } else if (size >= 8) {
            std::memcpy(out, in, 8);
            std::memcpy(out + size - 8, in + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(out, in, 4);
            std::memcpy(out + size - 4, in + size - 4, 4);
        } else if (size > 0) {
            out[0] = in[0];
            out[size / 2] = in[size / 2];
            out[size - 1] = in[size - 1];
        }
    }

    SVG_WRITER_NOINLINE void grow(std::size_t size) {
        std::size_t const wanted = text_.size() + size;
        text_.reserve(wanted < first_room ? first_room
                                          : (wanted < 2 * text_.capacity() ? 2 * text_.capacity() : wanted));
    }

    SVG_WRITER_NOINLINE void appendEscaped(std::string_view name, std::string_view value) {
        appendWritten(text_, name, value);
    }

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
    std::uint64_t names_[dtd::attribute_words] = {};  // the names added, a bit at the first entry of each
    bool needs_xlink_ = false;
};

}  // namespace detail
}  // namespace svg
