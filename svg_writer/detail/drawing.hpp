// What a document and a streaming document share: the text of what is
// added, checked before it is written, and the record of the ids and
// definitions written.
#pragma once

#include "../element.hpp"
#include "../errors.hpp"
#include "../frame.hpp"
#include "../geometry.hpp"
#include "../id.hpp"
#include "../ref.hpp"
#include "../shape.hpp"
#include "../style.hpp"
#include "children.hpp"
#include "compiler.hpp"
#include "definition.hpp"
#include "hash_table.hpp"
#include "output.hpp"
#include "rollback.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

class Node;
class Use;

namespace detail {

/// An id that an item writes, with the document's prefix, and whether it is a path's.
struct WrittenId {
    std::string name;
    bool path;
};

/// What is open around an item added: the element levels, the root counted,
/// and whether a link is among them. A document adds at its root only.
struct Enclosing {
    std::size_t levels = 1;
    bool inside_link = false;
};

/// The text of a drawing under its layout and frame, and every check of
/// what is added to it: nesting, the xlink namespace, ids, references and
/// links inside links. A refusal throws and leaves the drawing as it was.
///
/// Where the body hands its text over as it fills, an item that may hold an
/// image, of any size, is handed over as it is written; its references are
/// checked before any of it is written, so that writing it can fail only by
/// running out of memory or by a caller's shape that throws.
class Drawing {
public:
    /// A drawing in the default frame.
    explicit Drawing(Layout drawing_layout) : layout_(std::move(drawing_layout)) {}

    /// Throws std::invalid_argument when the frame's id prefix is neither
    /// empty nor an id's name.
    Drawing(Layout drawing_layout, Frame drawing_frame)
        : layout_(std::move(drawing_layout)), frame_(std::move(drawing_frame)) {
        if (!frame_.id_prefix.empty()) checkIdPrefix(frame_.id_prefix);
        written_.xlink_refused = frame_.xlink == false;
    }

    Layout const& layout() const { return layout_; }
    TextBuffer& body() { return body_; }

    /// Appends the shape's text as it is now, at the root. A reference is
    /// checked as it is written, and a failure cuts the text back. Always
    /// inlined: it is a document's hot path, where a call costs as much as
    /// the small shape it adds.
    SVG_WRITER_ALWAYS_INLINE void addShape(Shape const& shape) { addShapeIn(shape, Enclosing()); }

    /// The same under open groups and links, where a shape may nest too deep.
    void addShape(Shape const& shape, Enclosing const& where) {
        checkNesting(where.levels + levelsOf(shape));
        addShapeIn(shape, where);
    }

    /// Appends a group, a link, a use, an image, a node or definitions.
    template <typename Item>
    void addItem(Item const& item, Enclosing const& where) {
        // Whatever is open around it holds what a group holds.
        if constexpr (std::is_same_v<Item, Node>) checkNodeInContainer(item);
        bool const holds_link = childHoldsLink(item);
        refuseLinkInLink(holds_link, where);
        addChecked(item, nullptr, WrittenDefinition{DefinitionKind::Element, holds_link}, where);
    }

    /// Appends a definition in defs lines of its own, and keeps its name for
    /// the references after it.
    template <typename Definition>
    void addDefinition(Definition const& definition, Enclosing const& where) {
        bool holds_link = false;
        if constexpr (std::is_base_of_v<DefinitionWithContent<Definition>, Definition>)
            holds_link = definition.holdsLink();
        refuseLinkInLink(holds_link, where);
        addChecked(
            definition, &DefinitionAccess::nameOf(definition),
            WrittenDefinition{Definition::definition_kind, holds_link}, where,
            [](TextBuffer& out) { out.append("\t<defs>\n"); },
            [](TextBuffer& out) { out.append("\t</defs>\n"); });
    }

    void addStyle(Style const& style, Enclosing const& where) {
        checkNesting(where.levels + 1);
        std::size_t const size_before = body_.size();
        undoOnFailure([&] { style.append(body_); }, [&] { body_.truncate(size_before); });
    }

    /// Appends the element line of a polyline, polygon or path, checked as
    /// for any shape, and returns where its points (or commands) end.
    template <typename Kind>
    std::size_t addOpenShape(Kind const& prototype, Enclosing const& where) {
        checkNesting(where.levels + levelsOf(prototype));
        std::size_t points_end = 0;
        addShapeWritten(prototype, [&](TextBuffer& out) {
            points_end = prototype.appendOpenElement(out, layout_, context(where));
        });
        return points_end;
    }

