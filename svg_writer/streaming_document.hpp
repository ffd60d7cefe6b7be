// A drawing written to its file as it is built, in memory that does not grow
// with it.
#pragma once

#include "detail/children.hpp"
#include "detail/drawing.hpp"
#include "detail/file_output.hpp"
#include "detail/output.hpp"
#include "detail/sink.hpp"
#include "detail/system_form.hpp"
#include "detail/text_buffer.hpp"
#include "detail/write_function.hpp"
#include "document.hpp"
#include "errors.hpp"
#include "frame.hpp"
#include "geometry.hpp"
#include "group.hpp"
#include "link.hpp"
#include "path.hpp"
#include "path_sink.hpp"
#include "point_sink.hpp"
#include "polygon.hpp"
#include "polyline.hpp"
#include "shape.hpp"
#include "style.hpp"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

namespace svg {

/// A drawing that writes its text as it goes: what a Document would save,
/// byte for byte, for the same frame and additions, except that the root
/// always declares the xlink namespace unless the frame refuses it (the root
/// is written before the body is known). It holds at most two megabyte chunks
/// of text, the text of the element being added and one entry per id; points
/// that come through a sink are never held at all.
///
/// Written to a file, the target is not touched before finish() succeeds:
/// the new text goes to a new file beside it, renamed over it at the end,
/// as Document::save does it; a file that must be written in place (several
/// hard links, a directory the caller may not write) gets its text in a file
/// of the temporary directory first, copied in place at the end. Devices and
/// FIFOs are written as the drawing streams.
///
/// Input and output errors never throw: the first one sticks, later
/// additions do nothing, good() is false and finish() returns false. Errors
/// of structure throw as for a Document and write nothing. While a sink is
/// open, any other call throws std::logic_error and writes nothing; a sink
/// destroyed before its end() fails the document (ECANCELED).
class StreamingDocument : private detail::SinkOwner {
public:
    /// Streams into the file at path, replacing what it holds at finish().
    /// Throws std::invalid_argument for an invalid id prefix, before anything
    /// is created; a file that cannot be created is an output error.
    StreamingDocument(std::string const& path, Layout layout, Frame frame = Frame())
        : drawing_(std::move(layout), std::move(frame)),
          output_(new detail::FileOutput(path, detail::InPlaceWriting::Spooled)) {
        begin();
    }

    /// Writes through the caller's function instead of a file (standard
    /// output, a socket, a compressor), in pieces of up to a megabyte; the
    /// function returns false to report a failure, with errno telling why
    /// when it is set. Whatever a std::function<bool(std::string_view)>
    /// takes is taken: a lambda, a function, a pointer to one, a std::function.
    StreamingDocument(detail::WriteFunction write, Layout layout, Frame frame = Frame())
        : drawing_(std::move(layout), std::move(frame)),
          output_(new detail::FunctionOutput(std::move(write))) {
        begin();
    }

    StreamingDocument(StreamingDocument const&) = delete;
    StreamingDocument& operator=(StreamingDocument const&) = delete;

    /// Without a successful finish(), a file target is left as it was. A
    /// sink still open is left with nothing to write into.
    ~StreamingDocument() override {
        if (open_sink_ != nullptr) open_sink_->detach();
    }

    /// Adds what a Document takes, as a Document does: shapes, groups, links,
    /// uses, images, definitions and style sheets. Inside an open link,
    /// anything that holds a link at any depth is refused, definitions and
    /// uses of a symbol that holds one included (std::invalid_argument).
    template <typename Item>
    auto operator<<(Item const& item)
        -> decltype(std::declval<Document&>() << item, std::declval<StreamingDocument&>()) {
        if (!startCall()) return *this;
        if constexpr (std::is_base_of_v<Shape, Item>)
            drawing_.addShape(item, enclosing_);
        else if constexpr (std::is_same_v<Item, Style>)
            drawing_.addStyle(item, enclosing_);
        else if constexpr (detail::is_container_child<Item>)
            drawing_.addItem(item, enclosing_);
        else
            drawing_.addDefinition(item, enclosing_);
        handOverFullChunks();
        return *this;
    }

    /// An open polyline, or polygon, whose points come through the sink.
    PointSink polyline(Fill const& fill, Stroke const& stroke) { return polyline(Polyline(fill, stroke)); }
    PointSink polygon(Fill const& fill, Stroke const& stroke) { return polygon(Polygon(fill, stroke)); }

    /// The same, with every property of the prototype (id, class, opacity,
    /// clip, markers, title), its own points first. Throws as adding the
    /// prototype would.
    PointSink polyline(Polyline const& prototype) { return openShape<PointSink>(prototype); }
    PointSink polygon(Polygon const& prototype) { return openShape<PointSink>(prototype); }

