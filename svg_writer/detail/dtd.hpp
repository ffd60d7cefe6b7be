// Lookups in the table of what the SVG 1.1 DTD allows: which attributes an
// element may carry and with which values, which elements it may hold, in
// which order, and whether it may hold character data. Fast enough to be
// asked for every node added: a binary search over the sorted names, then bits.
#pragma once

#include "../id.hpp"
#include "dtd_table.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace svg {
namespace detail {
namespace dtd {

constexpr std::string_view nameOf(ElementEntry const& element) { return {element.name, element.name_size}; }

constexpr std::string_view nameOf(AttributeEntry const& attribute) {
    return {attribute.name, attribute.name_size};
}

/// Compares two names as std::string_view does, byte by byte: they are
/// short, and a call to memcmp for each step of a search cost more than the
/// search.
constexpr int compareNames(std::string_view left, std::string_view right) {
    std::size_t const common = left.size() < right.size() ? left.size() : right.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (left[i] != right[i])
            return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[i]) ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

/// The element of that name, or nullptr for a name the DTD does not declare.
constexpr ElementEntry const* findElement(std::string_view name) {
    std::size_t low = 0;
    std::size_t high = element_count;
    while (low < high) {
        std::size_t const middle = low + (high - low) / 2;
        int const order = compareNames(nameOf(element_entries[middle]), name);
        if (order == 0) return &element_entries[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

/// The entry's position in element_entries.
inline std::size_t indexOf(ElementEntry const& element) {
    return static_cast<std::size_t>(&element - element_entries);
}

inline bool hasBit(std::uint64_t const* words, std::size_t index) {
    return ((words[index / 64] >> (index % 64)) & 1u) != 0;
}

/// The declaration of the attribute on element, or nullptr where the DTD
/// does not declare it there.
inline AttributeEntry const* findAttribute(ElementEntry const& element, std::string_view name) {
    std::size_t low = 0;
    std::size_t high = attribute_count;
    while (low < high) {  // the first entry of the name, or where it would be
        std::size_t const middle = low + (high - low) / 2;
        if (compareNames(nameOf(attribute_entries[middle]), name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // A name declared differently on other elements has several entries, side by side.
    for (; low < attribute_count && nameOf(attribute_entries[low]) == name; ++low)
        if (hasBit(element.attributes, low)) return &attribute_entries[low];
    return nullptr;
}

inline bool allowsAttribute(ElementEntry const& element, std::string_view name) {
    return findAttribute(element, name) != nullptr;
}

/// False for an element the DTD does not declare, too.
inline bool allowsAttribute(std::string_view element, std::string_view name) {
    ElementEntry const* const found = findElement(element);
    return found != nullptr && allowsAttribute(*found, name);
}

/// Whether the parent's content model names the child. Where the model also
/// orders or counts its children (ElementEntry::order), allowsChildren tells
/// whether all of them, in order, fit.
inline bool allowsChild(ElementEntry const& parent, ElementEntry const& child) {
    return hasBit(parent.children, indexOf(child));
}

inline bool allowsChild(std::string_view parent, std::string_view child) {
    ElementEntry const* const found_parent = findElement(parent);
    ElementEntry const* const found_child = findElement(child);
    return found_parent != nullptr && found_child != nullptr && allowsChild(*found_parent, *found_child);
}

inline bool allowsText(ElementEntry const& element) { return element.text; }

inline bool allowsText(std::string_view element) {
    ElementEntry const* const found = findElement(element);
    return found != nullptr && allowsText(*found);
}

/// Whether the value is one the attribute's declaration takes: any text, an
/// ASCII name token (or a list of them), one of its choices, or its fixed
/// value. An id is the caller's to check, as every id is.
inline bool allowsValue(AttributeEntry const& attribute, std::string_view value) {
    switch (attribute.kind) {
        case ValueKind::Text:
        case ValueKind::Id:
            return true;
        case ValueKind::NameToken:
            return isAsciiNameToken(value);
        case ValueKind::NameTokens: {
            // Tokens between single blanks: what a validator would keep after normalising.
            if (value.empty()) return false;
            std::size_t start = 0;
            while (true) {
                std::size_t const end = value.find(' ', start);
                if (!isAsciiNameToken(value.substr(start, end - start))) return false;
                if (end == std::string_view::npos) return true;
                start = end + 1;
            }
        }
        case ValueKind::Choice: {
            std::string_view choices = attribute.values;  // each followed by '|'
            while (!choices.empty()) {
                std::size_t const end = choices.find('|');
                if (choices.substr(0, end) == value) return true;
                choices.remove_prefix(end + 1);
            }
            return false;
        }
        case ValueKind::Fixed:
            return value == attribute.values;
    }
    return false;
}

/// Children by position, each the index of its element in element_entries
/// as one char: a string, which every program has compiled already.
using ChildSequence = std::string;

/// Which of the children, by position, a walk through a content model may
/// have reached: reach[i] is 1 when the first i children are matched, else 0.
using Reach = std::string;

inline bool isModelMark(char c) {
    return c == '(' || c == ')' || c == '|' || c == ',' || c == '?' || c == '*' || c == '+';
}

inline Reach matchParticle(std::string_view model, std::size_t& at, Reach const& from,
                           ChildSequence const& children);

/// A name or a parenthesised group at model[at], without its repetition
/// mark, matched from the positions in from; at moves past it.
inline Reach matchBareParticle(std::string_view model, std::size_t& at, Reach const& from,
                               ChildSequence const& children) {
    if (model[at] == '(') {
        ++at;
        Reach result = matchParticle(model, at, from, children);
        char const separator = model[at];  // ')' for a group of one
        while (model[at] == separator && separator != ')') {
            ++at;
            // A sequence goes on from where the last part ended; a choice starts each part afresh.
            Reach const next = matchParticle(model, at, separator == ',' ? result : from, children);
            for (std::size_t i = 0; i < result.size(); ++i)
                result[i] = separator == ',' ? next[i] : static_cast<char>(result[i] | next[i]);
        }
        ++at;  // the ')'
        return result;
    }
    std::size_t end = at;
    while (end < model.size() && !isModelMark(model[end])) ++end;
    ElementEntry const* const element = findElement(model.substr(at, end - at));
    at = end;
    Reach result(from.size(), '\0');
    if (element == nullptr) return result;  // cannot be: the table names declared elements only
    char const index = static_cast<char>(indexOf(*element));
    for (std::size_t i = 0; i + 1 < from.size(); ++i)
        if (from[i] != '\0' && children[i] == index) result[i + 1] = '\1';
    return result;
}

/// A particle at model[at] with its mark ('?', '*', '+'), matched from the
/// positions in from; at moves past it.
inline Reach matchParticle(std::string_view model, std::size_t& at, Reach const& from,
                           ChildSequence const& children) {
    std::size_t const start = at;
    Reach result = matchBareParticle(model, at, from, children);
    char const mark = at < model.size() ? model[at] : '\0';
    if (mark != '?' && mark != '*' && mark != '+') return result;
    std::size_t const end = ++at;
    if (mark != '+')
        for (std::size_t i = 0; i < result.size(); ++i) result[i] = static_cast<char>(result[i] | from[i]);
    if (mark != '?') {
        // Once more from every position reached, until none is new.
        Reach frontier = result;
        while (true) {
            std::size_t again = start;
            Reach const next = matchBareParticle(model, again, frontier, children);
            bool grew = false;
            for (std::size_t i = 0; i < result.size(); ++i) {
                frontier[i] = next[i] != '\0' && result[i] == '\0' ? '\1' : '\0';
                grew = grew || frontier[i] != '\0';
                result[i] = static_cast<char>(result[i] | next[i]);
            }
            if (!grew) break;
        }
    }
    at = end;
    return result;
}

/// Whether the element may hold these children, in this order: each is one
/// it may hold, and where its content model orders or counts them, the
/// sequence fits the model.
inline bool allowsChildren(ElementEntry const& parent, ChildSequence const& children) {
    for (char const child : children) {
        auto const index = static_cast<unsigned char>(child);
        if (index >= element_count || !allowsChild(parent, element_entries[index])) return false;
    }
    std::string_view const model = parent.order;
    if (model.empty()) return true;
    Reach from(children.size() + 1, '\0');
    from[0] = '\1';
    std::size_t at = 0;
    return matchParticle(model, at, from, children).back() != '\0';
}

/// Appends the child to a sequence of children.
inline void appendChild(ChildSequence& children, ElementEntry const& child) {
    children.push_back(static_cast<char>(indexOf(child)));
}

}  // namespace dtd
}  // namespace detail
}  // namespace svg
