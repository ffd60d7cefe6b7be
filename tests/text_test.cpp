/*
 * Compares the SVG text that Text::toString writes with expected strings, for texts placed at a
 * point, built of runs, laid out as lines or set along a path. Small builders make the sample
 * texts, and most tables hold a text beside the exact output expected under one shared bottom-left
 * layout. Where several origins and scales are covered, attributes are read back out of the output
 * as numbers and held against the library's own point mapping, or short fragments are searched
 * for. The exact comparisons also fix attribute order and spacing, so a change in either shows up
 * here even if the drawing would look the same.
 */
#include <svg_writer/text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using svg::Anchor;
using svg::Baseline;
using svg::BaselineShift;
using svg::Color;
using svg::Decoration;
using svg::Dimensions;
using svg::Fill;
using svg::Font;
using svg::FontStyle;
using svg::Id;
using svg::Layout;
using svg::Length;
using svg::Point;
using svg::Ref;
using svg::Span;
using svg::Stroke;
using svg::Text;
using svg::Weight;

// With the origin at the bottom, scale 1 and no offset, x is written as given and y is taken from
// the height of 500: the point (5, 77) used throughout becomes x 5, y 423.
Layout const demo_layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));

// The default stroke has width -1, and the expected lines show that such a stroke writes no
// attributes at all. A width of 0 is different: it is still written, as stroke-width="0".
Text label(std::string const& content = "Kavrel SVG", Stroke const& stroke = Stroke(-1, Color(Color::Transparent))) {
    return Text(Point(5, 77), content, Fill(Color::Silver), Font(10, "Verdana"), stroke);
}

