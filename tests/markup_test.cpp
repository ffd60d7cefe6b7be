#include <svg_writer/markup.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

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

TEST(Markup, StringValuesKeepZeroBytesWhileArraysEndAtTheFirst) {
    std::string const with_zero("a\0b", 3);
    EXPECT_EQ(svg::attribute("v", with_zero, ""), std::string("v=\"a\0b\" ", 8));
    char const array[6] = {'n', 'o', '\0', 'x', 'y', '\0'};
    EXPECT_EQ(svg::attribute("v", array, ""), "v=\"no\" ");
    char const unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(svg::attribute("v", unterminated, ""), "v=\"abc\" ") << "an array without a zero ends at its end";
}

TEST(Markup, ValuesThatAgreeInSixDigitsAreWrittenAlike) {
    EXPECT_EQ(svg::attribute("x", 1.2345671, ""), svg::attribute("x", 1.2345674, ""));
    EXPECT_NE(svg::attribute("x", 1.23456, ""), svg::attribute("x", 1.23457, ""));
}

}  // namespace
