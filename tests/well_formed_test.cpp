// Whatever strings a drawing carries, a strict XML parser accepts the file,
// sees no element the strings did not ask for, and reads back every string
// that was valid UTF-8 without forbidden characters exactly as it was given.
#include "support/drawing_of_strings.hpp"
#include "support/xml_parse.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using test_support::drawingOfStrings;
using test_support::ParsedXml;
using test_support::parseXml;

// The test's own UTF-8 encoder, so that the escaper's decoder is not judged by itself.
void appendUtf8(std::string& out, std::uint32_t code_point) {
    // The number is encoded without asking whether it is allowed: appendUnwritable() relies on
    // this to get surrogates and numbers above 0x10FFFF into a string.
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        // Six low bits go into the last byte and the rest into the lead byte: 0xE9 gives 0xC0 |
        // 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// The gaps are the C0 controls other than tab, LF and CR, the surrogates, 0xFFFE and 0xFFFF, and
// everything above 0x10FFFF.
bool isXmlCharacter(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

struct RandomString {
    std::string bytes;
    // False means only "not known": raw bytes may happen to form valid UTF-8, so the test then
    // skips the comparison instead of expecting a difference.
    bool clean;  // known to be valid UTF-8 of XML characters only
};

// Strings built from pieces: characters that are awkward for markup, any
// character of every encoded length, and pieces that cannot be written as they
// are (forbidden characters, surrogates, overlong forms, raw bytes).
class StringSource {
public:
    explicit StringSource(std::uint32_t seed) : random_(seed) {}

    RandomString next() {
        RandomString result{"", true};
        int const pieces = pick(0, 24);
        bool const dirty_allowed = pick(0, 1) == 1;  // half the strings are clean by construction
        for (int i = 0; i < pieces; ++i) {
            // Kinds 0 to 3 are awkward characters, 4 to 6 any character, 7 to 9 unwritable pieces;
            // capping the draw at 6 is what keeps a string clean.
            int const kind = pick(0, dirty_allowed ? 9 : 6);
            if (kind <= 3) {
                appendUtf8(result.bytes, awkward_[pick(0, static_cast<int>(awkward_.size()) - 1)]);
            } else if (kind <= 6) {
                appendUtf8(result.bytes, anyCharacter());
            } else {
                appendUnwritable(result.bytes);
                result.clean = false;
            }
        }
        return result;
    }

private:
    // Both ends are inclusive, hence the size less one when indexing awkward_.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::uint32_t anyCharacter() {
        static std::uint32_t const ranges[][2] = {{0x20, 0x7F}, {0x80, 0x7FF}, {0x800, 0xFFFF}, {0x10000, 0x10FFFF}};
        // The encoded length is chosen first, so that each is equally likely; one draw over all
        // code points would give four-byte characters about 94% of the time.
        auto const& range = ranges[pick(0, 3)];
        // Only the three-byte range holds forbidden characters (surrogates, 0xFFFE, 0xFFFF), about
        // 2050 of 63488 values, so a redraw is rare.
        for (;;) {
            auto const c = std::uniform_int_distribution<std::uint32_t>(range[0], range[1])(random_);
            if (isXmlCharacter(c)) return c;
        }
    }

    void appendUnwritable(std::string& out) {
        switch (pick(0, 5)) {
            case 0: {  // a C0 control that XML 1.0 forbids
                // Zero is among the values, so the string may hold a NUL and its length must come
                // from size(), not from a terminator.
                int control = pick(0, 0x1F);
                while (control == 0x9 || control == 0xA || control == 0xD) control = pick(0, 0x1F);
                out += static_cast<char>(control);
                break;
            }
            case 1: appendUtf8(out, pick(0, 1) == 0 ? 0xFFFE : 0xFFFF); break;
            case 2: appendUtf8(out, static_cast<std::uint32_t>(pick(0xD800, 0xDFFF))); break;  // a surrogate
            case 3: out += "\xC0\xAF"; break;                                                  // overlong "/"
            // Up to 0x13FFFF the lead byte stays 0xF4, which is also the lead byte of valid
            // characters: 0x110000 becomes F4 90 80 80, and only the second byte shows that it is
            // too large.
            case 4: appendUtf8(out, static_cast<std::uint32_t>(pick(0x110000, 0x13FFFF))); break;  // too large
            default:
                for (int n = pick(1, 4); n > 0; --n) out += static_cast<char>(pick(0, 255));
                break;
        }
    }

    // Every draw advances this one engine, so an added or removed pick() changes all the strings
    // that follow.
    std::mt19937 random_;
    // Each entry must pass isXmlCharacter(), since next() leaves clean true after appending one.
    std::vector<std::uint32_t> const awkward_ = {
        '&', '<', '>', '"', '\'', '\t', '\n', '\r', ' ', ']', ';', '#', '=', '/', 'a', 'Z',
        0x7F, 0x80, 0x9F, 0xA0, 0xE9, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFDD0, 0xFFFD, 0x10000, 0x10FFFF,
    };
};

TEST(WellFormed, RandomStringsAsLabelFamilyAndAttributeValue) {
    StringSource source(20261230);
    int clean_count = 0;
    for (int i = 0; i < 4000; ++i) {
        RandomString const label = source.next();
        RandomString const family = source.next();
        RandomString const value = source.next();
        std::string const document = drawingOfStrings(label.bytes, family.bytes, value.bytes);
        ParsedXml const parsed = parseXml(document);
        // The checks down to the attribute counts are ASSERTs because the lines after them index
        // elements and read attributes that must exist.
        ASSERT_TRUE(parsed.accepted) << parsed.messages << "\n" << document;
        ASSERT_EQ(parsed.elements.size(), 3u) << "the strings must not make elements\n" << document;
        auto const& text = parsed.elements[1];
        auto const& group = parsed.elements[2];
        ASSERT_EQ(text.name, "text");
        ASSERT_EQ(group.name, "g");
        // An empty family writes no font-family.
        ASSERT_EQ(text.attributes.size(), family.bytes.empty() ? 4u : 5u)
            << "x, y, fill, font-size, font-family and nothing more";
        // A quote that got through unescaped could end the class value early and start a second
        // attribute.
        ASSERT_EQ(group.attributes.size(), 1u);
        if (label.clean) {
            EXPECT_EQ(text.text, label.bytes);
        }
        if (family.bytes.empty()) {
            EXPECT_EQ(text.attributes.count("font-family"), 0u);
        } else if (family.clean) {
            EXPECT_EQ(text.attributes.at("font-family"), family.bytes);
        }
        // A parser turns a literal tab or line end in an attribute into a space, so equality also
        // shows that these were written as character references.
        if (value.clean) {
            EXPECT_EQ(group.attributes.at("class"), value.bytes);
        }
        clean_count += label.clean + family.clean + value.clean;
    }
    // Of 12000 strings about 6800 should be clean: the half that are so by construction, and some
    // 13% of the others, which are short or drew no unwritable piece.
    EXPECT_GT(clean_count, 4000) << "enough clean strings for the round trip to be tested";
    EXPECT_LT(clean_count, 8000) << "enough unwritable strings for the replacement to be tested";
}

TEST(WellFormed, TheStringsOfTheIssueRoundTrip) {
    struct Case {
        std::string label, family, value, unit;
    } const cases[] = {
        {"a<b & c", "\"Times New Roman\", serif", "x\" onload=\"alert(1)", "\"/><script>"},
        {"</text><script>alert(1)</script>", "Verdana", "\t\n\r", "px"},
        {"line one\nline two\r\n\ttabbed", "A&B", "]]>", "<!--"},
    };
    for (auto const& c : cases) {
        ParsedXml const parsed = parseXml(drawingOfStrings(c.label, c.family, c.value, c.unit));
        ASSERT_TRUE(parsed.accepted) << parsed.messages;
        ASSERT_EQ(parsed.elements.size(), 3u);
        EXPECT_EQ(parsed.elements[1].text, c.label);
        EXPECT_EQ(parsed.elements[1].attributes.at("font-family"), c.family);
        // The unit lands directly behind the value in the same attribute, so the third case must
        // read back as "]]><!--".
        EXPECT_EQ(parsed.elements[2].attributes.at("class"), c.value + c.unit);
    }
}

// The string with a NUL is built with its length, 27, because conversion from a plain literal
// would stop at the NUL.
TEST(WellFormed, TheParserRejectsWhatTheWriterMustNeverWrite) {
    // The same parser on raw strings: what the escaper protects against is really rejected.
    std::string const broken[] = {
        "<svg><text>a<b & c</text></svg>",
        "<svg><g class=\"\"Times\"\"/></svg>",
        std::string("<svg><text>a\0b</text></svg>", 27),
        "<svg><text>caf\xE9</text></svg>",
        "<svg><text>\xED\xA0\x80</text></svg>",
        "<svg><text>\xEF\xBF\xBF</text></svg>",
        "<svg><text>\x01</text></svg>",
    };
    for (std::string const& document : broken) EXPECT_FALSE(parseXml(document).accepted) << document;
    // The first broken text, now escaped, is accepted, so the parser does not simply refuse
    // everything.
    EXPECT_TRUE(parseXml("<svg><text>a&lt;b &amp; c</text></svg>").accepted);
}

}  // namespace