// Each line is matched in full, tab, newline and the space before ">" included. Scale 2 gives x
// 10, y 500 - 154 = 346 and font size 20, while a right-hand origin turns x 5 into 495. An
// inherited fill or font writes no attribute, a fill or stroke of none writes "none", and a font
// size of 0 drops font-size but keeps the family.
TEST(Text, ElementLines) {
    struct Case {
        Text text;
        Layout layout;
        char const* line;
    } const cases[] = {
        {label(), demo_layout,
         "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" "
         ">Kavrel SVG</text>\n"},
        {label("Kavrel SVG", Stroke(2, Color(Color::Black))), demo_layout,
         "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" stroke-width=\"2\" stroke=\"rgb(0,0,0)\" "
         "font-size=\"10\" font-family=\"Verdana\" >Kavrel SVG</text>\n"},
        {label("Kavrel SVG", Stroke(0, Color(Color::Black))), demo_layout,
         "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" stroke-width=\"0\" stroke=\"rgb(0,0,0)\" "
         "font-size=\"10\" font-family=\"Verdana\" >Kavrel SVG</text>\n"},
        {label(""), demo_layout,
         "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" ></text>\n"},
        // The anchor is scaled, then flipped against the unscaled height; the size is only scaled.
        {label(), Layout(Dimensions(500, 500), Layout::BottomLeft, 2, Point(0, 0)),
         "\t<text x=\"10\" y=\"346\" fill=\"rgb(192,192,192)\" font-size=\"20\" font-family=\"Verdana\" "
         ">Kavrel SVG</text>\n"},
        {label(), Layout(Dimensions(500, 500), Layout::TopRight, 1, Point(0, 0)),
         "\t<text x=\"495\" y=\"77\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" "
         ">Kavrel SVG</text>\n"},
        // Without a stroke, or with paint and a font of the parent's: nothing of its own.
        {Text(Point(5, 77), "a", Fill(Color::Silver), Font(10, "Verdana")), demo_layout,
         "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" "
         ">a</text>\n"},
        {Text(Point(5, 77), "a", Fill::inherited(), Font::inherited()), demo_layout,
         "\t<text x=\"5\" y=\"423\" >a</text>\n"},
        {Text(Point(5, 77), "a", Fill::none(), Font(0, "Verdana"), Stroke::none()), demo_layout,
         "\t<text x=\"5\" y=\"423\" fill=\"none\" stroke=\"none\" font-family=\"Verdana\" >a</text>\n"},
    };
    // The text and layout are both part of the case, so one loop covers changes to either.
    for (auto const& c : cases) EXPECT_EQ(c.text.toString(c.layout), c.line);
}

// Offsets are in user units, before the layout is applied: moving up by 10 takes y from 77 to 87,
// which is written as 500 - 87 = 413.
TEST(Text, OffsetMovesOnlyTheAnchor) {
    Text moved = label();
    moved.offset(Point(10, 10));
    EXPECT_EQ(moved.toString(demo_layout),
              "\t<text x=\"15\" y=\"413\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" "
              ">Kavrel SVG</text>\n");
    // Offsets add up: (5, 77) moved by (1, 1) and then (2, 2) ends at (8, 80), with font size and
    // content as they were.
    Text twice = label();
    twice.offset(Point(1, 1));
    twice.offset(Point(2, 2));
    EXPECT_EQ(twice.origin.x, 8);
    EXPECT_EQ(twice.origin.y, 80);
    EXPECT_EQ(twice.font.size, 10);
    EXPECT_EQ(twice.content, "Kavrel SVG");
}

// Markup characters become entities while both kinds of quotes stay, since they need no escape in
// element content. A carriage return is written as a character reference because an XML parser
// would otherwise normalize it to a newline. A NUL and the lone byte E9, which is not valid UTF-8,
// each become U+FFFD, whereas the valid pair C3 A9 passes through. The explicit length 16 keeps
// the NUL and the "!" after it, where a plain literal would end at the NUL.
TEST(Text, ContentIsEscapedAsText) {
    struct Case {
        std::string content, written;
    } const cases[] = {
        {"a<b & c", "a&lt;b &amp; c"},
        {"</text><script>alert(1)</script>", "&lt;/text&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"quoted\" 'too'", "\"quoted\" 'too'"},
        {std::string("two\nlines\ttab\r\0!", 16), "two\nlines\ttab&#13;\xEF\xBF\xBD!"},
        {"caf\xC3\xA9 caf\xE9", "caf\xC3\xA9 caf\xEF\xBF\xBD"},
    };
    // The surrounding tag is the same for every case, so a mismatch can only come from the content
    // or from a change to the common attributes.
    for (auto const& c : cases)
        EXPECT_EQ(label(c.content).toString(demo_layout),
                  "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" >" +
                      c.written + "</text>\n");
}

// Double quotes in the family have to become &quot;, or they would end the attribute early. The
// content of the same text goes through the element rules, so both kinds of escaping are seen in
// one line.
TEST(Text, FamilyIsEscapedAsAnAttributeValue) {
    Text const text(Point(5, 77), "a<b & c", Fill(Color::Silver), Font(10, "\"Times New Roman\", serif"),
                    Stroke(-1, Color(Color::Transparent)));
    EXPECT_EQ(text.toString(demo_layout),
              "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" "
              "font-family=\"&quot;Times New Roman&quot;, serif\" >a&lt;b &amp; c</text>\n");
}

// ---- Runs, lines and paths ----

double const not_a_number = std::numeric_limits<double>::quiet_NaN();
// Used with the NaN above to check that values which are not finite leave their attribute out
// instead of writing "nan" or "inf".
double const infinity = std::numeric_limits<double>::infinity();

// Passes no stroke at all, unlike label(), so the output holds fill and font only and matches
// plain_start.
Text plain(std::string const& content = "v") {
    return Text(Point(5, 77), content, Fill(Color::Black), Font(10, "Verdana"));
}

// Starts from the same point as plain(), but a text along a path writes no x or y, which is why
// its output begins with along_start instead of plain_start.
Text along(std::string const& content = "v") { return plain(content).alongPath(Ref(Id("curve"))); }

// Everything written before the optional attributes and the closing ">" for plain() under
// demo_layout. It has to change together with plain(), since the expected lines are built by
// appending to it.
std::string const plain_start =
    "\t<text x=\"5\" y=\"423\" fill=\"rgb(0,0,0)\" font-size=\"10\" font-family=\"Verdana\" ";
std::string const along_start = "\t<text fill=\"rgb(0,0,0)\" font-size=\"10\" font-family=\"Verdana\" ";

// Runs added with << become tspans after the text's own content, and each writes only what was set
// on it. In the lines cases, a height of 12 is added downwards on the page: y goes 423, 435, 447,
// and the empty second line still takes up its step. A list of shifts is dropped whole if one
// entry is not finite, so {1, NaN} writes no dx rather than a shorter list that would shift the
// wrong glyphs.
TEST(TextRuns, ElementLines) {
    struct Case {
        char const* what;
        Text text;
        std::string line;
    } const cases[] = {
        {"a superscript", plain() << Span("2").withBaselineShift(BaselineShift::Super),
         plain_start + ">v<tspan baseline-shift=\"super\" >2</tspan></text>\n"},
        {"a subscript, a length up, and one that is not a number",
         plain() << Span("i").withBaselineShift(BaselineShift::Sub) << Span("u").withBaselineShift(-1.5)
                 << Span("n").withBaselineShift(not_a_number),
         plain_start +
             ">v<tspan baseline-shift=\"sub\" >i</tspan><tspan baseline-shift=\"-1.5\" >u</tspan>"
             "<tspan >n</tspan></text>\n"},
        {"paint of its own", plain() << Span("x").withFill(Fill(Color::Silver)).withStroke(Stroke(0.5, Color(Color::Red))),
         plain_start + ">v<tspan fill=\"rgb(192,192,192)\" stroke-width=\"0.5\" stroke=\"rgb(255,0,0)\" "
                       ">x</tspan></text>\n"},
        {"a font, and a weight set before it stays",
         plain() << Span("b").withWeight(Weight::Bold).withFont(Font(8, "serif")),
         plain_start + ">v<tspan font-size=\"8\" font-family=\"serif\" font-weight=\"bold\" >b</tspan></text>\n"},
        {"a font's own weight wins", plain() << Span("b").withWeight(Weight::Bold).withFont(Font(8, "serif").withWeight(Weight::Normal)),
         plain_start + ">v<tspan font-size=\"8\" font-family=\"serif\" font-weight=\"normal\" >b</tspan></text>\n"},
        {"style and decoration alone",
         plain() << Span("e").withStyle(FontStyle::Italic).withDecoration(Decoration::Underline),
         plain_start + ">v<tspan font-style=\"italic\" text-decoration=\"underline\" >e</tspan></text>\n"},
        {"glyph shifts and turns under a bottom origin: up is negative, turns flip",
         plain() << Span("ab").withDx({1, 2.5}).withDy({3}).withRotate({15, -15}),
         plain_start + ">v<tspan dx=\"1 2.5\" dy=\"-3\" rotate=\"-15 15\" >ab</tspan></text>\n"},
        {"a list with a NaN or an infinity, and an empty one, write nothing",
         plain() << Span("ab").withDx({1, not_a_number}).withDy({infinity}).withRotate({}),
         plain_start + ">v<tspan >ab</tspan></text>\n"},
        {"a position of its own", plain() << Span("p").withPosition(Point(20, 30)),
         plain_start + ">v<tspan x=\"20\" y=\"470\" >p</tspan></text>\n"},
        {"a run escaped as any text", plain() << Span("a<b & \xE9</tspan>"),
         plain_start + ">v<tspan >a&lt;b &amp; \xEF\xBF\xBD&lt;/tspan&gt;</tspan></text>\n"},
        {"lines, an empty one among them, each 12 further down",
         Text::lines(Point(5, 77), {"one", "", "three"}, 12, Fill(Color::Black), Font(10, "Verdana")),
         plain_start + "><tspan x=\"5\" y=\"423\" >one</tspan><tspan x=\"5\" y=\"435\" ></tspan>"
                       "<tspan x=\"5\" y=\"447\" >three</tspan></text>\n"},
        {"a run after the lines continues the last",
         Text::lines(Point(5, 77), {"one", "two"}, 12, Fill(Color::Black), Font(10, "Verdana")) << Span("!"),
         plain_start + "><tspan x=\"5\" y=\"423\" >one</tspan><tspan x=\"5\" y=\"435\" >two</tspan>"
                       "<tspan >!</tspan></text>\n"},
        {"lines of a height that is not a number stay on the first line's x",
         Text::lines(Point(5, 77), {"one", "two"}, not_a_number, Fill(Color::Black), Font(10, "Verdana")),
         plain_start + "><tspan x=\"5\" y=\"423\" >one</tspan><tspan x=\"5\" >two</tspan></text>\n"},
        {"no lines", Text::lines(Point(5, 77), {}, 12, Fill(Color::Black), Font(10, "Verdana")),
         plain_start + "></text>\n"},
        {"along a path: no point, no turn", along().withRotation(30),
         along_start + "><textPath xlink:href=\"#curve\" >v</textPath></text>\n"},
        {"a start offset in user units", along().withStartOffset(10),
         along_start + "><textPath xlink:href=\"#curve\" startOffset=\"10\" >v</textPath></text>\n"},
        {"half way, and a run along with it", along().withStartOffset(Length::percent(50)) << Span("w"),
         along_start + "><textPath xlink:href=\"#curve\" startOffset=\"50%\" >v<tspan >w</tspan></textPath></text>\n"},
        {"a length as given, negative too; the last offset set holds",
         along().withStartOffset(4).withStartOffset(Length::mm(-2)),
         along_start + "><textPath xlink:href=\"#curve\" startOffset=\"-2mm\" >v</textPath></text>\n"},
        {"an offset that is not a number writes none", along().withStartOffset(not_a_number),
         along_start + "><textPath xlink:href=\"#curve\" >v</textPath></text>\n"},
        {"along a path, a run's position and a single line's are not written: the path places them",
         Text::lines(Point(5, 77), {"one"}, 12, Fill(Color::Black), Font(10, "Verdana")).alongPath(Ref(Id("curve")))
             << Span("p").withPosition(Point(20, 30)),
         along_start + "><textPath xlink:href=\"#curve\" ><tspan >one</tspan><tspan >p</tspan></textPath></text>\n"},
        {"an unchecked path, escaped", plain().alongPath(Ref::unchecked(Id("page-curve"))),
         along_start + "><textPath xlink:href=\"#page-curve\" >v</textPath></text>\n"},
        {"baseline and spacing, after the anchor and before opacity and the turn",
         plain().withAnchor(Anchor::Middle).withBaseline(Baseline::Central).withLetterSpacing(-0.5).withWordSpacing(4)
             .withRotation(90).withOpacity(0.5),
         plain_start + "text-anchor=\"middle\" dominant-baseline=\"central\" letter-spacing=\"-0.5\" "
                       "word-spacing=\"4\" opacity=\"0.5\" transform=\"rotate(-90 5 423)\" >v</text>\n"},
        {"spacing that is not a number writes nothing", plain().withLetterSpacing(not_a_number).withWordSpacing(-infinity),
         plain_start + ">v</text>\n"},
    };
    // The trace names the case in a failure message, which helps because many of the expected
    // lines differ by a single attribute.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text.toString(demo_layout), c.line);
    }
}

