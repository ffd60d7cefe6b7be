#include <svg_writer/markup.hpp>
#include <svg_writer/detail/number.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string numberText(double value) {
    char text[svg::detail::max_number_length];
    return std::string(text, svg::detail::writeNumber(text, value));
}

TEST(NumberForm, TableOfValues) {
    struct Case {
        double value;
        char const* text;
    } const cases[] = {
        {500, "500"},
        {423, "423"},
        {0.5, "0.5"},
        {-3.25, "-3.25"},
        {2.0 / 3.0, "0.666667"},
        {123456, "123456"},
        {999999.7, "1e+06"},
        {999999.4, "999999"},
        {1234567, "1.23457e+06"},
        {1234565, "1.23456e+06"},  // an exact tie goes to the even digit
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1e100, "1e+100"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        // Unlike "%g": the sign of a NaN out of arithmetic is not defined.
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (auto const& c : cases) EXPECT_EQ(numberText(c.value), c.text) << "for " << c.text;
}

// Widths and sizes take a shortcut for the whole numbers from 1 to 999; the
// text is the number form's for every value, on both sides of each bound.
TEST(NumberForm, WholeNumbersShortcutWritesTheSameText) {
    std::vector<double> values = {0,      -0.0,   0.5,    1,       1.5,      2,     9,     10,    99,      100,
                                  255,    512,    999,    999.5,   1000,     1023,  1024,  1e6,   -1,      -10,
                                  1e-300, 4e-320, 0.9999999999999999, 1.0000000000000002, 998.9999999999999,
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> whole(-50, 1100);
    std::uniform_real_distribution<double> real(0, 1100);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(whole(random));
        values.push_back(real(random));
        values.push_back(whole(random) + std::ldexp(1.0, -(i % 60)));  // a fraction bit at every depth
    }
    for (double value : values) {
        char text[svg::detail::max_number_length];
        std::string const shortcut(text, svg::detail::writeWholeOrNumber(text, value));
        ASSERT_EQ(shortcut, numberText(value)) << value;
    }
}

// The decade thresholds are compared as bits, computed at compile time.
TEST(NumberForm, BitsOfAPositiveDoubleAtCompileTime) {
    std::vector<double> values(std::begin(svg::detail::ScaleTable::powers_of_ten),
                               std::end(svg::detail::ScaleTable::powers_of_ten));
    for (double value : {1.0, 1.5, 2.0, 0.1, 1.0 / 3, 5e-300, 1.7976931348623157e308, 2.2250738585072014e-308})
        values.push_back(value);
    for (double value : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        EXPECT_EQ(svg::detail::bitsOfPositive(value), bits) << value;
    }
    static_assert(svg::detail::bitsOfPositive(1.0) == 0x3FF0000000000000ull);
}

TEST(NumberForm, AgreesWithADefaultClassicStream) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> draw(-1e7, 1e7);
    for (int i = 0; i < 10000; ++i) {
        double const value = draw(random) / std::pow(10.0, i % 12);
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        ASSERT_EQ(numberText(value), stream.str());
    }
}

// A locale as a program might install it: a comma for the decimal point and
// digits grouped in threes. Made from a facet so that no system locale is needed.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocale : public testing::Test {
protected:
    void SetUp() override { previous_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal)); }
    void TearDown() override { std::locale::global(previous_); }

private:
    std::locale previous_;
};

TEST_F(GlobalLocale, DoesNotReachTheNumberForm) {
    std::ostringstream plain;
    plain << 1234.5;
    ASSERT_EQ(plain.str(), "1.234,5") << "the facet must be in force for this test to mean anything";

    EXPECT_EQ(numberText(0.5), "0.5");
    EXPECT_EQ(numberText(1234.5), "1234.5");
    EXPECT_EQ(svg::attribute("width", 1234.5, "px"), "width=\"1234.5px\" ");
    EXPECT_EQ(svg::attribute("n", 1234567, ""), "n=\"1234567\" ");
    EXPECT_EQ(svg::attribute("f", 0.25f, ""), "f=\"0.25\" ");
    EXPECT_EQ(svg::attribute("l", 1234.5L, ""), "l=\"1234.5\" ");
}

// A type that only a stream knows how to write goes through a classic stream.
struct Money {
    double amount;
};
std::ostream& operator<<(std::ostream& out, Money const& money) {
    return out << money.amount << "EUR";
}

TEST_F(GlobalLocale, DoesNotReachOtherStreamedValues) {
    EXPECT_EQ(svg::attribute("price", Money{1234.5}, ""), "price=\"1234.5EUR\" ");
}

}  // namespace
