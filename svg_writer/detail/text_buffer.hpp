// The growing buffer that all markup is written into.
#pragma once

#include "compiler.hpp"
#include "huge_page_chunks.hpp"
#include "output.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg::detail {

/// A growing run of characters, written through a pointer and kept in chunks.
/// Unlike a std::string it neither zero-fills the room it makes nor calls out
/// of line for every small piece, which is most of the cost of writing
/// markup; and it never copies what it holds to grow. Chunks double from 256
/// bytes to 256 KiB, then are huge pages (see HugePageChunks), which a fresh
/// process takes in one fault each and the next document reuses.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(TextBuffer const& other) {
        other.forEachPiece([this](std::string_view piece) { append(piece); });
    }
    TextBuffer& operator=(TextBuffer const& other) {
        if (this != &other) *this = TextBuffer(other);
        return *this;
    }
    TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        chunks_ = std::move(other.chunks_);
        spare_ = std::move(other.spare_);
        full_size_ = other.full_size_;
        cursor_ = other.cursor_;
        limit_ = other.limit_;
        output_ = other.output_;
        hand_over_current_ = other.hand_over_current_;
        other.chunks_.clear();
        other.full_size_ = 0;
        other.cursor_ = other.limit_ = nullptr;
        other.output_ = nullptr;
        other.hand_over_current_ = false;
        return *this;
    }

    /// Every character written, those handed over included.
    std::size_t size() const { return full_size_ + currentSize(); }

    /// Hands the text to output from now on, through the calls below, in
    /// chunks of the largest size from the first; the buffer holds only
    /// what is not handed over yet.
    void handOverTo(Output& output) { output_ = &output; }

    /// Whether the text goes to an output as it fills.
    bool handsOver() const { return output_ != nullptr; }

    /// While on, a chunk that fills is handed over at once and its room
    /// written again, so that text of any length takes one chunk: for text
    /// that will not be cut back.
    void handOverWhileWriting(bool on) { hand_over_current_ = on; }

    bool hasFullChunks() const { return chunks_.size() > 1; }

    /// Hands every full chunk to the output, keeping the one being written,
    /// and one of the others for the next chunk.
    void handOverFullChunks() {
        if (chunks_.size() < 2) return;
        for (std::size_t i = 0; i + 1 < chunks_.size(); ++i)
            output_->write(std::string_view(chunks_[i].data, chunks_[i].size));
        if (spare_.data == nullptr) spare_ = std::move(chunks_[chunks_.size() - 2]);
        // Only the current one stays, its room where it is.
        chunks_.front() = std::move(chunks_.back());
        while (chunks_.size() > 1) chunks_.pop_back();
    }

    /// Hands all the text to the output.
    void handOverAll() {
        handOverFullChunks();
        if (chunks_.empty()) return;
        Chunk& current = chunks_.back();
        output_->write(std::string_view(current.data, currentSize()));
        full_size_ += currentSize();
        cursor_ = current.data;
    }

    /// Calls visit with each piece of the text, in order.
    template <typename Visit>
    void forEachPiece(Visit&& visit) const {
        for (std::size_t i = 0; i + 1 < chunks_.size(); ++i)
            visit(std::string_view(chunks_[i].data, chunks_[i].size));
        if (!chunks_.empty()) visit(std::string_view(chunks_.back().data, currentSize()));
    }

    void appendTo(std::string& text) const {
        text.reserve(text.size() + size());
        forEachPiece([&text](std::string_view piece) { text.append(piece); });
    }

    std::string str() const {
        std::string text;
        appendTo(text);
        return text;
    }

    /// Room for at least count characters at the end; write them through the
    /// pointer returned, then hand the end of what was written to commit.
    char* reserve(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - cursor_) < count) startChunk(count);
        return cursor_;
    }
    void commit(char* end) { cursor_ = end; }
    /// The end of the room that reserve made, which may be more than was asked for.
    char* roomEnd() const { return limit_; }

    // Always inlined: markup is mostly constants, whose copy is then a few
    // stores; out of line, each piece paid for a call and a memcpy.
    SVG_WRITER_ALWAYS_INLINE void append(std::string_view text) {
        char* out = reserve(text.size());
        copySmall(out, text.data(), text.size());
        cursor_ = out + text.size();
    }
    void push_back(char c) {
        *reserve(1) = c;
        ++cursor_;
    }

    /// The text from position on, which the buffer still holds, cut away.
    std::string cutFrom(std::size_t position) {
        std::string text;
        std::size_t start = size();  // of the first piece the buffer holds
        forEachPiece([&start](std::string_view piece) { start -= piece.size(); });
        forEachPiece([&](std::string_view piece) {
            if (start + piece.size() > position)
                text.append(piece.substr(position > start ? position - start : 0));
            start += piece.size();
        });
        truncate(position);
        return text;
    }

    /// Cuts the text back to its first size characters; size is at most size().
    void truncate(std::size_t size) {
        if (chunks_.empty()) return;
        while (full_size_ > size) {                               // the cut lies in an earlier chunk
            if (chunks_.size() == 1) return cutIntoHandedOver();  // or in text already handed over
            chunks_.pop_back();
            Chunk const& current = chunks_.back();
            full_size_ -= current.size;
            limit_ = current.data + current.capacity;
        }
        cursor_ = chunks_.back().data + (size - full_size_);
    }

