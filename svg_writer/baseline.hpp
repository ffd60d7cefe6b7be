// Where glyphs sit on their line: the baseline a text aligns to, and a run
// raised or lowered from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace svg {

/// The line of the glyphs that a text's anchor point lies on: the
/// alphabetic baseline by default, or their middle, their top, ...
enum class Baseline {
    Auto,
    Middle,
    Central,
    Hanging,
    Alphabetic,
    Mathematical,
    TextBeforeEdge,
    TextAfterEdge,
    Ideographic
};

namespace detail {

/// The dominant-baseline keywords, by Baseline.
inline constexpr std::string_view baseline_names[] = {
    "auto",         "middle",           "central",         "hanging",    "alphabetic",
    "mathematical", "text-before-edge", "text-after-edge", "ideographic"};

/// The baseline-shift keywords, by BaselineShift's keyword: none first, for a length.
inline constexpr std::string_view baseline_shift_names[] = {"", "super", "sub"};

}  // namespace detail

/// How far a run sits above its text's baseline: raised as a superscript,
/// lowered as a subscript, or by a length in user units (scaled; up on the
/// page, whatever the origin; a negative length goes down).
class BaselineShift {
public:
    static const BaselineShift Super;
    static const BaselineShift Sub;

    /// Up by a length in user units. NaN and infinities write nothing.
    constexpr BaselineShift(double up)  // NOLINT(google-explicit-constructor): a length stands for a shift
        : length_(up) {}

    /// "super" or "sub", or an empty view for a length.
    std::string_view keyword() const {
        return detail::baseline_shift_names[static_cast<std::size_t>(keyword_)];
    }

    /// The length given, or 0 for a keyword.
    constexpr double length() const { return length_; }

private:
    enum class Keyword : std::uint8_t { None, Super, Sub };

    explicit constexpr BaselineShift(Keyword word) : keyword_(word) {}

    double length_ = 0;
    Keyword keyword_ = Keyword::None;
};

inline const BaselineShift BaselineShift::Super{BaselineShift::Keyword::Super};
inline const BaselineShift BaselineShift::Sub{BaselineShift::Keyword::Sub};

}  // namespace svg
