// Every shape, paint, style and structure of the library in one drawing, each
// with its name: writes gallery.svg in the current directory. The origin is at
// the bottom left, so y grows upwards: the shapes are in the upper half (y
// from 400 to 800), the styles, groups and links in the lower one, the
// definitions (gradients, a pattern, a clip path, a marker, a symbol, an
// image and a style sheet) in a band of their own below them, y from -260 to
// 0, and below that, y from -520 to -260, colours by keyword and hex, arcs and
// smooth curves, paint from a use, a use of an element, and view boxes and
// transforms of definitions. Every cell below the palette lies on a card that
// casts a soft shadow.
#include <svg_writer/svg.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The library embeds pictures but does not encode them: this writes a small
// RGB picture as a PNG by hand, its pixel rows in deflate's uncompressed
// ("stored") blocks, which is valid PNG and needs no compressor.
void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

std::uint32_t crc32(std::vector<unsigned char> const& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A chunk: its length, type and data, and the CRC of type and data.
void appendChunk(std::vector<unsigned char>& png, char const* type, std::vector<unsigned char> const& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::size_t const start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32(png, start));
}

// rgb holds width * height pixels, three bytes each, row by row from the top.
std::vector<unsigned char> rgbPng(std::uint32_t width, std::uint32_t height, std::vector<unsigned char> const& rgb) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, no filter choice, no interlace
    appendChunk(png, "IHDR", header);

    // Each row after a filter byte of 0: the bytes as they are. Small enough
    // for one stored block, whose length is at most 65535.
    std::vector<unsigned char> rows;
    for (std::uint32_t row = 0; row < height; ++row) {
        rows.push_back(0);
        rows.insert(rows.end(), rgb.begin() + row * width * 3, rgb.begin() + (row + 1) * width * 3);
    }
    std::uint32_t a = 1, b = 0;  // Adler-32 of the rows, which ends the zlib stream
    for (unsigned char const byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    auto const length = static_cast<std::uint16_t>(rows.size());
    std::vector<unsigned char> zlib = {0x78, 0x01,  // deflate, a 32K window, no dictionary
                                       1,           // the last block, stored
                                       static_cast<unsigned char>(length & 0xFF), static_cast<unsigned char>(length >> 8),
                                       static_cast<unsigned char>(~length & 0xFF),
                                       static_cast<unsigned char>((~length >> 8) & 0xFF)};
    zlib.insert(zlib.end(), rows.begin(), rows.end());
    appendBigEndian(zlib, (b << 16) | a);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace

int main() {
    using namespace svg;

    // The prefix goes before every id written, so that the gallery's ids stay
    // apart from those of another drawing inlined in the same page.
    // The offset lifts the user's y = 0 520 pixels off the bottom edge, room for the two bands below it.
    Document document("gallery.svg", Layout(Dimensions(800, 1320), Layout::BottomLeft, 1, Point(0, 520)),
                      Frame()
                          .withTitle("svg_writer gallery")
                          .withDesc("Every shape, colour, style, group, link and definition of the library, "
                                    "each named.")
                          .withIdPrefix("gallery-"));
    Font const font(14, "Verdana");
    Stroke const no_stroke(-1, Color(Color::Black));
    Stroke const pen(1, Color(Color::Black));
    auto const label = [&](double x, double y, std::string const& name) {
        document << Text(Point(x, y), name, Fill(Color::Black), font, no_stroke);
    };
    // The names of the lower half, centered under what they name.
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
    // Above it, a label along a curve drawn with an id: the text follows the
    // path from left to right, centered on its middle (browsers draw it;
    // rsvg-convert draws no text along a path). Below it, a text of runs: a
    // word in bold and a superscript, the runs after the text's own. The gap
    // after the bold word is a dx, not a blank: rsvg-convert drops blanks at
    // either end of a run.
    Path curve(Point(620, 590), Stroke(1, Color(Color::Silver)));
    curve.quadTo(Point(700, 650), Point(780, 590));
    document << curve.withId(Id("curve"));
    document << Text(Point(0, 0), "along a curve", Fill(Color::Black), font, no_stroke)
                    .alongPath(Ref(Id("curve")))
                    .withStartOffset(Length::percent(50))
                    .withAnchor(Anchor::Middle);
    document << (Text(Point(700, 522), "a ", Fill(Color::Black), font, no_stroke).withAnchor(Anchor::Middle)
                 << Span("bold").withWeight(Weight::Bold) << Span("run, x").withDx({4})
                 << Span("2").withBaselineShift(BaselineShift::Super).withFont(Font(10, "")));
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

    // Every cell below the palette lies on a card, 12 narrower and 8 shorter
    // than the cell, that casts a soft shadow down and to the right: one
    // filter, defined once and used by every card. The cards come first, so
    // that each cell draws on its own; each card covers the foot of the
    // shadow of the one above it. Its corners are rounded by name: a
    // rectangle has no corner radius of its own, and the radius is written as
    // given, in pixels, which at this scale of 1 are the user's units too.
    Filter const shadow = Filter::dropShadow(Id("shadow"), 3, -3, 2, Color(Color::Black), 0.4);
    document << shadow;
    Fill const card_face(Color::named("whitesmoke"));
    Stroke const card_edge(1, Color::named("gainsboro"));
    auto const cards = [&](double row_bottom, double cell_width) {
        for (double left = 0; left < 800; left += cell_width)
            document << Rectangle(Point(left + 6, row_bottom + 4), cell_width - 12, 122, card_face, card_edge)
                            .withAttribute("rx", "6")
                            .withFilter(shadow);
    };
    for (double const row_bottom : {262.0, 132.0, 2.0}) cards(row_bottom, 200);
    for (double const row_bottom : {-128.0, -258.0}) cards(row_bottom, 160);
    for (double const row_bottom : {-388.0, -518.0}) cards(row_bottom, 200);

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
        double const center = 655 + 90 * i;
        Polygon star(Fill(Color::Orange).withRule(rules[i]), Stroke(1, Color(Color::Brown)));
        for (int k = 0; k < 5; ++k) {
            double const angle = pi / 2 + k * 4 * pi / 5;  // every second point of a pentagon
            star << Point(center + 38 * std::cos(angle), row + 78 + 38 * std::sin(angle));
        }
        document << star;
        name(center, row + 12, rule_names[i]);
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

    // A square of 40 turned 30 degrees and scaled 1.5 times about its center,
    // its stroke too; the dashed square is where it would be without them.
    Point const center(700, row + 78);
    Group turned(Transform().rotate(30, center).scale(1.5, center));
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

    // The definitions' band: two rows of five cells, each 160 wide and 130
    // high, its name at the bottom as above. A definition is added before the
    // shapes that refer to it, which the document checks.
    row = -128;

    // A gradient in user units, from yellow at the rectangle's bottom edge to
    // blue at its top: the line runs upwards, as y does.
    LinearGradient sky(Id("sky"), Point(0, row + 36), Point(0, row + 112));
    sky << Stop(0, Color(Color::Yellow)) << Stop(1, Color(Color::Blue));
    document << sky;
    document << Rectangle(Point(20, row + 36), 120, 76, Fill(sky), no_stroke);
    name(80, row + 12, "linear gradient");

    // One gradient in fractions of each bar's own box: every bar, whatever its
    // height, runs from green at its foot to yellow at its top.
    LinearGradient rising(Id("rising"), BoxPoint(0, 0), BoxPoint(0, 1));
    rising << Stop(0, Color(Color::Green)) << Stop(1, Color(Color::Yellow));
    document << rising;
    double const bar_heights[] = {30, 55, 76, 45, 65};
    for (int i = 0; i < 5; ++i)
        document << Rectangle(Point(178 + 26 * i, row + 36), 20, bar_heights[i], Fill(rising), no_stroke);
    name(240, row + 12, "box-relative gradient");

    // A radial gradient seen from a focus up and to the left of the center:
    // a lit ball, white where the light falls.
    Point const ball(400, row + 76);
    RadialGradient shine(Id("shine"), ball, 40);
    shine.withFocus(Point(ball.x - 15, ball.y + 15));
    shine << Stop(0, Color(Color::White)) << Stop(1, Color(Color::Blue));
    document << shine;
    document << Circle(ball, 40, Fill(shine), no_stroke);
    name(400, row + 12, "radial gradient");

    // Hatching: a tile of 10 with a diagonal that runs past its corners, and
    // the corner pieces of the diagonals of the tiles beside it. The tile cuts
    // every line at its edges; without the pieces the lines would narrow to a
    // point where four tiles meet.
    Pattern hatch(Id("hatch"), Point(0, 0), 10, 10);
    Stroke const hatch_pen(2, Color(Color::Black));
    hatch << Line(Point(-1, -1), Point(11, 11), hatch_pen) << Line(Point(-1, 9), Point(1, 11), hatch_pen)
          << Line(Point(9, -1), Point(11, 1), hatch_pen);
    document << hatch;
    document << Rectangle(Point(500, row + 36), 120, 76, Fill(hatch), pen);
    name(560, row + 12, "hatch pattern");

    // Red stripes drawn only inside a circle; the dashed outline is where they
    // would reach without the clip.
    Point const window(720, row + 76);
    ClipPath porthole(Id("porthole"));
    porthole << Circle(window, 38, Fill(Color::Black), no_stroke);
    document << porthole;
    Group stripes;
    stripes.withClip(porthole);
    for (int k = 0; k < 5; ++k) stripes << Rectangle(Point(665, row + 30 + 20 * k), 110, 10, Fill(Color::Red), no_stroke);
    document << stripes;
    document << Rectangle(Point(665, row + 30), 110, 90, Fill(Color::Transparent),
                          Stroke(1, Color(Color::Silver)).withDash({3, 3}));
    name(720, row + 12, "clip path");

    row = -258;

    // An arrowhead at the line's end, turned along it: 6 stroke widths long and 5 wide.
    Marker const arrow = Marker::arrowhead(Id("arrow"), 6, 5, Fill(Color::Red));
    document << arrow;
    Line arrowed(Point(40, row + 40), Point(115, row + 115), Stroke(2, Color(Color::Red)));
    arrowed.markers.withEnd(arrow);
    document << arrowed;
    name(80, row + 12, "marker");

    // A chevron pointing up, defined once around its own (0, 0) and drawn by
    // three uses; the last is turned a quarter counter-clockwise, to point left.
    Symbol chevron(Id("chevron"));
    Polygon shape(Fill(Color::Orange), Stroke(1, Color(Color::Brown)));
    shape << Point(0, 14) << Point(-9, -8) << Point(0, -2) << Point(9, -8);
    chevron << shape;
    document << chevron;
    document << Use(chevron, Point(195, row + 76)) << Use(chevron, Point(240, row + 76));
    document << Use(chevron, Point(285, row + 76)).withRotation(90);
    name(240, row + 12, "symbol and uses");

    // A picture of 2 by 2 pixels, red and lime over blue and yellow, drawn 40
    // times as large: viewers blend between the pixels' centers.
    std::vector<unsigned char> const pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    document << Image(Point(360, row + 36), 80, 80, ImageData::png(rgbPng(2, 2, pixels)));
    name(400, row + 12, "embedded PNG");

    // The rectangle asks for silver and black; the sheet's rule for its class
    // wins over them, as every rule does over the library's attributes.
    document << Style(".gallery-themed { fill: rgb(0,128,128); stroke: rgb(255,0,255); }");
    document << Rectangle(Point(500, row + 56), 120, 56, Fill(Color::Silver), Stroke(4, Color(Color::Black)))
                    .withClasses("gallery-themed");
    // In a smaller type than the other code, to fit on its card.
    Font const small_code(10, "monospace");
    document << Text(Point(560, row + 34), "class=\"gallery-themed\"", Fill(Color::Black), small_code,
                     no_stroke)
                    .withAnchor(Anchor::Middle);
    name(560, row + 12, "style sheet");

    // A stroke painted with a gradient of 30 that is mirrored back and forth
    // along the whole zigzag.
    LinearGradient ember(Id("ember"), Point(660, 0), Point(690, 0));
    ember.withSpread(Spread::Reflect);
    ember << Stop(0, Color(Color::Red)) << Stop(1, Color(Color::Yellow));
    document << ember;
    Polyline zag(Stroke(10, ember).withJoin(Join::Round));
    zag << Point(655, row + 45) << Point(685, row + 105) << Point(720, row + 45) << Point(755, row + 105)
        << Point(785, row + 45);
    document << zag;
    name(720, row + 12, "gradient stroke");

    // The last band: two rows of four cells, 200 wide and 130 high, as in the lower half.
    row = -388;

    // A colour by its SVG keyword and one by its hex digits.
    document << Rectangle(Point(20, row + 36), 75, 76, Fill(Color::named("cornflowerblue")), no_stroke);
    document << Rectangle(Point(105, row + 36), 75, 76, Fill(Color::hex("#c71585")), no_stroke);
    name(100, row + 12, "keyword and hex colours");

    // Half a disc of radius 50: an arc from the left end of its diameter over
    // the top to the right end, clockwise on the page (no sweep), and closed.
    Path dome(Point(250, row + 50), Fill(Color::Orange), Stroke(2, Color(Color::Brown)));
    dome.arcTo(50, 50, 0, false, false, Point(350, row + 50)).close();
    document << dome;
    name(300, row + 12, "arc");

    // A wave of a cubic hump, a smooth cubic trough whose first control point
    // mirrors the hump's last one, a quadratic hump and a smooth quadratic trough.
    Path wave(Point(420, row + 75), Stroke(4, Color(Color::Blue)));
    wave.cubicTo(Point(432.5, row + 115), Point(457.5, row + 115), Point(470, row + 75))
        .smoothCubicTo(Point(507.5, row + 35), Point(520, row + 75))
        .quadTo(Point(532.5, row + 115), Point(545, row + 75))
        .smoothQuadTo(Point(570, row + 75));
    document << wave;
    name(500, row + 12, "smooth curves");

    // One symbol whose circle takes its fill and stroke from each use: three colours.
    Symbol dot(Id("dot"));
    dot << Circle(Point(0, 0), 22, Fill::inherited(), Stroke::inherited());
    document << dot;
    Color::Defaults const dot_colours[] = {Color::Red, Color::Lime, Color::Blue};
    for (int i = 0; i < 3; ++i)
        document << Use(dot, Point(645 + 55 * i, row + 76)).withFill(Fill(dot_colours[i])).withStroke(pen);
    name(700, row + 12, "paint from the use");

    row = -518;

    // A diamond drawn with an id, and drawn again 80 to the right by a use of it.
    Polygon diamond(Fill(Color::Purple), no_stroke);
    diamond << Point(60, row + 106) << Point(90, row + 76) << Point(60, row + 46) << Point(30, row + 76);
    document << diamond.withId(Id("diamond"));
    document << Use(Ref(Id("diamond")), Point(80, 0));
    name(100, row + 12, "use of an element");

    // A symbol whose view box, 10 by 10, is fitted into each use's size: a
    // square of 76, and an area of 64 by 40, in whose middle it lies whole.
    Symbol target(Id("target"));
    target.withViewBox(Point(0, 0), 10, 10);
    target << Rectangle(Point(0, 0), 10, 10, Fill(Color::Yellow), no_stroke)
           << Circle(Point(5, 5), 3, Fill(Color::Red), no_stroke);
    document << target;
    document << Use(target, Point(220, row + 36)).withSize(76, 76);
    document << Use(target, Point(316, row + 36)).withSize(64, 40);
    name(300, row + 12, "symbol view box and size");

    // A triangle in a view box of 2 by 2 about its center, fitted into 6 by 6
    // stroke widths and pointing up at every vertex, whatever the line does.
    Marker up(Id("up"), 6, 6);
    Polygon triangle(Fill(Color::Red), no_stroke);
    triangle << Point(1, 0) << Point(-1, 1) << Point(-1, -1);
    up.withViewBox(Point(-1, -1), 2, 2).withOrient(90) << triangle;
    document << up;
    Polyline peak(Stroke(3, Color(Color::Black)));
    peak << Point(430, row + 60) << Point(500, row + 100) << Point(570, row + 60);
    peak.markers.withStart(up).withMid(up).withEnd(up);
    document << peak;
    name(500, row + 12, "marker view box, orient");

    // A gradient from red on the left to blue on the right, turned a quarter
    // counter-clockwise about its middle: red at the bottom, blue at the top.
    Point const middle(700, row + 74);
    LinearGradient upright(Id("upright"), Point(660, middle.y), Point(740, middle.y));
    upright << Stop(0, Color(Color::Red)) << Stop(1, Color(Color::Blue));
    upright.withTransform(Transform().rotate(90, middle));
    document << upright;
    document << Rectangle(Point(640, row + 36), 120, 76, Fill(upright), no_stroke);
    name(700, row + 12, "gradient transform");

    return document.save() ? 0 : 1;
}
