// A value kept behind one pointer, or none: for what few elements set, so
// that the elements without it stay small.
#pragma once

#include "compiler.hpp"

#include <utility>

namespace svg::detail {

/// Holds a Value on the heap, or nothing; copied with what holds it, as a
/// std::optional would be, and moved as a pointer.
template <typename Value>
class Boxed {
public:
    Boxed() = default;
    Boxed(Boxed const& other) : value_(other.value_ ? copyOf(*other.value_) : nullptr) {}
    Boxed(Boxed&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    Boxed& operator=(Boxed other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    ~Boxed() {
        if (value_ != nullptr) destroy(value_);
    }

    explicit operator bool() const { return value_ != nullptr; }

    Value const* get() const { return value_; }
    Value const& operator*() const { return *value_; }
    Value const* operator->() const { return value_; }

    /// The value, made first when there is none.
    Value& made() {
        if (value_ == nullptr) value_ = make();
        return *value_;
    }

    void reset() {
        if (value_ != nullptr) destroy(value_);
        value_ = nullptr;
    }

private:
    // Out of line, so that a holder without a value, as most are, inlines a
    // test only: a text's destructor that inlined its runs' (each run's
    // paint, font and lists) made a program building 100,000 labels build
    // them with 2.6 % more instructions and run 9 % longer.
    SVG_WRITER_NOINLINE static Value* make() { return new Value(); }
    SVG_WRITER_NOINLINE static Value* copyOf(Value const& value) { return new Value(value); }
    SVG_WRITER_NOINLINE static void destroy(Value* value) { delete value; }

    Value* value_ = nullptr;
};

}  // namespace svg::detail
