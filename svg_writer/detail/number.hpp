// The one way a number is written into markup: as a default text stream in the
// classic locale writes it (printf's "%g": general notation, 6 significant
// digits), whatever locale the program has installed and whatever
// floating-point flags it was built with.
#pragma once

#include "exact_number.hpp"
#include "text_buffer.hpp"
#include "value_tests.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace svg::detail {

/// Room that writeNumber may use. Its text has at most 13 characters
/// ("-1.23457e-308"); the fast path stores whole words and may touch a few
/// bytes past its text.
inline constexpr std::size_t max_number_length = 32;

/// The three characters of every number below 1000, the first in the lowest
/// byte, leading zeros included. The top byte of a tail entry is the length
/// of a six-digit text that ends in those three digits, its trailing zeros
/// cut (3 to 6), and 0 for "000", whose length the head digits decide.
/// 8 kB in all, which stays in the first-level cache beside everything else.
struct TripleTables {
    std::uint32_t head[1000] = {};
    std::uint32_t tail[1000] = {};
    constexpr TripleTables() {
        for (std::uint32_t n = 0; n < 1000; ++n) {
            std::uint32_t const digits[3] = {n / 100, n / 10 % 10, n % 10};
            std::uint32_t zeros = 0;
            for (int i = 2; i >= 0 && digits[i] == 0; --i) ++zeros;
            head[n] = (digits[0] + '0') | (digits[1] + '0') << 8 | (digits[2] + '0') << 16;
            tail[n] = head[n] | (n == 0 ? 0 : 6 - zeros) << 24;
        }
    }
};
inline constexpr TripleTables triple_tables{};

/// Stores the eight bytes of value at out, the lowest byte first.
inline void storeBytes(char* out, std::uint64_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(out, &value, 8);
#else
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(value >> (8 * i));
#endif
}

/// Binary exponents whose values take the fast path: about 1e-30 to 1e30.
inline constexpr int fast_exponent_min = -100;
inline constexpr int fast_exponent_max = 100;

/// floor(log10(2^e)), exact for |e| below 1650.
constexpr int decimalExponentEstimate(int binary_exponent) { return (binary_exponent * 78913) >> 18; }

/// The bits of a positive normal double, found with exact operations only
/// (scaling by two and converting an integer), as a constant expression.
constexpr std::uint64_t bitsOfPositive(double value) {
    int exponent = 0;
    while (value >= 2) {
        value /= 2;
        ++exponent;
    }
    while (value < 1) {
        value *= 2;
        --exponent;
    }
    auto const fraction = static_cast<std::uint64_t>((value - 1) * 0x1p52);
    return static_cast<std::uint64_t>(exponent + 1023) << 52 | fraction;
}

/// For each binary exponent e of the fast path, E = floor(log10(2^e)), the
/// factor 10^(5 - E) that puts six digits before the point, and for the values
/// of the exponent that lie in the decade above, its start and their factor.
/// The start is kept as the bits of the double: for positive doubles their
/// order as integers is the order of the values, so the decade is chosen with
/// one integer compare, and the factor is read at the index it gives.
struct ScaleTable {
    struct Entry {
        double factors[2];             // 10^(5 - E), and 10^(4 - E) for values in the decade above
        std::uint64_t threshold_bits;  // of 10^(E + 1), where that decade begins
        std::int64_t decimal_exponent;
    };
    static constexpr double powers_of_ten[] = {
        // 10^k for k from -30 to 36
        1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17,
        1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,
        1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,
        1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,
        1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,
    };
    Entry entries[fast_exponent_max - fast_exponent_min + 1] = {};

    constexpr ScaleTable() {
        for (int e = fast_exponent_min; e <= fast_exponent_max; ++e) {
            int const decimal_exponent = decimalExponentEstimate(e);
            entries[e - fast_exponent_min] = {
                {powers_of_ten[5 - decimal_exponent + 30], powers_of_ten[4 - decimal_exponent + 30]},
                bitsOfPositive(powers_of_ten[decimal_exponent + 1 + 30]),
                decimal_exponent};
        }
    }
};
inline constexpr ScaleTable scale_table{};

