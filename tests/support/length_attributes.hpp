// The lengths of a drawing under a negative scale, read against the same
// drawing under the positive one: a negative scale mirrors the drawing, and
// must leave every radius, width and size as the positive scale writes it.
#pragma once

#include "xml_parse.hpp"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace test_support {

/// The attributes that SVG takes as lengths (or lists of them) and refuses
/// below zero, the dash offset aside, which may be negative but is a length all the same.
inline bool isLengthAttribute(std::string_view name) {
    for (char const* length : {"r", "rx", "ry", "width", "height", "stroke-width", "font-size", "markerWidth",
                               "markerHeight", "stroke-dasharray", "stroke-dashoffset"})
        if (name == length) return true;
    return false;
}

/// What differs between the two drawings' lengths, or an empty text: both
/// parse, hold the same elements with the same attributes in the same order,
/// and every length is written the same. With every given length positive,
/// each length of the mirrored drawing must also read as at least zero.
inline std::string lengthDifferences(std::string const& positive, std::string const& negative,
                                     bool given_lengths_positive) {
    ParsedXml const plus = parseXml(positive), minus = parseXml(negative);
    if (!plus.accepted) return "the drawing under the positive scale does not parse: " + plus.messages;
    if (!minus.accepted) return "the drawing under the negative scale does not parse: " + minus.messages;
    if (plus.elements.size() != minus.elements.size())
        return std::to_string(plus.elements.size()) + " elements under the positive scale, " +
               std::to_string(minus.elements.size()) + " under the negative one";
    std::string differences;
    std::size_t lengths = 0;
    for (std::size_t i = 0; i < plus.elements.size(); ++i) {
        ParsedElement const& a = plus.elements[i];
        ParsedElement const& b = minus.elements[i];
        std::string const where = "element " + std::to_string(i) + " <" + a.name + ">";
        if (a.name != b.name) {
            differences += where + " is <" + b.name + "> under the negative scale\n";
            continue;
        }
        auto other = b.attributes.begin();
        for (auto const& [name, value] : a.attributes) {
            if (other == b.attributes.end() || other->first != name) {
                differences += where + ": the attributes differ at " + name + "\n";
                break;
            }
            std::string const& mirrored = other->second;
            ++other;
            if (!isLengthAttribute(name)) continue;
            ++lengths;
            if (mirrored != value)
                differences += where + " " + name + "=\"" + mirrored + "\", not \"" + value + "\"\n";
            else if (given_lengths_positive && name != "stroke-dashoffset" &&
                     !(std::strtod(mirrored.c_str(), nullptr) >= 0))
                differences += where + " " + name + "=\"" + mirrored + "\" is negative\n";
        }
        if (other != b.attributes.end())
            differences += where + ": more attributes under the negative scale\n";
    }
    if (lengths == 0) differences += "no length attribute at all: nothing was compared\n";
    return differences;
}

}  // namespace test_support