    /// Appends a group's or a link's lines up to its end tag, checked as for a whole one.
    template <typename Container>
    void addOpenContainer(Container const& container, Enclosing const& where) {
        bool const holds_link = childHoldsLink(container);
        refuseLinkInLink(holds_link, where);
        addWritten(
            container, nullptr, WrittenDefinition{DefinitionKind::Element, holds_link}, where,
            [&](TextBuffer& out, WriteContext const& inside) { container.appendOpen(out, layout_, inside); });
    }

    /// Appends the XML declaration, the document type and the root start
    /// tag, which declares the xlink namespace as the frame says or, where
    /// the frame leaves it open, when uses_xlink.
    void appendStart(TextBuffer& out, bool uses_xlink) const {
        appendFrameStart(out, layout_, frame_, uses_xlink);
    }

    /// Writes the complete text, the frame around the body, to output and
    /// finishes it: true only when output holds all of it.
    bool writeTo(Output& output) const {
        TextBuffer start;
        appendStart(start, uses_xlink_);
        TextBuffer end;
        appendFrameEnd(end);
        output.expect(start.size() + body_.size() + end.size());
        auto const write = [&output](std::string_view piece) { output.write(piece); };
        start.forEachPiece(write);
        body_.forEachPiece(write);
        end.forEachPiece(write);
        return output.finish();
    }

private:
    SVG_WRITER_ALWAYS_INLINE void addShapeIn(Shape const& shape, Enclosing const& where) {
        if (!shape.id.empty()) return addWithId(shape, where);
        // Small, so that it is inlined where it is called: a place that adds
        // one kind of shape then calls that shape's writer directly, where a
        // shared call would make the processor guess among the kinds.
        // A shape that fails part-way (out of memory, or a caller's shape
        // that throws) leaves no half element behind: the file stays well-formed.
        std::size_t const size_before = body_.size();
        undoOnFailure([&] { appendShape(body_, shape, layout_, context(where)); },
                      [&] { body_.truncate(size_before); });
    }

    // Out of line: a rare check, kept out of the code that makes a document.
    SVG_WRITER_NOINLINE static void checkIdPrefix(std::string const& prefix) {
        if (!isAsciiName(prefix))
            fail<std::invalid_argument>("invalid id prefix \"" + prefix + "\": the prefix is one too, " +
                                        std::string(id_rule));
    }

    /// What the elements written need of the drawing: the prefix of their
    /// ids, and the record that their references are checked against.
    WriteContext context(Enclosing const& where) {
        return WriteContext{frame_.id_prefix,  &written_, Coordinates::Document,
                            where.inside_link, nullptr,   &uses_xlink_};
    }

    /// Refuses, inside an open link, what holds a link itself; a use of a
    /// symbol that holds one is refused with its references.
    static void refuseLinkInLink(bool holds_link, Enclosing const& where) {
        if (holds_link && where.inside_link) fail<std::invalid_argument>("a link inside a link is refused");
    }

    /// A shape with an id: checked against the ids written, and its id kept.
    SVG_WRITER_NOINLINE void addWithId(Shape const& shape, Enclosing const& where) {
        addShapeWritten(shape, [&](TextBuffer& out) { appendShape(out, shape, layout_, context(where)); });
    }

    /// Appends a shape written by write, its id checked and kept as for any shape.
    template <typename Write>
    void addShapeWritten(Shape const& shape, Write&& write) {
        std::string written_id = newWrittenId(shape);
        std::size_t const size_before = body_.size();
        undoOnFailure(
            [&] {
                write(body_);
                if (written_id.empty()) return;
                if (guidesText(shape)) written_.path_ids.insert(written_id);
                written_.ids.insert(std::move(written_id));
            },
            [&] { body_.truncate(size_before); });  // and the id stays free
    }

    /// Appends what item writes, between what before and after append.
    template <typename Item, typename Before = void (*)(TextBuffer&), typename After = void (*)(TextBuffer&)>
    void addChecked(
        Item const& item, SharedRefName const* definition, WrittenDefinition record, Enclosing const& where,
        Before before = [](TextBuffer&) {}, After after = [](TextBuffer&) {}) {
        addWritten(item, definition, record, where, [&](TextBuffer& out, WriteContext const& inside) {
            before(out);
            item.append(out, layout_, inside);
            after(out);
        });
    }

