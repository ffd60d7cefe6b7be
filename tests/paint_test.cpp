/*
 * Pins the exact attribute text that fills, strokes and fonts write, by comparing their toString
 * output with literal runs. Each object is written under a layout whose scale varies from test to
 * test: colours must ignore it, while stroke widths, dashes and font sizes are multiplied by its
 * size without its sign. The tests also hold which values leave an attribute out, how inherited
 * paint differs from none, and how a family name is escaped. Copies are changed after the fact to
 * show that they share no state with their originals.
 */
#include <svg_writer/font.hpp>
#include <svg_writer/gradient.hpp>
#include <svg_writer/paint.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Fill;
using svg::Font;
using svg::Layout;
using svg::Point;
using svg::Stroke;

// The origin at (7, 8) is there to show that a shift never enters a run; only the scale may.
Layout scaled(double scale) {
    return Layout(Dimensions(500, 500), Layout::BottomLeft, scale, Point(7, 8));
}

// The value 99 is no palette entry and must fall back to "none" instead of reading past the known
// colours.
TEST(Fill, RunIsTheSameUnderEveryLayout) {
    EXPECT_EQ(Fill(Color::Transparent).toString(scaled(1)), "fill=\"none\" ");
    EXPECT_EQ(Fill(Color::Silver).toString(scaled(1)), "fill=\"rgb(192,192,192)\" ");
    EXPECT_EQ(Fill(Color::Silver).toString(scaled(-3)), "fill=\"rgb(192,192,192)\" ");
    EXPECT_EQ(Fill(static_cast<Color::Defaults>(99)).toString(scaled(1)), "fill=\"none\" ");
}

// The palette entry still matters after the components are replaced: assign does not clear
// transparency, so a colour that starts as Transparent is written as "none" whatever r, g and b
// are.
Color assigned(Color::Defaults palette_entry, std::int32_t r, std::int32_t g, std::int32_t b) {
    Color color(palette_entry);
    color.assign(r, g, b);
    return color;
}

TEST(Fill, TakesAnyColour) {
    // Both kinds of argument convert as implicitly as the palette name alone did.
    static_assert(std::is_convertible_v<Color::Defaults, Fill>);
    // Making a constructor explicit would turn this false and stop the build, before any call that
    // passes a bare colour as a fill could break.
    static_assert(std::is_convertible_v<Color, Fill>);
    struct Case {
        char const* what;
        Color color;
        char const* run;
    } const cases[] = {
        {"assigned components", assigned(Color::Black, 1, 2, 3), "fill=\"rgb(1,2,3)\" "},
        {"components past 255, unclamped", assigned(Color::Red, -1, 256, 1000), "fill=\"rgb(-1,256,1000)\" "},
        {"a palette entry", Color(Color::Orange), "fill=\"rgb(255,165,0)\" "},
        {"the transparent colour", Color(Color::Transparent), "fill=\"none\" "},
        {"a value outside the palette", Color(static_cast<Color::Defaults>(15)), "fill=\"none\" "},
        {"a transparent colour given components", assigned(Color::Transparent, 1, 2, 3), "fill=\"none\" "},
    };
    // Builds the fill both ways, by direct construction and by the implicit conversion below, and
    // under different scales. Both must give the same run, with components such as -1 and 1000
    // passed through unclamped.
    for (auto const& c : cases) {
        Fill const fill(c.color);
        EXPECT_EQ(fill.toString(scaled(1)), c.run) << c.what;
        Fill const converted = c.color;
        EXPECT_EQ(converted.toString(scaled(-2)), c.run) << c.what;
    }
}

// Changes the components and the transparent flag after the fill was made. A fill that only
// referred to the colour would now write "none".
TEST(Fill, KeepsItsOwnCopyOfTheColour) {
    Color color = assigned(Color::Black, 1, 2, 3);
    Fill const fill(color);
    color.assign(4, 5, 6);
    color.transparent = true;
    EXPECT_EQ(fill.toString(scaled(1)), "fill=\"rgb(1,2,3)\" ");
}

