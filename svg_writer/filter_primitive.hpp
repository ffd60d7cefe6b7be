// What every filter primitive shares: its inputs, its result's name, and the
// line it writes; and the checked numbers the primitives write.
#pragma once

#include "detail/compiler.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "errors.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "ref.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// What a primitive takes in: one of SVG's own images, or the result that an
/// earlier primitive of the same filter gave (a filter refuses any other name).
class In {
public:
    enum Keyword { SourceGraphic, SourceAlpha, BackgroundImage, BackgroundAlpha, FillPaint, StrokePaint };

    In(Keyword keyword)  // NOLINT(google-explicit-constructor): a keyword stands where an input is asked
        : keyword_(keyword) {}

    /// The result of that name.
    In(std::string result_name)  // NOLINT(google-explicit-constructor): a name stands where an input is asked
        : name_(std::move(result_name)) {}
    In(char const* result_name)  // NOLINT(google-explicit-constructor): the same for a literal
        : name_(result_name) {}

    /// Whether it names an earlier result rather than one of SVG's images.
    bool namesResult() const { return !name_.empty(); }

    /// The name of the result, or empty for a keyword.
    std::string const& resultName() const { return name_; }

    /// The text written as the attribute's value.
    std::string_view text() const {
        static constexpr std::string_view keywords[] = {"SourceGraphic",   "SourceAlpha", "BackgroundImage",
                                                        "BackgroundAlpha", "FillPaint",   "StrokePaint"};
        return namesResult() ? std::string_view(name_) : detail::nameOf(keyword_, keywords);
    }

private:
    Keyword keyword_ = SourceGraphic;
    std::string name_;  // checked by the filter: only earlier results' names, ASCII names all
};

namespace detail {

/// Appends name="value" for a finite value that SVG takes only from zero up:
/// nothing for a negative one, a NaN or an infinity.
inline void appendNonNegativeAttribute(TextBuffer& out, std::string_view name, double value) {
    if (!negativeBits(bitsOf(value))) appendFiniteAttribute(out, name, value);
}

/// Whether every value is finite.
inline bool allFinite(std::vector<double> const& values) {
    for (double const value : values)
        if (!finiteBits(bitsOf(value))) return false;
    return true;
}

/// Appends name="a b c" for a list that is not empty and holds finite values only.
inline void appendNumberList(TextBuffer& out, std::string_view name, std::vector<double> const& values) {
    if (values.empty() || !allFinite(values)) return;
    out.append(name);
    out.append("=\"");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out.push_back(' ');
        appendNumber(out, withoutNegativeZero(values[i]));
    }
    out.append("\" ");
}

/// Appends name="a" or, for two values that differ, name="a b"; nothing
/// unless both are finite and (where negative is refused) not negative.
inline void appendNumberPair(TextBuffer& out, std::string_view name, double first, double second,
                             bool non_negative) {
    for (double const value : {first, second}) {
        std::uint64_t const bits = bitsOf(value);
        if (!finiteBits(bits) || (non_negative && negativeBits(bits))) return;
    }
    out.append(name);
    out.append("=\"");
    appendNumber(out, withoutNegativeZero(first));
    if (bitsOf(withoutNegativeZero(first)) != bitsOf(withoutNegativeZero(second))) {
        out.push_back(' ');
        appendNumber(out, withoutNegativeZero(second));
    }
    out.append("\" ");
}

/// Appends name="input".
inline void appendInput(TextBuffer& out, std::string_view name, In const& input) {
    out.append(name);
    out.append("=\"");
    out.append(input.text());  // a keyword or a checked ASCII name: nothing to escape
    out.append("\" ");
}

/// Appends name="keyword" for a keyword among the names.
template <typename Enum, std::size_t count>
void appendKeyword(TextBuffer& out, std::string_view name, Enum value,
                   std::string_view const (&names)[count]) {
    out.commit(writeKeywordAttribute(out.reserve(maxKeywordAttributeLength(name, names)), name,
                                     nameOf(value, names)));
}

