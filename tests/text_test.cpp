#include <svg_writer/text.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Fill;
using svg::Font;
using svg::Layout;
using svg::Point;
using svg::Stroke;
using svg::Text;

Layout const demo_layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));

Text label(std::string const& content = "Kavrel SVG", Stroke const& stroke = Stroke(-1, Color(Color::Transparent))) {
    return Text(Point(5, 77), content, Fill(Color::Silver), Font(10, "Verdana"), stroke);
}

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
    for (auto const& c : cases) EXPECT_EQ(c.text.toString(c.layout), c.line);
}

TEST(Text, OffsetMovesOnlyTheAnchor) {
    Text moved = label();
    moved.offset(Point(10, 10));
    EXPECT_EQ(moved.toString(demo_layout),
              "\t<text x=\"15\" y=\"413\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" "
              ">Kavrel SVG</text>\n");
    Text twice = label();
    twice.offset(Point(1, 1));
    twice.offset(Point(2, 2));
    EXPECT_EQ(twice.origin.x, 8);
    EXPECT_EQ(twice.origin.y, 80);
    EXPECT_EQ(twice.font.size, 10);
    EXPECT_EQ(twice.content, "Kavrel SVG");
}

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
    for (auto const& c : cases)
        EXPECT_EQ(label(c.content).toString(demo_layout),
                  "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" font-family=\"Verdana\" >" +
                      c.written + "</text>\n");
}

TEST(Text, FamilyIsEscapedAsAnAttributeValue) {
    Text const text(Point(5, 77), "a<b & c", Fill(Color::Silver), Font(10, "\"Times New Roman\", serif"),
                    Stroke(-1, Color(Color::Transparent)));
    EXPECT_EQ(text.toString(demo_layout),
              "\t<text x=\"5\" y=\"423\" fill=\"rgb(192,192,192)\" font-size=\"10\" "
              "font-family=\"&quot;Times New Roman&quot;, serif\" >a&lt;b &amp; c</text>\n");
}

// A run's dx goes along the user's x, turned around where the layout turns
// x around; along a path it goes on along the path whatever the layout, as
// the start offset does, scaled.
TEST(Text, ARunsDxAlongAPathGoesOnAlongItUnderEveryLayout) {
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
        Text plain(Point(0, 0), "a", Fill(Color::Black), Font(10, "Verdana"));
        plain << svg::Span("b").withDx({4});
        Text along(Point(0, 0), "a", Fill(Color::Black), Font(10, "Verdana"));
        along.alongPath(svg::Ref(svg::Id("curve"))).withStartOffset(10) << svg::Span("b").withDx({4});
        std::string const written = plain.toString(layout);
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
