// A line chart of sin and cos over one period, with axes that end in
// arrowheads, a dashed grid, ticks and their labels, axis names (one with its
// unit in grey), the curves clipped to the plot area, the band between the two
// curves, the sine highlighted by a glow, a legend with subscripts and a note
// on two lines:
// writes plot.svg in the current directory. The origin is at the bottom left
// and one user unit is 80 pixels on both axes, so the code draws in the
// function's own coordinates: y = sin(x), y growing upwards.
#include <svg_writer/svg.hpp>

#include <cmath>
#include <string>

int main() {
    using namespace svg;

    double const pi = std::acos(-1.0);
    // 640 by 280 pixels; the offset puts the user's (0, 0) 0.9 units from the
    // left edge, room for the tick labels and the turned axis name, and 1.6
    // units above the bottom one. The frame's title and description name the
    // chart for screen readers and for a viewer's tooltip.
    Document document("plot.svg", Layout(Dimensions(640, 280), Layout::BottomLeft, 80, Point(0.9, 1.6)),
                      Frame()
                          .withTitle("sin x and cos x over one period")
                          .withDesc("Two curves from 0 to 2 pi, the band between them shaded."));

    // Lengths scale too: the axes' stroke of 1/80 unit is 1 pixel, a font of 0.15 unit 12.
    Stroke const axis(0.0125, Color(Color::Black));
    Stroke const no_stroke(-1, Color(Color::Black));
    Font const font(0.15, "Verdana");
    auto const label = [&](double x, double y, std::string const& text, Anchor anchor) {
        document << Text(Point(x, y), text, Fill(Color::Black), font, no_stroke).withAnchor(anchor);
    };
    double const x_end = 2 * pi + 0.3;

    // The grid first, so that everything else is drawn over it: 4-pixel dashes
    // and gaps, in a grey light enough to leave the curves in front.
    Stroke const grid = Stroke(0.0125, Color(Color::Silver)).withDash({0.05, 0.05});
    for (int quarter = 1; quarter <= 4; ++quarter) {
        double const x = quarter * pi / 2;
        document << Line(Point(x, -1.2), Point(x, 1.2), grid);
    }
    for (double y : {-1.0, -0.5, 0.5, 1.0}) document << Line(Point(0, y), Point(x_end, y), grid);

    // The band between the curves: along sin from 0 to 2 pi, then back along
    // cos. Where the curves cross, the outline crosses itself; the default
    // fill rule fills both sides of every crossing.
    int const samples = 200;
    Polygon band(Fill(Color::Purple).withOpacity(0.3), no_stroke);
    for (int i = 0; i <= samples; ++i) {
        double const x = 2 * pi * i / samples;
        band << Point(x, std::sin(x));
    }
    for (int i = samples; i >= 0; --i) {
        double const x = 2 * pi * i / samples;
        band << Point(x, std::cos(x));
    }
    document << band.withTitle("between sin x and cos x");

    // Arrowheads at the axes' far ends, in the axes' stroke widths: 8 pixels
    // long and 6 wide, their tips just past the ends.
    Marker const arrow = Marker::arrowhead(Id("axis-arrow"), 8, 6, Fill(Color::Black));
    document << arrow;
    Line x_axis(Point(0, 0), Point(x_end, 0), axis);
    Line y_axis(Point(0, -1.2), Point(0, 1.2), axis);
    x_axis.markers.withEnd(arrow);
    y_axis.markers.withEnd(arrow);
    document << x_axis << y_axis;
    char const* const x_labels[] = {"\xCF\x80/2", "\xCF\x80", "3\xCF\x80/2", "2\xCF\x80"};  // in UTF-8
    for (int quarter = 1; quarter <= 4; ++quarter) {
        double const x = quarter * pi / 2;
        document << Line(Point(x, -0.05), Point(x, 0.05), axis);
        label(x, -0.25, x_labels[quarter - 1], Anchor::Middle);  // centered under its tick
    }
    for (double y : {-1.0, -0.5, 0.5, 1.0}) {
        document << Line(Point(-0.05, y), Point(0.05, y), axis);
        std::string const text = y == -1.0 ? "-1" : y == -0.5 ? "-0.5" : y == 0.5 ? "0.5" : "1";
        label(-0.1, y - 0.05, text, Anchor::End);  // ends just left of its tick
    }
    // The axis's name under the chart, centered, its unit in grey: a run of
    // its own in the text, which the anchor centers with the rest.
    document << (Text(Point(pi, -1.45), "x ", Fill(Color::Black), font, no_stroke).withAnchor(Anchor::Middle)
                 << Span("(rad)").withFill(Fill(Color::named("gray"))));
    // Turned a quarter counter-clockwise about its anchor, so that it reads from bottom to top.
    document << Text(Point(-0.6, 0), "f(x)", Fill(Color::Black), font, no_stroke)
                    .withAnchor(Anchor::Middle)
                    .withRotation(90);

    // The curves' stroke of 1/40 unit is 2 pixels. They are sampled a little
    // past both ends of the x axis and drawn in a group clipped to the plot
    // area, which cuts them at its edges, so that the caller need not find
    // where each curve leaves it.
    ClipPath plot_area(Id("plot-area"));
    plot_area << Rectangle(Point(0, -1.2), x_end, 2.4, Fill(Color::Black), no_stroke);
    document << plot_area;
    // The sine is the series highlighted: a gold halo glows round its line,
    // 0.04 unit (3.2 pixels) wide, under it. The filter is on the line
    // itself, inside the clipped group, so that the clip cuts the halo too.
    Filter const highlight = Filter::glow(Id("highlight"), 0.04, Color::named("gold"));
    document << highlight;
    Polyline sine(Stroke(0.025, Color(Color::Red)));
    sine.withFilter(highlight);
    Polyline cosine(Stroke(0.025, Color(Color::Blue)));
    double const x_first = -0.5, x_last = x_end + 0.5;
    int const curve_samples = 240;
    for (int i = 0; i <= curve_samples; ++i) {
        double const x = x_first + (x_last - x_first) * i / curve_samples;
        sine << Point(x, std::sin(x));
        cosine << Point(x, std::cos(x));
    }
    Group series;
    series.withClip(plot_area);
    series << sine << cosine;
    document << series;
    // Between pi and 3pi/2 both curves, and the band, are below the axis, so
    // the legend goes in the empty space above it, clear of the ticks. Each
    // entry names its curve y with a subscript, a smaller run lowered from
    // the baseline; the run after it is back on the baseline, moved 4 pixels
    // right by its dx rather than after a blank, which rsvg-convert drops
    // where one run ends and the next begins.
    auto const entry = [&](double y, char const* index, char const* function, Color::Defaults colour) {
        document << (Text(Point(3.75, y), "y", Fill(colour), font, no_stroke)
                     << Span(index).withBaselineShift(BaselineShift::Sub).withFont(Font(0.11, ""))
                     << Span(function).withDx({0.05}));
    };
    entry(0.85, "1", "= sin x", Color::Red);
    entry(0.6, "2", "= cos x", Color::Blue);
    // Where the curves cross, in two lines one under the other, below the
    // axis left of pi/2, where both curves are above it.
    document << Text::lines(Point(0.15, -0.65), {"sin x = cos x", "at x = \xCF\x80/4, 5\xCF\x80/4"}, 0.2,
                            Fill(Color::Black), Font(0.125, "Verdana"));
    // The chart's name, over it.
    document << Text(Point(pi, 1.55), "sin x and cos x", Fill(Color::Black),
                     Font(0.2, "Verdana").withWeight(Weight::Bold), no_stroke)
                    .withAnchor(Anchor::Middle);

    return document.save() ? 0 : 1;
}
