// What every definition shares: an id that references name it, the lines
// around its content, and content drawn in coordinates of its own.
#pragma once

#include "../element.hpp"
#include "../geometry.hpp"
#include "../id.hpp"
#include "../markup.hpp"
#include "../ref.hpp"
#include "children.hpp"
#include "extra_attributes.hpp"
#include "serializeable_of.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {
namespace detail {

class Drawing;

/// The base of every definition: its id, which must be set, kept in the name
/// its references carry.
class Definition {
public:
    Id const& id() const { return name_->id(); }

    ExtraAttributes attributes;  // added by name with withAttribute, written after the definition's own

protected:
    /// Throws std::invalid_argument for an empty id.
    explicit Definition(Id definition_id) : name_(definitionName(std::move(definition_id))) {}

    /// Adds the definition's own id to ids: a document checks it with the others.
    void collectOwnId(FoundIds& ids) const { ids.add(name_->id()); }

private:
    SharedRefName name_;  // the id, kept once, with the references made from it

    friend struct DefinitionAccess;
};

/// Appends a tab, "<name " and the id after the document's prefix.
inline void appendDefinitionStart(TextBuffer& out, std::string_view name, Definition const& definition,
                                  WriteContext const& context) {
    appendElemStart(out, name);
    out.append("id=\"");
    out.append(context.id_prefix);  // both checked names: nothing to escape
    out.append(definition.id().name());
    out.append("\" ");
}

/// The children of a pattern, a marker, a symbol or a mask: written under a
/// layout of their own, where a reference that follows the document's user
/// space (a gradient, a pattern, a clip) is refused, and in a marker a symbol
/// too; a mask's content in user units stands in the document's coordinates.
class OwnCoordinatesContent {
public:
    explicit OwnCoordinatesContent(Coordinates content_coordinates) : coordinates_(content_coordinates) {}

    template <typename Child>
    void add(Child const& child) {
        children_.add(child);
    }

    bool needsXlink() const { return children_.needsXlink(); }

    bool holdsLink() const { return children_.holdsLink(); }

    std::size_t levels() const { return children_.levels(); }

    void append(TextBuffer& out, Layout const& content_layout, WriteContext const& context) const {
        append(out, content_layout, context, coordinates_);
    }

    /// The same in the coordinates given: a mask's content is in the
    /// document's or in fractions of a box, as its units say when written.
    void append(TextBuffer& out, Layout const& content_layout, WriteContext const& context,
                Coordinates where) const {
        WriteContext inside = context;
        inside.coordinates = where;
        children_.append(out, content_layout, inside);
    }

    void collectIds(FoundIds& ids) const { children_.collectIds(ids); }

    void checkReferences(WriteContext const& context) const { checkReferences(context, coordinates_); }

    void checkReferences(WriteContext const& context, Coordinates where) const {
        WriteContext inside = context;
        inside.coordinates = where;
        children_.checkReferences(inside);
    }

private:
    Children children_;
    Coordinates coordinates_;
};

/// The base of a pattern, a marker, a symbol and a mask, Kind: copies of
/// their children, in coordinates of their own, and their text written alone.
/// Kind writes its lines with append(out, layout, context).
template <typename Kind>
class DefinitionWithContent : public Definition, public SerializeableOf<Kind>, public AttributeSetter<Kind> {
public:
    /// Copies a shape, group, link, use or image into the content. Paint it
    /// with colours: a gradient, a pattern or a clip inside is refused by the
    /// document. Throws std::invalid_argument, and adds nothing, when the
    /// definition would nest deeper than max_nesting.
    template <typename Child>
    Kind& operator<<(Child const& child) {
        content_.add(child);
        return static_cast<Kind&>(*this);
    }

    /// Whether a link is in the content, at any depth; a use's symbol is not
    /// looked at, the document knows it.
    bool holdsLink() const { return content_.holdsLink(); }

protected:
    DefinitionWithContent(Id id, Coordinates content_coordinates)
        : Definition(std::move(id)), content_(content_coordinates) {}

    bool needsXlink() const { return content_.needsXlink() || attributes.needsXlink(); }

    /// The element levels the definition writes, its own included.
    std::size_t levels() const { return 1 + content_.levels(); }

    void collectIds(FoundIds& ids) const {
        collectOwnId(ids);
        content_.collectIds(ids);
    }

    void checkReferences(WriteContext const& context) const { content_.checkReferences(context); }

    OwnCoordinatesContent content_;
};

}  // namespace detail
}  // namespace svg
