// The drawing being built, and the standalone SVG 1.1 file it saves.
#pragma once

#include "clip_path.hpp"
#include "detail/escape.hpp"
#include "detail/file_output.hpp"
#include "detail/hash_table.hpp"
#include "detail/rollback.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "errors.hpp"
#include "geometry.hpp"
#include "gradient.hpp"
#include "group.hpp"
#include "id.hpp"
#include "image.hpp"
#include "link.hpp"
#include "marker.hpp"
#include "markup.hpp"
#include "pattern.hpp"
#include "ref.hpp"
#include "shape.hpp"
#include "style.hpp"
#include "symbol.hpp"
#include "use.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

/// What the document writes around its shapes beyond today's root: a view
/// box, a title and a description; and the prefix of every id it writes, so
/// that two drawings inlined in one page keep their ids apart.
struct Frame {
    bool view_box = false;  // viewBox="0 0 width height", which lets the file scale when embedded
    std::optional<bool>
        xlink;  // unset: declared when a link, a use or an image is written; false: they are refused
    std::string title;
    std::string desc;
    std::string id_prefix;  // an id's name rule, or empty

    Frame& withViewBox(bool value = true) {
        view_box = value;
        return *this;
    }

    Frame& withTitle(std::string value) {
        title = std::move(value);
        return *this;
    }

    Frame& withDesc(std::string value) {
        desc = std::move(value);
        return *this;
    }

    /// Declares the xlink namespace always (true), or never, so that adding
    /// anything that needs it is refused (false).
    Frame& withXlink(bool value) {
        xlink = value;
        return *this;
    }

    Frame& withIdPrefix(std::string value) {
        id_prefix = std::move(value);
        return *this;
    }
};

namespace detail {

/// The XML declaration, the document type and the root start tag. The root
/// carries the layout's dimensions unscaled: they are already output units.
/// It declares the xlink namespace as the frame says, or, when the frame
/// leaves it open, when the body uses it.
inline void appendFrameStart(TextBuffer& out, Layout const& layout, Frame const& frame,
                             bool body_uses_xlink) {
    out.append("<?xml ");
    appendAttribute(out, "version", "1.0", "");
    appendAttribute(out, "standalone", "no", "");
    out.append(
        "?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg ");
    appendAttribute(out, "width", layout.dimensions.width, "px");
    appendAttribute(out, "height", layout.dimensions.height, "px");
    appendAttribute(out, "xmlns", "http://www.w3.org/2000/svg", "");
    appendAttribute(out, "version", "1.1", "");
    if (frame.xlink.value_or(body_uses_xlink))
        appendAttribute(out, "xmlns:xlink", "http://www.w3.org/1999/xlink", "");
    if (frame.view_box) {
        out.append("viewBox=\"0 0 ");
        appendNumber(out, layout.dimensions.width);
        out.push_back(' ');
        appendNumber(out, layout.dimensions.height);
        out.append("\" ");
    }
    out.append(">\n");
    appendTitleAndDescLines(out, frame.title, frame.desc);
}

inline void appendFrameEnd(TextBuffer& out) { appendElemEnd(out, "svg"); }

}  // namespace detail

/// A drawing: shapes are captured as text when added, and saved inside the
/// SVG frame. Nothing touches the disk before save().
class StreamingDocument;

class Document {
public:
    /// A document for the file at path (used as given), with its own copy of the layout.
    Document(std::string const& path, Layout drawing_layout)
        : file_name(path), layout(std::move(drawing_layout)) {}

    /// The same with a frame of its own. Throws std::invalid_argument when the
    /// id prefix is neither empty nor an id's name.
    Document(std::string const& path, Layout drawing_layout, Frame drawing_frame)
        : file_name(path), layout(std::move(drawing_layout)), frame(std::move(drawing_frame)) {
        if (!frame.id_prefix.empty() && !detail::isAsciiName(frame.id_prefix))
            detail::fail<std::invalid_argument>("invalid id prefix \"" + frame.id_prefix +
                                                "\": the prefix is one too, " + std::string(detail::id_rule));
    }

