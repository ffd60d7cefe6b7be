// What the sinks of a streaming document share: an element left open in the
// document's text, its points written as they come, and its end kept aside.
#pragma once

#include "../errors.hpp"
#include "../geometry.hpp"
#include "compiler.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace svg {

class StreamingDocument;

namespace detail {

class OpenElement;

/// What a sink needs of the document it writes into.
class SinkOwner {
public:
    /// The open sink is now the one at its new place.
    virtual void sinkMoved(OpenElement& sink) = 0;
    /// Writes the element's end; the document takes additions again.
    virtual void endSink(std::string const& element_end) = 0;
    /// The element will never be ended: the document can no longer be whole.
    virtual void abandonSink() = 0;

    virtual ~SinkOwner() = default;

protected:
    SinkOwner() = default;
    SinkOwner(SinkOwner const&) = default;
    SinkOwner& operator=(SinkOwner const&) = default;
};

/// An element of a streaming document that stays open while its points are
/// written straight into the document's text. Moves, never copies; destroyed
/// before end(), it leaves the document failed, since the element cannot be
/// ended any more.
class OpenElement {
public:
    OpenElement(OpenElement&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          text_(std::exchange(other.text_, nullptr)),
          cursor_(std::exchange(other.cursor_, nullptr)),
          limit_(std::exchange(other.limit_, nullptr)),
          layout_(other.layout_),
          element_end_(std::move(other.element_end_)) {
        if (owner_ != nullptr) owner_->sinkMoved(*this);
    }
    OpenElement& operator=(OpenElement&&) = delete;
    OpenElement(OpenElement const&) = delete;
    OpenElement& operator=(OpenElement const&) = delete;
    ~OpenElement() {
        if (owner_ != nullptr) owner_->abandonSink();
    }

    /// Writes the rest of the element: its paint and its end. Nothing can be
    /// added to the sink afterwards.
    void end() {
        if (owner_ == nullptr) fail<std::logic_error>("a sink ended twice");
        text_->commit(cursor_);
        SinkOwner* const owner = std::exchange(owner_, nullptr);
        text_ = nullptr;
        cursor_ = limit_ = nullptr;
        owner->endSink(element_end_);
    }

    /// Whether end() is still to be called.
    bool isOpen() const { return owner_ != nullptr; }

    /// The document is gone: the sink can only be destroyed now.
    void detach() {
        owner_ = nullptr;
        text_ = nullptr;
        cursor_ = limit_ = nullptr;
    }

protected:
    OpenElement(SinkOwner& owner, TextBuffer& text, Layout const& layout, std::string element_end)
        : owner_(&owner),
          text_(&text),
          cursor_(text.reserve(0)),
          limit_(text.roomEnd()),
          layout_(layout),
          element_end_(std::move(element_end)) {
        owner.sinkMoved(*this);
    }

    /// Where the next count characters go in the document's text; write
    /// them, then hand their end to wrote().
    char* room(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - cursor_) < count) refill(count);
        return cursor_;
    }
    void wrote(char* end) { cursor_ = end; }

    Layout const& layout() const { return layout_; }

private:
    // Out of line: once a chunk. An ended sink has no room, so it is refused here.
    SVG_WRITER_NOINLINE void refill(std::size_t count) {
        if (text_ == nullptr) fail<std::logic_error>("a sink used after its end");
        text_->commit(cursor_);
        cursor_ = text_->reserve(count);
        limit_ = text_->roomEnd();
    }

    SinkOwner* owner_;
    TextBuffer* text_;
    // The document's room, kept here while the sink writes into it alone:
    // a point then costs no load or store of the buffer's own pointers.
    char* cursor_;
    char* limit_;
    Layout layout_;  // the document's, copied: read for every point
    std::string element_end_;
};

}  // namespace detail
}  // namespace svg