TEST(Stroke, RunsUnderScale) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The width is multiplied by the size of the scale: 0.5 at -3 gives 1.5, and 5 at 0 gives 0,
    // which still writes its run. Six digits turn 1234567 into 1.23457e+06. The sign is tested on
    // the stored width, so -1 at scale -1 writes nothing although the product would be positive,
    // and even the smallest negative double counts as negative.
    struct Case {
        double width;
        Color::Defaults color;
        double scale;
        char const* run;
    } const cases[] = {
        {3, Color::Black, 1, "stroke-width=\"3\" stroke=\"rgb(0,0,0)\" "},
        {0.5, Color::Black, 1, "stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" "},
        {0.5, Color::Red, 2, "stroke-width=\"1\" stroke=\"rgb(255,0,0)\" "},
        {1234567, Color::Black, 1, "stroke-width=\"1.23457e+06\" stroke=\"rgb(0,0,0)\" "},
        {0, Color::Transparent, 1, "stroke-width=\"0\" stroke=\"none\" "},
        {-0.0, Color::Black, 1, "stroke-width=\"-0\" stroke=\"rgb(0,0,0)\" "},
        {nan, Color::Black, 1, "stroke-width=\"nan\" stroke=\"rgb(0,0,0)\" "},
        // A negative scale mirrors; the width keeps the size of the scale only.
        {2, Color::Black, -1, "stroke-width=\"2\" stroke=\"rgb(0,0,0)\" "},
        {0.5, Color::Black, -3, "stroke-width=\"1.5\" stroke=\"rgb(0,0,0)\" "},
        {0, Color::Black, -1, "stroke-width=\"0\" stroke=\"rgb(0,0,0)\" "},
        {-0.0, Color::Black, -1, "stroke-width=\"-0\" stroke=\"rgb(0,0,0)\" "},
        {5, Color::Black, 0, "stroke-width=\"0\" stroke=\"rgb(0,0,0)\" "},
        // Below zero writes nothing, judged on the stored width before scaling.
        {-1, Color::Transparent, 1, ""},
        {-1, Color::Red, 1, ""},
        {-1, Color::Red, -1, ""},
        {-std::numeric_limits<double>::denorm_min(), Color::Black, 1, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Stroke(c.width, Color(c.color)).toString(scaled(c.scale)), c.run) << "width " << c.width;
}

// Paint left to the parent writes none of its own, but the style set on it;
// "none" writes itself alone. A gradient kept on inherited paint is not named.
TEST(Paint, FromTheParentOrNone) {
    LinearGradient const sky(Id("sky"), Point(0, 0), Point(1, 0));
    Fill inherited_with_server = Fill::inherited();
    // Gives the inherited fill a gradient that it could name, so the empty run expected below
    // shows that inheriting takes precedence.
    inherited_with_server.server = Ref(sky);
    // Holds finished text and not paint objects, so fills and strokes can share the table. The two
    // kinds of "none" differ: a fill still writes an opacity set on it, while a stroke drops its
    // dashes and opacity. An inherited stroke keeps its style, scaled as usual: {3, 1} with offset
    // 1 at -2 gives 6,2 and 2.
    struct Case {
        std::string written, run;
    } const cases[] = {
        {Fill::inherited().toString(scaled(2)), ""},
        {Fill::inherited().withOpacity(0.25).withRule(FillRule::EvenOdd).toString(scaled(2)),
         "fill-opacity=\"0.25\" fill-rule=\"evenodd\" "},
        {inherited_with_server.toString(scaled(2)), ""},
        {Fill::none().toString(scaled(2)), "fill=\"none\" "},
        {Fill::none().withOpacity(0.5).toString(scaled(2)), Fill(Color::Transparent).withOpacity(0.5).toString(scaled(2))},
        {Stroke::inherited().toString(scaled(-2)), ""},
        {Stroke::inherited().withOpacity(0.5).withDash({3, 1}, 1).withCap(Cap::Round).toString(scaled(-2)),
         "stroke-opacity=\"0.5\" stroke-dasharray=\"6,2\" stroke-dashoffset=\"2\" stroke-linecap=\"round\" "},
        {Stroke::none().toString(scaled(-2)), "stroke=\"none\" "},
        {Stroke::none().withDash({3, 1}).withOpacity(0.5).toString(scaled(-2)), "stroke=\"none\" "},
        {Stroke(-1, Color(Color::Red)).withDash({3, 1}).toString(scaled(-2)), ""},
    };
    for (Case const& c : cases) EXPECT_EQ(c.written, c.run);
}

// A stroke must take its components from the colour as assigned, not from the palette entry it
// started as.
TEST(Stroke, TakesAnAssignedColour) {
    Color custom(Color::Black);
    custom.assign(1, 2, 3);
    EXPECT_EQ(Stroke(1, custom).toString(scaled(1)), "stroke-width=\"1\" stroke=\"rgb(1,2,3)\" ");
}

// The size scales as a stroke width does: 10 at 1.5 and at -1.5 both give 15.
TEST(Font, RunsUnderScale) {
    EXPECT_EQ(Font(10, "Verdana").toString(scaled(1)), "font-size=\"10\" font-family=\"Verdana\" ");
    EXPECT_EQ(Font(10, "Verdana").toString(scaled(1.5)), "font-size=\"15\" font-family=\"Verdana\" ");
    EXPECT_EQ(Font(10, "Verdana").toString(scaled(-1.5)), "font-size=\"15\" font-family=\"Verdana\" ");
}

// A size SVG refuses, or none, and an empty family leave the text the parent's.
TEST(Font, WithoutAUsableSizeOrAFamilyWritesNeither) {
    // Size and family are judged separately, so losing one keeps the other, and weight and style
    // are written even without both.
    struct Case {
        Font font;
        std::string run;
    } const cases[] = {
        {Font(-4, "Verdana"), "font-family=\"Verdana\" "},
        {Font(0, "Verdana"), "font-family=\"Verdana\" "},
        {Font(-0.0, "Verdana"), "font-family=\"Verdana\" "},
        {Font(std::numeric_limits<double>::quiet_NaN(), "Verdana"), "font-family=\"Verdana\" "},
        {Font(std::numeric_limits<double>::infinity(), "Verdana"), "font-family=\"Verdana\" "},
        {Font(std::numeric_limits<double>::denorm_min(), ""), "font-size=\"9.88131e-324\" "},
        {Font(12, ""), "font-size=\"24\" "},
        {Font::inherited(), ""},
        {Font::inherited().withWeight(Weight::Bold).withStyle(FontStyle::Italic),
         "font-weight=\"bold\" font-style=\"italic\" "},
    };
    // The scale of -2 doubles the sizes: 12 becomes 24, and the smallest positive double becomes
    // 9.88131e-324, so being tiny is no reason to be refused.
    for (Case const& c : cases) EXPECT_EQ(c.font.toString(scaled(-2)), c.run) << c.run;
}

TEST(Font, FamilyIsEscaped) {
    // The attribute is enclosed in double quotes, so those must be escaped while apostrophes may
    // stay. The byte DC followed by a letter is not valid UTF-8 and becomes the replacement
    // character, EF BF BD; the valid pair C3 9C passes unchanged. The literals are split because
    // "b" and "e" are hex digits and would be read as part of the escape.
    struct Case {
        std::string family, written;
    } const cases[] = {
        {"\"Times New Roman\", serif", "&quot;Times New Roman&quot;, serif"},
        {"'DejaVu Sans', sans-serif", "'DejaVu Sans', sans-serif"},
        {"A&B <Sans>", "A&amp;B &lt;Sans&gt;"},
        {"\xC3\x9C" "bersicht", "\xC3\x9C" "bersicht"},
        {"\xDC" "bersicht", "\xEF\xBF\xBD" "bersicht"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Font(10, c.family).toString(scaled(1)), "font-size=\"10\" font-family=\"" + c.written + "\" ");
}

TEST(AttributeObjects, CopiesAreIndependent) {
    Font original(10, "Verdana");
    Font const copy(original);
    // The family is a string and the size a number; both change after the copy, which must still
    // write the first values.
    original.family = "Arial";
    original.size = 1;
    EXPECT_EQ(copy.toString(scaled(1)), "font-size=\"10\" font-family=\"Verdana\" ");

    Stroke stroke(3, Color(Color::Black));
    Stroke const stroke_copy(stroke);
    // Changes the colour in place through its own method, which would show in the copy if the two
    // strokes shared one colour.
    stroke.color.assign(9, 9, 9);
    stroke.width = 4;
    EXPECT_EQ(stroke_copy.toString(scaled(1)), "stroke-width=\"3\" stroke=\"rgb(0,0,0)\" ");
}

}  // namespace
