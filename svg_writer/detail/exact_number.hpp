// The general path of the number form: any double's exact decimal value,
// rounded to six significant digits as printf's "%g" rounds it. Integer
// arithmetic only, so that neither the program's floating-point flags
// (-ffast-math, contraction) nor its mode at run time (denormals treated as
// zero) can change a digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace svg::detail {

/// A factor of four limbs in base 10^9, the lowest first.
struct WideFactor {
    std::uint32_t limbs[4];
};

/// base^exponent, which must stay below 10^36, as a constant expression.
constexpr WideFactor widePower(std::uint32_t base, int exponent) {
    constexpr std::uint32_t limb_base = 1000000000;
    WideFactor factor{{1, 0, 0, 0}};
    for (; exponent > 0; --exponent) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : factor.limbs) {
            std::uint64_t const product = std::uint64_t{limb} * base + carry;
            limb = static_cast<std::uint32_t>(product % limb_base);
            carry = product / limb_base;
        }
    }
    return factor;
}

/// A non-negative integer in base 10^9, the lowest limb first, so that its
/// decimal digits are read off the limbs without a division.
class DecimalInteger {
public:
    explicit DecimalInteger(std::uint64_t value) {
        while (value != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(value % limb_base);
            value /= limb_base;
        }
    }

    /// Multiplies by 2^exponent, exponent at least 0. The factors of one
    /// limb first, while the number has few limbs, then those of four.
    void multiplyByPowerOfTwo(int exponent) {
        static constexpr WideFactor two_to_the_119 = widePower(2, 119);  // the largest below 10^36
        int wide_passes = exponent / 119;
        exponent %= 119;
        for (; exponent >= 31; exponent -= 31) multiply(std::uint32_t{1} << 31);
        multiply(std::uint32_t{1} << exponent);
        for (; wide_passes > 0; --wide_passes) multiply(two_to_the_119);
    }

    /// Multiplies by 5^exponent, exponent at least 0, in the same order.
    void multiplyByPowerOfFive(int exponent) {
        static constexpr WideFactor five_to_the_51 = widePower(5, 51);  // the largest below 10^36
        int wide_passes = exponent / 51;
        exponent %= 51;
        constexpr std::uint32_t five_to_the_13 = 1220703125;  // the largest power of five below 2^32
        for (; exponent >= 13; exponent -= 13) multiply(five_to_the_13);
        std::uint32_t factor = 1;
        for (; exponent > 0; --exponent) factor *= 5;
        multiply(factor);
        for (; wide_passes > 0; --wide_passes) multiply(five_to_the_51);
    }

    /// Writes every decimal digit, the most significant first, and returns
    /// their count; out needs max_digits bytes of room.
    std::size_t writeDigits(char* out) const {
        char* const start = out;
        std::uint32_t top = limbs_[size_ - 1];
        char top_digits[9];
        std::size_t top_count = 0;
        do {
            top_digits[top_count++] = static_cast<char>('0' + top % 10);
            top /= 10;
        } while (top != 0);
        while (top_count > 0) *out++ = top_digits[--top_count];
        for (std::size_t limb = size_ - 1; limb-- > 0;) {
            std::uint32_t value = limbs_[limb];
            for (int digit = 8; digit >= 0; --digit) {
                out[digit] = static_cast<char>('0' + value % 10);
                value /= 10;
            }
            out += 9;
        }
        return static_cast<std::size_t>(out - start);
    }

    /// The most digits an integer of this kind reaches here: a 53-bit
    /// mantissa times 5^1074, which has 767.
    static constexpr std::size_t max_digits = 9 * 88;

private:
    static constexpr std::uint32_t limb_base = 1000000000;

