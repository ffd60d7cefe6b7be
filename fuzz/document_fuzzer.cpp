// Arbitrary bytes as a label, a font family, an attribute value with its unit,
// and a style sheet: the file must always be well-formed XML that holds no
// element the bytes asked for. Anything else aborts, and libFuzzer keeps the input.
#include "support/drawing_of_strings.hpp"
#include "support/xml_parse.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    return 0;
}
