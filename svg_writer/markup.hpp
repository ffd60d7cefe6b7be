// Markup primitives: tag boundaries and attributes. Every tag and attribute of
// the output is built from these, so the text form is decided here only.
#pragma once

#include "detail/escape.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"

#include <cstddef>
#include <cstring>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>

namespace svg {
namespace detail {

/// Keeps in a string what a stream writes: a string stream's buffer without
/// <sstream>, which costs every includer more than <ostream> does. The
/// position it tells is the length written, as a string stream's is.
class TextStreamBuffer final : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
        text.push_back(traits_type::to_char_type(character));
        return character;
    }

    std::streamsize xsputn(char const* characters, std::streamsize count) override {
        text.append(characters, static_cast<std::size_t>(count));
        return count;
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override {
        if (offset != 0 || direction == std::ios_base::beg || (which & std::ios_base::out) == 0)
            return pos_type(off_type(-1));
        return pos_type(static_cast<off_type>(text.size()));
    }
};

/// Appends the text of an attribute value, as a default text stream in the
/// classic locale would write it. Every text that is data (strings, characters,
/// whatever a stream writes) is escaped; numbers cannot need it and are not.
template <typename Value>
void appendValue(TextBuffer& out, Value const& value) {
    using Plain = std::remove_cv_t<Value>;
    if constexpr (std::is_array_v<Plain> &&
                  std::is_same_v<std::remove_cv_t<std::remove_extent_t<Plain>>, char>) {
        // A character array ends at its first zero character, or at its end.
        std::size_t length = 0;
        while (length < std::extent_v<Plain> && value[length] != '\0') ++length;
        appendEscapedAttributeValue(out, std::string_view(value, length));
    } else if constexpr (std::is_convertible_v<Plain, std::string_view>) {
        // A string is taken whole, zero bytes included (they become U+FFFD); a C string stops at its zero.
        if constexpr (std::is_pointer_v<Plain>) {
            if (value == nullptr) return;  // a stream writes nothing for a null pointer
        }
        appendEscapedAttributeValue(out, std::string_view(value));
    } else if constexpr (std::is_same_v<Plain, bool>) {
        out.push_back(value ? '1' : '0');
    } else if constexpr (std::is_same_v<Plain, char> || std::is_same_v<Plain, signed char> ||
                         std::is_same_v<Plain, unsigned char>) {
        char const character = static_cast<char>(value);  // a stream writes a character, not a number
        appendEscapedAttributeValue(out, std::string_view(&character, 1));
    } else if constexpr (std::is_integral_v<Plain>) {
        appendInteger(out, value);
    } else if constexpr (std::is_same_v<Plain, long double>) {
        constexpr std::size_t room = 64;
        char* const start = out.reserve(room);
        out.commit(std::to_chars(start, start + room, value, std::chars_format::general, 6).ptr);
    } else if constexpr (std::is_floating_point_v<Plain>) {
        appendNumber(out, static_cast<double>(value));
    } else {
        // Any other streamable type: a stream of its own, pinned to the classic
        // locale so that the program's global locale cannot change the text.
        TextStreamBuffer buffer;
        std::ostream stream(&buffer);
        stream.imbue(std::locale::classic());
        stream << value;
        appendEscapedAttributeValue(out, buffer.text);
    }
}

/// Appends name="value unit" and the one blank that follows every attribute,
/// the value written by writeValue(out), which escapes whatever text it
/// writes. That blank is why a blank always stands before "/>", ">" and "?>".
/// The name is the program's own and is written as it is; the unit is escaped.
template <typename WriteValue>
void appendAttributeWith(TextBuffer& out, std::string_view name, std::string_view unit,
                         WriteValue&& writeValue) {
    out.append(name);
    out.append("=\"");
    writeValue(out);
    if (!unit.empty()) appendEscapedAttributeValue(out, unit);
    out.append("\" ");
}

/// Writes text at out and returns its end; for the program's own fixed pieces
/// of markup, which need no escaping.
inline char* writeRaw(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

/// What stands between an attribute's name and its value, and after the value.
inline constexpr std::string_view attribute_value_start = "=\"";
inline constexpr std::string_view attribute_value_end = "\" ";

/// Room that name="value" and its blank take beside a value of value_length.
constexpr std::size_t attributeLength(std::string_view name, std::size_t value_length) {
    return name.size() + attribute_value_start.size() + value_length + attribute_value_end.size();
}

/// Room that writeNumberAttribute may use for this name.
constexpr std::size_t maxNumberAttributeLength(std::string_view name) {
    return attributeLength(name, max_number_length);
}

/// Writes name=" at out and returns where the value goes.
inline char* writeAttributeStart(char* out, std::string_view name) {
    return writeRaw(writeRaw(out, name), attribute_value_start);
}

/// Writes the closing quote and the blank after a value at out and returns the end.
inline char* writeAttributeEnd(char* out) { return writeRaw(out, attribute_value_end); }

/// Writes name="number" and its blank at out and returns the end.
inline char* writeNumberAttribute(char* out, std::string_view name, double value) {
    return writeAttributeEnd(writeNumber(writeAttributeStart(out, name), value));
}

/// The same for a width or a size, which are mostly whole numbers.
inline char* writeSizeAttribute(char* out, std::string_view name, double value) {
    return writeAttributeEnd(writeWholeOrNumber(writeAttributeStart(out, name), value));
}

/// The name of an enumerator, or an empty view for a value outside the enumeration.
template <typename Enum, std::size_t count>
std::string_view nameOf(Enum value, std::string_view const (&names)[count]) {
    auto const index = static_cast<std::size_t>(value);
    return index < count ? names[index] : std::string_view();
}

/// Writes name="keyword" and its blank at out when the keyword is not empty,
/// and returns the end; out has attributeLength(name, keyword.size()) bytes of room.
inline char* writeKeywordAttribute(char* out, std::string_view name, std::string_view keyword) {
    if (keyword.empty()) return out;
    return writeAttributeEnd(writeRaw(writeAttributeStart(out, name), keyword));
}

/// The length of the longest of the names.
template <std::size_t count>
constexpr std::size_t longestName(std::string_view const (&names)[count]) {
    std::size_t longest = 0;
    for (std::string_view const name : names)
        if (name.size() > longest) longest = name.size();
    return longest;
}

/// Room that writeKeywordAttribute may use for this name and any of the keywords.
template <std::size_t count>
constexpr std::size_t maxKeywordAttributeLength(std::string_view name,
                                                std::string_view const (&keywords)[count]) {
    return attributeLength(name, longestName(keywords));
}

template <typename Value>
void appendAttribute(TextBuffer& out, std::string_view name, Value const& value, std::string_view unit) {
    if constexpr (std::is_same_v<std::remove_cv_t<Value>, double>) {
        if (unit.empty()) {
            out.commit(writeNumberAttribute(out.reserve(maxNumberAttributeLength(name)), name, value));
            return;
        }
    }
    appendAttributeWith(out, name, unit, [&value](TextBuffer& text) { appendValue(text, value); });
}

/// Appends name="value unit" for a finite value, -0 written as 0; nothing
/// for a NaN or an infinity, which SVG takes nowhere.
inline void appendFiniteAttribute(TextBuffer& out, std::string_view name, double value,
                                  std::string_view unit = "") {
    if (finiteBits(bitsOf(value))) appendAttribute(out, name, withoutNegativeZero(value), unit);
}

// Every shape is one line: a tab before its start tag, a line feed after its end.

/// What stands before an element's name on its line, and what ends an empty element's line.
inline constexpr std::string_view elem_start = "\t<";
inline constexpr std::string_view empty_elem_end = "/>\n";

/// Room that writeElemStart takes for this name: the tab, "<", the name and the blank.
constexpr std::size_t elemStartLength(std::string_view name) {
    return elem_start.size() + name.size() + sizeof ' ';
}

/// Writes a tab and "<name " at out, which has elemStartLength(name) bytes of room.
inline char* writeElemStart(char* out, std::string_view name) {
    out = writeRaw(out, elem_start);
    out = writeRaw(out, name);
    *out = ' ';
    return out + 1;
}

/// Writes "/>" and a line feed at out, which has empty_elem_end.size() bytes of room.
inline char* writeEmptyElemEnd(char* out) { return writeRaw(out, empty_elem_end); }

inline void appendElemStart(TextBuffer& out, std::string_view name) {
    out.append(elem_start);
    out.append(name);
    out.push_back(' ');
}

inline void appendElemEnd(TextBuffer& out, std::string_view name) {
    out.append("</");
    out.append(name);
    out.append(">\n");
}

inline void appendEmptyElemEnd(TextBuffer& out) {
    out.commit(writeEmptyElemEnd(out.reserve(empty_elem_end.size())));
}

/// Ends a start tag whose content follows on lines of its own.
inline void appendOpenTagEnd(TextBuffer& out) { out.append(">\n"); }

/// Appends a tab and the end tag on a line of its own.
inline void appendCloseTagLine(TextBuffer& out, std::string_view name) {
    out.push_back('\t');
    appendElemEnd(out, name);
}

}  // namespace detail

/// Opens a start tag: a tab, "<", the name and one blank.
inline std::string elemStart(std::string const& name) {
    return detail::textOf([&](detail::TextBuffer& out) { detail::appendElemStart(out, name); });
}

/// Writes an end tag and the line feed that ends an element line.
inline std::string elemEnd(std::string const& name) {
    return detail::textOf([&](detail::TextBuffer& out) { detail::appendElemEnd(out, name); });
}

/// Closes an empty element: "/>" and a line feed.
inline std::string emptyElemEnd() {
    return detail::textOf([](detail::TextBuffer& out) { detail::appendEmptyElemEnd(out); });
}

/// One attribute: the name, "=", the quoted value directly followed by its
/// unit, and one blank. Numbers take the library's number form; text in the
/// value and the unit is escaped, so that any string gives well-formed XML.
template <typename Value>
std::string attribute(std::string const& name, Value const& value, std::string const& unit = "") {
    return detail::textOf([&](detail::TextBuffer& out) { detail::appendAttribute(out, name, value, unit); });
}

}  // namespace svg
