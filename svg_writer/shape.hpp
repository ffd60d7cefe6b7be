// The base of every drawable element.
#pragma once

#include "detail/compiler.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "serializeable.hpp"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace svg {

class Shape;

/// The markers drawn at the vertices of a line-like shape: at its first, at
/// every middle one, and at its last. Each names a Marker added before.
struct Markers {
    std::optional<Ref> start;
    std::optional<Ref> mid;
    std::optional<Ref> end;

    Markers& withStart(Ref marker) {
        start = marker;
        return *this;
    }

    Markers& withMid(Ref marker) {
        mid = marker;
        return *this;
    }

    Markers& withEnd(Ref marker) {
        end = marker;
        return *this;
    }
};

namespace detail {
inline void appendShape(TextBuffer& out, Shape const& shape, Layout const& layout,
                        WriteContext const& context);
inline bool guidesText(Shape const& shape);
}  // namespace detail

/// A drawable element with its paint. It writes one element line, a tab first
/// and a line feed last, and can be moved in user units. The library's shapes
/// write the element's properties too; a shape of the caller's own writes what
/// its toString writes, in a document as in a group or a link.
class Shape : public Serializeable, public Element {
public:
    /// Moves the shape by a displacement in user units.
    virtual void offset(Point const& displacement) = 0;

    Fill fill;
    Stroke stroke;

protected:
    Shape(Fill interior, Stroke outline) : fill(std::move(interior)), stroke(std::move(outline)) {}

    /// Appends the shape's text: the one writer of every shape. A document
    /// calls it, handing down what the element needs of it (the prefix of its
    /// id), so that the library's shapes write straight into its body. A shape
    /// of the caller's own need only define toString, whose text this appends.
    /// Not named append: a caller's shape may well have an append of its own,
    /// which would hide this one and warn under -Woverloaded-virtual.
    virtual void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                              detail::WriteContext const& context) const {
        static_cast<void>(context);
        out.append(toString(layout));
    }

    /// Whether a text may be written along the shape: only a path says so.
    virtual bool guidesText() const { return false; }

    friend void detail::appendShape(detail::TextBuffer&, Shape const&, Layout const&,
                                    detail::WriteContext const&);
    friend bool detail::guidesText(Shape const&);
};

