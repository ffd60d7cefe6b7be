// A scatter plot of 10,000 draws of a two-dimensional standard normal, each
// point coloured by its distance from the mean, with a legend bar of the same
// colours, the points fading out towards the plot area's edges through a
// mask: writes scatter.svg in the current directory, each point a use of
// one of four symbols, and for comparison scatter_circles.svg, the same
// drawing with a circle for each point, and prints both files' sizes.
//
// The draws come from a generator written here with a fixed seed, not from
// <random>'s distributions, whose numbers differ between standard libraries:
// the files are the same on every machine.
#include <svg_writer/svg.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// xorshift64*: small, fast and good enough for a picture.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }

    // Uniform in (0, 1]: never 0, whose logarithm Box-Muller would take.
    double uniform() { return static_cast<double>((next() >> 11) + 1) * std::ldexp(1.0, -53); }

private:
    std::uint64_t state_;
};

struct Draw {
    double x, y;
    int band;  // 0 within one standard deviation of the mean, 1 within two, 2 within three, 3 beyond
};

// Box-Muller: two uniforms give two independent standard normals. Each is
// rounded to 1/256, a quarter pixel here, which keeps the numbers short and
// exact in binary; a last-digit difference between two maths libraries could
// move a point only if it fell on a rounding boundary.
std::vector<Draw> normalSample(int count) {
    double const pi = std::acos(-1.0);
    Generator generator(20240601);
    std::vector<Draw> draws;
    draws.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double const radius = std::sqrt(-2 * std::log(generator.uniform()));
        double const angle = 2 * pi * generator.uniform();
        Draw draw{std::round(256 * radius * std::cos(angle)) / 256, std::round(256 * radius * std::sin(angle)) / 256,
                  0};
        // The squares of numbers in 1/256 are exact, so the bands' edges are too.
        double const squared = draw.x * draw.x + draw.y * draw.y;
        draw.band = squared < 1 ? 0 : squared < 4 ? 1 : squared < 9 ? 2 : 3;
        draws.push_back(draw);
    }
    return draws;
}

svg::Color rgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
    svg::Color colour(svg::Color::Black);
    colour.assign(red, green, blue);
    return colour;
}

}  // namespace

int main() {
    using namespace svg;

    std::vector<Draw> const draws = normalSample(10000);
    // Dark blue near the mean to red far from it.
    Color const band_colours[] = {rgb(49, 54, 149), rgb(116, 173, 209), rgb(253, 174, 97), rgb(215, 48, 39)};
    // Short names: every use writes its symbol's.
    char const* const band_names[] = {"band0", "band1", "band2", "band3"};
    double const point_radius = 2.0 / 64;  // 2 pixels

    // One unit, one standard deviation, is 64 pixels; the mean is 4 units
    // from the left and bottom edges. The plot area reaches 3.5 units from
    // the mean each way, the legend lies right of it.
    Layout const layout(Dimensions(600, 540), Layout::BottomLeft, 64, Point(4, 4));
    Frame const frame = Frame()
                            .withTitle("10,000 draws of a two-dimensional standard normal")
                            .withDesc("Each point coloured by its distance from the mean, in standard deviations.");
    Stroke const no_stroke(-1, Color(Color::Black));
    Font const font(12.0 / 64, "Verdana");
    double const edge = 3.5;

    // Both files are the same drawing but for how a point is written.
    auto const draw = [&](Document& document, bool with_uses) {
        auto const label = [&](double x, double y, std::string const& text, Anchor anchor) {
            document << Text(Point(x, y), text, Fill(Color::Black), font, no_stroke).withAnchor(anchor);
        };
        document << Text(Point(0, 3.75), "10,000 draws of a 2-D normal", Fill(Color::Black),
                         Font(16.0 / 64, "Verdana").withWeight(Weight::Bold), no_stroke)
                        .withAnchor(Anchor::Middle);
        document << Rectangle(Point(-edge, -edge), 2 * edge, 2 * edge, Fill(Color::Transparent),
                              Stroke(1.0 / 64, Color(Color::Silver)));
        for (int tick = -3; tick <= 3; ++tick) {
            label(tick, -edge - 0.25, std::to_string(tick), Anchor::Middle);
            label(-edge - 0.1, tick - 0.05, std::to_string(tick), Anchor::End);
        }

        // Points whose mark would reach past the plot area are cut at its edge.
        ClipPath plot_area(Id("plot-area"));
        plot_area << Rectangle(Point(-edge, -edge), 2 * edge, 2 * edge, Fill(Color::Black), no_stroke);
        // And fade out towards its edges: a mask keeps what its content's
        // white covers and hides what its black does. Fully kept within two
        // standard deviations of the mean, half at the middle of an edge,
        // 3.5 from it, and almost nothing at the corners, 4.95 from it.
        RadialGradient fade_out(Id("fade-out"), Point(0, 0), 5);
        fade_out << Stop(0.4, Color(Color::White)) << Stop(1, Color(Color::Black));
        Mask fade(Id("fade"));
        fade << Rectangle(Point(-edge, -edge), 2 * edge, 2 * edge, Fill(fade_out), no_stroke);
        document << plot_area << fade_out << fade;
        Group points;
        points.withClip(plot_area).withMask(fade);
        if (with_uses) {
            // One symbol for each colour: a use is a short line that names it.
            std::vector<Symbol> symbols;
            for (int band = 0; band < 4; ++band) {
                Symbol symbol{Id(band_names[band])};
                symbol << Circle(Point(0, 0), point_radius, Fill(band_colours[band]), no_stroke);
                document << symbol;
                symbols.push_back(symbol);
            }
            for (Draw const& point : draws)
                points << Use(symbols[static_cast<std::size_t>(point.band)], Point(point.x, point.y));
        } else {
            for (Draw const& point : draws)
                points << Circle(Point(point.x, point.y), point_radius, Fill(band_colours[point.band]), no_stroke);
        }
        document << points;

        // The legend: a bar from distance 0 at its foot to 4 at its top, each
        // band's colour between two stops at the same offset, so that its
        // edges are sharp.
        LinearGradient bands(Id("bands"), Point(0, -2), Point(0, 2));
        for (int band = 0; band < 4; ++band)
            bands << Stop(band / 4.0, band_colours[band]) << Stop((band + 1) / 4.0, band_colours[band]);
        document << bands;
        document << Rectangle(Point(4, -2), 0.3, 4, Fill(bands), Stroke(1.0 / 64, Color(Color::Black)));
        for (int distance = 0; distance <= 4; ++distance)
            label(4.4, distance - 2 - 0.05, std::to_string(distance), Anchor::Start);
        label(4.15, 2.2, "r / \xCF\x83", Anchor::Middle);  // sigma, in UTF-8
    };

    Document scatter("scatter.svg", layout, frame);
    draw(scatter, true);
    Document circles("scatter_circles.svg", layout, frame);
    draw(circles, false);
    if (!scatter.save() || !circles.save()) return 1;
    std::printf("scatter.svg: %zu bytes, a use of a symbol for each point\n", scatter.toString().size());
    std::printf("scatter_circles.svg: %zu bytes, a circle for each point\n", circles.toString().size());
    return 0;
}