    /// An open path from start, whose segments come through the sink.
    PathSink path(Point const& start, Fill const& fill, Stroke const& stroke) {
        return path(Path(start, fill, stroke));
    }

    /// The same, with every property of the prototype, its own segments first.
    PathSink path(Path const& prototype) { return openShape<PathSink>(prototype); }

    /// Writes the group's start tag and its children, and leaves it open: what
    /// is added until the matching close() is inside it, and nests under it.
    /// Throws as adding the group would.
    void open(Group const& group) { openContainer(group, 'g'); }

    /// The same for a link.
    void open(Link const& link) { openContainer(link, 'a'); }

    /// Writes the end tag of the group or link opened last; std::logic_error
    /// when none is open.
    void close() {
        if (open_.empty()) detail::fail<std::logic_error>("close() without an open group or link");
        bool const writes = startCall();
        char const name = open_.back();
        open_.pop_back();
        followOpen();
        if (!writes) return;
        detail::appendContainerEnd(drawing_.body(), std::string_view(&name, 1));
        handOverFullChunks();
    }

    /// False after the first failure.
    bool good() const { return output_->good(); }

    /// Why the document failed: the errno value of the first failure, in
    /// std::system_category() (compare it with std::errc); empty while good().
    /// On Windows a failure of the file is its GetLastError() value, in
    /// std::system_category(), and the rest (a failed write function, a sink
    /// not ended) their errno values, in std::generic_category().
    std::error_code error() const { return output_->error(); }

    /// Closes what is open, ends the drawing and puts it in place: true only
    /// when the target holds the whole drawing. Called again, it returns what it did.
    bool finish() {
        if (sink_open_)
            detail::fail<std::logic_error>("finish() while a sink is open: call the sink's end() first");
        if (finished_) return good();
        finished_ = true;
        if (!good()) return false;
        detail::TextBuffer& body = drawing_.body();
        for (; !open_.empty(); open_.pop_back())
            detail::appendContainerEnd(body, std::string_view(&open_.back(), 1));
        detail::appendFrameEnd(body);
        body.handOverAll();
        return output_->finish();
    }

private:
    void begin() {
        drawing_.body().handOverTo(*output_);
        drawing_.appendStart(drawing_.body(), true);
        handOverFullChunks();
    }

    /// Refuses a call while a sink is open or after finish(); false when
    /// the document has failed and the call is to do nothing.
    bool startCall() const {
        if (sink_open_)
            detail::fail<std::logic_error>(
                "a call to the document while a sink is open: call the sink's end() first");
        if (finished_) detail::fail<std::logic_error>("a call to the document after finish()");
        return good();
    }

    /// Keeps what is open around what the drawing writes next.
    void followOpen() {
        enclosing_ = detail::Enclosing{1 + open_.size(), open_.find('a') != std::string::npos};
    }

    template <typename Container>
    void openContainer(Container const& container, char name) {
        if (startCall()) {
            drawing_.addOpenContainer(container, enclosing_);
            handOverFullChunks();
        }
        open_.push_back(name);  // also when nothing is written, so that close() still pairs
        followOpen();
    }

    template <typename Sink, typename Kind>
    Sink openShape(Kind const& prototype) {
        detail::TextBuffer& body = drawing_.body();
        std::string element_end;
        if (startCall()) {
            std::size_t const points_end = drawing_.addOpenShape(prototype, enclosing_);
            element_end = body.cutFrom(points_end);
        }
        sink_open_ = true;
        body.handOverWhileWriting(true);  // the element's start is checked and written: nothing cuts it back
        return Sink(*this, body, drawing_.layout(), std::move(element_end));
    }

    void handOverFullChunks() {
        detail::TextBuffer& body = drawing_.body();
        if (body.hasFullChunks()) body.handOverFullChunks();
    }

    void sinkMoved(detail::OpenElement& sink) override { open_sink_ = &sink; }

    void endSink(std::string const& element_end) override {
        open_sink_ = nullptr;
        sink_open_ = false;
        detail::TextBuffer& body = drawing_.body();
        body.handOverWhileWriting(false);
        body.append(element_end);
        handOverFullChunks();
    }

    void abandonSink() override {
        open_sink_ = nullptr;
        sink_open_ = false;
        drawing_.body().handOverWhileWriting(false);
        output_->failWithErrno(ECANCELED);
    }

    detail::Drawing drawing_;  // its body is handed over to output_ as it fills
    detail::OwnedOutput output_;
    // The element names of the open groups and links, "g" and "a", innermost
    // last: a letter each, in a string, as a path keeps its commands.
    std::string open_;
    detail::Enclosing enclosing_;  // what open_ holds, for the drawing's checks
    bool sink_open_ = false;
    detail::OpenElement* open_sink_ = nullptr;  // the open sink where it is now
    bool finished_ = false;
};

}  // namespace svg
