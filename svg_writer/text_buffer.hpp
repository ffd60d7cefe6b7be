// The growing buffer that all markup is written into.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <string_view>

namespace svg::detail {

/// A growing run of characters, written through a pointer. Unlike a
/// std::string it neither zero-fills the room it makes nor calls out of line
/// for every small piece, which is most of the cost of writing markup.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(TextBuffer const& other) { append(other.view()); }
    TextBuffer& operator=(TextBuffer const& other) {
        if (this != &other) {
            size_ = 0;
            append(other.view());
        }
        return *this;
    }
    TextBuffer(TextBuffer&& other) noexcept
        : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
        other.size_ = other.capacity_ = 0;
    }
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = other.capacity_ = 0;
        return *this;
    }

    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }
    std::string str() const { return std::string(view()); }

    /// Room for at least count characters at the end; write them through the
    /// pointer returned, then hand the end of what was written to commit.
    char* reserve(std::size_t count) {
        if (capacity_ - size_ < count) grow(count);
        return data_.get() + size_;
    }
    void commit(char const* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    void append(std::string_view text) {
        char* out = reserve(text.size());
        copySmall(out, text.data(), text.size());
        size_ += text.size();
    }
    void push_back(char c) {
        *reserve(1) = c;
        ++size_;
    }

private:
    // Most pieces of markup are a few bytes long: copied with a pair of
    // overlapping fixed-size moves instead of a call to memcpy.
    static void copySmall(char* out, char const* text, std::size_t size) {
        if (size >= 8 && size <= 16) {
            std::memcpy(out, text, 8);
            std::memcpy(out + size - 8, text + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(out, text, 4);
            std::memcpy(out + size - 4, text + size - 4, 4);
        } else if (size > 0 && size < 4) {
            out[0] = text[0];
            out[size / 2] = text[size / 2];
            out[size - 1] = text[size - 1];
        } else if (size > 16) {
            std::memcpy(out, text, size);
        }
    }

    struct Free {
        void operator()(char* data) const { std::free(data); }
    };

    void grow(std::size_t count) {
        std::size_t const capacity = std::max({size_ + count, 2 * capacity_, std::size_t{256}});
        // malloc and copy, not realloc: realloc remaps a large block onto
        // fresh pages, and a fresh page costs more than copying it, while
        // malloc reuses memory that earlier buffers gave back. The new room is
        // left uninitialised.
        auto* data = static_cast<char*>(std::malloc(capacity));
        if (data == nullptr) throw std::bad_alloc();
        if (size_ != 0) std::memcpy(data, data_.get(), size_);
        data_.reset(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// The text that write(buffer) produces, as a string.
template <typename Write>
std::string textOf(Write&& write) {
    TextBuffer buffer;
    write(buffer);
    return buffer.str();
}

}  // namespace svg::detail
