// Every shape and paint of the library in one drawing, each with its name:
// writes gallery.svg in the current directory. The origin is at the bottom
// left, so y grows upwards: the top row of shapes has the larger y.
#include <svg_writer/svg.hpp>

#include <string>

int main() {
    using namespace svg;

    Document document("gallery.svg", Layout(Dimensions(800, 400), Layout::BottomLeft, 1, Point(0, 0)));
    Font const font(14, "Verdana");
    Stroke const no_stroke(-1, Color(Color::Black));
    auto const label = [&](double x, double y, std::string const& name) {
        document << Text(Point(x, y), name, Fill(Color::Black), font, no_stroke);
    };

    // The top row, y from 240 to 400: the closed shapes with an inside.
    document << Circle(Point(100, 330), 50, Fill(Color::Red), Stroke(2, Color(Color::Black)));
    label(75, 255, "Circle");
    document << Ellipse(Point(300, 330), 80, 40, Fill(Color::Yellow), Stroke(3, Color(Color::Blue)));
    label(272, 255, "Ellipse");
    document << Rectangle(Point(430, 290), 140, 80, Fill(Color::Green), no_stroke);
    label(465, 255, "Rectangle");
    Polygon hexagon(Fill(Color::Orange), Stroke(2, Color(Color::Brown)));
    hexagon << Point(650, 330) << Point(675, 373) << Point(725, 373) << Point(750, 330) << Point(725, 287)
            << Point(675, 287);
    document << hexagon;
    label(670, 255, "Polygon");

    // The middle row, y from 80 to 240: the open shapes, and a curved path.
    document << Line(Point(30, 110), Point(170, 220), Stroke(4, Color(Color::Purple)));
    label(85, 90, "Line");
    Polyline zigzag(Stroke(3, Color(Color::Magenta)));
    zigzag << Point(220, 120) << Point(255, 210) << Point(290, 120) << Point(325, 210) << Point(360, 120);
    document << zigzag;
    label(260, 90, "Polyline");
    Path drop(Point(500, 220), Fill(Color::Aqua), Stroke(2, Color(Color::Blue)));
    drop.cubicTo(Point(560, 160), Point(540, 110), Point(500, 110))
        .quadTo(Point(440, 120), Point(460, 170))
        .lineTo(Point(500, 220))
        .close();
    document << drop;
    label(480, 90, "Path");
    document << Text(Point(630, 160), "Text & <marks>", Fill(Color::Silver), Font(16, "Verdana"),
                     Stroke(0.5, Color(Color::Black)));
    label(680, 90, "Text");

    // The bottom row: every colour of the palette as a fill, and a
    // transparent one that shows only its outline.
    Color::Defaults const palette[] = {
        Color::Aqua,    Color::Black, Color::Blue,   Color::Brown,   Color::Cyan,
        Color::Fuchsia, Color::Green, Color::Lime,   Color::Magenta, Color::Orange,
        Color::Purple,  Color::Red,   Color::Silver, Color::White,   Color::Yellow,
    };
    double x = 20;
    for (Color::Defaults const colour : palette) {
        document << Rectangle(Point(x, 20), 40, 40, Fill(colour), Stroke(1, Color(Color::Black)));
        x += 48;
    }
    document << Rectangle(Point(x, 20), 40, 40, Fill(Color::Transparent), Stroke(1, Color(Color::Black)));
    label(x - 4, 4, "none");

    return document.save() ? 0 : 1;
}
