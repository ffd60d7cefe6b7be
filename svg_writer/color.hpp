// Paint values: an rgb triple, or no paint at all.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "serializeable.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace svg {

/// A paint value: writes "none" when transparent, otherwise "rgb(r,g,b)".
class Color : public Serializeable {
public:
    /// The palette. Every value outside 0 to 14 gives the transparent colour.
    enum Defaults : std::int32_t {
        Transparent = -1,
        Aqua = 0,
        Black,
        Blue,
        Brown,
        Cyan,
        Fuchsia,
        Green,
        Lime,
        Magenta,
        Orange,
        Purple,
        Red,
        Silver,
        White,
        Yellow,
    };

    /// The palette entry's colour, or the transparent colour for any other value.
    Color(Defaults value) {  // NOLINT(google-explicit-constructor): a palette name is a colour
        struct Rgb {
            std::int32_t red, green, blue;
        };
        static constexpr Rgb palette[] = {
            {0, 255, 255}, {0, 0, 0},   {0, 0, 255},     {165, 42, 42},   {0, 255, 255},
            {255, 0, 255}, {0, 128, 0}, {0, 255, 0},     {255, 0, 255},   {255, 165, 0},
            {128, 0, 128}, {255, 0, 0}, {192, 192, 192}, {255, 255, 255}, {255, 255, 0},
        };
        if (value >= 0 && value < static_cast<std::int32_t>(std::size(palette))) {
            Rgb const& entry = palette[value];
            assign(entry.red, entry.green, entry.blue);
        } else {
            transparent = true;
        }
    }

    /// Sets the components as given, unclamped; a transparent colour stays transparent.
    void assign(std::int32_t r, std::int32_t g, std::int32_t b) {
        red = r;
        green = g;
        blue = b;
    }

    /// "none" or "rgb(r,g,b)"; the layout does not matter to a colour.
    std::string toString(Layout const& layout) const override;

    bool transparent = false;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

namespace detail {

/// The text of no paint, and what stands before a colour's components.
inline constexpr std::string_view no_color = "none";
inline constexpr std::string_view rgb_start = "rgb(";

/// Room that writeColor may use: "rgb(", three 32-bit components, the commas
/// between them and the closing parenthesis; "none" fits in it too.
inline constexpr std::size_t max_color_length =
    rgb_start.size() + 3 * max_integer_length + 2 * sizeof ',' + sizeof ')';
static_assert(no_color.size() <= max_color_length);

/// Writes "none" or "rgb(r,g,b)" at out and returns the end.
inline char* writeColor(char* out, Color const& color) {
    if (color.transparent) {
        std::memcpy(out, no_color.data(), no_color.size());
        return out + no_color.size();
    }
    std::memcpy(out, rgb_start.data(), rgb_start.size());
    out = writeInteger(out + rgb_start.size(), color.red);
    *out++ = ',';
    out = writeInteger(out, color.green);
    *out++ = ',';
    out = writeInteger(out, color.blue);
    *out++ = ')';
    return out;
}

inline void appendColor(TextBuffer& out, Color const& color) {
    out.commit(writeColor(out.reserve(max_color_length), color));
}

}  // namespace detail

inline std::string Color::toString(Layout const&) const {
    return detail::textOf([this](detail::TextBuffer& out) { detail::appendColor(out, *this); });
}

}  // namespace svg