/// Throws std::invalid_argument for a result name that is not an ASCII XML name.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseResultName(std::string const& name) {
    fail<std::invalid_argument>("the filter result name \"" + name +
                                "\" is refused: " + std::string(id_rule));
}

/// The base of every primitive, Kind: its result's name, and its line,
/// `<NAME [in] [in2] OWN ATTRIBUTES [result] />`, or its start tag, its
/// content's lines and its end tag. Kind gives element_name,
/// appendInputs(out), appendOwnAttributes(out, layout) and, where it holds
/// elements, hasContent() and appendContent(out, layout).
template <typename Kind>
class PrimitiveOf {
public:
    /// Names what the primitive gives, for later primitives of the filter to
    /// take in. Throws std::invalid_argument, and changes nothing, for a name
    /// that is not an ASCII XML name (see Id).
    Kind& result(std::string name) {
        if (!isAsciiName(name)) refuseResultName(name);
        result_ = std::move(name);
        return static_cast<Kind&>(*this);
    }

    /// The name given by result(), or empty.
    std::string const& resultName() const { return result_; }

    /// Calls take(input) for each input named, in the order written.
    template <typename Take>
    void forEachInput(Take&& take) const {
        static_cast<Kind const&>(*this).visitInputs(take);
    }

    // What a filter's list of children asks of what it holds.
    void append(TextBuffer& out, Layout const& layout, WriteContext const&) const {
        Kind const& self = static_cast<Kind const&>(*this);
        appendElemStart(out, Kind::element_name);
        self.appendInputs(out);
        self.appendOwnAttributes(out, layout);
        if (!result_.empty()) {
            out.append("result=\"");
            out.append(result_);  // an ASCII name: nothing to escape
            out.append("\" ");
        }
        if (!self.hasContent()) {
            appendEmptyElemEnd(out);
            return;
        }
        appendOpenTagEnd(out);
        self.appendContent(out, layout);
        appendCloseTagLine(out, Kind::element_name);
    }
    void collectIds(FoundIds&) const {}
    void checkReferences(WriteContext const&) const {}
    bool needsXlink() const { return false; }
    std::size_t levels() const { return static_cast<Kind const&>(*this).hasContent() ? 2 : 1; }

protected:
    bool hasContent() const { return false; }
    void appendContent(TextBuffer&, Layout const&) const {}

private:
    std::string result_;
};

/// The base of a primitive with one input, which SVG takes, when none is
/// given, from the previous primitive's result (or the source graphic).
template <typename Kind>
class OneInputPrimitive : public PrimitiveOf<Kind> {
public:
    Kind& withInput(In value) {
        input = std::move(value);
        return static_cast<Kind&>(*this);
    }

    std::optional<In> input;

protected:
    void appendInputs(TextBuffer& out) const {
        if (input) appendInput(out, "in", *input);
    }

    template <typename Take>
    void visitInputs(Take& take) const {
        if (input) take(*input);
    }

    friend class PrimitiveOf<Kind>;
};

/// The base of a primitive with two inputs, both given: in and in2.
template <typename Kind>
class TwoInputPrimitive : public PrimitiveOf<Kind> {
public:
    TwoInputPrimitive(In first, In second) : in(std::move(first)), in2(std::move(second)) {}

    In in;
    In in2;

protected:
    void appendInputs(TextBuffer& out) const {
        appendInput(out, "in", in);
        appendInput(out, "in2", in2);
    }

    template <typename Take>
    void visitInputs(Take& take) const {
        take(in);
        take(in2);
    }

    friend class PrimitiveOf<Kind>;
};

/// The base of a primitive that takes nothing in.
template <typename Kind>
class SourcePrimitive : public PrimitiveOf<Kind> {
protected:
    void appendInputs(TextBuffer&) const {}

    template <typename Take>
    void visitInputs(Take&) const {}

    friend class PrimitiveOf<Kind>;
};

}  // namespace detail
}  // namespace svg
