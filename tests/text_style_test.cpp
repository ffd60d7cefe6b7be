// A text's font weight, style and decoration, its anchor and its rotation
// about the anchor under every origin. Also built with -ffast-math, where the
// values left out must stay left out.
#include <svg_writer/paint.hpp>
#include <svg_writer/text.hpp>

#include "support/doubles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace svg;

using test_support::inf;
using test_support::minus_inf;
using test_support::minus_zero;
using test_support::nan;

// With this layout a text's x is written as given and its y as 500 - y, so y = 20 comes out as 480
// and y = 77 as 423. Scale 1 keeps font sizes, stroke widths and dash lengths unchanged in the
// expected strings.
Layout const notation(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
// A stroke of width -1 writes no stroke attributes, so the expected lines that use it go straight
// from the fill to the font.
Stroke const none(-1, Color(Color::Black));

// The two labels cover the mirrored axis in different ways. The first shows it in the position,
// 500 - 20 = 480. The second sits at y = 250, which maps to itself, so there only the angle shows
// it, 90 becoming -90. The first asks for no rotation and must have no transform attribute at all.
TEST(TextStyle, ExampleLines) {
    Text const x_axis = Text(Point(250, 20), "x axis", Fill(Color::Black),
                             Font(16, "Verdana")
                                 .withWeight(Weight::Bold)
                                 .withStyle(FontStyle::Italic)
                                 .withDecoration(Decoration::Underline),
                             none)
                            .withAnchor(Anchor::Middle);
    Text const y_axis =
        Text(Point(20, 250), "y axis", Fill(Color::Black), Font(16, "Verdana"), none).withAnchor(Anchor::Middle).withRotation(90);
    EXPECT_EQ(x_axis.toString(notation),
              "\t<text x=\"250\" y=\"480\" fill=\"rgb(0,0,0)\" font-size=\"16\" font-family=\"Verdana\" "
              "font-weight=\"bold\" font-style=\"italic\" text-decoration=\"underline\" text-anchor=\"middle\" "
              ">x axis</text>\n");
    EXPECT_EQ(y_axis.toString(notation),
              "\t<text x=\"20\" y=\"250\" fill=\"rgb(0,0,0)\" font-size=\"16\" font-family=\"Verdana\" "
              "text-anchor=\"middle\" transform=\"rotate(-90 20 250)\" >y axis</text>\n");
}

// Holds only for size 10 at scale 1 or -1, since the layout scales the size. Each attribute brings
// its own trailing space, so expected strings are joined to this one directly; dropping the last
// space here would break every comparison built on it.
std::string const verdana = "font-size=\"10\" font-family=\"Verdana\" ";

// A value that is set is written even when it is the usual one: Normal and None give attributes,
// whereas a font with nothing set gives just the size and family. Weights can be words or numbers.
// The last case sets decoration, style and weight in that order yet expects weight, style,
// decoration, so the output order does not depend on the order of the calls.
TEST(TextStyle, FontRuns) {
    struct Case {
        Font font;
        std::string run;
    } const cases[] = {
        {Font(10, "Verdana").withWeight(Weight::Normal), verdana + "font-weight=\"normal\" "},
        {Font(10, "Verdana").withWeight(Weight::Bold), verdana + "font-weight=\"bold\" "},
        {Font(10, "Verdana").withWeight(Weight::Bolder), verdana + "font-weight=\"bolder\" "},
        {Font(10, "Verdana").withWeight(Weight::Lighter), verdana + "font-weight=\"lighter\" "},
        {Font(10, "Verdana").withWeight(Weight(100)), verdana + "font-weight=\"100\" "},
        {Font(10, "Verdana").withWeight(Weight(400)), verdana + "font-weight=\"400\" "},
        {Font(10, "Verdana").withWeight(Weight(900)), verdana + "font-weight=\"900\" "},
        {Font(10, "Verdana").withStyle(FontStyle::Normal), verdana + "font-style=\"normal\" "},
        {Font(10, "Verdana").withStyle(FontStyle::Italic), verdana + "font-style=\"italic\" "},
        {Font(10, "Verdana").withStyle(FontStyle::Oblique), verdana + "font-style=\"oblique\" "},
        {Font(10, "Verdana").withDecoration(Decoration::None), verdana + "text-decoration=\"none\" "},
        {Font(10, "Verdana").withDecoration(Decoration::Underline), verdana + "text-decoration=\"underline\" "},
        {Font(10, "Verdana").withDecoration(Decoration::Overline), verdana + "text-decoration=\"overline\" "},
        {Font(10, "Verdana").withDecoration(Decoration::LineThrough), verdana + "text-decoration=\"line-through\" "},
        {Font(10, "Verdana").withDecoration(Decoration::Overline).withStyle(FontStyle::Oblique).withWeight(Weight(700)),
         verdana + "font-weight=\"700\" font-style=\"oblique\" text-decoration=\"overline\" "},
    };
    for (auto const& c : cases) EXPECT_EQ(c.font.toString(notation), c.run);
}

// The top-right origin mirrors x, 500 - 5 = 495, and leaves y at 77. The anchor word must not be
// mirrored with it: Start stays "start" and End stays "end" although the x axis runs the other
// way.
TEST(TextStyle, Anchors) {
    struct Case {
        Anchor anchor;
        char const* written;
    } const cases[] = {{Anchor::Start, "start"}, {Anchor::Middle, "middle"}, {Anchor::End, "end"}};
    for (auto const& c : cases)
        EXPECT_EQ(Text(Point(5, 77), "a", Fill(Color::Silver), Font(10, "Verdana"), none)
                      .withAnchor(c.anchor)
                      .toString(Layout(Dimensions(500, 500), Layout::TopRight, 1, Point(0, 0))),
                  "\t<text x=\"495\" y=\"77\" fill=\"rgb(192,192,192)\" " + verdana + "text-anchor=\"" + c.written +
                      "\" >a</text>\n");
}

// The user's angle turns from +x towards +y; SVG's turns from +x towards its
// +y, which points down. Where the layout mirrors one axis (a bottom-left or
// top-right origin) the angle's sign flips; the center is the mapped anchor.
// The layout is 200 by 100, scale 2, offset (1, 3): the anchor (10, 5) maps to
// x = 22 or 178 on the right, y = 16 or 84 at the bottom.
TEST(TextStyle, RotationUnderEveryOrigin) {
    struct Case {
        Layout::Origin origin;
        double scale;
        double degrees;
        // The coordinates are kept as text, so the number format is checked along with the value:
        // 22 must be written without a decimal point.
        char const* x;
        char const* y;
        // The center in here must equal x and y above, because both come from the same mapped
        // anchor. The angle is not reduced to one turn: 720 under a mirrored axis is expected as
        // -720.
        char const* transform;
    } const cases[] = {
        {Layout::TopLeft, 2, 30, "22", "16", "rotate(30 22 16)"},
        {Layout::BottomLeft, 2, 30, "22", "84", "rotate(-30 22 84)"},
        {Layout::TopRight, 2, 30, "178", "16", "rotate(-30 178 16)"},
        {Layout::BottomRight, 2, 30, "178", "84", "rotate(30 178 84)"},
        {Layout::BottomLeft, 2, -45.5, "22", "84", "rotate(45.5 22 84)"},
        {Layout::TopLeft, 2, -45.5, "22", "16", "rotate(-45.5 22 16)"},
        // A negative scale turns the drawing by half a turn, which keeps the sense of a rotation.
        {Layout::BottomLeft, -2, 30, "-22", "116", "rotate(-30 -22 116)"},
        {Layout::TopLeft, -2, 30, "-22", "-16", "rotate(30 -22 -16)"},
        // Asked for, so written, and as "0" where the sign flips.
        {Layout::BottomLeft, 2, 0, "22", "84", "rotate(0 22 84)"},
        {Layout::TopLeft, 2, minus_zero, "22", "16", "rotate(0 22 16)"},
        {Layout::TopRight, 2, 720, "178", "16", "rotate(-720 178 16)"},
    };
    for (auto const& c : cases) {
        // The offset is added before scaling: x = (10 + 1) * 2 = 22 and y = (5 + 3) * 2 = 16. A
        // right or bottom origin then subtracts from the size, 200 - 22 = 178 and 100 - 16 = 84.
        // With scale -2 and a bottom-left origin, y = 100 - (-16) = 116.
        Layout const layout(Dimensions(200, 100), c.origin, c.scale, Point(1, 3));
        Text const text = Text(Point(10, 5), "a", Fill(Color::Black), Font(5, "Verdana"), none).withRotation(c.degrees);
        // The font size is a length: the size of the scale, under either sign.
        EXPECT_EQ(text.toString(layout), std::string("\t<text x=\"") + c.x + "\" y=\"" + c.y +
                                             "\" fill=\"rgb(0,0,0)\" font-size=\"10\" font-family=\"Verdana\" "
                                             "transform=\"" + c.transform + "\" >a</text>\n")
            << "origin " << c.origin << ", scale " << c.scale << ", " << c.degrees << " degrees";
    }
}

// The offset is in the user's coordinates and changes the text in place after the rotation was
// set. The anchor (20, 250) becomes (25, 200), which is written as y = 500 - 200 = 300. The
// rotation center has to be worked out from the anchor as it stands when the text is written; one
// stored by withRotation would still read 20 250.
TEST(TextStyle, RotationFollowsTheMovedAnchor) {
    Text text = Text(Point(20, 250), "y", Fill(Color::Black), Font(16, "Verdana"), none).withRotation(90);
    text.offset(Point(5, -50));
    EXPECT_EQ(text.toString(notation),
              "\t<text x=\"25\" y=\"300\" fill=\"rgb(0,0,0)\" font-size=\"16\" font-family=\"Verdana\" "
              "transform=\"rotate(-90 25 300)\" >y</text>\n");
}

// Values that SVG would refuse, or that name nothing, write no attribute.
TEST(TextStyle, RejectedValues) {
    // The line for a text with no optional attribute. A refused value must give exactly this, with
    // no empty attribute or extra space left behind.
    std::string const plain = "\t<text x=\"5\" y=\"423\" fill=\"rgb(0,0,0)\" " + verdana + ">a</text>\n";
    // Builds a new text for each case, so a setting from one case cannot reach the next.
    auto text = [] { return Text(Point(5, 77), "a", Fill(Color::Black), Font(10, "Verdana"), none); };
    auto weighted = [](int weight) { return Font(10, "Verdana").withWeight(Weight(weight)); };
    struct Case {
        char const* what;
        Text text;
        std::string line;
    } const cases[] = {
        {"rotation NaN", text().withRotation(nan), plain},
        {"rotation inf", text().withRotation(inf), plain},
        {"rotation -inf", text().withRotation(minus_inf), plain},
        {"an anchor outside the enumeration", text().withAnchor(static_cast<Anchor>(3)), plain},
        {"NaN rotation, anchor kept", text().withRotation(nan).withAnchor(Anchor::End),
         "\t<text x=\"5\" y=\"423\" fill=\"rgb(0,0,0)\" " + verdana + "text-anchor=\"end\" >a</text>\n"},
    };
    // Several cases expect the same line, so a failure can be told apart only by the case's
    // description.
    for (auto const& c : cases) EXPECT_EQ(c.text.toString(notation), c.line) << c.what;

    // A numeric weight must be a multiple of 100 from 100 to 900. 450 is in range but no multiple,
    // 0 and 1000 are multiples out of range, and 99 and 901 lie just outside the ends. The last
    // case shows that a refused weight drops only itself: the italic style set on the same font is
    // still written.
    struct FontCase {
        char const* what;
        Font font;
        std::string run;
    } const fonts[] = {
        {"weight 450", weighted(450), verdana},
        {"weight 0", weighted(0), verdana},
        {"weight 1000", weighted(1000), verdana},
        {"weight -100", weighted(-100), verdana},
        {"weight 50", weighted(50), verdana},
        {"weight 99", weighted(99), verdana},
        {"weight 901", weighted(901), verdana},
        {"a style outside the enumeration", Font(10, "Verdana").withStyle(static_cast<FontStyle>(3)), verdana},
        {"a decoration outside the enumeration", Font(10, "Verdana").withDecoration(static_cast<Decoration>(-1)),
         verdana},
        {"weight 450, the style kept", weighted(450).withStyle(FontStyle::Italic), verdana + "font-style=\"italic\" "},
    };
    for (auto const& c : fonts) EXPECT_EQ(c.font.toString(notation), c.run) << c.what;
}

// Style is set before weight and rotation before anchor, the reverse of how each pair is written,
// so output that followed the order of the calls would fail here.
TEST(TextStyle, EverythingInItsPlace) {
    // The fixed order: paint and its style, the font and its style, the anchor, the transform.
    Text const text = Text(Point(5, 77), "a < b", Fill(Color::Black).withOpacity(0.5),
                           Font(10, "Verdana").withStyle(FontStyle::Italic).withWeight(Weight(300)),
                           Stroke(1, Color(Color::Red)).withDash({2, 1}).withOpacity(2))
                          .withRotation(15)
                          .withAnchor(Anchor::Start);
    // The stroke opacity of 2 is limited to 1 and still written, unlike a refused weight, which
    // loses its attribute. The "<" in the content must be escaped as &lt; to keep the XML
    // well-formed. The bottom-left origin turns y = 77 into 423 and the angle 15 into -15.
    EXPECT_EQ(text.toString(notation),
              "\t<text x=\"5\" y=\"423\" fill=\"rgb(0,0,0)\" fill-opacity=\"0.5\" stroke-width=\"1\" "
              "stroke=\"rgb(255,0,0)\" stroke-opacity=\"1\" stroke-dasharray=\"2,1\" " +
                  verdana +
                  "font-weight=\"300\" font-style=\"italic\" text-anchor=\"start\" transform=\"rotate(-15 5 423)\" "
                  ">a &lt; b</text>\n");
}

}  // namespace
