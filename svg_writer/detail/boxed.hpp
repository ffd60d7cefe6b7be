// A value kept behind one pointer, or none: for what few elements set, so
// that the elements without it stay small.
#pragma once

#include <utility>

namespace svg::detail {

/// Holds a Value on the heap, or nothing; copied with what holds it, as a
/// std::optional would be, and moved as a pointer.
template <typename Value>
class Boxed {
public:
    Boxed() = default;
    Boxed(Boxed const& other) : value_(other.value_ ? new Value(*other.value_) : nullptr) {}
    Boxed(Boxed&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    Boxed& operator=(Boxed other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    ~Boxed() { delete value_; }

    explicit operator bool() const { return value_ != nullptr; }

    Value const* get() const { return value_; }
    Value const& operator*() const { return *value_; }
    Value const* operator->() const { return value_; }

    /// The value, made first when there is none.
    Value& made() {
        if (value_ == nullptr) value_ = new Value();
        return *value_;
    }

    void reset() {
        delete value_;
        value_ = nullptr;
    }

private:
    Value* value_ = nullptr;
};

}  // namespace svg::detail
