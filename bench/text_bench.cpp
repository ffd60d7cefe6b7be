// Labels at 10,000 points: plain, with a unit in a run of its own, and on two
// lines, for what runs cost beside a label of one. A program of its own: in
// the workloads' program, this code changed how the compiler built theirs.
#include "after_one_drawing.hpp"
#include "workload.hpp"

#include <svg_writer/svg.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

std::vector<double> const& coordinates = bench::w2Coordinates();
constexpr std::size_t label_count = 10000;
svg::Font const label_font(10, "Verdana");

// Each label added at its point by add, the document then serialised.
template <typename Add>
void labelEach(benchmark::State& state, Add&& add) {
    for (auto _ : state) {
        svg::Document document(bench::savePath(), bench::layout);
        double const* at = coordinates.data();
        for (std::size_t i = 0; i < label_count; ++i, at += 2) add(document, svg::Point(at[0], at[1]));
        std::string const text = document.toString();
        benchmark::DoNotOptimize(text.data());
    }
}

void labels(benchmark::State& state) {
    labelEach(state, [](svg::Document& document, svg::Point const& at) {
        document << svg::Text(at, "12.5 km", svg::Fill(svg::Color::Black), label_font);
    });
}

void labelsWithAUnitRun(benchmark::State& state) {
    labelEach(state, [](svg::Document& document, svg::Point const& at) {
        document << (svg::Text(at, "12.5 ", svg::Fill(svg::Color::Black), label_font)
                     << svg::Span("km").withFill(svg::Fill(svg::Color::Silver)));
    });
}

void labelsOnTwoLines(benchmark::State& state) {
    labelEach(state, [](svg::Document& document, svg::Point const& at) {
        document << svg::Text::lines(at, {"12.5", "km"}, 12, svg::Fill(svg::Color::Black), label_font);
    });
}

}  // namespace

BENCHMARK(labels)->Name("labels/plain")->Unit(benchmark::kMillisecond);
BENCHMARK(labelsWithAUnitRun)->Name("labels/with_a_unit_run")->Unit(benchmark::kMillisecond);
BENCHMARK(labelsOnTwoLines)->Name("labels/on_two_lines")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runAfterOneDrawing(argc, argv); }
