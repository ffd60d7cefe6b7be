#include <svg_writer/markup.hpp>
#include <svg_writer/url.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;  // for the cases with a zero byte

// Bytes shown as escapes, so that a failing case with controls in it can be read.
std::string shown(std::string const& text) {
    std::string out;
    for (char const character : text) {
        auto const byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte >= 0x7F) {
            char const digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        } else {
            out += character;
        }
    }
    return out;
}

void expectRefused(std::string const& url) {
    EXPECT_THROW(svg::Url{url}, std::invalid_argument) << "\"" << shown(url) << "\"";
}

void expectAccepted(std::string const& url) {
    try {
        svg::Url const checked(url);
        EXPECT_EQ(checked.text(), url) << "kept as given";
    } catch (std::invalid_argument const& error) {
        ADD_FAILURE() << "\"" << shown(url) << "\" refused: " << error.what();
    }
}

std::string const refused_schemes[] = {"javascript", "vbscript", "data"};

TEST(Url, RefusesTheSchemesInAnyCase) {
    std::string const cases[] = {
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "JAVASCRIPT:alert(1)",
        "jAvAsCrIpT:void(0)",
        "javascript:",  // nothing after the colon is still the scheme
        "vbscript:msgbox(1)",
        "VBScript:msgbox(1)",
        "VbScRiPt:x",
        "data:text/html,<script>alert(1)</script>",
        "DATA:text/html,x",
        "Data:image/svg+xml;base64,PHN2Zz4=",
        "dAtA:,",
    };
    for (std::string const& url : cases) expectRefused(url);
}

TEST(Url, RefusesSchemesBehindWhatBrowsersStrip) {
    std::string const cases[] = {
        " javascript:alert(1)",
        " JavaScript:alert(1)",
        "   vbscript:x",
        "\x01vbscript:x",
        "\x1F" "data:text/html,x",
        "\0javascript:alert(1)"s,
        "\0\0 \t data:,x"s,
        "java\tscript:alert(1)",
        "java\nscript:alert(1)",
        "java\rscript:alert(1)",
        "\tj\ta\tv\ta\ts\tc\tr\ti\tp\tt\t:x",
        "vb\r\nscript:x",
        "da\nta:,x",
        "DA\tTA:,x",
        "javascript\n:alert(1)",  // between the scheme and its colon
        " \r\n\tJaVa\tScRiPt:alert(1)",
    };
    for (std::string const& url : cases) expectRefused(url);
}

TEST(Url, RefusesEveryLeadingByteUpToBlankAndEveryBreakInTheScheme) {
    for (std::string const& scheme : refused_schemes) {
        for (int byte = 0x00; byte <= 0x20; ++byte) {
            expectRefused(std::string(1, static_cast<char>(byte)) + scheme + ":x");
        }
        for (std::size_t at = 0; at <= scheme.size(); ++at) {
            for (char const removed : {'\t', '\n', '\r'}) {
                std::string url = scheme + ":x";
                url.insert(at, 1, removed);
                expectRefused(url);
            }
        }
    }
}

TEST(Url, AcceptsWhatIsNoRefusedScheme) {
    std::string const cases[] = {
        "https://example.org/?q=a&b",
        "http://example.org/javascript:alert(1)",
        "page.html",
        "#frag",
        "/a/b",
        "./a/b",
        "../up.svg",
        "?q=javascript:x",
        "mailto:x@y",
        "tel:+1-555",
        "ftp://example.org/data:x",
        "",  // a reference to the document itself
        // No scheme at all: the first character that cannot be in a scheme
        // comes before the colon, so the rest is a relative path.
        "a/javascript:b",
        "javascript/a:b",  // a directory named like the scheme
        "data#x:y",
        "./javascript:alert(1)",
        "#javascript:alert(1)",
        "java script:alert(1)",  // a blank is dropped only in front
        "java\x01script:alert(1)",  // other controls only in front, too
        "1javascript:x",  // a scheme begins with a letter
        "+data:,x",
        // Browsers do not decode percent-encoding in a scheme: '%' cannot be
        // in one, so this is a relative path, never run as script.
        "java%73cript:alert(1)",
        "%6Aavascript:alert(1)",
        "data%3Atext/html,x",
        // Other schemes that merely begin or end like a refused one.
        "javascripts:x",
        "xjavascript:x",
        "vbscript2:x",
        "datax:,x",
        "data.x:,x",
        "javascript",  // no colon: a relative path
        "data",
        // Only C0 controls and the blank are stripped in front: DEL, a no-break
        // space and a stray byte (written as U+FFFD) leave no scheme.
        "\x7F" "javascript:x",
        "\xC2\xA0javascript:x",
        "\xFFjavascript:x",
    };
    for (std::string const& url : cases) expectAccepted(url);
}

