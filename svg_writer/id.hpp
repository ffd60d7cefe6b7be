// The name that identifies an element within a document.
#pragma once

#include "errors.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace svg {
namespace detail {

inline bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

inline bool isNameCharacter(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

/// An ASCII XML name without a colon: a letter or '_', then letters, digits,
/// '_', '.' and '-'. The DTD checks ids against the XML name rule; ASCII alone
/// also keeps every reference to an id free of anything to escape.
inline bool isAsciiName(std::string_view text) {
    if (text.empty() || !isNameStart(text.front())) return false;
    for (char const c : text)
        if (!isNameCharacter(c)) return false;
    return true;
}

/// An ASCII XML name token: one or more name characters, a colon among
/// them, in any order; what an attribute of the document type's NMTOKEN
/// kind, a link's target, takes.
inline bool isAsciiNameToken(std::string_view text) {
    if (text.empty()) return false;
    for (char const c : text)
        if (!isNameCharacter(c) && c != ':') return false;
    return true;
}

/// What an error about an id says of the rule, and how to keep to it.
inline constexpr std::string_view id_rule =
    "an id is an ASCII letter or '_', then letters, digits, '_', '.' and '-'; Id::sanitized(label) makes one "
    "of any label";

}  // namespace detail

/// An element's id: an ASCII name, checked when made. The default one is
/// empty and writes nothing.
class Id {
public:
    Id() = default;

    /// Throws std::invalid_argument unless name matches [A-Za-z_][A-Za-z0-9_.-]*.
    explicit Id(std::string_view name) : name_(name) {
        if (!detail::isAsciiName(name_))
            detail::fail<std::invalid_argument>("invalid id \"" + name_ +
                                                "\": " + std::string(detail::id_rule));
    }

    /// An id made of any label: every byte that may not stand where it is
    /// becomes '_', and a '_' goes first when the label starts with a digit,
    /// '.' or '-'; an empty label gives "_". Two labels may give the same id.
    static Id sanitized(std::string_view label) {
        Id id;
        if (label.empty() || (!detail::isNameStart(label.front()) && detail::isNameCharacter(label.front())))
            id.name_.push_back('_');
        for (char const c : label) id.name_.push_back(detail::isNameCharacter(c) ? c : '_');
        return id;
    }

    bool empty() const { return name_.empty(); }

    std::string const& name() const { return name_; }

    friend bool operator==(Id const& left, Id const& right) { return left.name_ == right.name_; }
    friend bool operator!=(Id const& left, Id const& right) { return left.name_ != right.name_; }

private:
    std::string name_;
};

}  // namespace svg
