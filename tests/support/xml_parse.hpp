// A strict, independent reading of the library's output: libxml2 parses it,
// and every error or warning it reports counts against the text.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstddef>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct ParsedElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the element's own text children, joined
    std::size_t depth = 1;  // how many elements deep it is: 1 for the root
};

struct ParsedXml {
    bool accepted = false;               // well-formed, and the parser said nothing at all
    std::string messages;                // what the parser said
    std::vector<ParsedElement> elements;  // every element, in document order
};

namespace detail {

inline void collectMessage(void* messages, xmlErrorPtr error) {
    if (error != nullptr && error->message != nullptr) static_cast<std::string*>(messages)->append(error->message);
}

inline std::string textOf(xmlChar const* text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<char const*>(text));
}

inline void collectElements(xmlNodePtr node, std::vector<ParsedElement>& elements, std::size_t depth = 1) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        ParsedElement element;
        element.name = textOf(node->name);
        element.depth = depth;
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            xmlChar* const value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            element.attributes[textOf(attribute->name)] = textOf(value);
            xmlFree(value);
        }
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next)
            if (child->type == XML_TEXT_NODE) element.text += textOf(child->content);
        elements.push_back(std::move(element));
        collectElements(node->children, elements, depth + 1);
    }
}

}  // namespace detail

/// Parses the document without fetching anything (its DTD included).
inline ParsedXml parseXml(std::string_view document) {
    ParsedXml parsed;
    xmlSetStructuredErrorFunc(&parsed.messages, detail::collectMessage);
    xmlParserCtxtPtr const context = xmlNewParserCtxt();
    xmlDocPtr const tree = xmlCtxtReadMemory(context, document.data(), static_cast<int>(document.size()),
                                             "drawing.svg", nullptr, XML_PARSE_NONET);
    parsed.accepted = tree != nullptr && context->wellFormed && parsed.messages.empty();
    if (tree != nullptr) detail::collectElements(xmlDocGetRootElement(tree), parsed.elements);
    xmlFreeDoc(tree);
    xmlFreeParserCtxt(context);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return parsed;
}

}  // namespace test_support