// Two lines on one path are refused, whereas the table above shows a single line being accepted
// with its position left out.
TEST(TextRuns, LinesCannotFollowOnePath) {
    Text lines = Text::lines(Point(5, 77), {"one", "two"}, 12, Fill(Color::Black), Font(10, "Verdana"));
    // Output taken before the failing call shows that the exception leaves the text unchanged: it
    // must still write as positioned lines, with no trace of the path.
    std::string const before = lines.toString(demo_layout);
    EXPECT_THROW(lines.alongPath(Ref(Id("curve"))), std::invalid_argument);
    EXPECT_EQ(lines.toString(demo_layout), before);
}

TEST(TextRuns, EveryBaselineKeyword) {
    std::pair<Baseline, char const*> const keywords[] = {
        {Baseline::Auto, "auto"},
        {Baseline::Middle, "middle"},
        {Baseline::Central, "central"},
        {Baseline::Hanging, "hanging"},
        {Baseline::Alphabetic, "alphabetic"},
        {Baseline::Mathematical, "mathematical"},
        {Baseline::TextBeforeEdge, "text-before-edge"},
        {Baseline::TextAfterEdge, "text-after-edge"},
        {Baseline::Ideographic, "ideographic"},
    };
    for (auto const& [baseline, keyword] : keywords)
        EXPECT_EQ(plain().withBaseline(baseline).toString(demo_layout),
                  plain_start + "dominant-baseline=\"" + keyword + "\" >v</text>\n");
    // A value that matches none of the enumerators writes no attribute, rather than an empty or
    // made-up keyword.
    EXPECT_EQ(plain().withBaseline(static_cast<Baseline>(40)).toString(demo_layout), plain_start + ">v</text>\n");
}

