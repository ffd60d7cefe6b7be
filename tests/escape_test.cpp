#include <svg_writer/detail/escape.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string escapedText(std::string_view data) {
    return svg::detail::textOf([&](svg::detail::TextBuffer& out) { svg::detail::appendEscapedText(out, data); });
}

std::string escapedValue(std::string_view data) {
    return svg::detail::textOf(
        [&](svg::detail::TextBuffer& out) { svg::detail::appendEscapedAttributeValue(out, data); });
}

// U+FFFD in UTF-8, spelled out here rather than taken from the library.
std::string const fffd = "\xEF\xBF\xBD";

std::string replacements(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += fffd;
    return text;
}

// Both contexts side by side: what a text content and an attribute value make of the same string.
struct ContextCase {
    std::string input, as_text, as_value;
};

void expectBothContexts(ContextCase const& c) {
    EXPECT_EQ(escapedText(c.input), c.as_text) << "text content of \"" << c.input << "\"";
    EXPECT_EQ(escapedValue(c.input), c.as_value) << "attribute value of \"" << c.input << "\"";
}

TEST(Escape, MarkupCharacters) {
    ContextCase const cases[] = {
        {"", "", ""},
        {"Kavrel SVG", "Kavrel SVG", "Kavrel SVG"},
        {"a<b & c", "a&lt;b &amp; c", "a&lt;b &amp; c"},
        {"x > y", "x &gt; y", "x &gt; y"},
        {"]]>", "]]&gt;", "]]&gt;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
         "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"&amp;", "&amp;amp;", "&amp;amp;"},  // data, not markup: escaped again
        {"\"Times New Roman\", serif", "\"Times New Roman\", serif", "&quot;Times New Roman&quot;, serif"},
        {"it's", "it's", "it's"},  // values are written between double quotes
        {"\"\"", "\"\"", "&quot;&quot;"},
    };
    for (ContextCase const& c : cases) expectBothContexts(c);
}

TEST(Escape, TabsLineFeedsAndCarriageReturns) {
    ContextCase const cases[] = {
        {"a\tb", "a\tb", "a&#9;b"},
        {"a\nb", "a\nb", "a&#10;b"},
        {"a\rb", "a&#13;b", "a&#13;b"},
        {"\r\n", "&#13;\n", "&#13;&#10;"},
        {"\t\t\n\n", "\t\t\n\n", "&#9;&#9;&#10;&#10;"},
    };
    for (ContextCase const& c : cases) expectBothContexts(c);
}

TEST(Escape, EveryForbiddenControlBecomesOneReplacement) {
    for (int byte = 0x00; byte < 0x20; ++byte) {
        if (byte == '\t' || byte == '\n' || byte == '\r') continue;
        std::string const input = std::string("a") + static_cast<char>(byte) + "b";
        std::string const expected = "a" + fffd + "b";
        EXPECT_EQ(escapedText(input), expected) << "byte " << byte;
        EXPECT_EQ(escapedValue(input), expected) << "byte " << byte;
    }
    EXPECT_EQ(escapedText(std::string("\0\0", 2)), replacements(2)) << "one replacement for each";
}

TEST(Escape, ValidUtf8PassesByteForByte) {
    std::string const cases[] = {
        "\x7F",                  // DEL is an XML 1.0 character
        "\xC2\x80",              // U+0080, the first two-byte character (a C1 control, allowed)
        "caf\xC3\xA9",           // U+00E9
        "\xDF\xBF",              // U+07FF, the last two-byte character
        "\xE0\xA0\x80",          // U+0800, the first three-byte character
        "\xE2\x82\xAC",          // U+20AC
        "\xED\x9F\xBF",          // U+D7FF, just below the surrogates
        "\xEE\x80\x80",          // U+E000, just above them
        "\xEF\xBF\xBD",          // U+FFFD itself
        "\xEF\xB7\x90",          // U+FDD0, a noncharacter that XML 1.0 still allows
        "\xF0\x90\x80\x80",      // U+10000, the first four-byte character
        "\xF0\x9F\x98\x80",      // U+1F600
        "\xF4\x8F\xBF\xBF",      // U+10FFFF, the last character
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E and ASCII",
    };
    for (std::string const& input : cases) expectBothContexts({input, input, input});
}

TEST(Escape, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
    struct Case {
        std::string input, expected;
        char const* why;
    } const cases[] = {
        {"\x80", fffd, "a lone continuation byte"},
        {"\x80\xBF", replacements(2), "two continuation bytes, one each"},
        {"caf\xE9", "caf" + fffd, "Latin-1 at the end of the text"},
        {"caf\xE9 ok", "caf" + fffd + " ok", "Latin-1 before ASCII"},
        {"\xE1\x80" "A", fffd + "A", "a three-byte start cut short: the A is kept"},
        {"\xE2\x82", fffd, "a sequence cut short by the end of the text"},
        {"\xF0\x9F\x98", fffd, "a four-byte sequence cut short"},
        {"\xC2", fffd, "a lead byte alone at the end"},
        {"\xC2" "A", fffd + "A", "a lead byte before ASCII"},
        {"\xC0\x80", replacements(2), "overlong NUL: C0 begins nothing"},
        {"\xC1\xBF", replacements(2), "overlong: C1 begins nothing"},
        {"\xE0\x80\x80", replacements(3), "overlong three-byte form"},
        {"\xE0\x9F\xBF", replacements(3), "overlong U+07FF"},
        {"\xF0\x80\x80\x80", replacements(4), "overlong four-byte form"},
        {"\xF0\x8F\xBF\xBF", replacements(4), "overlong U+FFFF"},
        {"\xED\xA0\x80", replacements(3), "the first surrogate"},
        {"\xED\xBF\xBF", replacements(3), "the last surrogate"},
        {"\xF4\x90\x80\x80", replacements(4), "above U+10FFFF"},
        {"\xF5\x80\x80\x80", replacements(4), "F5 begins nothing"},
        {"\xFE\xFF", replacements(2), "FE and FF begin nothing"},
        {"\xEF\xBF\xBE", fffd, "U+FFFE is not an XML character"},
        {"\xEF\xBF\xBF", fffd, "U+FFFF is not an XML character"},
        {"\xE2\x82\xAC\xE2\x82", "\xE2\x82\xAC" + fffd, "a valid character, then one cut short"},
        {"\xF0\x9F\x98\x80\x80", "\xF0\x9F\x98\x80" + fffd, "a valid character, then a stray continuation"},
        // The example of the Unicode Standard (Table 3-8).
        {"a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
         "a" + replacements(3) + "b" + fffd + "c" + replacements(2) + "d", "mixed"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(escapedText(c.input), c.expected) << c.why;
        EXPECT_EQ(escapedValue(c.input), c.expected) << c.why;
    }
}

TEST(Escape, EverySingleByte) {
    // A byte alone: the markup characters and controls as above, every byte
    // from 0x80 up is no complete UTF-8 character, and the rest stands for itself.
    for (int byte = 0; byte < 0x100; ++byte) {
        std::string const input(1, static_cast<char>(byte));
        std::string expected = input;
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte >= 0x80) expected = fffd;
        if (byte == '&') expected = "&amp;";
        if (byte == '<') expected = "&lt;";
        if (byte == '>') expected = "&gt;";
        if (byte == '\r') expected = "&#13;";
        std::string expected_value = expected;
        if (byte == '"') expected_value = "&quot;";
        if (byte == '\t') expected_value = "&#9;";
        if (byte == '\n') expected_value = "&#10;";
        EXPECT_EQ(escapedText(input), expected) << "byte " << byte;
        EXPECT_EQ(escapedValue(input), expected_value) << "byte " << byte;
    }
}

// The eight-bytes-at-a-time test of plain text: any byte that does not stand
// for itself in every context, at any place in a word of plain bytes, makes
// the word not plain; a word of plain bytes only is plain. (DEL stands for
// itself everywhere, as EverySingleByte shows, so either answer is right for
// it; the byte-at-a-time table leaves it to the context's rules.)
TEST(Escape, EightBytesAtATimeFindEveryByteThatNeedsLooking) {
    for (int byte = 0; byte < 0x100; ++byte) {
        if (byte == 0x7F) continue;
        bool const plain = byte >= 0x20 && byte < 0x7F && byte != '&' && byte != '<' && byte != '>' && byte != '"';
        ASSERT_EQ(svg::detail::plain_in_every_context[static_cast<std::size_t>(byte)], plain) << byte;
        for (unsigned place = 0; place < 8; ++place) {
            for (char const around : {'a', ' ', '~', '%', '=', '!'}) {
                std::uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(around);
                word &= ~(std::uint64_t{0xFF} << (8 * place));
                word |= std::uint64_t(byte) << (8 * place);
                EXPECT_EQ(svg::detail::isPlainAsciiWord(word), plain)
                    << "byte " << byte << " at " << place << " among '" << around << "'";
            }
        }
    }
}

TEST(Escape, LongRunsAroundEscapesAndAppendsToWhatIsThere) {
    std::string const plain(10000, 'x');
    std::string const utf8 = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::string const input = plain + "&" + utf8 + plain + "\xFF" + utf8;
    svg::detail::TextBuffer out;
    out.append("<text>");
    svg::detail::appendEscapedText(out, input);
    EXPECT_EQ(out.str(), "<text>" + plain + "&amp;" + utf8 + plain + fffd + utf8);
}

}  // namespace