    /// Appends what write writes of item under the context it is given. Every
    /// id inside is checked before a byte is written; a reference is checked
    /// as it is written, and a failure cuts the text back, so that the
    /// drawing is as it was, except in an item handed over as it is written,
    /// whose references are all checked first. A definition's name is kept
    /// for the references after it, with what record says of it.
    template <typename Item, typename Write>
    void addWritten(Item const& item, SharedRefName const* definition, WrittenDefinition record,
                    Enclosing const& where, Write&& write) {
        // A definition is written inside defs lines of its own.
        checkNesting(where.levels + (definition != nullptr ? 1 : 0) + item.levels());
        bool const needs_xlink = item.needsXlink();
        if (needs_xlink) checkXlink();
        FoundIds found;
        item.collectIds(found);
        std::vector<WrittenId> const written_ids = newWrittenIds(found);
        bool uses_link = false;        // a use inside draws a symbol that holds a link
        bool text_uses_xlink = false;  // kept only if all of the item is written
        WriteContext item_context = context(where);
        item_context.uses_link = &uses_link;
        item_context.uses_xlink = &text_uses_xlink;
        // A use is too small to be worth handing over as it is written.
        bool const hand_over = body_.handsOver() && needs_xlink && !std::is_same_v<Item, Use>;
        if (hand_over) item.checkReferences(item_context);
        std::size_t const size_before = body_.size();
        body_.handOverWhileWriting(hand_over);
        undoOnFailure(
            [&] {
                write(body_, item_context);
                keepWritten(written_ids, definition, record, uses_link);
            },
            [&] { dropWritten(written_ids, size_before); });
        uses_xlink_ = uses_xlink_ || needs_xlink || text_uses_xlink;
    }

    // What follows serves addShapeWritten and addWritten for every kind of
    // item: out of the templates, so that each kind does not compile a copy of
    // it. What only groups, links, uses, images and definitions call is out of
    // line too: inlined into each kind's copy, it took from the compiler's room
    // for inlining the program's own code, and a document of small shapes
    // made that way measured 10 % slower (W2).

    /// The shape's id with the prefix, checked against the ids written; empty for a shape without one.
    std::string newWrittenId(Shape const& shape) const {
        if (shape.id.empty()) return std::string();
        std::string written_id = frame_.id_prefix + shape.id.name();
        if (written_.ids.count(written_id) != 0) fail<DuplicateId>("duplicate id \"" + written_id + "\"");
        return written_id;
    }

    SVG_WRITER_NOINLINE void checkXlink() const {
        if (frame_.xlink == false)
            fail<std::logic_error>(
                "a link, a use or an image needs the xlink namespace, which the frame leaves out");
    }

    /// The ids found, with the prefix, each checked against the ids written and the others found.
    SVG_WRITER_NOINLINE std::vector<WrittenId> newWrittenIds(FoundIds const& found) const {
        std::vector<WrittenId> written_ids;
        written_ids.reserve(found.size());
        StringSet inside;
        for (FoundIds::Found const& id : found) {
            std::string written_id = frame_.id_prefix + id.id->name();
            if (written_.ids.count(written_id) != 0 || !inside.insert(written_id).second)
                fail<DuplicateId>("duplicate id \"" + written_id + "\"");
            written_ids.push_back(WrittenId{std::move(written_id), id.path});
        }
        return written_ids;
    }

    /// Keeps the ids of the item just written and, when it is one, the
    /// definition's name, with what record and uses_link say of it. The ids
    /// in a definition's content, and those of an element that holds a link,
    /// are kept apart too, for the uses that may not draw them.
    SVG_WRITER_NOINLINE void keepWritten(std::vector<WrittenId> const& written_ids,
                                         SharedRefName const* definition, WrittenDefinition record,
                                         bool uses_link) {
        body_.handOverWhileWriting(false);
        for (WrittenId const& written_id : written_ids) {
            written_.ids.insert(written_id.name);
            if (written_id.path) written_.path_ids.insert(written_id.name);
        }
        record.holds_link = record.holds_link || uses_link;
        if (definition != nullptr) {
            written_.addDefinition(*definition, record);
            for (WrittenId const& written_id : written_ids) written_.content_ids.insert(written_id.name);
        } else if (record.holds_link) {
            // Those inside a link are among them, though a use draws them without it: kept safe.
            for (WrittenId const& written_id : written_ids) written_.link_holder_ids.insert(written_id.name);
        }
    }

    /// Cuts an item that failed part-way back out, and frees its ids: none of them was there before.
    SVG_WRITER_NOINLINE void dropWritten(std::vector<WrittenId> const& written_ids, std::size_t size_before) {
        body_.handOverWhileWriting(false);
        body_.truncate(size_before);
        for (WrittenId const& written_id : written_ids) written_.ids.erase(written_id.name);
    }

    Layout layout_;
    Frame frame_;
    TextBuffer body_;          // every added item's text, in the order added
    WrittenIds written_;       // every id written, with the prefix, and the definitions
    bool uses_xlink_ = false;  // a link, a use, an image or a text along a path is written
};

}  // namespace detail
}  // namespace svg
