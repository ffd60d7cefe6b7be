// The caller's function that a streaming document writes through, held without
// <functional>: whatever std::function<bool(std::string_view)> would take (a
// lambda, a function, a function pointer, a std::function) converts to it, so
// only a program that names std::function pays for that header.
#pragma once

#include "output.hpp"
#include "rollback.hpp"

#include <cerrno>
#include <string_view>
#include <type_traits>
#include <utility>

namespace svg::detail {

class WriteFunction {
    template <typename Callable>
    static constexpr bool takesText() {
        if constexpr (std::is_invocable_v<Callable&, std::string_view>) {
            return std::is_convertible_v<std::invoke_result_t<Callable&, std::string_view>, bool>;
        } else {
            return false;
        }
    }

public:
    WriteFunction() = default;
    WriteFunction(WriteFunction&& other) noexcept : held_(other.held_) { other.held_ = nullptr; }
    WriteFunction& operator=(WriteFunction&& other) noexcept {
        if (this != &other) {
            delete held_;
            held_ = other.held_;
            other.held_ = nullptr;
        }
        return *this;
    }
    ~WriteFunction() { delete held_; }

    template <typename Callable, typename Stored = std::decay_t<Callable>,
              typename = std::enable_if_t<!std::is_same_v<Stored, WriteFunction> && takesText<Stored>()>>
    WriteFunction(Callable&& callable) {  // implicit, as std::function converts
        // A null pointer holds no function: every write then fails, as a
        // std::function made of one would have refused to be called.
        using Given = std::remove_cv_t<std::remove_reference_t<Callable>>;  // a function itself is never null
        if constexpr (std::is_pointer_v<Given> || std::is_member_pointer_v<Given>) {
            if (callable == nullptr) return;
        }
        held_ = new Held<Stored>(std::forward<Callable>(callable));
    }

    /// Calls the function; without one the write fails with EINVAL.
    bool operator()(std::string_view text) const {
        if (held_ == nullptr) {
            errno = EINVAL;
            return false;
        }
        return held_->call(text);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual bool call(std::string_view text) = 0;
    };

    template <typename Callable>
    struct Held final : Base {
        template <typename Argument>
        explicit Held(Argument&& argument) : callable(std::forward<Argument>(argument)) {}

        bool call(std::string_view text) override {
            // A pointer to a member of std::string_view is called on the text, as std::invoke does.
            if constexpr (std::is_member_function_pointer_v<Callable>) {
                return (text.*callable)();
            } else {
                return callable(text);
            }
        }

        Callable callable;
    };

    // Owned by a plain pointer: a std::unique_ptr of it would cost every
    // program that includes the library more to compile than these few lines.
    Base* held_ = nullptr;
};

/// The text handed to the caller's function, piece by piece. A function that
/// throws may have taken some of a piece: the text can no longer be whole.
class FunctionOutput final : public Output {
public:
    explicit FunctionOutput(WriteFunction write) : write_(std::move(write)) {}

private:
    void take(std::string_view text) override {
        errno = 0;
        bool written = false;
        undoOnFailure([&] { written = write_(text); }, [&] { failWithErrno(ECANCELED); });
        if (!written) failWithErrno(errno);
    }

    WriteFunction write_;
};

}  // namespace svg::detail
