// Lookups in the table of what the SVG 1.1 DTD allows: which attributes an
// element may carry and with which values, which elements it may hold, in
// which order, and whether it may hold character data. Fast enough to be
// asked for every node added: a binary search over the sorted element names,
// a hash of attribute names, then bits.
#pragma once

#include "../id.hpp"
#include "compiler.hpp"
#include "dtd_table.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

/// The entry's position in element_entries.
inline std::size_t indexOf(ElementEntry const& element) {
    return static_cast<std::size_t>(&element - element_entries);
}

inline bool hasBit(std::uint64_t const* words, std::size_t index) {
    return ((words[index / 64] >> (index % 64)) & 1u) != 0;
}

/// Whether the size bytes at left and right are the same: names are short,
/// and a call to memcmp for each cost more than the rest of the lookup.
SVG_WRITER_ALWAYS_INLINE inline bool sameShortBytes(char const* left, char const* right, std::size_t size) {
    auto const same = [left, right](std::size_t at, auto word) {
        std::memcpy(&word, left + at, sizeof word);
        decltype(word) other;
        std::memcpy(&other, right + at, sizeof other);
        return word == other;
    };
    if (size >= 8) {  // eight bytes at a time, the last eight overlapping
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (!same(at, std::uint64_t{})) return false;
        return same(size - 8, std::uint64_t{});
    }
    if (size >= 4) return same(0, std::uint32_t{}) && same(size - 4, std::uint32_t{});
    return size == 0 ||
           (left[0] == right[0] && left[size / 2] == right[size / 2] && left[size - 1] == right[size - 1]);
}

/// A hash of a name's size and three of its bytes, which tells the names
/// of the table apart in one or two probes of a table of twice as many
/// slots; name is not empty.
constexpr std::size_t nameHash(std::string_view name) {
    std::size_t const size = name.size();
    auto const byte = [name](std::size_t at) -> std::size_t { return static_cast<unsigned char>(name[at]); };
    return byte(0) * 31u + byte(size - 1) * 17u + byte(size / 2) * 7u + size * 37u;
}

/// The element of that name, or nullptr for a name the DTD does not declare.
constexpr ElementEntry const* findElement(std::string_view name) {
    if (name.empty()) return nullptr;
    for (std::size_t at = nameHash(name) % element_slot_count;; at = (at + 1) % element_slot_count) {
        std::size_t const entry = element_slots[at];
        if (entry == 0) return nullptr;
        if (compareNames(nameOf(element_entries[entry - 1]), name) == 0) return &element_entries[entry - 1];
    }
}

/// The position in attribute_entries of the first entry of the name, or
/// attribute_count for a name the DTD declares on no element. A binary
/// search over the sorted names cost more than the rest of a node's check.
SVG_WRITER_ALWAYS_INLINE inline std::size_t firstAttributeEntry(std::string_view name) {
    if (name.empty()) return attribute_count;
    for (std::size_t at = nameHash(name) % attribute_slot_count;; at = (at + 1) % attribute_slot_count) {
        std::size_t const first = attribute_slots[at];
        if (first == 0) return attribute_count;
        AttributeEntry const& entry = attribute_entries[first - 1];
        if (entry.name_size == name.size() && sameShortBytes(entry.name, name.data(), name.size()))
            return first - 1;
    }
}

/// The position in attribute_entries of the declaration of the attribute
/// on element, or attribute_count where the DTD does not declare it there.
/// Found from the first entry of the name (firstAttributeEntry), whose
/// position first is.
SVG_WRITER_ALWAYS_INLINE inline std::size_t attributeEntryOn(ElementEntry const& element, std::size_t first) {
    if (first == attribute_count) return attribute_count;
    if (hasBit(element.attributes, first)) return first;
    // A name declared differently on other elements has several entries, side by side.
    AttributeEntry const& entry = attribute_entries[first];
    for (std::size_t i = first + 1; i < attribute_count && nameOf(attribute_entries[i]) == nameOf(entry); ++i)
        if (hasBit(element.attributes, i)) return i;
    return attribute_count;
}

/// The declaration of the attribute on element, or nullptr where the DTD
/// does not declare it there.
inline AttributeEntry const* findAttribute(ElementEntry const& element, std::string_view name) {
    std::size_t const found = attributeEntryOn(element, firstAttributeEntry(name));
    return found == attribute_count ? nullptr : &attribute_entries[found];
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
            // Each choice is followed by '|': compared in place, a byte at a
            // time, which cost less than searching for each bar and comparing.
            for (char const* choice = attribute.values; *choice != '\0';) {
                std::size_t same = 0;
                while (same < value.size() && choice[same] != '|' && choice[same] == value[same]) ++same;
                if (same == value.size() && choice[same] == '|') return true;
                while (choice[same] != '|') ++same;
                choice += same + 1;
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
