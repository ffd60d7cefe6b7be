// The style of a stroke beyond its width and colour: dashes, caps, joins and
// the miter limit; and the tests that every style number passes before it is
// written.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "geometry.hpp"
#include "markup.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace svg {

/// A dash pattern: lengths of dashes and gaps in turn, in user units, and how
/// far into the pattern the stroke starts. Both are scaled by the size of the
/// layout's scale, never by its sign.
struct Dash {
    std::vector<double> lengths;
    std::optional<double> offset;
};

/// The shape of an open stroke's ends.
enum class Cap { Butt, Round, Square };

/// The shape of a stroke's corners.
enum class Join { Miter, Round, Bevel };

namespace detail {

/// The stroke-linecap keywords, by Cap, and the stroke-linejoin ones, by Join.
inline constexpr std::string_view cap_names[] = {"butt", "round", "square"};
inline constexpr std::string_view join_names[] = {"miter", "round", "bevel"};

inline std::string_view capName(Cap cap) { return nameOf(cap, cap_names); }

inline std::string_view joinName(Join join) { return nameOf(join, join_names); }

/// Appends stroke-dasharray and stroke-dashoffset, or nothing when the lengths
/// are empty, all zero, or hold a negative or non-finite entry once scaled:
/// SVG draws a solid line for all of those.
inline void appendDash(TextBuffer& out, Dash const& dash, Layout const& layout) {
    // Judged on the written values, so that an entry that the scale takes out
    // of range (to infinity, or to NaN) drops the pattern too.
    bool any_dash = false;
    for (double const length : dash.lengths) {
        std::uint64_t const bits = bitsOf(translateLength(length, layout));
        if (!finiteBits(bits) || negativeBits(bits)) return;
        any_dash = any_dash || (bits & ~sign_bit) != 0;
    }
    if (!any_dash) return;
    appendAttributeWith(out, "stroke-dasharray", "", [&](TextBuffer& text) {
        char separator = '\0';
        for (double const length : dash.lengths) {
            char* cursor = text.reserve(sizeof ',' + max_number_length);
            if (separator != '\0') *cursor++ = separator;
            separator = ',';
            text.commit(writeNumber(cursor, withoutNegativeZero(translateLength(length, layout))));
        }
    });
    if (!dash.offset) return;
    // A negative offset is valid, and the layout never reverses a path, so the sign stays.
    double const offset = translateLength(*dash.offset, layout);
    if (!finiteBits(bitsOf(offset))) return;
    constexpr std::size_t room = maxNumberAttributeLength("stroke-dashoffset");
    out.commit(writeNumberAttribute(out.reserve(room), "stroke-dashoffset", withoutNegativeZero(offset)));
}

/// Room that writeStrokeEnds may use.
inline constexpr std::size_t max_stroke_ends_run = maxKeywordAttributeLength("stroke-linecap", cap_names) +
                                                   maxKeywordAttributeLength("stroke-linejoin", join_names) +
                                                   maxNumberAttributeLength("stroke-miterlimit");

/// Writes stroke-linecap, stroke-linejoin and stroke-miterlimit, each only
/// when set and valid, at out and returns the end.
inline char* writeStrokeEnds(char* out, std::optional<Cap> cap, std::optional<Join> join,
                             std::optional<double> miter_limit) {
    if (cap) out = writeKeywordAttribute(out, "stroke-linecap", capName(*cap));
    if (join) out = writeKeywordAttribute(out, "stroke-linejoin", joinName(*join));
    if (miter_limit) {
        // A ratio of lengths, not scaled; SVG takes 1 and above only.
        std::uint64_t const bits = bitsOf(*miter_limit);
        if (finiteBits(bits) && (bits & sign_bit) == 0 && bits >= one_bits)
            out = writeNumberAttribute(out, "stroke-miterlimit", *miter_limit);
    }
    return out;
}

}  // namespace detail
}  // namespace svg