// The value of name="..." in the text from `from` on, as a number; NaN when it is not there.
double numberAfter(std::string const& text, std::size_t from, std::string const& name) {
    // The leading space makes the name match as a whole: looking for x does not stop at dx="2",
    // because the character before that x is a d.
    std::string const key = " " + name + "=\"";
    std::size_t const at = text.find(key, from);
    if (at == std::string::npos) return not_a_number;
    // Conversion stops at the first character that is no part of a number, so a closing quote or a
    // unit is ignored and a list yields its first entry. A value that does not start with a number
    // makes std::stod throw, which fails the test.
    return std::stod(text.substr(at + key.size()));
}

// The text of each tspan's start tag, in order.
std::vector<std::string> spanTags(std::string const& text) {
    std::vector<std::string> tags;
    // Moving on by one character keeps the search from finding the same tag again. Each piece ends
    // before the first ">", so an attribute looked up in it cannot come from a later run.
    for (std::size_t at = text.find("<tspan "); at != std::string::npos; at = text.find("<tspan ", at + 1))
        tags.push_back(text.substr(at, text.find('>', at) - at));
    return tags;
}

// The allowance grows with the wanted value and never falls below 1e-9, so that a wanted 0 can
// still be met; at 30 it is 3.1e-8. A missing attribute arrives as NaN, which is near nothing and
// therefore fails.
void expectNear(double written, double wanted, char const* what) {
    EXPECT_NEAR(written, wanted, 1e-9 * (1 + std::abs(wanted))) << what;
}

