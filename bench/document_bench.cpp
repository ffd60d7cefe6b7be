// W1 and W2, serialised and saved, each beside its floor: std::to_chars(general,
// 6) of exactly the same numbers, with the same separators, into one
// preallocated buffer.
#include "after_one_drawing.hpp"
#include "workload.hpp"

#include <svg_writer/svg.hpp>

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {


std::vector<double> const& w1_coordinates = bench::w1Coordinates();
std::vector<double> const& w2_coordinates = bench::w2Coordinates();


void floorW1(benchmark::State& state) {
    std::vector<char> buffer(w1_coordinates.size() * 16 + 64);
    for (auto _ : state) {
        char* const out = bench::writeFloorW1(buffer.data(), w1_coordinates);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

void floorW2(benchmark::State& state) {
    std::vector<char> buffer(w2_coordinates.size() * 16 + bench::w2_shapes * 16);
    for (auto _ : state) {
        char* const out = bench::writeFloorW2(buffer.data(), w2_coordinates.data());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

// Page faults per iteration: memory fresh from the system is slow to touch on
// these machines, so the count explains much of the spread between runs.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void countFaults(benchmark::State& state, long faults_before) {
    state.counters["faults"] = benchmark::Counter(static_cast<double>(pageFaults() - faults_before),
                                                  benchmark::Counter::kAvgIterations);
}

// Empties the huge-page chunk cache, the one memory the library keeps after
// its last document: what it keeps comes out first, and a chunk mapped
// because it was empty is never touched, so it costs no fault.
void unmapKeptChunks() {
    using svg::detail::HugePageChunks;
    for (std::size_t i = 0; i < HugePageChunks::kept_most; ++i) ::munmap(HugePageChunks::take(), HugePageChunks::size);
}

// Without keep_chunks, every kept chunk is handed back to the system after
// each drawing: what the cache buys a program that writes many large ones.
template <svg::Document (*build)(), bool keep_chunks = true>
void serialise(benchmark::State& state) {
    long const faults = pageFaults();
    for (auto _ : state) {
        std::string const text = build().toString();
        benchmark::DoNotOptimize(text.data());
        if constexpr (!keep_chunks) {
            state.PauseTiming();
            unmapKeptChunks();
            state.ResumeTiming();
        }
    }
    countFaults(state, faults);
    // The cache filled again, for the benchmarks that run next.
    if constexpr (!keep_chunks) benchmark::DoNotOptimize(build().toString().size());
}

// Saves to a new file each time, as a program writing many drawings does.
template <svg::Document (*build)()>
void save(benchmark::State& state) {
    long const faults = pageFaults();
    for (auto _ : state) {
        if (!build().save()) state.SkipWithError("save failed");
        state.PauseTiming();
        unlink(bench::savePath().c_str());
        state.ResumeTiming();
    }
    countFaults(state, faults);
}

// 10,000 marks of a scatter plot: one circle each, or one use each of a
// symbol that holds the circle. A use must cost no more than its circle.
constexpr std::size_t mark_count = 10000;

svg::Stroke const no_stroke(-1, svg::Color(svg::Color::Black));

void markCircles(benchmark::State& state) {
    for (auto _ : state) {
        svg::Document document(bench::savePath(), bench::layout);
        double const* at = w2_coordinates.data();
        for (std::size_t i = 0; i < mark_count; ++i, at += 2)
            document << svg::Circle(svg::Point(at[0], at[1]), 2, svg::Fill(svg::Color::Red), no_stroke);
        std::string const text = document.toString();
        benchmark::DoNotOptimize(text.data());
    }
}

void markUses(benchmark::State& state) {
    for (auto _ : state) {
        svg::Document document(bench::savePath(), bench::layout);
        svg::Symbol dot(svg::Id("dot"));
        dot << svg::Circle(svg::Point(0, 0), 2, svg::Fill(svg::Color::Red), no_stroke);
        document << dot;
        double const* at = w2_coordinates.data();
        for (std::size_t i = 0; i < mark_count; ++i, at += 2) document << svg::Use(dot, svg::Point(at[0], at[1]));
        std::string const text = document.toString();
        benchmark::DoNotOptimize(text.data());
    }
}

// The same marks as elements by name, each of ten attributes, for the cost
// of a node beside that of a circle: one node added again and again (what
// writing and checking it costs), and a node built for each mark (its name,
// its attributes and their checks against the DTD too).
svg::Node markNode(std::string cx, std::string cy) {
    svg::Node node("circle");
    node.withAttribute("cx", std::move(cx))
        .withAttribute("cy", std::move(cy))
        .withAttribute("r", "2")
        .withAttribute("fill", "red")
        .withAttribute("fill-opacity", "0.5")
        .withAttribute("fill-rule", "evenodd")
        .withAttribute("stroke", "none")
        .withAttribute("stroke-width", "1")
        .withAttribute("transform", "rotate(3)")
        .withAttribute("style", "cursor: crosshair");
    return node;
}

void markNodesAdded(benchmark::State& state) {
    svg::Node const mark = markNode("1", "2");
    for (auto _ : state) {
        svg::Document document(bench::savePath(), bench::layout);
        for (std::size_t i = 0; i < mark_count; ++i) document << mark;
        std::string const text = document.toString();
        benchmark::DoNotOptimize(text.data());
    }
}

void markNodesBuilt(benchmark::State& state) {
    for (auto _ : state) {
        svg::Document document(bench::savePath(), bench::layout);
        for (std::size_t i = 0; i < mark_count; ++i) document << markNode("1", "2");
        std::string const text = document.toString();
        benchmark::DoNotOptimize(text.data());
    }
}

// A million circles, each of an id of its own: every id is looked up among
// those written before it, so the document must not slow as they pile up.
constexpr std::size_t id_count = 1000000;

void millionIds(benchmark::State& state) {
    std::vector<svg::Id> ids;
    ids.reserve(id_count);
    for (std::size_t i = 0; i < id_count; ++i) ids.emplace_back("mark" + std::to_string(i));
    for (auto _ : state) {
        svg::Document document(bench::savePath(), bench::layout);
        for (std::size_t i = 0; i < id_count; ++i) {
            svg::Point const centre(static_cast<double>(i % 1000), static_cast<double>(i / 1000));
            svg::Circle circle(centre, 2, svg::Fill(svg::Color::Red), no_stroke);
            circle.id = ids[i];
            document << circle;
        }
        benchmark::DoNotOptimize(document.toString().size());
    }
}

BENCHMARK(markCircles)->Name("marks/circles")->Unit(benchmark::kMillisecond);
BENCHMARK(markUses)->Name("marks/uses")->Unit(benchmark::kMillisecond);
BENCHMARK(markNodesAdded)->Name("marks/nodes_of_ten_attributes")->Unit(benchmark::kMillisecond);
BENCHMARK(markNodesBuilt)->Name("marks/nodes_of_ten_attributes_built_each")->Unit(benchmark::kMillisecond);
BENCHMARK(millionIds)->Name("ids/million")->Unit(benchmark::kMillisecond);
BENCHMARK(floorW1)->Unit(benchmark::kMillisecond);
BENCHMARK(serialise<bench::buildW1>)->Name("W1/serialise")->Unit(benchmark::kMillisecond);
BENCHMARK(serialise<bench::buildW1, false>)->Name("W1/serialise/chunks_unmapped")->Unit(benchmark::kMillisecond);
BENCHMARK(save<bench::buildW1>)->Name("W1/save")->Unit(benchmark::kMillisecond);
BENCHMARK(floorW2)->Unit(benchmark::kMillisecond);
BENCHMARK(serialise<bench::buildW2>)->Name("W2/serialise")->Unit(benchmark::kMillisecond);
BENCHMARK(save<bench::buildW2>)->Name("W2/save")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runAfterOneDrawing(argc, argv); }
