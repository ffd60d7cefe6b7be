// What the sinks of a streaming document share: an element left open in the
// document's text, its points written as they come, and its end kept aside.
#pragma once

#include "errors.hpp"
#include "geometry.hpp"
#include "text_buffer.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace svg {

class StreamingDocument;

namespace detail {

/// What a sink needs of the document it writes into.
class SinkOwner {
public:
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
          layout_(other.layout_),
          element_end_(std::move(other.element_end_)) {}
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
        SinkOwner* const owner = std::exchange(owner_, nullptr);
        text_ = nullptr;
        owner->endSink(element_end_);
    }

    /// Whether end() is still to be called.
    bool isOpen() const { return owner_ != nullptr; }

protected:
    OpenElement(SinkOwner& owner, TextBuffer& text, Layout const& layout, std::string element_end)
        : owner_(&owner), text_(&text), layout_(layout), element_end_(std::move(element_end)) {}

    /// The document's text, where the next point goes.
    TextBuffer& text() {
        if (text_ == nullptr) fail<std::logic_error>("a sink used after its end");
        return *text_;
    }

    Layout const& layout() const { return layout_; }

private:
    SinkOwner* owner_;
    TextBuffer* text_;
    Layout layout_;  // the document's, copied: read for every point
    std::string element_end_;
};

}  // namespace detail
}  // namespace svg
