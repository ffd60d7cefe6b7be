/*
 * Checks the pieces that SVG text is put together from, in two ways. The Markup tests compare
 * whole strings returned by attribute(), elemStart() and elemEnd() with literals, and small
 * structs with an operator<< of their own stand for values that only a stream can write. The Room
 * test calls the writers that take a bare char pointer, giving each a buffer of its declared
 * maximum followed by guard bytes, and fails if the text or any stray byte goes beyond that
 * maximum.
 */
#include <svg_writer/color.hpp>
#include <svg_writer/detail/number.hpp>
#include <svg_writer/detail/point_list.hpp>
#include <svg_writer/element.hpp>
#include <svg_writer/font.hpp>
#include <svg_writer/gradient.hpp>
#include <svg_writer/image.hpp>
#include <svg_writer/markup.hpp>
#include <svg_writer/paint.hpp>
#include <svg_writer/path.hpp>
#include <svg_writer/stroke_style.hpp>
#include <svg_writer/text.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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
// External linkage lets another translation unit that merely declares this operator link to it; in
// the unnamed namespace it would be out of reach. Argument-dependent lookup finds it through
// Label's namespace.
std::ostream& operator<<(std::ostream& out, Label const& label) {
    return out << "label " << label.number;
}
std::string labelAttribute(int number);

}  // namespace streamed_elsewhere

namespace {

// The start leaves a space after the name, and attribute() ends its text with one, so the pieces
// join without separators: start, attributes, then "/>". An empty name is not refused.
TEST(Markup, TagBoundaries) {
    EXPECT_EQ(svg::elemStart("polyline"), "\t<polyline ");
    EXPECT_EQ(svg::elemStart(""), "\t< ");
    EXPECT_EQ(svg::elemEnd("text"), "</text>\n");
    EXPECT_EQ(svg::elemEnd(""), "</>\n");
    EXPECT_EQ(svg::emptyElemEnd(), "/>\n");
}

// The unit goes inside the quotes, right after the value. A bool is written as 1, negative zero
// keeps its sign and a null char pointer gives an empty value. The unsigned case is 2^64 - 1,
// which would come out wrong if it passed through a signed integer or a double.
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
    // The length is given because the constructor from a bare literal would stop at the zero and
    // leave just "a".
    std::string const with_zero("a\0b", 3);
    // The expected bytes are U+FFFD in UTF-8. The literal is split before the b because a hex
    // escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(svg::attribute("v", with_zero, ""), "v=\"a\xEF\xBF\xBD" "b\" ") << "NUL is no XML character";
    char const array[6] = {'n', 'o', '\0', 'x', 'y', '\0'};
    EXPECT_EQ(svg::attribute("v", array, ""), "v=\"no\" ");
    // With no terminator here, a writer that looked for a zero without knowing the array's size
    // would read past the end.
    char const unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(svg::attribute("v", unterminated, ""), "v=\"abc\" ") << "an array without a zero ends at its end";
}

// Something only a stream can write, whose text needs escaping.
struct Quoted {
    char const* text;
};
// Writes its quotes and text raw, so any escaping seen in the result was done by attribute() on
// what the stream received: <x> arrives as "<x>" with bare quotes and leaves as
// &quot;&lt;x&gt;&quot;.
std::ostream& operator<<(std::ostream& out, Quoted const& quoted) {
    return out << '"' << quoted.text << '"';
}

// Tab, newline and carriage return must become character references, since an XML parser turns the
// bare characters in an attribute into spaces. Bytes that are not valid UTF-8 become U+FFFD: the
// lone E9 in the value and the FF in the unit give one each, while the valid pair C3 A9 passes
// unchanged. The unit is escaped like the value, so a quote in it cannot close the attribute.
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
// For 3.25 the text is "******+3.250 BEEF true at 0-28!..": the width of 12 holds for the number
// alone, while the other settings last until changed. The second position, 28, counts what was
// written before it, including " at 0-".
std::ostream& operator<<(std::ostream& out, Formatted const& formatted) {
    // Zero on a fresh string stream, so attribute() has to count from the start of the value and
    // not from the v=" before it.
    std::streamoff const start = out.tellp();
    out << std::setw(12) << std::setfill('*') << std::showpos << std::fixed << std::setprecision(3)
        << formatted.value << ' ' << std::hex << std::uppercase << 48879 << ' ' << std::boolalpha << true;
    out << " at " << std::dec << std::noshowpos << start << '-' << static_cast<std::streamoff>(out.tellp());
    // put and write are unformatted output, which takes another way into the stream buffer than
    // the operators above; their characters must land in the same place.
    out.put('!').write("..", 2);
    return out;
}