    /// Appends the shape's element text as it is now, under the document's
    /// layout; later changes to the shape do not reach the document. Throws,
    /// and writes nothing: DuplicateId when an element written before has the
    /// shape's id; UnknownReference when its paint, clip or markers name no
    /// definition added before, and WrongReferenceKind when they name one of
    /// another kind.
    Document& operator<<(Shape const& shape) {
        if (!shape.id.empty()) return addWithId(shape);
        // Small, so that it is inlined where it is called: a place that adds
        // one kind of shape then calls that shape's writer directly, where a
        // shared call would make the processor guess among the kinds.
        // A shape that fails part-way (out of memory, or a caller's shape
        // that throws) leaves no half element behind: the file stays well-formed.
        std::size_t const size_before = body.size();
        detail::undoOnFailure([&] { detail::appendShape(body, shape, layout, context()); },
                              [&] { body.truncate(size_before); });
        return *this;
    }

    /// Appends the group's lines, each child as it was when added, under the
    /// document's layout. Throws, and leaves the document unchanged, as for a
    /// shape when an id inside, the group's own included, is written before
    /// or twice, or a reference inside does not fit; std::invalid_argument for
    /// a use, inside a link, of a symbol that holds a link, and for elements
    /// that would nest deeper than max_nesting, the root counted; and std::logic_error
    /// when the group holds a link, a use or an image and the frame refuses
    /// the xlink namespace.
    Document& operator<<(Group const& group) { return addChecked(group, nullptr); }

    /// The same for a link, which always needs the xlink namespace.
    Document& operator<<(Link const& link) { return addChecked(link, nullptr); }

    /// The same for a use of a symbol and for an image, which need the xlink namespace too.
    Document& operator<<(Use const& use) { return addChecked(use, nullptr); }
    Document& operator<<(Image const& image) { return addChecked(image, nullptr); }

    /// Appends a definition in defs lines of its own, as it is now, for the
    /// shapes, clips, markers and uses added after it to refer to. Throws, and
    /// leaves the document unchanged, as for a group.
    Document& operator<<(LinearGradient const& gradient) { return addDefinition(gradient); }
    Document& operator<<(RadialGradient const& gradient) { return addDefinition(gradient); }
    Document& operator<<(Pattern const& pattern) { return addDefinition(pattern); }
    Document& operator<<(ClipPath const& clip) { return addDefinition(clip); }
    Document& operator<<(Marker const& marker) { return addDefinition(marker); }
    Document& operator<<(Symbol const& symbol) { return addDefinition(symbol); }

    /// Appends a style sheet.
    Document& operator<<(Style const& style) {
        detail::checkNesting(enclosing_levels + 1);
        std::size_t const size_before = body.size();
        detail::undoOnFailure([&] { style.append(body); }, [&] { body.truncate(size_before); });
        return *this;
    }

    /// The complete file text: the frame around every shape, in the order added.
    std::string toString() const {
        return withPieces([](std::vector<std::string_view> const& pieces) {
            std::size_t size = 0;
            for (std::string_view piece : pieces) size += piece.size();
            std::string text;
            text.reserve(size);
            for (std::string_view piece : pieces) text.append(piece);
            return text;
        });
    }

    /// Writes the complete text to the file, replacing what it held. Returns
    /// true only when the whole text was written and the file closed without
    /// error; on false an existing regular file keeps its old content, unless
    /// it had to be written in place: a file with several hard links, one in
    /// a directory the caller may not write, or one whose owner or mode a new
    /// file cannot take on. A symbolic link stays and the file it leads to is
    /// replaced; devices and FIFOs are written in place.
    bool save() const {
        std::error_code ignored;
        return save(ignored);
    }

