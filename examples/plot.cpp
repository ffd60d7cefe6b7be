// A line chart of sin and cos over one period, with axes, ticks and tick
// labels: writes plot.svg in the current directory. The origin is at the
// bottom left and one user unit is 80 pixels on both axes, so the code draws
// in the function's own coordinates: y = sin(x), y growing upwards.
#include <svg_writer/svg.hpp>

#include <cmath>
#include <string>

int main() {
    using namespace svg;

    double const pi = std::acos(-1.0);
    // 600 by 240 pixels; the offset puts the user's (0, 0) half a unit from
    // the left edge and 1.5 units above the bottom one.
    Document document("plot.svg", Layout(Dimensions(600, 240), Layout::BottomLeft, 80, Point(0.5, 1.5)));

    // Lengths scale too: the axes' stroke of 1/80 unit is 1 pixel, a font of 0.15 unit 12.
    Stroke const axis(0.0125, Color(Color::Black));
    Stroke const no_stroke(-1, Color(Color::Black));
    Font const font(0.15, "Verdana");
    auto const label = [&](double x, double y, std::string const& text,
                           Color::Defaults colour = Color::Black) {
        document << Text(Point(x, y), text, Fill(colour), font, no_stroke);
    };

    document << Line(Point(0, 0), Point(2 * pi + 0.3, 0), axis);                            // x axis
    document << Line(Point(0, -1.2), Point(0, 1.2), axis);                                  // y axis
    char const* const x_labels[] = {"\xCF\x80/2", "\xCF\x80", "3\xCF\x80/2", "2\xCF\x80"};  // in UTF-8
    for (int quarter = 1; quarter <= 4; ++quarter) {
        double const x = quarter * pi / 2;
        document << Line(Point(x, -0.05), Point(x, 0.05), axis);
        label(x - 0.1, -0.25, x_labels[quarter - 1]);
    }
    for (double y : {-1.0, -0.5, 0.5, 1.0}) {
        document << Line(Point(-0.05, y), Point(0.05, y), axis);
        std::string const text = y == -1.0 ? "-1" : y == -0.5 ? "-0.5" : y == 0.5 ? "0.5" : "1";
        label(-0.4, y - 0.05, text);
    }

    // The curves' stroke of 1/40 unit is 2 pixels.
    Polyline sine(Stroke(0.025, Color(Color::Red)));
    Polyline cosine(Stroke(0.025, Color(Color::Blue)));
    int const samples = 200;
    for (int i = 0; i <= samples; ++i) {
        double const x = 2 * pi * i / samples;
        sine << Point(x, std::sin(x));
        cosine << Point(x, std::cos(x));
    }
    document << sine << cosine;
    // Between pi and 3pi/2 both curves are below the axis, so the legend goes
    // in the empty space above it, clear of the ticks.
    label(3.75, 0.8, "sin x", Color::Red);
    label(3.75, 0.6, "cos x", Color::Blue);

    return document.save() ? 0 : 1;
}