// Every mapped value checked against the mapping of points: a displacement is
// the difference of two mapped points, so its sign comes from the layout alone.
TEST(TextRuns, MappedUnderEveryOriginAndScale) {
    // Four origins times three scales give twelve layouts. The scale of -1 reverses both axes, so
    // a sign taken from the origin alone would be wrong there.
    for (Layout::Origin const origin : {Layout::TopLeft, Layout::TopRight, Layout::BottomLeft, Layout::BottomRight}) {
        for (double const scale : {1.0, 2.5, -1.0}) {
            // The origin appears in the trace as its enumerator's number, not its name.
            SCOPED_TRACE("origin " + std::to_string(origin) + ", scale " + std::to_string(scale));
            // The offset (3, 4) is not zero, so a displacement that wrongly included it would be
            // caught: it has to cancel between two mapped points.
            Layout const layout(Dimensions(200, 100), origin, scale, Point(3, 4));
            // Sizes and spacings have no direction, so they scale by the absolute value; at scale
            // -1 a font size of 6 stays 6.
            double const size = std::abs(scale);
            // The two lines become the first two tspans and the run "c" the third. Only the run
            // has its own position, shifts, turn and font, which is what the indexes 0 to 2 below
            // rely on.
            Text text = Text::lines(Point(20, 30), {"a", "b"}, 12, Fill(Color::Black), Font(10, "Verdana"))
                        << Span("c").withPosition(Point(40, 50)).withDx({2}).withDy({3}).withRotate({30})
                               .withBaselineShift(4).withFont(Font(6, "serif"));
            // The setters change the text in place, so their result can be dropped here.
            text.withLetterSpacing(1.5).withWordSpacing(2).withRotation(30);
            std::string const line = text.toString(layout);
            std::vector<std::string> const tags = spanTags(line);
            // Has to come before the indexing below: an ASSERT leaves the test at once, so a
            // missing tspan is reported and not read out of bounds.
            ASSERT_EQ(tags.size(), 3u) << line;
            double const x = svg::translateX(20, layout), y = svg::translateY(30, layout);
            expectNear(numberAfter(tags[0], 0, "x"), x, "the first line at the text's point");
            expectNear(numberAfter(tags[0], 0, "y"), y, "the first line at the text's point");
            expectNear(numberAfter(tags[1], 0, "x"), x, "the second line at the same x");
            // Taken as second minus first, so a positive step means down the page, where SVG's y
            // grows. Under BottomLeft at scale 2.5 the first y is 100 - 2.5 * 34 = 15 and the
            // second 45, a step of 12 * 2.5 = 30.
            double const step = numberAfter(tags[1], 0, "y") - numberAfter(tags[0], 0, "y");
            EXPECT_GT(step, 0) << "the second line further down the page";
            expectNear(step, 12 * size, "a line height apart, scaled");
            expectNear(numberAfter(tags[2], 0, "x"), svg::translateX(40, layout), "the run's position");
            expectNear(numberAfter(tags[2], 0, "y"), svg::translateY(50, layout), "the run's position");
            // A shift of 2 is the distance between the mapped 40 and 42: at scale 2.5 that is 5
            // with a left origin and -5 with a right one.
            expectNear(numberAfter(tags[2], 0, "dx"), svg::translateX(42, layout) - svg::translateX(40, layout),
                       "dx, the displacement of the mapped x");
            expectNear(numberAfter(tags[2], 0, "dy"), svg::translateY(53, layout) - svg::translateY(50, layout),
                       "dy, the displacement of the mapped y");
            // A glyph turns the way the whole text turns: the angle rule, written once for both.
            std::size_t const rotate_at = line.find("transform=\"rotate(");
            // Without this check a missing rotation would send npos into the arithmetic on the
            // next line.
            ASSERT_NE(rotate_at, std::string::npos);
            // 18 is the length of transform="rotate( so the conversion starts at the angle and
            // stops at the space before the center.
            double const turn = std::stod(line.substr(rotate_at + 18));
            expectNear(numberAfter(tags[2], 0, "rotate"), turn, "a glyph's turn as the text's");
            // No sign change is expected here, unlike dy: a positive baseline shift means up in
            // SVG itself, so only its size depends on the layout.
            expectNear(numberAfter(tags[2], 0, "baseline-shift"), 4 * size, "the shift scaled, up whatever the origin");
            expectNear(numberAfter(tags[2], 0, "font-size"), 6 * size, "the run's font scaled");
            expectNear(numberAfter(line, 0, "letter-spacing"), 1.5 * size, "letter spacing scaled");
            expectNear(numberAfter(line, 0, "word-spacing"), 2 * size, "word spacing scaled");
            // The offset is a distance along the curve, so it too takes the scale without its
            // sign: 10 becomes 25 at scale 2.5 and stays 10 at -1.
            std::string const on_path = along().withStartOffset(10).toString(layout);
            expectNear(numberAfter(on_path, 0, "startOffset"), 10 * size, "the offset along the path scaled");
        }
    }
}

