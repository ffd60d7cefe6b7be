// Built without exceptions: a second element with an id already written ends
// the program with the library's message on the standard error, before
// anything of it is written. Run by ctest, which checks the message and that
// the program did not end normally.
#include <svg_writer/svg.hpp>

#include <cstdio>

int main() {
    using namespace svg;
    Document document("unused.svg", Layout(Dimensions(10, 10), Layout::TopLeft, 1, Point(0, 0)),
                      Frame().withIdPrefix("p-"));
    Circle const dot = Circle(Point(1, 1), 1, Fill(Color::Red), Stroke(-1, Color(Color::Black))).withId(Id("dot"));
    document << dot;
    std::fputs("first id written\n", stderr);
    document << dot;
    std::fputs("the duplicate was written\n", stderr);
    return 0;
}