    /// Multiplies by a factor of four limbs in one pass, a column of the
    /// product at a time: the powers of five of a subnormal take a quarter of
    /// the passes that single limbs would, and the pass's carry, the one step
    /// that waits for the one before, a quarter of the time. Four products of
    /// limbs below 10^9, plus the carry, below 4 * 10^9, stay below 2^64.
    void multiply(WideFactor const& factor) {
        std::uint64_t carry = 0;
        std::uint64_t below[3] = {0, 0, 0};  // the three limbs under this one, as they were before
        std::size_t const columns = size_ + 3;
        for (std::size_t i = 0; i < columns; ++i) {
            std::uint64_t const limb = i < size_ ? limbs_[i] : 0;
            std::uint64_t const column = carry + limb * factor.limbs[0] + below[0] * factor.limbs[1] +
                                         below[1] * factor.limbs[2] + below[2] * factor.limbs[3];
            below[2] = below[1];
            below[1] = below[0];
            below[0] = limb;
            limbs_[i] = static_cast<std::uint32_t>(column % limb_base);
            carry = column / limb_base;
        }
        // The factor lies between 10^35 and 10^36, so the product has size_ + 3
        // limbs, the top one not zero, or one more, the carry below 10^9.
        size_ = columns;
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void multiply(std::uint32_t factor) {
        // A limb times a factor, plus the carry, stays below 2^64.
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            std::uint64_t const product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product % limb_base);
            carry = product / limb_base;
        }
        while (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry % limb_base);
            carry /= limb_base;
        }
    }

    std::uint32_t limbs_[88] = {};
    std::size_t size_ = 0;
};

/// Writes a decimal exponent as "%g" does: a sign and at least two digits.
inline char* writeExponent(char* out, int exponent) {
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    *out++ = static_cast<char>('0' + magnitude / 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

/// Writes value at out exactly as printf's "%g" does ("inf" with its sign,
/// "-0", six significant digits rounded to nearest with ties to even on the
/// exact binary value), but a NaN of either sign as "nan", and returns the end
/// of the text, at most 13 characters. The sign of a NaN out of arithmetic
/// changes with the compiler, its flags and the order of the operations, so
/// it must not reach the text; testing for it here, where only infinities,
/// NaN and hard cases come, costs the values written nothing.
inline char* writeNumberExactly(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    auto const biased_exponent = static_cast<int>(bits >> 52 & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased_exponent == 0x7ff && mantissa != 0) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    if (bits >> 63 != 0) *out++ = '-';
    if (biased_exponent == 0x7ff) {
        std::memcpy(out, "inf", 3);
        return out + 3;
    }
    if (biased_exponent == 0 && mantissa == 0) {
        *out = '0';
        return out + 1;
    }
    // value = mantissa * 2^binary_exponent; subnormals have no implicit bit.
    int binary_exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 1075;
    if (biased_exponent != 0) mantissa |= std::uint64_t{1} << 52;
    for (; (mantissa & 1) == 0 && binary_exponent < 0; mantissa >>= 1) ++binary_exponent;

    // The exact value as an integer and the count of its digits after the point:
    // m * 2^-k is m * 5^k / 10^k.
    DecimalInteger exact(mantissa);
    int fraction_digits = 0;
    if (binary_exponent >= 0) {
        exact.multiplyByPowerOfTwo(binary_exponent);
    } else {
        exact.multiplyByPowerOfFive(-binary_exponent);
        fraction_digits = -binary_exponent;
    }
    char digits[DecimalInteger::max_digits];
    std::size_t count = exact.writeDigits(digits);
    int decimal_exponent = static_cast<int>(count) - 1 - fraction_digits;

    constexpr std::size_t precision = 6;
    if (count > precision) {
        char const next = digits[precision];
        bool const beyond_half = [&] {
            for (std::size_t i = precision + 1; i < count; ++i)
                if (digits[i] != '0') return true;
            return false;
        }();
        bool const odd = (digits[precision - 1] - '0') % 2 == 1;
        count = precision;
        if (next > '5' || (next == '5' && (beyond_half || odd))) {
            std::size_t i = precision;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {  // 999999.5 rounds to 1000000: one more decade
                digits[0] = '1';
                ++decimal_exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    if (decimal_exponent < -4 || decimal_exponent >= static_cast<int>(precision)) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, count - 1);
            out += count - 1;
        }
        return writeExponent(out, decimal_exponent);
    }
    if (decimal_exponent < 0) {
        auto const zeros = static_cast<std::size_t>(-decimal_exponent);
        std::memcpy(out, "0.0000", 1 + zeros);
        out += 1 + zeros;
        std::memcpy(out, digits, count);
        return out + count;
    }
    auto const integer_digits = static_cast<std::size_t>(decimal_exponent) + 1;
    for (std::size_t i = 0; i < integer_digits; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > integer_digits) {
        *out++ = '.';
        std::memcpy(out, digits + integer_digits, count - integer_digits);
        out += count - integer_digits;
    }
    return out;
}

}  // namespace svg::detail
