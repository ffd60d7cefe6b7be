// Base64, for pictures embedded in the file.
#pragma once

#include "text_buffer.hpp"

#include <cstddef>

namespace svg::detail {

/// Writes the base64 text of size bytes at out, padded with '=', and returns
/// its end; out has 4 * ((size + 2) / 3) bytes of room.
inline char* writeBase64(char* out, unsigned char const* data, std::size_t size) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t index = 0;
    for (; index + 3 <= size; index += 3) {
        unsigned const group =
            (unsigned{data[index]} << 16) | (unsigned{data[index + 1]} << 8) | data[index + 2];
        out[0] = alphabet[(group >> 18) & 63];
        out[1] = alphabet[(group >> 12) & 63];
        out[2] = alphabet[(group >> 6) & 63];
        out[3] = alphabet[group & 63];
        out += 4;
    }
    std::size_t const left = size - index;
    if (left == 0) return out;
    unsigned const group = (unsigned{data[index]} << 16) | (left == 2 ? unsigned{data[index + 1]} << 8 : 0u);
    out[0] = alphabet[(group >> 18) & 63];
    out[1] = alphabet[(group >> 12) & 63];
    out[2] = left == 2 ? alphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
    return out + 4;
}

/// Appends the base64 text of the bytes, 3 KiB of them at a time: the text
/// needs no escaping, and no copy of it is made beside the buffer.
inline void appendBase64(TextBuffer& out, unsigned char const* data, std::size_t size) {
    constexpr std::size_t step = 3 * 1024;
    for (std::size_t done = 0; done < size; done += step) {
        std::size_t const count = size - done < step ? size - done : step;
        out.commit(writeBase64(out.reserve(4 * ((count + 2) / 3)), data + done, count));
    }
}

}  // namespace svg::detail
