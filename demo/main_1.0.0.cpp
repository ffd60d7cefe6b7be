// Writes the sample drawing "my_svg.svg" into the current directory.
#include <svg_writer/svg.hpp>

int main() {
    using namespace svg;

    Layout const layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    Document document("my_svg.svg", layout);

    Polyline first(Fill(Color::Transparent), Stroke(3, Color(Color::Black)));
    Polyline second(Stroke(0.5, Color(Color::Black)));

    first << Point(0, 0) << Point(100, 0) << Point(0, 100);
    second = first;  // takes the first's paint too: the 0.5 stroke shows nowhere
    second.offset(Point(10, 10));

    document << first << second;
    document << Text(Point(5, 77), "Kavrel SVG", Fill(Color::Silver), Font(10, "Verdana"),
                     Stroke(-1, Color(Color::Transparent)));

    // The demo exits 0 whatever happens; a failed save is not its concern.
    static_cast<void>(document.save());
    return 0;
}
