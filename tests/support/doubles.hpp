// Doubles made from their bits, for tests that must hold under -ffast-math,
// where a compiler may fold a NaN, an infinity or a negative zero written as
// an expression.
#pragma once

#include <cstdint>
#include <cstring>

namespace test_support {

inline double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double const nan = fromBits(0x7ff8000000000000);
inline double const negative_nan = fromBits(0xfff8000000000000);
inline double const inf = fromBits(0x7ff0000000000000);
inline double const minus_inf = fromBits(0xfff0000000000000);
inline double const minus_zero = fromBits(0x8000000000000000);

}  // namespace test_support
