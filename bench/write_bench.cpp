// Writing a large polyline, beside the floor: formatting the same numbers once
// with std::to_chars into one preallocated buffer. And writing a long label,
// beside the floor of appending its bytes: plain text is escaped in one run.
#include <svg_writer/svg.hpp>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The fixed input every run draws: splitmix64 seeded with 42, in [0, 500).
std::vector<double> drawCoordinates(std::size_t count) {
    std::uint64_t state = 42;
    std::vector<double> values(count);
    for (double& value : values) {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        value = static_cast<double>(z >> 11) * 0x1.0p-53 * 500;
    }
    return values;
}

constexpr std::size_t point_count = 1'000'000;
std::vector<double> const coordinates = drawCoordinates(2 * point_count);
svg::Layout const layout(svg::Dimensions(500, 500), svg::Layout::BottomLeft, 1, svg::Point(0, 0));

void floorToChars(benchmark::State& state) {
    std::string buffer(coordinates.size() * 16, '\0');
    for (auto _ : state) {
        char* out = buffer.data();
        char* const end = out + buffer.size();
        for (std::size_t i = 0; i < coordinates.size(); i += 2) {
            out = std::to_chars(out, end, coordinates[i], std::chars_format::general, 6).ptr;
            *out++ = ',';
            out = std::to_chars(out, end, 500 - coordinates[i + 1], std::chars_format::general, 6).ptr;
            *out++ = ' ';
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(floorToChars)->Unit(benchmark::kMillisecond);

void polylineToString(benchmark::State& state) {
    for (auto _ : state) {
        svg::Polyline polyline(svg::Fill(svg::Color::Transparent), svg::Stroke(1, svg::Color(svg::Color::Black)));
        polyline.points.reserve(point_count);
        for (std::size_t i = 0; i < coordinates.size(); i += 2) polyline << svg::Point(coordinates[i], coordinates[i + 1]);
        svg::Document document("unused.svg", layout);
        document << polyline;
        std::string text = document.toString();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(polylineToString)->Unit(benchmark::kMillisecond);

// A megabyte of plain text that needs no escaping: letters, digits and blanks.
std::string const long_label = [] {
    std::string text(1 << 20, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = "abc XYZ 0123456789"[i % 18];
    return text;
}();

void floorAppendLabel(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        text.reserve(long_label.size() + 96);
        text.append(long_label);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(floorAppendLabel)->Unit(benchmark::kMicrosecond);

void labelToString(benchmark::State& state) {
    svg::Text const label(svg::Point(5, 77), long_label, svg::Fill(svg::Color::Silver), svg::Font(10, "Verdana"),
                          svg::Stroke(-1, svg::Color(svg::Color::Transparent)));
    for (auto _ : state) {
        std::string text = label.toString(layout);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(labelToString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
