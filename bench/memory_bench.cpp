// Peak memory of W1 saved to a new file, against its budget: the input (the
// drawn coordinates and the polyline's points) plus twice the output. A binary
// of its own, so that no other benchmark's memory counts.
#include "workload.hpp"

#include <svg_writer/svg.hpp>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

double peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

void W1SavePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> const coordinates = bench::drawCoordinates(2 * bench::w1_points);
        svg::Polyline polyline(svg::Fill(svg::Color::Transparent), svg::Stroke(1, svg::Color(svg::Color::Black)));
        for (std::size_t i = 0; i < coordinates.size(); i += 2)
            polyline << svg::Point(coordinates[i], coordinates[i + 1]);
        svg::Document document(bench::savePath(), bench::layout);
        document << polyline;
        if (!document.save()) state.SkipWithError("save failed");
        double const peak = peakResidentBytes();

        struct stat file {};
        stat(bench::savePath().c_str(), &file);
        unlink(bench::savePath().c_str());
        double const output = static_cast<double>(file.st_size);
        double const input = static_cast<double>(coordinates.capacity() * sizeof(double) +
                                                 polyline.points.capacity() * sizeof(svg::Point));
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["budget_MB"] = (input + 2 * output) / 1e6;
        state.counters["input_MB"] = input / 1e6;
        state.counters["output_MB"] = output / 1e6;
    }
}

}  // namespace

BENCHMARK(W1SavePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
