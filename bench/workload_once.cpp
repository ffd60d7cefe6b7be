// Builds and serialises one workload once, so that a tool that counts
// instructions (valgrind --tool=callgrind) can compare two builds exactly,
// where the timings of a shared machine cannot: build time of the input
// included, as in the benchmarks.
#include "workload.hpp"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "w1") != 0 && std::strcmp(argv[1], "w2") != 0)) {
        std::fprintf(stderr, "usage: %s w1|w2\n", argv[0]);
        return 2;
    }
    svg::Document const document = std::strcmp(argv[1], "w1") == 0 ? bench::buildW1() : bench::buildW2();
    std::printf("%zu bytes\n", document.toString().size());
    return 0;
}
