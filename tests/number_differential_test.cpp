// The number form against the C library's "%g", the text it must equal, on
// hard cases and on millions of random values of every magnitude. Also built
// with -ffast-math, where the program runs with denormals treated as zero.
#include <svg_writer/detail/number.hpp>

#include "support/doubles.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

std::string numberText(double value) {
    char text[svg::detail::max_number_length];
    return std::string(text, svg::detail::writeNumber(text, value));
}

std::string exactText(double value) {
    char text[svg::detail::max_number_length];
    return std::string(text, svg::detail::writeNumberExactly(text, value));
}

// "%g", but a NaN of either sign is "nan" (told by its bits: -ffast-math may
// fold isnan away).
std::string printfText(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits << 1) > (std::uint64_t{0x7ff} << 53)) return "nan";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// "%g" as std::to_chars writes it, with the precision given: the standard
// defines its text as printf's, and it is five times quicker, which the
// millions of random values need. It is run with denormals not treated as
// zero, as it compares the value with zero, which that mode would answer
// wrongly for a subnormal; printf reads the bits alone. A NaN of either sign
// is "nan", as above.
std::string referenceText(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits << 1) > (std::uint64_t{0x7ff} << 53)) return "nan";
    char buffer[64];
#if defined(__SSE2__)
    unsigned const mode = _mm_getcsr();
    _mm_setcsr(mode & ~0x8040u);
#endif
    char* const end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
#if defined(__SSE2__)
    _mm_setcsr(mode);
#endif
    return std::string(buffer, end);
}

// ours against the reference, and on one value of every 16 (index counts
// them) the reference against "%g" itself.
::testing::AssertionResult writesAsPrintf(std::string const& ours, double value, long index) {
    std::string const expected = referenceText(value);
    std::string const printed = index % 16 == 0 ? printfText(value) : expected;
    if (ours == expected && expected == printed) return ::testing::AssertionSuccess();
    char exact[64];
    std::snprintf(exact, sizeof exact, "%a", value);
    return ::testing::AssertionFailure() << exact << " gives " << ours << ", the reference " << expected
                                         << ", \"%g\" " << printed;
}

using test_support::fromBits;

