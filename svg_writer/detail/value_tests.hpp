// The tests a value passes before it is written: a double read as its bits,
// the one way the library tells a NaN, an infinity or a sign whatever
// floating-point flags the program is built with, and flags tested at once.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

namespace svg::detail {

// Values are judged on the bits of the double, not with isnan, isfinite or
// comparisons: a program built with -ffast-math may have those folded away,
// and a NaN would then reach the file, or be written in two ways.

inline constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t infinity_bits = std::uint64_t{0x7ff} << 52;
inline constexpr std::uint64_t one_bits = std::uint64_t{0x3ff} << 52;

inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double doubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// The value without its sign, as fabs gives it, without <cmath>.
inline double magnitudeOf(double value) { return doubleOf(bitsOf(value) & ~sign_bit); }

/// Neither NaN nor infinite.
inline bool finiteBits(std::uint64_t bits) { return (bits & infinity_bits) != infinity_bits; }

/// Above zero and finite: positive doubles order as their bits do, and the
/// sign bit puts any negative value above the infinity.
inline bool positiveFiniteBits(std::uint64_t bits) { return bits - 1 < infinity_bits - 1; }

/// Below zero: the sign set on anything but a zero (NaN aside, which callers
/// reject first).
inline bool negativeBits(std::uint64_t bits) { return (bits & sign_bit) != 0 && (bits & ~sign_bit) != 0; }

/// The value with a negative zero made positive, so that it prints "0".
inline double withoutNegativeZero(double value) {
    std::uint64_t const bits = bitsOf(value);
    return bits == sign_bit ? doubleOf(0) : value;
}

/// The value clamped to [0, 1], or nothing for a NaN.
inline std::optional<double> unitInterval(double value) {
    std::uint64_t const bits = bitsOf(value);
    std::uint64_t const magnitude = bits & ~sign_bit;
    if (magnitude > infinity_bits) return std::nullopt;  // NaN
    if ((bits & sign_bit) != 0) return doubleOf(0);      // below zero, negative zero and -inf too
    // Positive doubles order as their bits do.
    return magnitude >= one_bits ? doubleOf(one_bits) : value;
}

/// Whether any of the flags is set, judged without a branch a flag: the
/// tests of the plain paths run for every shape.
template <typename... Flags>
bool anyOf(Flags... flags) {
    return (0u | ... | static_cast<unsigned>(flags)) != 0;
}

}  // namespace svg::detail