/// Writes value at out, as "%g" would (a NaN of either sign as "nan", as the
/// exact path writes it), and returns the end of the text; out must have
/// max_number_length bytes of room.
///
/// The fast path scales the magnitude so that six digits stand before the
/// point, p = |value| * 10^(5 - E) in [100000, 1000000), and rounds p to an
/// integer. The factor and the decade's start come from a table by binary
/// exponent: a binary exponent spans at most two decades. Each of the two
/// roundings (of the factor and of the product) errs by at most 2^-53
/// relatively, so p is within 2.3e-10 of the exact scaled value: rounding p to
/// an integer rounds the exact value the same way unless p lies within 2^-30 of
/// a half. Those cases, ties included, and values outside the fast exponents,
/// zeros, subnormals, infinities and NaN among them, take the exact path. Where
/// a decade's start is not exact as a double, a value within a rounding of it
/// may be put in the other decade; p then lies within a rounding of 100000 or
/// of 1000000, and both give the text of that power of ten.
///
/// The floating-point operations are that product and two additions whose
/// results are read as bits: no compiler flag can reorder, fuse or drop them
/// so that a digit changes (under -ffast-math an addition and a subtraction
/// of the same constant would cancel out). The rest is integer arithmetic.
inline char* writeNumber(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint64_t const magnitude_bits = bits & ~(std::uint64_t{1} << 63);
    std::uint64_t const index = (magnitude_bits >> 52) - (1023 + fast_exponent_min);
    if (index > static_cast<std::uint64_t>(fast_exponent_max - fast_exponent_min))
        return writeNumberExactly(out, value);

    ScaleTable::Entry const& scale = scale_table.entries[index];
    // The decade as an index, not a branch: which side of a power of ten a
    // value lies on is a coin flip for the branch predictor.
    std::size_t const next_decade = magnitude_bits >= scale.threshold_bits ? 1 : 0;
    double const p = doubleOf(magnitude_bits) * scale.factors[next_decade];
    std::int64_t decimal_exponent = scale.decimal_exponent + static_cast<std::int64_t>(next_decade);

    // Two sums, each read as bits and never as a double again, so that no
    // compiler flag can cancel an addition out. p + 2^52 holds p rounded to
    // an integer in its low bits. p + 2^21 holds p as a fixed-point number
    // with 31 fraction bits; its rounding errs by at most 2^-32, so that
    // number is within 4.6e-10 of the exact scaled value, less than one of
    // its units, also where the compiler fuses the product and a sum into
    // one rounding. Less than two units (2^-30) from a half, ties included,
    // the exact path decides. One test of the distance, not two of its
    // sides: which side a fraction lies on is a coin flip for the branch
    // predictor.
    double const rounded = p + 0x1p52;
    double const fixed_point = p + 0x1p21;
    std::uint64_t rounded_bits;
    std::memcpy(&rounded_bits, &rounded, sizeof rounded_bits);
    std::uint64_t fixed_point_bits;
    std::memcpy(&fixed_point_bits, &fixed_point, sizeof fixed_point_bits);
    constexpr std::uint64_t half = std::uint64_t{1} << 30;
    std::uint64_t const fraction = fixed_point_bits & (2 * half - 1);
    if (fraction - half + 1 < 3) return writeNumberExactly(out, value);
    auto whole = static_cast<std::uint32_t>(rounded_bits);  // p is below 2^20
    if (whole == 1000000) {  // rounded up into the next decade: 999999.7 is "1e+06"
        whole = 100000;
        ++decimal_exponent;
    }

    // Two lookups of three digits each. The tail's top byte, shifted along,
    // lands past the sixth digit, where only bytes beyond the text go.
    std::uint32_t const head = whole / 1000;
    std::uint32_t const tail_entry = triple_tables.tail[whole - head * 1000];
    std::uint64_t const text = triple_tables.head[head] | std::uint64_t{tail_entry} << 24;
    std::int64_t length = tail_entry >> 24;
    // Three trailing zeros: the head's own length, its entry read as a tail's.
    if (length == 0) length = static_cast<std::int64_t>(triple_tables.tail[head] >> 24) - 3;

    *out = '-';
    out += bits >> 63;
    if (static_cast<std::uint64_t>(decimal_exponent) <= 5) {
        // Positional, the point after the integer digits; none without a fraction.
        std::int64_t const integer_digits = decimal_exponent + 1;
        storeBytes(out, text);
        if (length <= integer_digits) return out + integer_digits;
        out[integer_digits] = '.';
        storeBytes(out + integer_digits + 1, text >> (8 * integer_digits));
        return out + length + 1;
    }
    if (decimal_exponent < 0 && decimal_exponent >= -4) {
        std::memcpy(out, "0.000000", 8);
        out += 1 - decimal_exponent;
        storeBytes(out, text);
        return out + length;
    }
    // The exponent form, the point after the first digit.
    storeBytes(out, text);
    if (length > 1) {
        out[1] = '.';
        storeBytes(out + 2, text >> 8);
        out += length + 1;
    } else {
        out += 1;
    }
    auto const exponent_magnitude =
        static_cast<int>(decimal_exponent < 0 ? -decimal_exponent : decimal_exponent);
    out[0] = 'e';
    out[1] = decimal_exponent < 0 ? '-' : '+';
    out[2] = static_cast<char>('0' + exponent_magnitude / 10);  // below 100 on this path
    out[3] = static_cast<char>('0' + exponent_magnitude % 10);
    return out + 4;
}