// A run's dx goes along the user's x, turned around where the layout turns
// x around; along a path it goes on along the path whatever the layout, as
// the start offset does, scaled.
TEST(Text, ARunsDxAlongAPathGoesOnAlongItUnderEveryLayout) {
    // For the text at a point, a right-hand origin and a negative scale each turn the sign once:
    // TopRight at 1 gives -4, BottomLeft at -2 gives -8, and TopRight at -1 turns twice and gives
    // 4 again. Along a path the values are 4 and 10 times the absolute scale.
    struct Case {
        Layout::Origin origin;
        double scale;
        char const* plain_dx;  // of the run in a text at a point
        char const* path_dx;   // of the run in a text along a path
        char const* offset;    // the path's start offset of 10, scaled
    } const cases[] = {
        {Layout::TopLeft, 1, "4", "4", "10"},      {Layout::BottomLeft, 1, "4", "4", "10"},
        {Layout::TopRight, 1, "-4", "4", "10"},    {Layout::BottomRight, 2, "-8", "8", "20"},
        {Layout::BottomLeft, -2, "-8", "8", "20"}, {Layout::TopRight, -1, "4", "4", "10"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + ", scale " + std::to_string(c.scale));
        Layout const layout(Dimensions(200, 100), c.origin, c.scale, Point(0, 0));
        // This local and the next one hide the helper functions of the same names for the rest of
        // the loop body.
        Text plain(Point(0, 0), "a", Fill(Color::Black), Font(10, "Verdana"));
        plain << svg::Span("b").withDx({4});
        Text along(Point(0, 0), "a", Fill(Color::Black), Font(10, "Verdana"));
        // The run is added after the path is set, and its tspan is expected inside the textPath
        // element, following the text's own "a".
        along.alongPath(svg::Ref(svg::Id("curve"))).withStartOffset(10) << svg::Span("b").withDx({4});
        std::string const written = plain.toString(layout);
        // Only the run's fragment is looked for, because the text's own point and font size change
        // with the layout. The complete output is streamed into the message so that a miss can be
        // read.
        EXPECT_NE(written.find(std::string("<tspan dx=\"") + c.plain_dx + "\" >b</tspan>"), std::string::npos)
            << written;
        std::string const along_written = along.toString(layout);
        EXPECT_NE(along_written.find(std::string("<textPath xlink:href=\"#curve\" startOffset=\"") +
                                     c.offset + "\" >a<tspan dx=\"" + c.path_dx + "\" >b</tspan></textPath>"),
                  std::string::npos)
            << along_written;
    }
}

}  // namespace