TEST(Url, KeepsTheTextAsGiven) {
    // The stripping is for the check only.
    EXPECT_EQ(svg::Url(" page.html\t").text(), " page.html\t");
    EXPECT_EQ(svg::Url("HTTPS://Example.org/%41").text(), "HTTPS://Example.org/%41");
    std::string const with_zero = "a\0b"s;
    EXPECT_EQ(svg::Url(with_zero).text(), with_zero);
}

TEST(Url, UncheckedTakesAnything) {
    std::vector<std::string> cases = {
        "javascript:alert(1)", "VBScript:x", "data:image/png;base64,iVBORw0KGgo=", " java\tscript:x",
        "\0data:,x"s, "https://example.org/", "",
    };
    for (std::string const& scheme : refused_schemes) cases.push_back("\r" + scheme + ":x");
    for (std::string const& url : cases) {
        EXPECT_NO_THROW(EXPECT_EQ(svg::Url::unchecked(url).text(), url)) << "\"" << shown(url) << "\"";
    }
}

TEST(Url, RefusalNamesTheScheme) {
    try {
        svg::Url const url(" Java\tScript:alert(1)");
        ADD_FAILURE() << "accepted: " << url.text();
    } catch (std::invalid_argument const& error) {
        EXPECT_NE(std::string(error.what()).find("javascript:"), std::string::npos) << error.what();
    }
}

std::string urlAttribute(std::string const& name, svg::Url const& url) {
    return svg::detail::textOf(
        [&](svg::detail::TextBuffer& out) { svg::detail::appendUrlAttribute(out, name, url); });
}

TEST(Url, AttributeIsEscapedAsAnyAttributeValue) {
    struct Case {
        std::string url, written;
    };
    Case const cases[] = {
        {"https://example.org/?q=a&b", "xlink:href=\"https://example.org/?q=a&amp;b\" "},
        {"#frag", "xlink:href=\"#frag\" "},
        {"", "xlink:href=\"\" "},
        {"a\"b<c>d", "xlink:href=\"a&quot;b&lt;c&gt;d\" "},
        {"a&amp;b", "xlink:href=\"a&amp;amp;b\" "},  // data, not markup: escaped again
        // Never percent-encoded: blanks and non-ASCII characters stay as they are.
        {"a b/caf\xC3\xA9", "xlink:href=\"a b/caf\xC3\xA9\" "},
        {"java%73cript:x", "xlink:href=\"java%73cript:x\" "},
        {"a\tb\nc\rd", "xlink:href=\"a&#9;b&#10;c&#13;d\" "},
        {"caf\xE9", "xlink:href=\"caf\xEF\xBF\xBD\" "},  // a Latin-1 byte: U+FFFD
        {"\0x"s, "xlink:href=\"\xEF\xBF\xBDx\" "},
        {"javascript:alert(\"<1>\")", "xlink:href=\"javascript:alert(&quot;&lt;1&gt;&quot;)\" "},
    };
    for (Case const& c : cases) {
        svg::Url const url = svg::Url::unchecked(c.url);
        EXPECT_EQ(urlAttribute("xlink:href", url), c.written) << "\"" << shown(c.url) << "\"";
        // The same bytes as every other attribute written from a string.
        EXPECT_EQ(urlAttribute("xlink:href", url), svg::attribute("xlink:href", c.url, ""))
            << "\"" << shown(c.url) << "\"";
    }
    EXPECT_EQ(urlAttribute("href", svg::Url("page.html?a=1&b=2")), "href=\"page.html?a=1&amp;b=2\" ");
}

}  // namespace
