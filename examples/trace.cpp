// The trace of a random walk of ten million steps, streamed to a file as it is
// computed: no step is ever held, and the program's memory stays that of a
// small one. Prints the time and the peak memory it took at the end.
//
//     trace [FILE [STEPS]]    FILE "-" writes to standard output
//
// The steps come from a generator written here with a fixed seed, so the file
// is the same on every machine.
#include <svg_writer/svg.hpp>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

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

private:
    std::uint64_t state_;
};

// The most memory the process has held resident, in megabytes.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // Linux reports kilobytes
}

constexpr double width = 1000;
constexpr double height = 500;

// Draws the walk: time along x, the walk's position up y, scaled so that
// four standard deviations of the last step fit above and below the middle.
void drawWalk(svg::StreamingDocument& out, std::uint64_t steps) {
    using namespace svg;
    out << Style(".axis { stroke: #888888; stroke-width: 1 }");
    out << Line(Point(0, height / 2), Point(width, height / 2), Stroke(1, Color(Color::Black))).withClasses("axis");
    double const x_step = width / static_cast<double>(steps);
    double const y_step = height / 2 / (4 * std::sqrt(static_cast<double>(steps)));
    PointSink walk = out.polyline(Fill(Color::Transparent), Stroke(0.5, Color(Color::Blue)));
    Generator generator(2026);
    std::int64_t position = 0;
    std::uint64_t bits = 0;
    for (std::uint64_t step = 0; step <= steps; ++step) {
        walk << Point(static_cast<double>(step) * x_step, height / 2 + static_cast<double>(position) * y_step);
        if (step % 64 == 0) bits = generator.next();
        position += (bits & 1) != 0 ? 1 : -1;
        bits >>= 1;
    }
    walk.end();
    out << Text(Point(10, height - 20), std::to_string(steps) + " steps of a random walk", Fill(Color::Black),
                Font(14, "Verdana"), Stroke(-1, Color(Color::Black)));
}

}  // namespace

int main(int argc, char** argv) {
    std::string const file = argc > 1 ? argv[1] : "trace.svg";
    std::uint64_t const steps = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 10'000'000;
    bool const to_standard_output = file == "-";
    svg::Layout const layout(svg::Dimensions(width, height), svg::Layout::BottomLeft, 1, svg::Point(0, 0));
    svg::Frame const frame = svg::Frame().withTitle("A random walk").withViewBox();

    auto const start = std::chrono::steady_clock::now();
    bool finished = false;
    std::error_code error;
    if (to_standard_output) {
        svg::StreamingDocument out(
            [](std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); },
            layout, frame);
        drawWalk(out, steps);
        finished = out.finish() && std::fflush(stdout) == 0;
        error = out.error();
    } else {
        svg::StreamingDocument out(file, layout, frame);
        drawWalk(out, steps);
        finished = out.finish();
        error = out.error();
    }
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The figures go to standard error, so that standard output holds the drawing alone.
    if (!finished) {
        std::fprintf(stderr, "trace: writing %s failed: %s\n", file.c_str(), error.message().c_str());
        return 1;
    }
    std::fprintf(stderr, "%llu steps written to %s in %.2f s, peak memory %.1f MB\n",
                 static_cast<unsigned long long>(steps), to_standard_output ? "standard output" : file.c_str(),
                 seconds, peakMegabytes());
    return 0;
}
