// What the huge-page chunks a document gives back, kept for the next one,
// buy a program that writes many large drawings: W1 serialised over and over
// as the library does it, and once more with every kept chunk handed back to
// the system between the drawings, so that each one maps and faults in its
// chunks afresh; the floor beside them. The kept chunks are the only memory
// the library holds after its last document is gone.
#include "workload.hpp"

#include <svg_writer/svg.hpp>

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

std::vector<double> const& w1_coordinates = bench::w1Coordinates();

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void countFaults(benchmark::State& state, long faults_before) {
    state.counters["faults"] = benchmark::Counter(static_cast<double>(pageFaults() - faults_before),
                                                  benchmark::Counter::kAvgIterations);
}

// Empties the cache: what it keeps comes out first, and a chunk mapped
// because it was empty is never touched, so it costs no fault.
void unmapKeptChunks() {
    using svg::detail::HugePageChunks;
    for (std::size_t i = 0; i < HugePageChunks::kept_most; ++i) ::munmap(HugePageChunks::take(), HugePageChunks::size);
}

void floorW1(benchmark::State& state) {
    std::vector<char> buffer(w1_coordinates.size() * 16 + 64);
    for (auto _ : state) {
        char* const out = bench::writeFloorW1(buffer.data(), w1_coordinates);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

template <bool keep_chunks>
void serialiseW1(benchmark::State& state) {
    long const faults = pageFaults();
    for (auto _ : state) {
        std::string const text = bench::buildW1().toString();
        benchmark::DoNotOptimize(text.data());
        if (!keep_chunks) {
            state.PauseTiming();
            unmapKeptChunks();
            state.ResumeTiming();
        }
    }
    countFaults(state, faults);
}

BENCHMARK(floorW1)->Unit(benchmark::kMillisecond);
BENCHMARK(serialiseW1<true>)->Name("W1/serialise/chunks_kept")->Unit(benchmark::kMillisecond);
BENCHMARK(serialiseW1<false>)->Name("W1/serialise/chunks_unmapped")->Unit(benchmark::kMillisecond);

}  // namespace

// As in document_bench: one W1 drawing first, so that glibc's thresholds are
// those of a program that has written a large drawing before.
int main(int argc, char** argv) {
    benchmark::DoNotOptimize(bench::buildW1().toString().size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
