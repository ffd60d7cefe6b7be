// Escaping of the strings that reach the file as data: text content and
// attribute values. Whatever bytes a caller passes, the file stays well-formed
// XML, and no string can close a tag or open an element of its own. Names are
// the program's own and never come here; numbers cannot need it and stay off
// this path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text_buffer.hpp"

namespace svg::detail {

/// What the escaper does with a byte that begins a character.
enum class ByteAction : unsigned char {
    copy,       // stands for itself
    reference,  // markup, or a character a parser would not keep: its reference
    replace,    // cannot stand in XML 1.0 nor begin UTF-8: one U+FFFD
    sequence,   // may begin a multi-byte UTF-8 character: checked whole
};

struct ByteRule {
    ByteAction action = ByteAction::copy;
    std::string_view reference;
};

/// One rule for every byte value; index it with the byte as unsigned char,
/// since char may be signed.
using EscapeTable = std::array<ByteRule, 256>;

constexpr EscapeTable makeEscapeTable(bool attribute_value) {
    EscapeTable table{};
    // XML 1.0 has no C0 control but tab, line feed and carriage return, not even as a reference.
    for (std::size_t byte = 0x00; byte < 0x20; ++byte) table[byte].action = ByteAction::replace;
    // Continuation bytes cannot begin a character; C0, C1 and F5 to FF begin no valid one.
    for (std::size_t byte = 0x80; byte < 0xC2; ++byte) table[byte].action = ByteAction::replace;
    for (std::size_t byte = 0xC2; byte < 0xF5; ++byte) table[byte].action = ByteAction::sequence;
    for (std::size_t byte = 0xF5; byte < 0x100; ++byte) table[byte].action = ByteAction::replace;
    table['\t'] = {ByteAction::copy, {}};
    table['\n'] = {ByteAction::copy, {}};
    // A parser turns a raw carriage return into a line feed.
    table['\r'] = {ByteAction::reference, "&#13;"};
    table['&'] = {ByteAction::reference, "&amp;"};
    table['<'] = {ByteAction::reference, "&lt;"};
    // Not required outside "]]>", but escaped everywhere so that no context has to be judged.
    table['>'] = {ByteAction::reference, "&gt;"};
    if (attribute_value) {
        table['"'] = {ByteAction::reference, "&quot;"};
        // A parser turns raw tabs and line feeds in a value into blanks.
        table['\t'] = {ByteAction::reference, "&#9;"};
        table['\n'] = {ByteAction::reference, "&#10;"};
    }
    return table;
}

inline constexpr EscapeTable text_escapes = makeEscapeTable(false);
inline constexpr EscapeTable attribute_escapes = makeEscapeTable(true);

/// Inside a CDATA section markup characters stand for themselves and no
/// reference is read: only what XML cannot hold at all is replaced.
constexpr EscapeTable makeCharacterDataTable() {
    EscapeTable table = makeEscapeTable(false);
    for (char const markup : {'&', '<', '>', '\r'})
        table[static_cast<unsigned char>(markup)] = {ByteAction::copy, {}};
    return table;
}

inline constexpr EscapeTable character_data_escapes = makeCharacterDataTable();

/// U+FFFD in UTF-8: what stands for every byte sequence that cannot be written.
inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

struct Utf8Sequence {
    std::size_t length;  // of the character, or of the maximal invalid subpart
    bool allowed;        // well-formed, and a character that XML 1.0 allows
};

/// Checks the sequence that begins with a lead byte C2 to F4 at text[0]. An
/// invalid one has the length of its maximal subpart: the longest start that
/// could still have become a well-formed character, replaced by one U+FFFD.
inline Utf8Sequence scanUtf8Sequence(std::string_view text) {
    auto const lead = static_cast<unsigned char>(text[0]);
    std::size_t const length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The range of the second byte is what rules out overlong forms (E0, F0),
    // surrogates (ED) and values above U+10FFFF (F4).
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    unsigned char continuation[3] = {};
    for (std::size_t index = 1; index < length; ++index) {
        if (index == text.size()) return {index, false};
        auto const byte = static_cast<unsigned char>(text[index]);
        if (byte < low || byte > high) return {index, false};
        continuation[index - 1] = byte;
        low = 0x80;
        high = 0xBF;
    }
    // U+FFFE and U+FFFF are well-formed UTF-8 but not XML characters.
    bool const noncharacter = lead == 0xEF && continuation[0] == 0xBF && (continuation[1] & 0xFE) == 0xBE;
    return {length, !noncharacter};
}

/// Whether none of the eight bytes of word can need escaping in any context:
/// no control, no byte of a multi-byte character, no markup character. It may
/// answer false for a plain word (a borrow can mark a byte above a flagged
/// one); the rules then look at each byte.
inline bool isPlainAsciiWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    auto const hasZeroByte = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
    std::uint64_t const below_space = (word - ones * 0x20) & ~word & highs;
    // '"' and '&' differ in one bit only, as do '<' and '>': one test a pair.
    std::uint64_t const quote_or_ampersand = hasZeroByte((word | ones * 0x04) ^ (ones * '&'));
    std::uint64_t const angle_bracket = hasZeroByte((word | ones * 0x02) ^ (ones * '>'));
    return ((word & highs) | below_space | quote_or_ampersand | angle_bracket) == 0;
}

