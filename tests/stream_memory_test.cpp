// Points streamed through a sink take memory that does not grow with their
// number: 10^6, 10^7 and 10^8 of them leave the process's peak resident
// memory within 8 MiB of what it held before. A program of its own, so that
// the peak is this test's alone.
#include <svg_writer/svg.hpp>

#include "support/resident_memory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace svg;

using test_support::peakResidentBytes;
using test_support::residentBytes;

// What arrives through the document's function: counted, never kept.
struct Received {
    std::size_t bytes = 0;
    std::size_t largest_piece = 0;
    std::size_t commas = 0;  // one in each point "x,y "
    std::string last;        // the end of the text, for its last line
};

TEST(StreamMemory, PointsThroughASinkTakeMemoryThatDoesNotGrowWithThem) {
    std::size_t const limit = std::size_t{8} << 20;
    Layout const layout(Dimensions(1000, 500), Layout::BottomLeft, 1, Point(0, 0));
    for (std::size_t const count : {std::size_t{1'000'000}, std::size_t{10'000'000}, std::size_t{100'000'000}}) {
        Received received;
        std::size_t const before = residentBytes();
        ASSERT_GT(before, 0u);
        {
            StreamingDocument out(
                [&received](std::string_view text) {
                    received.bytes += text.size();
                    received.largest_piece = std::max(received.largest_piece, text.size());
                    received.commas += static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
                    received.last.assign(text.substr(text.size() - std::min<std::size_t>(text.size(), 16)));
                    return true;
                },
                layout);
            PointSink trace = out.polyline(Fill(Color::Transparent), Stroke(0.5, Color(Color::Blue)));
            std::uint32_t state = 1;
            for (std::size_t i = 0; i < count; ++i) {
                state = state * 1664525u + 1013904223u;
                trace << Point(static_cast<double>(i % 1000), static_cast<double>(state >> 23));
            }
            trace.end();
            ASSERT_TRUE(out.finish());
        }
        // The kernel updates the peak lazily: it may lag behind what is resident now.
        std::size_t const peak = std::max(peakResidentBytes(), residentBytes());
        RecordProperty("peak_above_baseline_bytes_" + std::to_string(count), std::to_string(peak - before));
        EXPECT_LT(peak, before + limit) << count << " points";
        EXPECT_EQ(received.commas, count + 2) << "every point arrived (and the stroke's rgb(0,0,255))";
        EXPECT_LE(received.largest_piece, std::size_t{1} << 20) << "the text comes in chunks";
        EXPECT_EQ(received.last.substr(received.last.size() - 7), "</svg>\n");
    }
}

}  // namespace