    /// The same, and says why a save failed: error is the errno value of the
    /// first failure, in std::system_category() (compare it with std::errc),
    /// and cleared when the save succeeds.
    bool save(std::error_code& error) const {
        int failure = 0;
        bool const saved = withPieces([&](std::vector<std::string_view> const& pieces) {
            return detail::writeFile(file_name, pieces, failure);
        });
        error = saved ? std::error_code() : std::error_code(failure, std::system_category());
        return saved;
    }

private:
    /// What the elements written need of the document: the prefix of their
    /// ids, and the record that their references are checked against.
    detail::WriteContext context() const {
        return detail::WriteContext{frame.id_prefix, &written, detail::Coordinates::Document, inside_link};
    }

    /// A shape with an id: checked against the ids written, and its id kept.
    [[gnu::noinline]] Document& addWithId(Shape const& shape) {
        addShapeWritten(shape,
                        [&](detail::TextBuffer& out) { detail::appendShape(out, shape, layout, context()); });
        return *this;
    }

    template <typename Definition>
    Document& addDefinition(Definition const& definition) {
        bool holds_link = false;
        if constexpr (std::is_base_of_v<detail::DefinitionWithContent<Definition>, Definition>)
            holds_link = definition.holdsLink();
        return addChecked(
            definition, &detail::DefinitionAccess::nameOf(definition),
            detail::WrittenDefinition{Definition::definition_kind, holds_link},
            [](detail::TextBuffer& out) { out.append("\t<defs>\n"); },
            [](detail::TextBuffer& out) { out.append("\t</defs>\n"); });
    }

    /// Appends what item writes, between what before and after append. Every
    /// id inside is checked before a byte is written; a reference is checked
    /// as it is written, and a failure cuts the text back, so that the
    /// document is as it was. A definition's name is kept for the references
    /// after it, with what record says of it.
    template <typename Item, typename Before = void (*)(detail::TextBuffer&),
              typename After = void (*)(detail::TextBuffer&)>
    Document& addChecked(
        Item const& item, detail::SharedRefName const* definition, detail::WrittenDefinition record = {},
        Before before = [](detail::TextBuffer&) {}, After after = [](detail::TextBuffer&) {}) {
        return addWritten(item, definition, record,
                          [&](detail::TextBuffer& out, detail::WriteContext const& inside) {
                              before(out);
                              item.append(out, layout, inside);
                              after(out);
                          });
    }

    /// Appends what write writes of item under the context it is given,
    /// checked as addChecked says.
    template <typename Item, typename Write>
    Document& addWritten(Item const& item, detail::SharedRefName const* definition,
                         detail::WrittenDefinition record, Write&& write) {
        // A definition is written inside defs lines of its own.
        detail::checkNesting(enclosing_levels + (definition != nullptr ? 1 : 0) + item.levels());
        bool const needs_xlink = item.needsXlink();
        if (needs_xlink && frame.xlink == false)
            detail::fail<std::logic_error>(
                "a link, a use or an image needs the xlink namespace, which the frame leaves out");
        std::vector<Id const*> found;
        item.collectIds(found);
        std::vector<std::string> written_ids;
        written_ids.reserve(found.size());
        detail::StringSet inside;
        for (Id const* id : found) {
            std::string written_id = frame.id_prefix + id->name();
            if (written.ids.count(written_id) != 0 || !inside.insert(written_id).second)
                detail::fail<DuplicateId>("duplicate id \"" + written_id + "\"");
            written_ids.push_back(std::move(written_id));
        }
        // Where the body is handed over as it fills, anything that may hold an
        // image, of any size, is handed over as it is written; so it is first
        // written into text thrown away, for a wrong reference to throw
        // before any of it has left.
        bool const hand_over = streamed && needs_xlink && !std::is_same_v<Item, Use>;
        bool uses_link = false;  // a use inside draws a symbol that holds a link
        detail::WriteContext item_context = context();
        item_context.uses_link = &uses_link;
        if (hand_over) {
            write(scratch.text, item_context);
            scratch.text.drainAll();
        }
        std::size_t const size_before = body.size();
        body.drainWhileWriting(hand_over);
        detail::undoOnFailure(
            [&] {
                write(body, item_context);
                body.drainWhileWriting(false);
                for (std::string const& written_id : written_ids) written.ids.insert(written_id);
                record.holds_link = record.holds_link || uses_link;
                if (definition != nullptr) written.addDefinition(*definition, record);
            },
            [&] {  // none of them was there before
                body.drainWhileWriting(false);
                body.truncate(size_before);
                for (std::string const& written_id : written_ids) written.ids.erase(written_id);
            });
        uses_xlink = uses_xlink || needs_xlink;
        return *this;
    }

