// Markup primitives: tag boundaries and attributes. Every tag and attribute of
// the output is built from these, so the text form is decided here only.
#pragma once

#include "detail/escape.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"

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

/// Room that writeNumberAttribute may use for a name of name_length characters.
constexpr std::size_t maxNumberAttributeLength(std::size_t name_length) {
    return name_length + max_number_length + 4;
}

/// Writes name=" at out and returns where the value goes.
inline char* writeAttributeStart(char* out, std::string_view name) {
    out = writeRaw(out, name);
    out[0] = '=';
    out[1] = '"';
    return out + 2;
}

/// Writes the closing quote and the blank after a value at out and returns the end.
inline char* writeAttributeEnd(char* out) {
    out[0] = '"';
    out[1] = ' ';
    return out + 2;
}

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
/// and returns the end; out has name.size() + keyword.size() + 4 bytes of room.
inline char* writeKeywordAttribute(char* out, std::string_view name, std::string_view keyword) {
    if (keyword.empty()) return out;
    out = writeRaw(out, name);
    out = writeRaw(out, "=\"");
    out = writeRaw(out, keyword);
    return writeRaw(out, "\" ");
}

/// Room that writeKeywordAttribute may use for a name of name_length characters
/// and keywords of at most keyword_length.
constexpr std::size_t maxKeywordAttributeLength(std::size_t name_length, std::size_t keyword_length) {
    return name_length + keyword_length + 4;
}

template <typename Value>
void appendAttribute(TextBuffer& out, std::string_view name, Value const& value, std::string_view unit) {
    if constexpr (std::is_same_v<std::remove_cv_t<Value>, double>) {
        if (unit.empty()) {
            out.commit(writeNumberAttribute(out.reserve(maxNumberAttributeLength(name.size())), name, value));
            return;
        }
    }
    appendAttributeWith(out, name, unit, [&value](TextBuffer& text) { appendValue(text, value); });
}

// Every shape is one line: a tab before its start tag, a line feed after its end.

/// Writes a tab and "<name " at out, which has name.size() + 3 bytes of room.
inline char* writeElemStart(char* out, std::string_view name) {
    out = writeRaw(out, "\t<");
    out = writeRaw(out, name);
    *out = ' ';
    return out + 1;
}

/// Writes "/>" and a line feed at out, which has 3 bytes of room.
inline char* writeEmptyElemEnd(char* out) { return writeRaw(out, "/>\n"); }

inline void appendElemStart(TextBuffer& out, std::string_view name) {
    out.append("\t<");
    out.append(name);
    out.push_back(' ');
}

inline void appendElemEnd(TextBuffer& out, std::string_view name) {
    out.append("</");
    out.append(name);
    out.append(">\n");
}

inline void appendEmptyElemEnd(TextBuffer& out) { out.commit(writeEmptyElemEnd(out.reserve(3))); }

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
