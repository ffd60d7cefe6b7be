// The one way a number is written into markup.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace svg::detail {

/// Appends a double as a default text stream in the classic locale writes it:
/// general notation, 6 significant digits ("0.5", "1.23457e+06", "-0", "-nan").
/// std::to_chars gives exactly that text and never looks at the locale, so a
/// program that installs a comma-decimal global locale still gets valid SVG.
inline void appendNumber(std::string& out, double value) {
    char buffer[32];  // the longest text, "-1.23457e-308", has 13 characters
    auto const result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

/// Appends an integer in plain decimal: a leading "-" when negative, no grouping.
template <typename Integer>
void appendInteger(std::string& out, Integer value) {
    char buffer[24];  // enough for any 64-bit integer with its sign
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace svg::detail
