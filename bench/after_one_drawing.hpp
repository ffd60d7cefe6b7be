// The main of the benchmark programs that write drawings.
#pragma once

#include "workload.hpp"

#include <benchmark/benchmark.h>

namespace bench {

// glibc adapts its mmap and trim thresholds to the largest block a program has
// freed. Until a program has written one big drawing, the thresholds are low:
// the memory of every document goes back to the system when it is freed and
// comes back as fresh pages, which cost about 3 us each on these machines
// (the faults counter shows it). Which benchmark ran first would then decide
// the figures: W2 took 2.4 times as long run first as after W1. One W1
// document serialised before the runs puts every benchmark in the state of a
// program that has written a drawing before.
inline int runAfterOneDrawing(int argc, char** argv) {
    benchmark::DoNotOptimize(buildW1().toString().size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
