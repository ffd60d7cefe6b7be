/*
 * Takes chunks from HugePageChunks, writes to them and gives them back, to check alignment, reuse
 * and exclusive ownership. The chunks kept for reuse are shared by the tests of this program, so
 * what one test gives back the next may receive. For that reason each test returns whatever it
 * took, and none relies on what a chunk holds before it is written.
 */
#include <svg_writer/detail/huge_page_chunks.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using svg::detail::HugePageChunks;

constexpr std::size_t kept_most = HugePageChunks::kept_most;

TEST(HugePageChunks, AreAlignedToAHugePageAndHoldWhatIsWritten) {
    std::vector<char*> chunks;
    for (int i = 0; i < 3; ++i) chunks.push_back(HugePageChunks::take());
    // Chunks 0, 1 and 2 are filled with 'a', 'b' and 'c' before any is read back, so two that
    // overlapped would show the later letter in the earlier chunk.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chunks[i]) % HugePageChunks::size, 0u) << "chunk " << i;
        std::memset(chunks[i], 'a' + static_cast<int>(i), HugePageChunks::size);
    }
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        char const expected = static_cast<char>('a' + i);
        EXPECT_EQ(chunks[i][0], expected);
        EXPECT_EQ(chunks[i][HugePageChunks::size / 2], expected);
        EXPECT_EQ(chunks[i][HugePageChunks::size - 1], expected);
    }
    for (char* chunk : chunks) HugePageChunks::give(chunk);
}

TEST(HugePageChunks, KeepsAtMostKeptMostChunksForTheNextTakers) {
    // Emptied first: what other tests gave back is held here meanwhile.
    std::vector<char*> held;
    for (std::size_t i = 0; i < kept_most; ++i) held.push_back(HugePageChunks::take());
    held.push_back(HugePageChunks::take());  // mapped anew: none was kept
    std::set<char*> const given(held.begin(), held.end());
    ASSERT_EQ(given.size(), kept_most + 1) << "a chunk was handed out twice";
    // Given back in the order of held, so with room for kept_most chunks it is held.back() that is
    // dropped; the check on held.back() below rests on this order.
    for (char* chunk : held) HugePageChunks::give(chunk);  // the last one finds no room

    std::vector<char*> taken;
    for (std::size_t i = 0; i < kept_most; ++i) taken.push_back(HugePageChunks::take());
    for (char* chunk : taken) EXPECT_EQ(given.count(chunk), 1u) << "a kept chunk was not handed out again";
    EXPECT_EQ(std::count(taken.begin(), taken.end(), held.back()), 0) << "one more than kept_most was kept";
    for (char* chunk : taken) HugePageChunks::give(chunk);
}

TEST(HugePageChunks, HandEachChunkToOneTakerAtATime) {
    // Each thread fills the chunks it holds with its own byte; a chunk held
    // twice at once would show another's.
    auto const work = [](char mark) {
        for (int round = 0; round < 40; ++round) {
            char* chunk = HugePageChunks::take();
            std::memset(chunk, mark, HugePageChunks::size);
            // Lets another thread run between the fill and the check, when a chunk handed out
            // twice would be overwritten.
            std::this_thread::yield();
            bool const whole = chunk[0] == mark && chunk[HugePageChunks::size / 3] == mark &&
                               chunk[HugePageChunks::size - 1] == mark;
            EXPECT_TRUE(whole) << "thread " << mark << ", round " << round;
            HugePageChunks::give(chunk);
        }
    };
    std::vector<std::thread> threads;
    for (char mark : {'w', 'x', 'y', 'z'}) threads.emplace_back(work, mark);
    for (std::thread& thread : threads) thread.join();
}

}  // namespace