/// The bytes that stand for themselves in every context: printable ASCII
/// without the markup characters. One byte per entry, so that the common case
/// of a short label is one lookup a byte.
inline constexpr std::array<bool, 256> plain_in_every_context = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
    for (char const markup : {'&', '<', '>', '"'}) plain[static_cast<unsigned char>(markup)] = false;
    return plain;
}();

/// Where the run of characters that stand for themselves, beginning at position, ends.
inline std::size_t endOfPlainRun(std::string_view data, std::size_t position, EscapeTable const& table) {
    // Eight bytes at a time while they are plain ASCII, then a byte at a time:
    // most text is plain ASCII.
    while (data.size() - position >= 8) {
        std::uint64_t word;
        std::memcpy(&word, data.data() + position, sizeof word);
        if (!isPlainAsciiWord(word)) break;
        position += 8;
    }
    while (position < data.size() && plain_in_every_context[static_cast<unsigned char>(data[position])])
        ++position;
    // What is left is judged by the context's rules: tabs and line feeds in
    // text, and multi-byte characters.
    while (position < data.size()) {
        ByteAction const action = table[static_cast<unsigned char>(data[position])].action;
        if (action == ByteAction::copy) {
            ++position;
            continue;
        }
        if (action != ByteAction::sequence) break;
        Utf8Sequence const sequence = scanUtf8Sequence(data.substr(position));
        if (!sequence.allowed) break;
        position += sequence.length;
    }
    return position;
}

/// Writes the character at position, which does not stand for itself, and
/// returns where the next one begins.
inline std::size_t appendEscapedCharacter(TextBuffer& out, std::string_view data, std::size_t position,
                                          EscapeTable const& table) {
    ByteRule const& rule = table[static_cast<unsigned char>(data[position])];
    if (rule.action == ByteAction::reference) {
        out.append(rule.reference);
        return position + 1;
    }
    out.append(replacement_character);
    if (rule.action == ByteAction::sequence) return position + scanUtf8Sequence(data.substr(position)).length;
    return position + 1;
}

/// Appends data from position on, where a character that does not stand for
/// itself begins.
inline void appendEscapedFrom(TextBuffer& out, std::string_view data, std::size_t position,
                              EscapeTable const& table) {
    while (position < data.size()) {
        position = appendEscapedCharacter(out, data, position, table);
        std::size_t const run_end = endOfPlainRun(data, position, table);
        out.append(data.substr(position, run_end - position));
        position = run_end;
    }
}

/// Appends data escaped by the table's rules. Runs that need nothing, plain
/// ASCII and valid UTF-8 alike, are copied in one append each; most strings
/// are one such run.
inline void appendEscaped(TextBuffer& out, std::string_view data, EscapeTable const& table) {
    std::size_t const run_end = endOfPlainRun(data, 0, table);
    out.append(data.substr(0, run_end));
    if (run_end != data.size()) appendEscapedFrom(out, data, run_end, table);
}

/// Text content between tags: markup characters and carriage returns become
/// references; tabs and line feeds stay.
inline void appendEscapedText(TextBuffer& out, std::string_view text) {
    appendEscaped(out, text, text_escapes);
}

/// An attribute value written between double quotes: as text content, and also
/// the quotation mark, tab and line feed as references.
inline void appendEscapedAttributeValue(TextBuffer& out, std::string_view value) {
    appendEscaped(out, value, attribute_escapes);
}

/// Text in CDATA sections, so that a style sheet reads as written: every
/// "]]>" inside is split across two sections, as "]]]]><![CDATA[>", since it
/// would end the section.
inline void appendCharacterData(TextBuffer& out, std::string_view text) {
    constexpr std::string_view section_end = "]]>";
    out.append("<![CDATA[");
    std::size_t start = 0;
    for (std::size_t found = text.find(section_end); found != std::string_view::npos;
         found = text.find(section_end, start)) {
        appendEscaped(out, text.substr(start, found + 2 - start), character_data_escapes);
        out.append("]]><![CDATA[");
        start = found + 2;  // the '>' opens the next section
    }
    appendEscaped(out, text.substr(start), character_data_escapes);
    out.append(section_end);
}

}  // namespace svg::detail
