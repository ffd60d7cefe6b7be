#include <svg_writer/markup.hpp>

#include <gtest/gtest.h>

#include <iomanip>
#include <ios>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace streamed_elsewhere {

struct Label {
    int number;
};
std::ostream& operator<<(std::ostream& out, Label const& label) {
    return out << "label " << label.number;
}
std::string labelAttribute(int number);

}  // namespace streamed_elsewhere

namespace {

TEST(Markup, TagBoundaries) {
    EXPECT_EQ(svg::elemStart("polyline"), "\t<polyline ");
    EXPECT_EQ(svg::elemStart(""), "\t< ");
    EXPECT_EQ(svg::elemEnd("text"), "</text>\n");
    EXPECT_EQ(svg::elemEnd(""), "</>\n");
    EXPECT_EQ(svg::emptyElemEnd(), "/>\n");
}

TEST(Markup, AttributeOfEveryValueKind) {
    using std::string;
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        string text, expected;
    } const cases[] = {
        {svg::attribute("width", 500.0, "px"), "width=\"500px\" "},
        {svg::attribute("stroke-width", 0.5, ""), "stroke-width=\"0.5\" "},
        {svg::attribute("", string(), ""), "=\"\" "},
        {svg::attribute("w", -0.0, "px"), "w=\"-0px\" "},
        {svg::attribute("w", nan, "px"), "w=\"nanpx\" "},
        {svg::attribute("version", "1.1", ""), "version=\"1.1\" "},
        {svg::attribute("n", -42, ""), "n=\"-42\" "},
        {svg::attribute("n", 18446744073709551615ull, ""), "n=\"18446744073709551615\" "},
        {svg::attribute("b", true, ""), "b=\"1\" "},
        {svg::attribute("c", 'z', ""), "c=\"z\" "},
        {svg::attribute("family", string("Verdana"), ""), "family=\"Verdana\" "},
        {svg::attribute("p", static_cast<char const*>("abc"), "%"), "p=\"abc%\" "},
        {svg::attribute("p", static_cast<char const*>(nullptr), ""), "p=\"\" "},
    };
    for (Case const& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(svg::attribute("name", 1.0), "name=\"1\" ") << "the unit may be left out";
}

TEST(Markup, StringValuesReplaceZeroBytesWhileArraysEndAtTheFirst) {
    std::string const with_zero("a\0b", 3);
    EXPECT_EQ(svg::attribute("v", with_zero, ""), "v=\"a\xEF\xBF\xBD" "b\" ") << "NUL is no XML character";
    char const array[6] = {'n', 'o', '\0', 'x', 'y', '\0'};
    EXPECT_EQ(svg::attribute("v", array, ""), "v=\"no\" ");
    char const unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(svg::attribute("v", unterminated, ""), "v=\"abc\" ") << "an array without a zero ends at its end";
}

// Something only a stream can write, whose text needs escaping.
struct Quoted {
    char const* text;
};
std::ostream& operator<<(std::ostream& out, Quoted const& quoted) {
    return out << '"' << quoted.text << '"';
}

TEST(Markup, EveryTextualValueAndTheUnitAreEscaped) {
    using std::string;
    char const array[] = "a<b";
    struct Case {
        string text, expected;
    } const cases[] = {
        {svg::attribute("font-family", string("\"Times New Roman\", serif"), ""),
         "font-family=\"&quot;Times New Roman&quot;, serif\" "},
        {svg::attribute("v", string("a<b & c>\t\n\r"), ""), "v=\"a&lt;b &amp; c&gt;&#9;&#10;&#13;\" "},
        {svg::attribute("v", static_cast<char const*>("\"&\""), ""), "v=\"&quot;&amp;&quot;\" "},
        {svg::attribute("v", array, ""), "v=\"a&lt;b\" "},
        {svg::attribute("v", '"', ""), "v=\"&quot;\" "},
        {svg::attribute("v", '\xE9', ""), "v=\"\xEF\xBF\xBD\" "},  // a lone Latin-1 byte is not UTF-8
        {svg::attribute("v", Quoted{"<x>"}, ""), "v=\"&quot;&lt;x&gt;&quot;\" "},
        {svg::attribute("v", 5.0, "\" onload=\"x"), "v=\"5&quot; onload=&quot;x\" "},
        {svg::attribute("v", string("caf\xE9"), "\xFF"), "v=\"caf\xEF\xBF\xBD\xEF\xBF\xBD\" "},
        {svg::attribute("v", string("caf\xC3\xA9"), ""), "v=\"caf\xC3\xA9\" "},
        // Names are the program's own: written as they are.
        {svg::attribute("a<&\"", 1, ""), "a<&\"=\"1\" "},
    };
    for (Case const& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(svg::elemStart("a&<"), "\t<a&< ");
    EXPECT_EQ(svg::elemEnd("a&<"), "</a&<>\n");
}

// Writes with the stream's own formatting state and tells where it stands,
// which a stream made by attribute() must answer as a classic string stream does.
struct Formatted {
    double value;
};
std::ostream& operator<<(std::ostream& out, Formatted const& formatted) {
    std::streamoff const start = out.tellp();
    out << std::setw(12) << std::setfill('*') << std::showpos << std::fixed << std::setprecision(3)
        << formatted.value << ' ' << std::hex << std::uppercase << 48879 << ' ' << std::boolalpha << true;
    out << " at " << std::dec << std::noshowpos << start << '-' << static_cast<std::streamoff>(out.tellp());
    out.put('!').write("..", 2);
    return out;
}

TEST(Markup, AStreamedValueIsWrittenAsByAClassicStringStream) {
    for (double const value : {-1234.5678, 0.0, 1e300, 3.25}) {
        std::ostringstream expected;
        expected.imbue(std::locale::classic());
        expected << Formatted{value};
        EXPECT_EQ(svg::attribute("v", Formatted{value}), "v=\"" + expected.str() + "\" ");
    }
    EXPECT_EQ(streamed_elsewhere::labelAttribute(7), "label=\"label 7\" ")
        << "a type whose operator<< its header only declares";
}

TEST(Markup, ValuesThatAgreeInSixDigitsAreWrittenAlike) {
    EXPECT_EQ(svg::attribute("x", 1.2345671, ""), svg::attribute("x", 1.2345674, ""));
    EXPECT_NE(svg::attribute("x", 1.23456, ""), svg::attribute("x", 1.23457, ""));
}

}  // namespace