namespace detail {

/// Appends the shape's text as a document writes it, which a container does
/// for its children too.
inline void appendShape(TextBuffer& out, Shape const& shape, Layout const& layout,
                        WriteContext const& context) {
    shape.appendMarkup(out, layout, context);
}

/// Whether a document keeps the shape's id for the texts written along it.
inline bool guidesText(Shape const& shape) { return shape.guidesText(); }

/// The base of the library's own shapes: the element's setters return the
/// concrete shape, so that one expression builds it and keeps its type. Kind
/// writes itself by overriding appendMarkup only.
template <typename Kind>
class ShapeOf : public Shape, public ElementSetters<Kind> {
public:
    /// The element line, written alone: no document, so no id prefix.
    std::string toString(Layout const& layout) const override {
        return textOf([&](TextBuffer& out) { this->appendMarkup(out, layout, WriteContext()); });
    }

protected:
    ShapeOf(Fill interior, Stroke outline) : Shape(std::move(interior), std::move(outline)) {}
};

/// Appends a tab, "<name " and the shape's id and class.
inline void appendShapeStart(TextBuffer& out, std::string_view name, Shape const& shape,
                             WriteContext const& context) {
    appendElemStart(out, name);
    if (!plainElement(shape)) appendIdAndClasses(out, shape, context);
}

/// No marker set, or no markers at all (nullptr: a shape that has none).
inline bool plainMarkers(Markers const* markers) {
    return markers == nullptr ||
           !anyOf(markers->start.has_value(), markers->mid.has_value(), markers->end.has_value());
}

/// Appends the marker attributes that are set.
inline void appendMarkers(TextBuffer& out, Markers const* markers, WriteContext const& context) {
    if (markers == nullptr) return;
    if (markers->start)
        appendReferenceAttribute(out, "marker-start", *markers->start, marker_reference, context);
    if (markers->mid) appendReferenceAttribute(out, "marker-mid", *markers->mid, marker_reference, context);
    if (markers->end) appendReferenceAttribute(out, "marker-end", *markers->end, marker_reference, context);
}

/// Appends the rest of a shape's line that sets any property beyond plain
/// paint: the paint runs, the markers, the opacity, the clip and the end.
/// Out of line: most shapes set none of it.
SVG_WRITER_NOINLINE inline void appendStyledPaintAndEnd(TextBuffer& out, std::string_view name,
                                                        Shape const& shape, Layout const& layout,
                                                        WriteContext const& context, Markers const* markers) {
    appendPaint(out, shape.fill, shape.stroke, layout, context);
    appendMarkers(out, markers, context);
    appendOpacityAndEnd(out, shape, name, layout, context);
}

/// Appends what ends every shape's element line: the fill run, the stroke
/// run, the markers, the opacity, the clip and the end of the element with
/// its line feed.
inline void appendPaintAndEnd(TextBuffer& out, std::string_view name, Shape const& shape,
                              Layout const& layout, WriteContext const& context, bool plain_element,
                              Markers const* markers) {
    if (!plain_element || !plainPaint(shape.fill, shape.stroke) || !plainMarkers(markers)) {
        appendStyledPaintAndEnd(out, name, shape, layout, context, markers);
        return;
    }
    char* cursor = out.reserve(max_paint_runs + empty_elem_end.size());
    cursor = writeFill(cursor, shape.fill);
    cursor = writeStroke(cursor, shape.stroke, layout);
    out.commit(writeEmptyElemEnd(cursor));
}

/// Appends the whole element line of a shape: the start tag with the id and
/// class, what appendGeometry appends, the paint and the end.
template <typename AppendGeometry>
SVG_WRITER_ALWAYS_INLINE inline void appendShapeElement(TextBuffer& out, std::string_view name,
                                                        Shape const& shape, WriteContext const& context,
                                                        Layout const& layout, Markers const* markers,
                                                        AppendGeometry&& appendGeometry) {
    // Judged once: the text written in between may, for the compiler, have changed the shape.
    bool const plain_element = plainElement(shape);
    appendElemStart(out, name);
    if (!plain_element) appendIdAndClasses(out, shape, context);
    appendGeometry(out);
    appendPaintAndEnd(out, name, shape, layout, context, plain_element, markers);
}

/// One attribute of a shape whose geometry is a few numbers.
struct NumberAttribute {
    std::string_view name;
    double value;
};

/// Appends the whole element line of a shape whose geometry is a few numbers,
/// already mapped: the start tag, those attributes, the paint and the end.
inline void appendNumbersElement(TextBuffer& out, std::string_view name,
                                 std::initializer_list<NumberAttribute> attributes, Shape const& shape,
                                 WriteContext const& context, Layout const& layout,
                                 Markers const* markers = nullptr) {
    // All of it has a bounded length: room for it at once, written through a pointer.
    std::size_t room = elemStartLength(name) + max_paint_runs + empty_elem_end.size();
    for (NumberAttribute const& attribute : attributes) room += maxNumberAttributeLength(attribute.name);
    Fill const& fill = shape.fill;
    Stroke const& stroke = shape.stroke;
    if (!plainElement(shape)) {  // id, class and title are of any length: appended piece by piece
        appendShapeStart(out, name, shape, context);
        char* cursor = out.reserve(room);
        for (NumberAttribute const& attribute : attributes)
            cursor = writeNumberAttribute(cursor, attribute.name, attribute.value);
        out.commit(cursor);
        appendStyledPaintAndEnd(out, name, shape, layout, context, markers);
        return;
    }
    char* cursor = writeElemStart(out.reserve(room), name);
    for (NumberAttribute const& attribute : attributes)
        cursor = writeNumberAttribute(cursor, attribute.name, attribute.value);
    if (!plainPaint(fill, stroke) || !plainMarkers(markers)) {  // of any length: appended after the geometry
        out.commit(cursor);
        appendStyledPaintAndEnd(out, name, shape, layout, context, markers);
        return;
    }
    cursor = writeFill(cursor, fill);
    cursor = writeStroke(cursor, stroke, layout);
    out.commit(writeEmptyElemEnd(cursor));
}

}  // namespace detail

}  // namespace svg