    /// Appends a shape written by write, its id checked and kept as for any shape.
    template <typename Write>
    void addShapeWritten(Shape const& shape, Write&& write) {
        std::string written_id = shape.id.empty() ? std::string() : frame.id_prefix + shape.id.name();
        if (!written_id.empty() && written.ids.count(written_id) != 0)
            detail::fail<DuplicateId>("duplicate id \"" + written_id + "\"");
        std::size_t const size_before = body.size();
        detail::undoOnFailure(
            [&] {
                write(body);
                if (!written_id.empty()) written.ids.insert(std::move(written_id));
            },
            [&] { body.truncate(size_before); });  // and the id stays free
    }

    /// Appends the element line of a polyline, polygon or path, checked as
    /// for any shape, and returns where its points (or commands) end.
    template <typename Kind>
    std::size_t addOpenShape(Kind const& prototype) {
        std::size_t points_end = 0;
        addShapeWritten(prototype, [&](detail::TextBuffer& out) {
            points_end = prototype.appendOpenElement(out, layout, context());
        });
        return points_end;
    }

    /// Appends a group's or a link's lines up to its end tag, checked as for a whole one.
    template <typename Container>
    void addOpenContainer(Container const& container) {
        addWritten(container, nullptr, {}, [&](detail::TextBuffer& out, detail::WriteContext const& inside) {
            container.appendOpen(out, layout, inside);
        });
    }

    /// Hands use the pieces of the complete text, frame and body, in order,
    /// without joining them; the pieces live only during the call.
    template <typename Use>
    std::invoke_result_t<Use, std::vector<std::string_view> const&> withPieces(Use&& use) const {
        detail::TextBuffer frame_start;
        detail::appendFrameStart(frame_start, layout, frame, uses_xlink);
        detail::TextBuffer frame_end;
        detail::appendFrameEnd(frame_end);
        std::vector<std::string_view> pieces;
        auto const collect = [&pieces](std::string_view piece) { pieces.push_back(piece); };
        frame_start.forEachPiece(collect);
        body.forEachPiece(collect);
        frame_end.forEachPiece(collect);
        return use(pieces);
    }

    /// Text written only to learn whether writing it throws, and thrown away as it fills.
    struct Scratch final : detail::TextDrain {
        Scratch() {
            text.drainTo(*this);
            text.drainWhileWriting(true);
        }
        // Holds nothing between uses: a copy is a new one, bound to itself.
        Scratch(Scratch const&) : Scratch() {}
        Scratch& operator=(Scratch const&) { return *this; }
        void take(std::string_view) override {}
        void lose() override {}
        detail::TextBuffer text;
    };

    std::string file_name;
    Layout layout;
    Frame frame;
    detail::TextBuffer body;           // every added shape's text, in the order added
    detail::WrittenIds written;        // every id written, with the prefix, and the definitions
    bool uses_xlink = false;           // a link, a use or an image is written
    bool streamed = false;             // the body is handed over as it fills
    bool inside_link = false;          // a link is open around what is added, in a streaming document
    std::size_t enclosing_levels = 1;  // the root, and in a streaming document the groups and links open
    Scratch scratch;                   // used only where it is

    friend class StreamingDocument;
};

}  // namespace svg
