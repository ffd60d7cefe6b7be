// The number form alone, per value, beside std::to_chars(general, 6).
#include "workload.hpp"

#include <svg_writer/detail/number.hpp>

#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

namespace {

constexpr std::size_t count = 100'000;
std::vector<double> const uniform = bench::drawCoordinates(count);

std::vector<double> wholeNumbers() {
    std::vector<double> values;
    // The cast to int drops the fraction, so 123.7 becomes 123.0; the draws lie in [0, 500), so
    // each fits an int.
    for (double value : uniform) values.push_back(static_cast<double>(static_cast<int>(value)));
    return values;
}
// Must stay below uniform: globals of one file are initialised in order of definition, and
// wholeNumbers() reads uniform.
std::vector<double> const whole = wholeNumbers();

template <typename Write>
void writeAll(benchmark::State& state, std::vector<double> const& values, Write write) {
    // Room for every value at its longest, since write is given no end of the buffer and each
    // number starts where the one before stopped.
    std::vector<char> buffer(values.size() * svg::detail::max_number_length);
    for (auto _ : state) {
        char* out = buffer.data();
        for (double value : values) out = write(out, value);
        benchmark::DoNotOptimize(out);
        // Makes the buffer's bytes count as read, so the compiler can't drop the writes as dead
        // stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

char* toChars(char* out, double value) {
    // Six significant digits, so 123.456789 is written as 123.457.
    return std::to_chars(out, out + svg::detail::max_number_length, value, std::chars_format::general, 6).ptr;
}

void floorUniform(benchmark::State& state) { writeAll(state, uniform, toChars); }
void numberUniform(benchmark::State& state) { writeAll(state, uniform, svg::detail::writeNumber); }
void floorWhole(benchmark::State& state) { writeAll(state, whole, toChars); }
void numberWhole(benchmark::State& state) { writeAll(state, whole, svg::detail::writeNumber); }

BENCHMARK(floorUniform);
BENCHMARK(numberUniform);
BENCHMARK(floorWhole);
BENCHMARK(numberWhole);

}  // namespace

BENCHMARK_MAIN();
