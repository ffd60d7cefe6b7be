// A length in one of SVG 1.1's units, for the size of the drawing's root.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "markup.hpp"

#include <cstdint>
#include <string_view>

namespace svg {

/// A number and its unit, written as the number directly followed by the
/// unit: "500px", "2.5cm", "100%". SVG 1.1 refuses a negative or non-finite
/// width or height, so such a length writes no attribute at all.
struct Length {
    enum class Unit : std::uint8_t { Px, Cm, Mm, In, Pt, Pc, Em, Ex, Percent };

    Length(double amount, Unit in_unit) : value(amount), unit(in_unit) {}

    static Length px(double amount) { return Length(amount, Unit::Px); }
    static Length cm(double amount) { return Length(amount, Unit::Cm); }
    static Length mm(double amount) { return Length(amount, Unit::Mm); }
    static Length in(double amount) { return Length(amount, Unit::In); }
    static Length pt(double amount) { return Length(amount, Unit::Pt); }
    static Length pc(double amount) { return Length(amount, Unit::Pc); }
    static Length em(double amount) { return Length(amount, Unit::Em); }
    static Length ex(double amount) { return Length(amount, Unit::Ex); }
    static Length percent(double amount) { return Length(amount, Unit::Percent); }

    double value;
    Unit unit;
};

namespace detail {

/// The unit suffixes, by Length::Unit.
inline constexpr std::string_view length_unit_names[] = {"px", "cm", "mm", "in", "pt", "pc", "em", "ex", "%"};

/// Whether SVG 1.1 takes the length as a width or a height: finite, not
/// below zero, in a unit it knows. Decided on the bits.
inline bool isWrittenLength(Length const& length) {
    std::uint64_t const bits = bitsOf(length.value);
    return finiteBits(bits) && !negativeBits(bits) && !nameOf(length.unit, length_unit_names).empty();
}

/// Appends name="length" and its blank, or nothing for a length SVG refuses.
/// A negative zero is written "0".
inline void appendLengthAttribute(TextBuffer& out, std::string_view name, Length const& length) {
    if (!isWrittenLength(length)) return;
    out.append(name);
    out.append("=\"");
    appendNumber(out, withoutNegativeZero(length.value));
    out.append(nameOf(length.unit, length_unit_names));
    out.append("\" ");
}

}  // namespace detail
}  // namespace svg
