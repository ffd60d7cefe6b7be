// Paint values: an rgb triple, or no paint at all.
#pragma once

#include "detail/color_keywords.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "errors.hpp"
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

    /// The colour of the components, each clamped to 0..255.
    static Color rgb(int r, int g, int b) {
        auto const clamped = [](int component) {
            return component < 0 ? 0 : component > 255 ? 255 : component;
        };
        Color color(Black);
        color.assign(clamped(r), clamped(g), clamped(b));
        return color;
    }

    /// The colour written "#rrggbb" or "#rgb" (each digit doubled), digits of
    /// either case. Throws std::invalid_argument, naming the text, for any other.
    static Color hex(std::string_view text);

    /// One of SVG 1.1's 147 colour keywords ("cornflowerblue"), in any case, as
    /// CSS takes them. Throws std::invalid_argument, naming it, for any other
    /// name: "transparent", "none" and later CSS names are not among them.
    static Color named(std::string_view name);

    /// Sets the components as given, unclamped; a transparent colour stays transparent.
    void assign(std::int32_t r, std::int32_t g, std::int32_t b) {
        red = r;
        green = g;
        blue = b;
    }

    /// "none" or "rgb(r,g,b)"; the layout does not matter to a colour.
    std::string toString(Layout const& layout) const override;

    bool transparent = false;

private:
    // Where a Fill or a Stroke that holds the colour takes its paint from, a
    // PaintSource: kept in the room that the components' alignment leaves
    // after transparent, so that paint grows no larger for it. A colour
    // assigned to a fill or a stroke brings its own: the paint is its own again.
    std::uint8_t paint_source_ = 0;
    friend class Fill;
    friend class Stroke;

public:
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

inline Color Color::hex(std::string_view text) {
    bool const short_form = text.size() == 4;
    if ((text.size() != 7 && !short_form) || text[0] != '#')
        detail::fail<std::invalid_argument>("invalid hex colour \"" + std::string(text) +
                                            "\": it is \"#rrggbb\" or \"#rgb\"");
    int components[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        std::size_t const first = short_form ? 1 + i : 1 + 2 * i;
        int const high = detail::hexDigitValue(text[first]);
        int const low = detail::hexDigitValue(text[short_form ? first : first + 1]);
        if (high < 0 || low < 0)
            detail::fail<std::invalid_argument>("invalid hex colour \"" + std::string(text) +
                                                "\": a digit is 0 to 9 or a to f");
        components[i] = 16 * high + low;
    }
    return rgb(components[0], components[1], components[2]);
}

inline Color Color::named(std::string_view name) {
    detail::ColorKeyword const* const keyword = detail::findColorKeyword(name);
    if (keyword == nullptr)
        detail::fail<std::invalid_argument>("unknown colour name \"" + std::string(name) +
                                            "\": it is one of SVG 1.1's 147 colour keywords");
    return rgb(keyword->red, keyword->green, keyword->blue);
}

inline std::string Color::toString(Layout const&) const {
    return detail::textOf([this](detail::TextBuffer& out) { detail::appendColor(out, *this); });
}

}  // namespace svg