// Checks value and its two neighbours; returns false at the first mismatch.
::testing::AssertionResult agreesAround(double value) {
    for (double v : {std::nextafter(value, -INFINITY), value, std::nextafter(value, INFINITY)}) {
        std::string const ours = numberText(v);
        std::string const expected = printfText(v);
        if (ours != expected) {
            char exact[64];
            std::snprintf(exact, sizeof exact, "%.17g", v);
            return ::testing::AssertionFailure() << exact << " gives " << ours << ", \"%g\" gives " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(NumberFormDifferential, HardCases) {
    double const max = std::numeric_limits<double>::max();
    double const hard[] = {
        // Ties on the exact binary value: the even digit wins.
        1234565, 1234575, 1000005, 9999995, 123456.5, 123457.5, 100000.5, 999999.5, 999998.5,
        12345.25, 12345.75, 0.5, 2.5, 1.5, 1.25e-3,
        // Decimal ties that are not exact in binary: the stored value decides.
        1.000005, 2.675e-5, 0.1234565, 8.5e-7, 1234.565, 5e-324 * 3,
        // Just below a power of ten, and both notations' borders.
        999999.4, 999999.7, 99999.95, 9.999995, 9.9999949999, 0.99999949, 0.000099999951, 0.0000999999,
        0.0001, 0.00001, 1e5, 1e6, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 1e26, 1e27, 1e28, 1e-16, 1e-17,
        1e-18, 1e-300, 1e300, 9.999995e26, 9.999995e-18,
        // Where the binary exponent's estimate of the decimal one is one short.
        1000, 1023.9, 1e9 + 1, 8.0, 9.7, 0.125,
        // Zeros, specials, subnormals, extremes.
        0.0, -0.0, INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::min() / 3, max, -max, std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::epsilon(), 500, 423, -3.25, 2.0 / 3.0,
    };
    for (double value : hard) {
        EXPECT_TRUE(agreesAround(value));
        EXPECT_TRUE(agreesAround(-value));
    }
}

TEST(NumberFormDifferential, EveryPowerOfTenAndItsHalfway) {
    for (int exponent = -325; exponent <= 308; ++exponent) {
        std::string const power = "1e" + std::to_string(exponent);
        std::string const below = "9.999995e" + std::to_string(exponent - 1);
        std::string const above = "1.000005e" + std::to_string(exponent);
        for (std::string const& text : {power, below, above})
            ASSERT_TRUE(agreesAround(std::strtod(text.c_str(), nullptr))) << text;
    }
}

// Ten million values in all: random bit patterns (every magnitude, subnormals,
// NaNs and infinities), decimals next to a six-digit tie, the drawing range,
// and whole numbers and halves.
TEST(NumberFormDifferential, TenMillionRandomValues) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> six_digits(100000, 999999);
    std::uniform_int_distribution<int> exponent(-30, 35);
    std::uniform_real_distribution<double> drawing(0, 500);
    std::uniform_int_distribution<int> whole(-2000000, 2000000);
    char text[64];
    long checked = 0;
    for (int i = 0; i < 2'500'000; ++i) {
        double const bits = fromBits(random());
        std::snprintf(text, sizeof text, "%d5e%d", six_digits(random), exponent(random));
        double const tie = std::strtod(text, nullptr);
        double const near_tie = std::nextafter(tie, (i & 1) ? INFINITY : -INFINITY);
        double const in_drawing = drawing(random);
        double const scaled = in_drawing * std::pow(10.0, exponent(random));
        double const whole_or_half = whole(random) / ((i & 1) ? 2.0 : 1.0);
        for (double value : {bits, tie, near_tie, in_drawing}) {
            ASSERT_TRUE(writesAsPrintf(numberText(value), value, checked));
            ++checked;
        }
        if (i % 5 == 0) {
            ASSERT_TRUE(writesAsPrintf(numberText(scaled), scaled, checked++));
            ASSERT_TRUE(writesAsPrintf(numberText(whole_or_half), whole_or_half, checked++));
        }
    }
    EXPECT_GE(checked, 10'000'000);
}

// The path that every value outside the fast one takes, on its own: every
// magnitude from the subnormals up, and the ties that only it decides.
TEST(NumberFormDifferential, ExactPathOnItsOwn) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> six_digits(100000, 999999);
    std::uniform_int_distribution<int> exponent(-320, 300);
    char text[64];
    long checked = 0;
    for (int i = 0; i < 300'000; ++i) {
        double const bits = fromBits(random());
        double const subnormal = fromBits(random() >> 12);
        std::snprintf(text, sizeof text, "%d5e%d", six_digits(random), exponent(random));
        double const tie = std::strtod(text, nullptr);
        for (double value :
             {bits, subnormal, tie, std::nextafter(tie, INFINITY), std::nextafter(tie, -INFINITY)})
            ASSERT_TRUE(writesAsPrintf(exactText(value), value, checked++));
    }
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const edges[] = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072009e-308, 1.7976931348623157e308,
                            1e-5, 9.99999e-5, 0.0001, 999999.5, 999998.5, 1e6, 123456.0, 1.5,
                            INFINITY, -INFINITY, nan, -nan};
    for (double value : edges) EXPECT_EQ(exactText(value), printfText(value)) << std::hexfloat << value;
}

#if defined(__SSE2__)
// Denormals treated as zero and results flushed to zero, as every program
// linked with -ffast-math runs: subnormals still have their digits, and no
// other value changes.
class FlushedDenormals : public testing::Test {
protected:
    void SetUp() override {
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040);  // flush to zero, denormals are zero
    }
    void TearDown() override { _mm_setcsr(saved_); }

private:
    unsigned saved_ = 0;
};

TEST_F(FlushedDenormals, ChangeNoText) {
    double const volatile smallest = 5e-324;
    ASSERT_EQ(smallest * 1.0, 0.0) << "denormals must be treated as zero for this test to mean anything";
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> drawing(0, 500);
    long checked = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        for (double value : {fromBits(random() >> 12), fromBits(random()), drawing(random)}) {
            // The reference is computed outside this mode's reach.
            ASSERT_TRUE(writesAsPrintf(numberText(value), value, checked++));
        }
    }
}
#endif

#if defined(SVG_TEST_FAST_MATH)
// A build meant to run these tests under -ffast-math must really have it.
TEST(NumberFormDifferential, BuiltWithFastMath) {
#if !defined(__FAST_MATH__)
    FAIL() << "this build was meant to use -ffast-math";
#endif
    double const volatile smallest = 5e-324;
    EXPECT_EQ(smallest * 1.0, 0.0) << "a program linked with -ffast-math flushes denormals";
}
#endif

}  // namespace
