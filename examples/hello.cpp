// The README's example: a red zigzag and a label, with y growing upwards.
#include <svg_writer/svg.hpp>

int main() {
    using namespace svg;

    Document document("hello.svg", Layout(Dimensions(200, 100), Layout::BottomLeft, 1, Point(0, 0)));

    Polyline zigzag(Stroke(2, Color(Color::Red)));
    zigzag << Point(10, 10) << Point(60, 90) << Point(110, 10) << Point(160, 90);
    document << zigzag;
    document << Text(Point(10, 50), "hello", Fill(Color::Black), Font(16, "Verdana"));

    return document.save() ? 0 : 1;
}