TEST(Markup, AStreamedValueIsWrittenAsByAClassicStringStream) {
    // 1e300 in fixed notation has 301 digits before the point, so the value also outgrows any
    // small buffer.
    for (double const value : {-1234.5678, 0.0, 1e300, 3.25}) {
        std::ostringstream expected;
        // The classic locale keeps a global locale from changing the decimal point or grouping
        // digits in the expected text.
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

// ---- Room ----

// The layout the writers below map through: user units as they are.
svg::Layout const unit_layout(svg::Dimensions(0, 0), svg::Layout::TopLeft, 1, svg::Point(0, 0));

// A colour that writes the most, or for variant 1 none.
svg::Color widestColor(std::size_t variant) {
    // Variant 1 is the transparent colour and 2 the largest component, 10 digits. Every other
    // variant takes the smallest, which has 11 characters with its sign.
    if (variant == 1) return svg::Color(svg::Color::Transparent);
    std::int32_t const component =
        variant == 2 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    svg::Color color(svg::Color::Black);
    color.assign(component, component, component);
    return color;
}

// Each writer that writes through a pointer into room made beforehand, with
// that room, given the values that write the most: the longest numbers (a
// negative subnormal, the extremes, NaN and infinity), the widest integers and
// colours, and every enumerator, so that the longest keyword is among them
// whichever it is.
TEST(Room, NoBoundedWriterWritesPastTheRoomMadeForIt) {
    using namespace svg;
    using namespace svg::detail;
    // In six digits the first value is -1.23457e-308, 13 characters, the longest form with an
    // exponent; -0.000123456789 is -0.000123457, 12 characters, the longest without one. -999999.5
    // sits at the edge where rounding moves a number from one form to the other.
    double const numbers[] = {-1.2345678901234567e-308,
                              -2.2250738585072014e-308,
                              -4.9406564584124654e-324,
                              -1.7976931348623157e308,
                              1.7976931348623157e308,
                              -1.2345678901234567e-100,
                              -999999.5,
                              -0.000123456789,
                              -std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity(),
                              0.5};
    std::int64_t const integers[] = {std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), -999, 900};
    using Write = char* (*)(char* out, double number, std::int64_t integer, std::size_t variant);
    // room is the limit declared for the writer and write a lambda that calls it and returns the
    // end of its text. The lambdas capture nothing, so they convert to plain function pointers,
    // and each ignores the parameters its writer has no use for; that lets one loop drive them
    // all.
    struct Case {
        char const* writer;
        std::size_t room;
        Write write;
    } const cases[] = {
        {"writeNumber", max_number_length,
         [](char* out, double number, std::int64_t, std::size_t) { return writeNumber(out, number); }},
        {"writeWholeOrNumber", max_number_length,
         [](char* out, double number, std::int64_t, std::size_t) { return writeWholeOrNumber(out, number); }},
        {"writeInteger", max_integer_length,
         [](char* out, double, std::int64_t integer, std::size_t) { return writeInteger(out, integer); }},
        {"writeColor", max_color_length,
         [](char* out, double, std::int64_t, std::size_t variant) {
             return writeColor(out, widestColor(variant));
         }},
        {"writeFill", max_fill_run,
         [](char* out, double, std::int64_t, std::size_t variant) {
             return writeFill(out, Fill(widestColor(variant)));
         }},
        {"writeStroke", max_stroke_run,
         [](char* out, double number, std::int64_t, std::size_t variant) {
             // A negative width writes nothing: its magnitude writes the most.
             return writeStroke(out, Stroke(number < 0 ? -number : number, widestColor(variant)),
                                unit_layout);
         }},
        {"writeFillStyle", max_fill_style_run,
         [](char* out, double number, std::int64_t, std::size_t variant) {
             Fill fill(Color::Black);
             fill.withOpacity(number).withRule(static_cast<FillRule>(variant));
             return writeFillStyle(out, fill);
         }},
        {"writeStrokeEnds", max_stroke_ends_run,
         [](char* out, double number, std::int64_t, std::size_t variant) {
             return writeStrokeEnds(out, static_cast<Cap>(variant), static_cast<Join>(variant),
                                    number < 0 ? -number : number);
         }},
        {"writeElementOpacity", max_element_opacity_run,
         [](char* out, double number, std::int64_t, std::size_t) {
             Element element;
             element.opacity = number;
             return writeElementOpacity(out, element);
         }},
        {"writeFontSize", max_font_size_run,
         [](char* out, double number, std::int64_t, std::size_t) {
             return writeFontSize(out, Font(number, "serif"), unit_layout);
         }},
        {"writeFontStyle", max_font_style_run,
         [](char* out, double, std::int64_t integer, std::size_t variant) {
             // Variants 0 to 3 take a keyword and variant 4 a numeric weight. The remainder keeps
             // the sign of the integer, so the weight stays within -999 to 999: the smallest
             // 64-bit integer gives -808.
             Weight const keywords[] = {Weight::Normal, Weight::Bold, Weight::Bolder, Weight::Lighter};
             Font font(10, "serif");
             font.withWeight(variant < 4 ? keywords[variant] : Weight(static_cast<int>(integer % 1000)))
                 .withStyle(static_cast<FontStyle>(variant))
                 .withDecoration(static_cast<Decoration>(variant));
             return writeFontStyle(out, font);
         }},
        {"writeRotation", max_rotation_run,
         [](char* out, double number, std::int64_t, std::size_t) {
             // One number serves as the angle and both coordinates, so all of them reach their
             // longest form in the same call.
             return writeRotation(out, number, Point(number, number), unit_layout);
         }},
        {"writePoint", max_point_length,
         [](char* out, double number, std::int64_t, std::size_t) {
             return writePoint(out, Point(number, number), unit_layout);
         }},
        {"writePathCommand", max_path_command_length,
         [](char* out, double number, std::int64_t, std::size_t) {
             // C takes three points, the most of any path command but the arc, which has its own
             // writer and case below.
             Point const points[] = {Point(number, number), Point(number, number), Point(number, number)};
             return writePathCommand(out, 'C', points, 3, unit_layout);
         }},
        {"writeArcCommand", max_arc_command_length,
         [](char* out, double number, std::int64_t, std::size_t variant) {
             // The two low bits of the variant are the two flags: 1 sets the first, 2 the second,
             // 3 both, and 0 and 4 neither.
             return writeArcCommand(out, Point(number, number),
                                    arcTurnAndFlags(number, (variant & 1) != 0, (variant & 2) != 0),
                                    Point(number, number), unit_layout);
         }},
        {"text-anchor", maxKeywordAttributeLength("text-anchor", anchor_names),
         [](char* out, double, std::int64_t, std::size_t variant) {
             return writeKeywordAttribute(out, "text-anchor", anchorName(static_cast<Anchor>(variant)));
         }},
        {"spreadMethod", maxKeywordAttributeLength("spreadMethod", spread_names),
         [](char* out, double, std::int64_t, std::size_t variant) {
             return writeKeywordAttribute(out, "spreadMethod", spreadName(static_cast<Spread>(variant)));
         }},
        {"preserveAspectRatio", maxKeywordAttributeLength("preserveAspectRatio", fit_names),
         [](char* out, double, std::int64_t, std::size_t variant) {
             return writeKeywordAttribute(out, "preserveAspectRatio",
                                          nameOf(static_cast<Fit>(variant), fit_names));
         }},
    };
    // Must be a character that no writer puts out: one that wrote it into the guard would go
    // unnoticed.
    constexpr char untouched = '\x7f';
    // An overrun of up to 64 characters still lands in the string's own memory, where it can be
    // found and reported instead of corrupting the heap.
    constexpr std::size_t guard = 64;
    for (Case const& test : cases) {
        // Each writer gets 11 numbers, 5 integers and 5 variants, 275 calls. The variant is also
        // cast to enumerators, so an enum that grows to a value above 4 needs a higher bound in
        // the loop below.
        std::size_t longest = 0;
        for (double const number : numbers)
            for (std::int64_t const integer : integers)
                for (std::size_t variant = 0; variant < 5; ++variant) {
                    std::string room(test.room + guard, untouched);
                    char* const end = test.write(room.data(), number, integer, variant);
                    auto const written = static_cast<std::size_t>(end - room.data());
                    // Both checks are needed. This one trusts the returned end; the next looks at
                    // the bytes, and so catches a writer that uses space past its room for a
                    // moment but returns an end within it.
                    ASSERT_LE(written, test.room) << test.writer << " wrote " << room.substr(0, written);
                    ASSERT_EQ(room.substr(test.room), std::string(guard, untouched))
                        << test.writer << " wrote past its room after " << room.substr(0, written);
                    if (written > longest) longest = written;
                }
        // A writer that wrote nothing for all its inputs would pass both checks above without
        // testing anything.
        EXPECT_GT(longest, 0U) << test.writer << " wrote nothing: the cases do not reach it";
    }
}

}  // namespace
