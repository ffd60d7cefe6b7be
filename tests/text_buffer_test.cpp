#include <svg_writer/detail/text_buffer.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SVG_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SVG_TEST_UNDER_ASAN 1
#endif
#endif

namespace {

using svg::detail::TextBuffer;

std::string pattern(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(TextBuffer, KeepsEveryByteAcrossChunksAndCopies) {
    // Pieces of every size, from single bytes past the chunk limit, so that
    // each way of copying and every chunk boundary is crossed.
    TextBuffer buffer;
    std::string expected;
    for (std::size_t size : {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 255, 256, 257, 5000, (1 << 20) + 3, 1, 40,
                             (2 << 20) + 5, 7}) {
        std::string const piece = pattern(size);
        buffer.append(piece);
        expected += piece;
    }
    char* room = buffer.reserve(10);
    room[0] = '#';
    buffer.commit(room + 1);
    expected += '#';
    ASSERT_EQ(buffer.size(), expected.size());
    EXPECT_EQ(buffer.str(), expected);

    TextBuffer const copy(buffer);
    TextBuffer assigned;
    assigned.append("old");
    assigned = buffer;
    TextBuffer moved(std::move(buffer));
    EXPECT_EQ(copy.str(), expected);
    EXPECT_EQ(assigned.str(), expected);
    EXPECT_EQ(moved.str(), expected);
}

TEST(TextBuffer, TruncatesIntoAnyChunk) {
    std::string const text = pattern(3 * (1 << 20));
    // In the first chunk, at its end, in the last small chunk, in the first
    // and the second huge chunk, and at the end.
    for (std::size_t cut : {std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{400} << 10,
                            std::size_t{1} << 20, std::size_t{5} << 19, std::size_t{3} << 20}) {
        TextBuffer buffer;
        for (std::size_t at = 0; at < text.size(); at += 1000) buffer.append(text.substr(at, 1000));
        ASSERT_EQ(buffer.size(), text.size());
        buffer.truncate(cut);
        EXPECT_EQ(buffer.size(), cut);
        buffer.append("tail");
        EXPECT_EQ(buffer.str(), text.substr(0, cut) + "tail") << "cut at " << cut;
    }
}

TEST(TextBuffer, KeepsALargeTextInChunksOfOneHugePageEach) {
    // Past the small chunks that a short text fits in, each chunk lies in
    // one huge page and fills nearly all of it, so that the system can back
    // it with one.
    std::size_t const huge_page = std::size_t{2} << 20;
    std::string const text = pattern(7 * (std::size_t{1} << 20));
    TextBuffer buffer;
    for (std::size_t at = 0; at < text.size(); at += 100) buffer.append(text.substr(at, 100));
    std::vector<std::string_view> pieces;
    buffer.forEachPiece([&pieces](std::string_view piece) { pieces.push_back(piece); });
    std::string joined;
    std::size_t in_small_chunks = 0;
    std::size_t huge_chunks = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        joined.append(pieces[i]);
        bool const last = i + 1 == pieces.size();
        if (pieces[i].size() < huge_page - 200 && !(last && huge_chunks > 0)) {
            EXPECT_EQ(huge_chunks, 0u) << "a small chunk after a huge one, piece " << i;
            in_small_chunks += pieces[i].size();
            continue;
        }
        ++huge_chunks;
        std::uintptr_t const start = reinterpret_cast<std::uintptr_t>(pieces[i].data());
        EXPECT_EQ(start / huge_page, (start + pieces[i].size() - 1) / huge_page) << "piece " << i;
    }
    EXPECT_EQ(joined, text);
    EXPECT_LT(in_small_chunks, std::size_t{1} << 20);
    EXPECT_EQ(huge_chunks, 4u) << "the rest, over 6 MiB, fills three huge chunks and starts a fourth";
}

TEST(TextBuffer, StaysWholeWhenRoomCannotBeHad) {
#ifdef SVG_TEST_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer ends the program where operator new would throw";
#endif
    TextBuffer buffer;
    buffer.append("hello");
    EXPECT_THROW(buffer.reserve(std::size_t{1} << 62), std::bad_alloc);
    EXPECT_EQ(buffer.size(), 5u);
    buffer.append(", world");
    EXPECT_EQ(buffer.str(), "hello, world");
    EXPECT_EQ(buffer.size(), 12u);
}

}  // namespace
