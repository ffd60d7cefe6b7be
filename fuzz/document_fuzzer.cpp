// Arbitrary bytes as a label, a font family, an attribute value with its unit,
// and a style sheet: the file must always be well-formed XML that holds no
// element the bytes asked for. The same bytes as a hex colour and a colour
// keyword: either refused with std::invalid_argument or a colour, the hex
// one the digits say and the keyword the same in any case. Anything else aborts, and libFuzzer keeps the input.
#include "support/drawing_of_strings.hpp"
#include "support/xml_parse.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <svg_writer/svg.hpp>

namespace {

/// The same bytes as a style sheet, which is written in CDATA, not escaped.
std::string styleSheetOf(std::string const& css) {
    svg::Document document("unused.svg",
                           svg::Layout(svg::Dimensions(10, 10), svg::Layout::TopLeft, 1, svg::Point(0, 0)));
    document << svg::Style(css);
    return document.toString();
}

void fail(test_support::ParsedXml const& parsed, std::string const& document) {
    std::fprintf(stderr, "the file is not what it must be: %s\n%s\n", parsed.messages.c_str(), document.c_str());
    std::abort();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// What `#rrggbb` or `#rgb` says, written as every colour is; empty for any other text.
std::string colourOfHex(std::string_view text) {
    bool const long_form = text.size() == 7;
    if ((!long_form && text.size() != 4) || text[0] != '#') return std::string();
    int components[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t const at = long_form ? 1 + 2 * static_cast<std::size_t>(i) : 1 + static_cast<std::size_t>(i);
        int const high = hexDigit(text[at]);
        int const low = hexDigit(text[long_form ? at + 1 : at]);
        if (high < 0 || low < 0) return std::string();
        components[i] = 16 * high + low;
    }
    return "rgb(" + std::to_string(components[0]) + "," + std::to_string(components[1]) + "," +
           std::to_string(components[2]) + ")";
}

/// The colour's text, or empty when the library refuses the text.
template <typename Make>
std::string colourOrRefusal(Make&& make) {
    try {
        return make().toString(svg::Layout(svg::Dimensions(1, 1), svg::Layout::TopLeft, 1, svg::Point(0, 0)));
    } catch (std::invalid_argument const&) {
        return std::string();
    }
}

void checkColours(std::string const& text) {
    std::string const hex = colourOrRefusal([&] { return svg::Color::hex(text); });
    std::string const expected = colourOfHex(text);
    if (hex != expected) {
        std::fprintf(stderr, "Color::hex(\"%s\") gives \"%s\", not \"%s\"\n", text.c_str(), hex.c_str(),
                     expected.c_str());
        std::abort();
    }
    std::string const keyword = colourOrRefusal([&] { return svg::Color::named(text); });
    std::string lower = text;
    std::string upper = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool const letters_only = text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                              std::string::npos;
    bool const well_written = keyword.empty() || (keyword.compare(0, 4, "rgb(") == 0 && keyword.back() == ')');
    if (!well_written || (!keyword.empty() && !letters_only) ||
        keyword != colourOrRefusal([&] { return svg::Color::named(lower); }) ||
        keyword != colourOrRefusal([&] { return svg::Color::named(upper); })) {
        std::fprintf(stderr, "Color::named(\"%s\") gives \"%s\", not the same in every case\n", text.c_str(),
                     keyword.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Strings end at a backslash followed by another byte (see ConsumeRandomLengthString).
    FuzzedDataProvider input(data, size);
    std::string const label = input.ConsumeRandomLengthString();
    std::string const family = input.ConsumeRandomLengthString();
    std::string const unit = input.ConsumeRandomLengthString();
    std::string const value = input.ConsumeRemainingBytesAsString();

    std::string const document = test_support::drawingOfStrings(label, family, value, unit);
    test_support::ParsedXml const parsed = test_support::parseXml(document);
    bool const same_elements = parsed.elements.size() == 3 && parsed.elements[1].name == "text" &&
                               parsed.elements[2].name == "g";
    if (!parsed.accepted || !same_elements) fail(parsed, document);

    std::string const sheet = styleSheetOf(label + value);
    test_support::ParsedXml const parsed_sheet = test_support::parseXml(sheet);
    if (!parsed_sheet.accepted || parsed_sheet.elements.size() != 2 || parsed_sheet.elements[1].name != "style")
        fail(parsed_sheet, sheet);
    checkColours(label);
    checkColours(value);
    return 0;
}