private:
    static constexpr std::size_t first_chunk = 256;
    // The largest chunk that doubling makes; the next is a huge page, which a
    // text under half a megabyte thus never holds.
    static constexpr std::size_t last_small_chunk = std::size_t{256} << 10;
    // The text in a huge page starts a cache line in. A large string from
    // glibc starts 16 bytes past a page's start, and copying chunks that start
    // right on one into it, as str() does, measured 4 % slower for W1.
    static constexpr std::size_t huge_page_offset = 64;
    static constexpr std::size_t huge_page_room = HugePageChunks::size - huge_page_offset;

    /// Room that the chunk owns and frees where it came from: a huge page's
    /// back to HugePageChunks. Held by a plain pointer, since a std::unique_ptr
    /// with a deleter of its own costs every program that includes the
    /// library more to compile than these few lines.
    struct Chunk {
        Chunk() = default;
        Chunk(char* room, std::size_t room_capacity, bool in_huge_page)
            : data(room), capacity(room_capacity), huge_page(in_huge_page) {}
        Chunk(Chunk&& other) noexcept { *this = std::move(other); }
        Chunk& operator=(Chunk&& other) noexcept {
            if (this != &other) {
                release();
                data = other.data;
                other.data = nullptr;
                size = other.size;
                capacity = other.capacity;
                huge_page = other.huge_page;
            }
            return *this;
        }
        ~Chunk() { release(); }

        char* data = nullptr;
        std::size_t size = 0;  // of a full chunk; the current one's is cursor_ - data
        std::size_t capacity = 0;
        bool huge_page = false;

    private:
        void release() {
            if (data == nullptr) return;
            if (huge_page)
                HugePageChunks::give(data - huge_page_offset);
            else
                ::operator delete(data);
        }
    };

    // A text handed over as it fills holds two chunks at most: of a
    // megabyte from the first, plain memory used again and again.
    static constexpr std::size_t handed_over_chunk = std::size_t{1} << 20;

    // Out of line: a streaming document's failure, never the way of a
    // document's text. What was handed over can no longer be made whole.
    SVG_WRITER_NOINLINE void cutIntoHandedOver() {
        output_->failWithErrno(ECANCELED);
        cursor_ = chunks_.back().data;
    }

    std::size_t currentSize() const {
        return chunks_.empty() ? 0 : static_cast<std::size_t>(cursor_ - chunks_.back().data);
    }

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

    // Closes the current chunk where it was written to and opens one with room
    // for count characters: twice the last one's size, then a huge page, or
    // as large as one larger piece needs. What can throw comes first, so that
    // a failed allocation leaves the buffer as it was. Where the text is
    // handed over as it is written, the current chunk is handed over first
    // and written again from its start, when it is large enough.
    SVG_WRITER_NOINLINE void startChunk(std::size_t count) {
        if (hand_over_current_ && !chunks_.empty()) {
            handOverAll();
            if (chunks_.back().capacity >= count) return;
        }
        std::size_t capacity = output_ != nullptr ? handed_over_chunk : first_chunk;
        if (!chunks_.empty() && output_ == nullptr)
            capacity =
                chunks_.back().capacity < last_small_chunk ? 2 * chunks_.back().capacity : huge_page_room;
        if (capacity < count) capacity = count;
        Chunk chunk;
        if (spare_.data != nullptr && spare_.capacity >= capacity) {
            chunk = std::move(spare_);
        } else {
            bool const huge_page = capacity == huge_page_room;
            // Left uninitialised on purpose.
            chunk = Chunk(huge_page ? HugePageChunks::take() + huge_page_offset
                                    : static_cast<char*>(::operator new(capacity)),
                          capacity, huge_page);
        }
        if (chunks_.size() == chunks_.capacity())
            chunks_.reserve(chunks_.size() < 4 ? 8 : 2 * chunks_.size());
        if (!chunks_.empty()) {
            Chunk& current = chunks_.back();
            current.size = currentSize();
            full_size_ += current.size;
        }
        cursor_ = chunk.data;
        limit_ = cursor_ + capacity;
        chunks_.push_back(std::move(chunk));  // the room is there: cannot throw
    }

    std::vector<Chunk> chunks_;
    std::size_t full_size_ = 0;  // of every chunk before the current one, and of all text handed over
    char* cursor_ = nullptr;
    char* limit_ = nullptr;
    Chunk spare_;                     // a chunk handed over, kept for the next one
    Output* output_ = nullptr;        // where the text is handed as it fills, if anywhere
    bool hand_over_current_ = false;  // a chunk that fills is handed over as it is written
};

/// The text that write(buffer) produces, as a string.
template <typename Write>
std::string textOf(Write&& write) {
    TextBuffer buffer;
    write(buffer);
    return buffer.str();
}

}  // namespace svg::detail
