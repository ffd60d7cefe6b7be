// Arbitrary bytes as a label, a font family, and an attribute value with its
// unit: the file must always be well-formed XML that holds no element the
// bytes asked for. Anything else aborts, and libFuzzer keeps the input.
#include "support/drawing_of_strings.hpp"
#include "support/xml_parse.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    if (!parsed.accepted || !same_elements) {
        std::fprintf(stderr, "the file is not what it must be: %s\n%s\n", parsed.messages.c_str(), document.c_str());
        std::abort();
    }
    return 0;
}
