// URLs that a link, a use or an image points to. A URL that a browser would
// run as script or open as a document of its own (javascript:, vbscript:,
// data:) is refused when the Url is made, so that a string from outside cannot
// turn a drawing into a script. Written, a URL is escaped as any attribute
// value and never percent-encoded.
#pragma once

#include "detail/text_buffer.hpp"
#include "errors.hpp"
#include "markup.hpp"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace svg {
namespace detail {

/// The schemes a URL may not have, in lower case; none is longer than ten letters.
inline constexpr std::array<std::string_view, 3> refused_url_schemes = {"javascript", "vbscript", "data"};
inline constexpr std::size_t longest_refused_url_scheme = 10;

/// The refused scheme that url has, or an empty view. It reads the scheme as a
/// browser's URL parser does: leading C0 controls and blanks are skipped, tabs,
/// line feeds and carriage returns are dropped wherever they are, and the
/// scheme is a letter, then letters, digits, '+', '-' or '.', up to the first
/// ':', in either case. Anything else before a ':' means there is no scheme:
/// "a/javascript:b" is a relative path. Percent-encoding is not decoded in a
/// scheme by browsers, so "java%73cript:" has no scheme either and is not run.
inline std::string_view refusedUrlScheme(std::string_view url) {
    std::size_t position = 0;
    while (position < url.size() && static_cast<unsigned char>(url[position]) <= 0x20) ++position;
    std::array<char, longest_refused_url_scheme> scheme{};
    std::size_t length = 0;
    for (; position < url.size(); ++position) {
        auto const byte = static_cast<unsigned char>(url[position]);
        if (byte == '\t' || byte == '\n' || byte == '\r') continue;
        if (byte == ':') break;
        bool const letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        bool const other = (byte >= '0' && byte <= '9') || byte == '+' || byte == '-' || byte == '.';
        // A longer scheme is none of the refused ones, whatever follows.
        if (!(letter || (other && length > 0)) || length == scheme.size()) return {};
        // Setting bit 0x20 lowers an ASCII letter and leaves the other scheme characters alone.
        scheme[length++] = letter ? static_cast<char>(byte | 0x20) : static_cast<char>(byte);
    }
    if (position == url.size()) return {};  // no ':': a relative reference
    std::string_view const found(scheme.data(), length);
    for (std::string_view const refused : refused_url_schemes) {
        if (found == refused) return refused;
    }
    return {};
}

}  // namespace detail

/// A URL to point to: checked when made, kept as given.
class Url {
public:
    /// Refuses, with std::invalid_argument, a URL whose scheme is javascript:,
    /// vbscript: or data:, however a browser would still read it as one.
    explicit Url(std::string url) : text_(std::move(url)) {
        std::string_view const scheme = detail::refusedUrlScheme(text_);
        if (!scheme.empty()) {
            detail::fail<std::invalid_argument>(
                std::string("a URL with the scheme ")
                    .append(scheme)
                    .append(": is refused; Url::unchecked takes one the program trusts"));
        }
    }

    /// Takes any URL, a data: image or a script the program wrote itself, say.
    static Url unchecked(std::string url) { return Url(std::move(url), Unchecked{}); }

    /// The URL as it was given; escaped only when written.
    std::string const& text() const { return text_; }

private:
    struct Unchecked {};
    Url(std::string url, Unchecked) : text_(std::move(url)) {}

    // Private, so that no assignment can bypass the check made by the constructor.
    std::string text_;
};

namespace detail {

/// Appends name="url" and its blank, the URL escaped as an attribute value.
inline void appendUrlAttribute(TextBuffer& out, std::string_view name, Url const& url) {
    appendAttributeWith(out, name, {},
                        [&url](TextBuffer& value) { appendEscapedAttributeValue(value, url.text()); });
}

}  // namespace detail
}  // namespace svg
