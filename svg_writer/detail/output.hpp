// Where a document's text goes: pieces in, in order, and at the end whether
// the target got all of them.
#pragma once

#include "system_form.hpp"

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace svg::detail {

/// The target of a document's text: a string, a file, the caller's function.
/// The first failure sticks: the pieces after it are dropped, and error()
/// tells it.
class Output {
public:
    virtual ~Output() = default;

    /// Hands over the next piece of the text.
    void write(std::string_view text) {
        if (!error_ && !text.empty()) take(text);
    }

    /// The text is complete: true only when the target holds all of it.
    bool finish() { return !error_ && close(); }

    bool good() const { return !error_; }

    /// The first failure; empty while good().
    std::error_code error() const { return error_; }

    /// Records a failure, unless one came first: the text can no longer
    /// arrive whole.
    void fail(std::error_code error) {
        if (!error_) error_ = error;
    }

    /// Records an errno value, 0 standing for an error that said nothing of
    /// its cause. It is the system's own error on POSIX; on Windows the
    /// system's errors are GetLastError() values, and errno's are generic.
    void failWithErrno(int error) {
#if SVG_WRITER_WINDOWS
        std::error_category const& category = std::generic_category();
#else
        std::error_category const& category = std::system_category();
#endif
        fail(std::error_code(error != 0 ? error : EIO, category));
    }

    /// About size characters are on their way, all at once.
    virtual void expect(std::size_t size) { static_cast<void>(size); }

protected:
    Output() = default;
    Output(Output const&) = default;
    Output& operator=(Output const&) = default;

    /// Takes a piece, never empty; a failure is told through fail() or failWithErrno().
    virtual void take(std::string_view text) = 0;

    /// Puts the text in place once all of it is taken; false, told through fail(), if that fails.
    virtual bool close() { return true; }

private:
    std::error_code error_;
};

/// An output of any kind, owned: deleted with its owner. Not a
/// std::unique_ptr, whose header alone costs every program that includes the
/// library a tenth of its compile time, for the one pointer that needs it.
class OwnedOutput {
public:
    explicit OwnedOutput(Output* adopted) : output_(adopted) {}
    OwnedOutput(OwnedOutput const&) = delete;
    OwnedOutput& operator=(OwnedOutput const&) = delete;
    ~OwnedOutput() { delete output_; }

    Output* operator->() const { return output_; }
    Output& operator*() const { return *output_; }

private:
    Output* output_;
};

/// The text appended to a string.
class StringOutput final : public Output {
public:
    explicit StringOutput(std::string& text) : text_(text) {}

    void expect(std::size_t size) override { text_.reserve(text_.size() + size); }

private:
    void take(std::string_view text) override { text_.append(text); }

    std::string& text_;
};

}  // namespace svg::detail
