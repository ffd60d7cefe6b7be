// The font of a text: its size, family, weight, slant and decoration, written
// as an attribute run, every attribute followed by a blank.
#pragma once

#include "detail/compiler.hpp"
#include "detail/escape.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "serializeable.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace svg {

/// The slant of a font.
enum class FontStyle { Normal, Italic, Oblique };

/// A line drawn with a text.
enum class Decoration { None, Underline, Overline, LineThrough };

namespace detail {

/// The font-weight keywords, by Weight's keyword: none first, for a number.
inline constexpr std::string_view weight_names[] = {"", "normal", "bold", "bolder", "lighter"};

}  // namespace detail

/// The thickness of a font: a keyword, or a number from 100 to 900 in
/// hundreds. Any other number writes nothing.
struct Weight {
    static const Weight Normal;
    static const Weight Bold;
    static const Weight Bolder;
    static const Weight Lighter;

    explicit constexpr Weight(int w) : number_(w) {}

    /// The number given, or 0 for a keyword.
    constexpr int number() const { return number_; }

    /// "normal", "bold", "bolder" or "lighter", or an empty view for a number.
    std::string_view keyword() const { return detail::weight_names[static_cast<std::size_t>(keyword_)]; }

private:
    enum class Keyword { None, Normal, Bold, Bolder, Lighter };

    explicit constexpr Weight(Keyword word) : keyword_(word) {}

    int number_ = 0;
    Keyword keyword_ = Keyword::None;
};

inline const Weight Weight::Normal{Weight::Keyword::Normal};
inline const Weight Weight::Bold{Weight::Keyword::Bold};
inline const Weight Weight::Bolder{Weight::Keyword::Bolder};
inline const Weight Weight::Lighter{Weight::Keyword::Lighter};

/// The size and family of a text's font.
class Font : public Serializeable {
public:
    /// A size that is not above zero and finite writes no font-size, an
    /// empty family no font-family: the text takes those of its parent.
    Font(double font_size, std::string font_family) : size(font_size), family(std::move(font_family)) {}

    /// No size and no family of its own: those of the group or use around the
    /// text apply. A weight, style or decoration set on it is still written.
    static Font inherited() { return Font(0, std::string()); }

    Font& withWeight(Weight value) {
        weight = value;
        return *this;
    }

    Font& withStyle(FontStyle value) {
        style = value;
        return *this;
    }

    Font& withDecoration(Decoration value) {
        decoration = value;
        return *this;
    }

    /// The run `font-size="..." font-family="..." `, then font-weight,
    /// font-style and text-decoration when they are set.
    std::string toString(Layout const& layout) const override;

    double size;
    std::string family;
    std::optional<Weight> weight;
    std::optional<FontStyle> style;
    std::optional<Decoration> decoration;
};

namespace detail {

/// Room that writeFontSize may use.
inline constexpr std::size_t max_font_size_run = maxNumberAttributeLength("font-size");

/// Writes the font-size attribute at out and returns its end; the family,
/// of any length, follows through appendFontFamily.
inline char* writeFontSize(char* out, Font const& font, Layout const& layout) {
    if (!positiveFiniteBits(bitsOf(font.size))) return out;
    return writeSizeAttribute(out, "font-size", translateLength(font.size, layout));
}

inline void appendFontFamily(TextBuffer& out, Font const& font) {
    if (font.family.empty()) return;
    out.append("font-family=\"");
    appendEscapedAttributeValue(out, font.family);
    out.append("\" ");
}

/// The font-style keywords, by FontStyle, and the text-decoration ones, by Decoration.
inline constexpr std::string_view font_style_names[] = {"normal", "italic", "oblique"};
inline constexpr std::string_view decoration_names[] = {"none", "underline", "overline", "line-through"};

inline std::string_view fontStyleName(FontStyle style) { return nameOf(style, font_style_names); }

inline std::string_view decorationName(Decoration decoration) { return nameOf(decoration, decoration_names); }

/// No font-weight, font-style or text-decoration to write.
inline bool plainFont(Font const& font) {
    return !anyOf(font.weight.has_value(), font.style.has_value(), font.decoration.has_value());
}

// A weight's keyword takes no more room than its number: the weight's room is the number's.
static_assert(longestName(weight_names) <= max_integer_length);

/// Room that writeFontStyle may use.
inline constexpr std::size_t max_font_style_run =
    attributeLength("font-weight", max_integer_length) +
    maxKeywordAttributeLength("font-style", font_style_names) +
    maxKeywordAttributeLength("text-decoration", decoration_names);

/// Writes font-weight, font-style and text-decoration, each when set and
/// valid, at out and returns the end.
SVG_WRITER_NOINLINE inline char* writeFontStyle(char* out, Font const& font) {
    if (font.weight) {
        Weight const weight = *font.weight;
        std::string_view const keyword = weight.keyword();
        int const number = weight.number();
        if (!keyword.empty()) {
            out = writeKeywordAttribute(out, "font-weight", keyword);
        } else if (number >= 100 && number <= 900 && number % 100 == 0) {
            out = writeAttributeEnd(writeInteger(writeAttributeStart(out, "font-weight"), number));
        }
    }
    if (font.style) out = writeKeywordAttribute(out, "font-style", fontStyleName(*font.style));
    if (font.decoration)
        out = writeKeywordAttribute(out, "text-decoration", decorationName(*font.decoration));
    return out;
}

inline void appendFont(TextBuffer& out, Font const& font, Layout const& layout) {
    out.commit(writeFontSize(out.reserve(max_font_size_run), font, layout));
    appendFontFamily(out, font);
    if (!plainFont(font)) out.commit(writeFontStyle(out.reserve(max_font_style_run), font));
}

}  // namespace detail

inline std::string Font::toString(Layout const& layout) const {
    return detail::textOf([&](detail::TextBuffer& out) { detail::appendFont(out, *this, layout); });
}

}  // namespace svg
