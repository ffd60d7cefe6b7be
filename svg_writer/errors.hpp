// The errors the library reports, and the one place where it reports them.
#pragma once

#include <stdexcept>
#include <string>

#if !(defined(__cpp_exceptions) || defined(__EXCEPTIONS))
#include <cstdio>
#include <cstdlib>
#endif

namespace svg {

/// An id given to a second element of the same document.
class DuplicateId : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A reference to an id that no element written before carries.
class UnknownReference : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A reference to an id whose element is not of the kind the reference needs.
class WrongReferenceKind : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace detail {

/// Reports an error of the caller's: throws it, or, in a program built
/// without exceptions, prints "svg_writer: " and the message to the standard
/// error and ends the program, since there is no other way to refuse there.
template <typename Exception>
[[noreturn]] void fail(std::string const& message) {
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
    throw Exception(message);
#else
    std::fprintf(stderr, "svg_writer: %s\n", message.c_str());
    std::abort();
#endif
}

}  // namespace detail
}  // namespace svg
