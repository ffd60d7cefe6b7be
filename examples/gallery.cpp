// Every shape, paint, style and structure of the library in one drawing, each
// with its name: writes gallery.svg in the current directory. The origin is at
// the bottom left, so y grows upwards: the shapes are in the upper half (y
// from 400 to 800), the styles, groups and links in the lower one.
#include <svg_writer/svg.hpp>

#include <cmath>
#include <string>

int main() {
    using namespace svg;

    // The prefix goes before every id written, so that the gallery's ids stay
    // apart from those of another drawing inlined in the same page.
    Document document("gallery.svg", Layout(Dimensions(800, 800), Layout::BottomLeft, 1, Point(0, 0)),
                      Frame()
                          .withTitle("svg_writer gallery")
                          .withDesc("Every shape, colour, style, group and link of the library, each named.")
                          .withIdPrefix("gallery-"));
    Font const font(14, "Verdana");
    Stroke const no_stroke(-1, Color(Color::Black));
    Stroke const pen(1, Color(Color::Black));
    auto const label = [&](double x, double y, std::string const& name) {
        document << Text(Point(x, y), name, Fill(Color::Black), font, no_stroke);
    };
    // The names of the lower half, centred under what they name.
    auto const name = [&](double x, double y, std::string const& text) {
        document << Text(Point(x, y), text, Fill(Color::Black), font, no_stroke).withAnchor(Anchor::Middle);
    };

    // The top row, y from 640 to 800: the closed shapes with an inside.
    document << Circle(Point(100, 730), 50, Fill(Color::Red), Stroke(2, Color(Color::Black)));
    label(75, 655, "Circle");
    document << Ellipse(Point(300, 730), 80, 40, Fill(Color::Yellow), Stroke(3, Color(Color::Blue)));
    label(272, 655, "Ellipse");
    document << Rectangle(Point(430, 690), 140, 80, Fill(Color::Green), no_stroke);
    label(465, 655, "Rectangle");
    Polygon hexagon(Fill(Color::Orange), Stroke(2, Color(Color::Brown)));
    hexagon << Point(650, 730) << Point(675, 773) << Point(725, 773) << Point(750, 730) << Point(725, 687)
            << Point(675, 687);
    document << hexagon;
    label(670, 655, "Polygon");

    // The second row, y from 480 to 640: the open shapes, and a curved path.
    document << Line(Point(30, 510), Point(170, 620), Stroke(4, Color(Color::Purple)));
    label(85, 490, "Line");
    Polyline zigzag(Stroke(3, Color(Color::Magenta)));
    zigzag << Point(220, 520) << Point(255, 610) << Point(290, 520) << Point(325, 610) << Point(360, 520);
    document << zigzag;
    label(260, 490, "Polyline");
    Path drop(Point(500, 620), Fill(Color::Aqua), Stroke(2, Color(Color::Blue)));
    drop.cubicTo(Point(560, 560), Point(540, 510), Point(500, 510))
        .quadTo(Point(440, 520), Point(460, 570))
        .lineTo(Point(500, 620))
        .close();
    document << drop;
    label(480, 490, "Path");
    document << Text(Point(630, 560), "Text & <marks>", Fill(Color::Silver), Font(16, "Verdana"),
                     Stroke(0.5, Color(Color::Black)));
    label(680, 490, "Text");

    // The third row: every colour of the palette as a fill, and a
    // transparent one that shows only its outline.
    Color::Defaults const palette[] = {
        Color::Aqua,    Color::Black, Color::Blue,   Color::Brown,   Color::Cyan,
        Color::Fuchsia, Color::Green, Color::Lime,   Color::Magenta, Color::Orange,
        Color::Purple,  Color::Red,   Color::Silver, Color::White,   Color::Yellow,
    };
    double x = 20;
    for (Color::Defaults const colour : palette) {
        document << Rectangle(Point(x, 420), 40, 40, Fill(colour), pen);
        x += 48;
    }
    document << Rectangle(Point(x, 420), 40, 40, Fill(Color::Transparent), pen);
    label(x - 4, 404, "none");

    // The lower half: three rows of four cells, each 200 wide and 130 high,
    // its name at the bottom and the drawing above it.
    double row = 262;

    // Fills at half opacity: where two overlap, the one drawn later tints the other.
    document << Circle(Point(78, row + 92), 28, Fill(Color::Red).withOpacity(0.5), no_stroke);
    document << Circle(Point(122, row + 92), 28, Fill(Color::Blue).withOpacity(0.5), no_stroke);
    document << Circle(Point(100, row + 56), 28, Fill(Color::Lime).withOpacity(0.5), no_stroke);
    name(100, row + 12, "fill opacity");

    // Dashes and gaps in turn; the last pattern starts 10 into itself.
    Stroke const dashed(6, Color(Color::Blue));
    document << Line(Point(230, row + 105), Point(370, row + 105), Stroke(dashed).withDash({20, 10}));
    document << Line(Point(230, row + 80), Point(370, row + 80), Stroke(dashed).withDash({4, 4}));
    document << Line(Point(230, row + 55), Point(370, row + 55), Stroke(dashed).withDash({20, 6, 4, 6}, 10));
    name(300, row + 12, "dashes");

    // Caps: butt, round and square ends of lines that all end at x = 415 and
    // 465, marked by the thin lines. Joins: miter, round and bevel corners.
    Cap const caps[] = {Cap::Butt, Cap::Round, Cap::Square};
    Join const joins[] = {Join::Miter, Join::Round, Join::Bevel};
    for (int i = 0; i < 3; ++i) {
        double const y = row + 108 - 20 * i;
        document << Line(Point(415, y), Point(465, y), Stroke(10, Color(Color::Purple)).withCap(caps[i]));
        Polyline chevron(Stroke(8, Color(Color::Purple)).withJoin(joins[i]));
        double const left = 490 + 34 * i;
        chevron << Point(left, row + 55) << Point(left + 10, row + 90) << Point(left + 20, row + 55);
        document << chevron;
    }
    for (double const end : {415.0, 465.0}) document << Line(Point(end, row + 60), Point(end, row + 116), pen);
    name(500, row + 12, "caps and joins");

    // The same five-pointed star under each fill rule: evenodd leaves its
    // middle out, where the outline goes round twice.
    double const pi = std::acos(-1.0);
    FillRule const rules[] = {FillRule::NonZero, FillRule::EvenOdd};
    char const* const rule_names[] = {"nonzero", "evenodd"};
    for (int i = 0; i < 2; ++i) {
        double const centre = 655 + 90 * i;
        Polygon star(Fill(Color::Orange).withRule(rules[i]), Stroke(1, Color(Color::Brown)));
        for (int k = 0; k < 5; ++k) {
            double const angle = pi / 2 + k * 4 * pi / 5;  // every second point of a pentagon
            star << Point(centre + 38 * std::cos(angle), row + 78 + 38 * std::sin(angle));
        }
        document << star;
        name(centre, row + 12, rule_names[i]);
    }

    row = 132;

    // Font weight, style and decoration.
    Font const word(16, "Verdana");
    auto const styled = [&](double y, std::string const& text, Font const& typeface) {
        document << Text(Point(100, y), text, Fill(Color::Black), typeface, no_stroke).withAnchor(Anchor::Middle);
    };
    styled(row + 108, "bold", Font(word).withWeight(Weight::Bold));
    styled(row + 86, "italic", Font(word).withStyle(FontStyle::Italic));
    styled(row + 64, "underlined", Font(word).withDecoration(Decoration::Underline));
    styled(row + 42, "struck through", Font(word).withDecoration(Decoration::LineThrough));
    name(100, row + 12, "font");

    // Three texts anchored on the red line: by their start, middle and end.
    document << Line(Point(300, row + 35), Point(300, row + 120), Stroke(1, Color(Color::Red)));
    Anchor const anchors[] = {Anchor::Start, Anchor::Middle, Anchor::End};
    char const* const anchor_names[] = {"start", "middle", "end"};
    for (int i = 0; i < 3; ++i) {
        document << Text(Point(300, row + 100 - 25 * i), anchor_names[i], Fill(Color::Black), font, no_stroke)
                        .withAnchor(anchors[i]);
    }
    name(300, row + 12, "anchor");

    // A text turned 30 degrees about its anchor, the red dot.
    Point const turn_at(440, row + 45);
    document << Text(turn_at, "turned 30\xC2\xB0", Fill(Color::Black), font, no_stroke).withRotation(30);
    document << Circle(turn_at, 2.5, Fill(Color::Red), no_stroke);
    name(500, row + 12, "rotated text");

    // A square of 40 turned 30 degrees and scaled 1.5 times about its centre,
    // its stroke too; the dashed square is where it would be without them.
    Point const centre(700, row + 78);
    Group turned(Transform().rotate(30, centre).scale(1.5, centre));
    turned.withId(Id("turned"));
    turned << Rectangle(Point(680, row + 58), 40, 40, Fill(Color::Green), Stroke(2, Color(Color::Black)));
    document << turned;
    document << Rectangle(Point(680, row + 58), 40, 40, Fill(Color::Transparent),
                          Stroke(1, Color(Color::Silver)).withDash({3, 3}));
    name(700, row + 12, "rotated, scaled group");

    row = 2;

    // Groups in groups: each inner one turns its content a further 45 degrees,
    // so the innermost square is turned 90 in all and stands square again. A
    // group keeps copies, so the innermost is built first.
    Group innermost(Transform().rotate(45));
    innermost << Rectangle(Point(-10, -10), 20, 20, Fill(Color::Yellow), no_stroke);
    Group inner(Transform().rotate(45));
    inner << Rectangle(Point(-21, -21), 42, 42, Fill(Color::Aqua), no_stroke) << innermost;
    Group outer(Transform().translate(100, row + 78));
    outer.withClasses("nested");
    outer << Rectangle(Point(-30, -30), 60, 60, Fill(Color::Blue), no_stroke) << inner;
    document << outer;
    name(100, row + 12, "nested groups");

    // A link, with a title that viewers show as its tooltip.
    Link link(Url("https://example.org/"));
    link.withTitle("Opens example.org in a new tab").withTarget("_blank");
    link << Rectangle(Point(240, row + 55), 120, 40, Fill(Color::Blue), no_stroke)
         << Text(Point(300, row + 71), "example.org", Fill(Color::White), Font(12, "Verdana"), no_stroke)
                .withAnchor(Anchor::Middle);
    document << link;
    name(300, row + 12, "link with a title");

    // An id and classes write nothing to see: the label shows what they write.
    document << Rectangle(Point(420, row + 50), 160, 56, Fill(Color::Silver), pen)
                    .withId(Id("badge"))
                    .withClasses("label note");
    Font const code(12, "monospace");
    document << Text(Point(500, row + 82), "id=\"gallery-badge\"", Fill(Color::Black), code, no_stroke)
                    .withAnchor(Anchor::Middle);
    document << Text(Point(500, row + 64), "class=\"label note\"", Fill(Color::Black), code, no_stroke)
                    .withAnchor(Anchor::Middle);
    name(500, row + 12, "id and classes");

    // The opacity of a whole element, fill and stroke together, over a black bar.
    document << Rectangle(Point(620, row + 70), 160, 16, Fill(Color::Black), no_stroke);
    document << Circle(Point(700, row + 78), 32, Fill(Color::Orange), Stroke(8, Color(Color::Brown))).withOpacity(0.5);
    name(700, row + 12, "element opacity");

    return document.save() ? 0 : 1;
}
