// A picture of 50 MB embedded in a document: the text it adds is the base64
// of its bytes and the element around it, nothing more, and writing it costs
// the text's own memory and not a copy beside it. A program of its own, so
// that the process's peak resident memory is this test's alone.
#include <svg_writer/svg.hpp>

#include "support/resident_memory.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace svg;

using test_support::peakResidentBytes;
using test_support::residentBytes;

// The value of a base64 character, or -1 for any other.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes the base64 text of size characters at text, a whole number of
// groups of four, onto out; false at a character out of place.
bool decodeBase64(char const* text, std::size_t size, std::vector<unsigned char>& out) {
    if (size % 4 != 0) return false;
    for (std::size_t at = 0; at < size; at += 4) {
        int const a = base64Value(text[at]), b = base64Value(text[at + 1]);
        int const c = base64Value(text[at + 2]), d = base64Value(text[at + 3]);
        bool const last = at + 4 == size;
        // The last group ends in "==" for one byte, in "=" for two.
        bool const one_byte = last && text[at + 2] == '=' && text[at + 3] == '=';
        bool const two_bytes = last && !one_byte && c >= 0 && text[at + 3] == '=';
        if (a < 0 || b < 0 || (!one_byte && c < 0) || (!one_byte && !two_bytes && d < 0)) return false;
        out.push_back(static_cast<unsigned char>(a << 2 | b >> 4));
        if (!one_byte) out.push_back(static_cast<unsigned char>((b & 15) << 4 | c >> 2));
        if (!one_byte && !two_bytes) out.push_back(static_cast<unsigned char>((c & 3) << 6 | d));
    }
    return true;
}

// A PNG's signature, then n - 8 bytes from a generator that reaches every value.
std::vector<unsigned char> pictureBytes(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    unsigned char const signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::copy(std::begin(signature), std::end(signature), bytes.begin());
    std::uint32_t state = 12345;
    for (std::size_t i = sizeof signature; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

// First, since it must see the peak before any text of the picture was held.
TEST(ImageMemory, AStreamedPictureIsHandedOverAsItsBase64IsWritten) {
    std::size_t const n = 50 * 1000 * 1000;
    ImageData const data = ImageData::png(pictureBytes(n));
    Image const image(Point(10, 20), 30, 40, data);
    Layout const layout(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    std::string const empty = Document("empty.svg", layout, Frame().withXlink(true)).toString();

    std::size_t const before = residentBytes();
    ASSERT_GT(before, n);
    std::size_t received = 0;
    std::size_t largest_piece = 0;
    {
        StreamingDocument out(
            [&](std::string_view text) {
                received += text.size();
                largest_piece = std::max(largest_piece, text.size());
                return true;
            },
            layout);
        out << image;
        ASSERT_TRUE(out.finish());
    }
    std::size_t const peak = std::max(peakResidentBytes(), residentBytes());
    EXPECT_LT(peak, before + (std::size_t{8} << 20)) << "the base64 was held";
    EXPECT_LE(largest_piece, (std::size_t{1} << 20)) << "the text comes in chunks";
    std::size_t const element = std::string("\t<image x=\"10\" y=\"20\" width=\"30\" height=\"40\" "
                                            "xlink:href=\"data:image/png;base64,\" />\n")
                                    .size();
    EXPECT_EQ(received, empty.size() + element + 4 * ((n + 2) / 3));
}

TEST(ImageMemory, AFiftyMegabytePictureAddsItsBase64AndNoCopyOfIt) {
    std::size_t const n = 50 * 1000 * 1000;  // 2 more than a multiple of 3: the text ends in one '='
    std::size_t const base64_length = 4 * ((n + 2) / 3);

    ImageData const data = ImageData::png(pictureBytes(n));  // the image shares these bytes, never copies them
    Image const image(Point(10, 20), 30, 40, data);
    std::vector<unsigned char> const& held = data.bytes();
    ASSERT_EQ(held.size(), n);

    test_support::TempDir dir;
    Layout const layout(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    Frame const frame = Frame().withXlink(true);  // the root the same with the picture and without
    std::string const empty = Document("empty.svg", layout, frame).toString();
    Document document(dir / "picture.svg", layout, frame);

    // Everything the process holds but the text is there before the picture
    // is added, and nothing held before took more than it holds now: so the
    // peak after the addition less the memory before is what adding cost.
    std::size_t const before = residentBytes();
    ASSERT_GT(before, n);
    ASSERT_LT(peakResidentBytes(), before + 8 * 1000 * 1000) << "an earlier peak would hide the addition's";
    document << image;
    std::size_t const growth = peakResidentBytes() - before;
    EXPECT_GT(growth, base64_length - 4 * 1000 * 1000) << "the text itself is resident";
    EXPECT_LE(growth, base64_length + 16 * 1000 * 1000) << "more than the text: a copy beside it";

    // The file is the empty document with the element before its end: the
    // element's fixed parts around the base64 of the bytes.
    ASSERT_TRUE(document.save());
    std::string const start =
        "\t<image x=\"10\" y=\"20\" width=\"30\" height=\"40\" "
        "xlink:href=\"data:image/png;base64,";
    std::string const end = "\" />\n";
    std::size_t const split = empty.rfind("</svg>");
    ASSERT_NE(split, std::string::npos);
    std::string const head = empty.substr(0, split) + start, tail = end + empty.substr(split);

    std::ifstream file(dir / "picture.svg", std::ios::binary | std::ios::ate);
    ASSERT_TRUE(file);
    ASSERT_EQ(static_cast<std::size_t>(file.tellg()),
              empty.size() + start.size() + base64_length + end.size());
    file.seekg(0);
    std::string text(head.size(), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_EQ(text, head);

    // The base64 in pieces of 64 KiB groups, each decoded and compared.
    std::size_t decoded_size = 0;
    std::vector<char> piece;
    std::vector<unsigned char> decoded;
    for (std::size_t done = 0; done < base64_length;) {
        std::size_t const count = std::min<std::size_t>(4 * 64 * 1024, base64_length - done);
        piece.resize(count);
        file.read(piece.data(), static_cast<std::streamsize>(count));
        ASSERT_TRUE(file) << "at " << done;
        decoded.clear();
        ASSERT_TRUE(decodeBase64(piece.data(), count, decoded)) << "at " << done;
        ASSERT_LE(decoded_size + decoded.size(), n);
        ASSERT_TRUE(std::equal(decoded.begin(), decoded.end(),
                               held.begin() + static_cast<std::ptrdiff_t>(decoded_size)))
            << "the bytes from " << decoded_size;
        decoded_size += decoded.size();
        done += count;
    }
    EXPECT_EQ(decoded_size, n);
    text.assign(tail.size() + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    EXPECT_EQ(static_cast<std::size_t>(file.gcount()), tail.size()) << "the file goes on past its end";
    text.resize(static_cast<std::size_t>(file.gcount()));
    EXPECT_EQ(text, tail);
}

}  // namespace