/// Appends a double in the number form ("0.5", "1.23457e+06", "-0", "nan").
inline void appendNumber(TextBuffer& out, double value) {
    out.commit(writeNumber(out.reserve(max_number_length), value));
}

/// Room that writeInteger may use: any 64-bit integer with its sign, and the
/// word that a small one is stored as.
inline constexpr std::size_t max_integer_length = 24;

/// Writes an integer in plain decimal at out and returns the end: a leading
/// "-" when negative, no grouping.
/// Writes a whole number below 1000 at out and returns the end: one lookup,
/// no division loop. The entry's three digits have leading zeros, which are
/// shifted out.
inline char* writeSmallWhole(char* out, std::uint32_t small) {
    if (small < 10) {
        *out = static_cast<char>('0' + small);
        return out + 1;
    }
    int const digits = small < 100 ? 2 : 3;
    std::uint64_t const characters = triple_tables.head[small];
    storeBytes(out, characters >> (8 * (3 - digits)));
    return out + digits;
}

template <typename Integer>
char* writeInteger(char* out, Integer value) {
    // Colour components are nearly always below 1000.
    if (value >= 0 && value < 1000) return writeSmallWhole(out, static_cast<std::uint32_t>(value));
    return std::to_chars(out, out + max_integer_length, value).ptr;
}

/// Writes value as writeNumber does, and returns the end. The whole numbers
/// from 1 to 999, which most stroke widths and font sizes are, take one
/// lookup instead: "%g" writes them as their digits. Decided on the bits.
inline char* writeWholeOrNumber(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // From 1 to below 1024, positive: a negative sign makes the exponent wrap far above.
    std::uint64_t const exponent = (bits >> 52) - 1023;
    if (exponent < 10) {
        std::uint64_t const significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        std::uint64_t const shift = 52 - exponent;
        if ((significand & ((std::uint64_t{1} << shift) - 1)) == 0 && (significand >> shift) < 1000)
            return writeSmallWhole(out, static_cast<std::uint32_t>(significand >> shift));
    }
    return writeNumber(out, value);
}

template <typename Integer>
void appendInteger(TextBuffer& out, Integer value) {
    out.commit(writeInteger(out.reserve(max_integer_length), value));
}

}  // namespace svg::detail
