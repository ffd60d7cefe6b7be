// The base of every drawable element.
#pragma once

#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "serializeable.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace svg {

class Document;

/// A drawable element with its paint. It writes one element line, a tab first
/// and a line feed last, and can be moved in user units.
class Shape : public Serializeable {
public:
    /// Moves the shape by a displacement in user units.
    virtual void offset(Point const& displacement) = 0;

    Fill fill;
    Stroke stroke;

protected:
    Shape(Fill const& interior, Stroke const& outline) : fill(interior), stroke(outline) {}

    /// Appends the same text as toString gives. A document calls this, so that
    /// the library's shapes write straight into its body; a shape of the
    /// caller's own need only define toString.
    virtual void appendTo(detail::TextBuffer& out, Layout const& layout) const {
        out.append(toString(layout));
    }

    friend class Document;
};

namespace detail {

/// Appends what ends every shape's element line: the fill run, the stroke
/// run and "/>" with its line feed.
inline void appendPaintAndEnd(TextBuffer& out, Fill const& fill, Stroke const& stroke, Layout const& layout) {
    if (!plainPaint(fill, stroke)) {
        appendPaint(out, fill, stroke, layout);
        appendEmptyElemEnd(out);
        return;
    }
    char* cursor = out.reserve(max_paint_runs + 3);
    cursor = writeFill(cursor, fill);
    cursor = writeStroke(cursor, stroke, layout);
    out.commit(writeEmptyElemEnd(cursor));
}

/// One attribute of a shape whose geometry is a few numbers.
struct NumberAttribute {
    std::string_view name;
    double value;
};

/// Appends the whole element line of a shape whose geometry is a few numbers,
/// already mapped: the start tag, those attributes, the paint and the end.
inline void appendNumbersElement(TextBuffer& out, std::string_view name,
                                 std::initializer_list<NumberAttribute> attributes, Fill const& fill,
                                 Stroke const& stroke, Layout const& layout) {
    // All of it has a bounded length: room for it at once, written through a pointer.
    std::size_t room = name.size() + 3 + max_paint_runs + 3;
    for (NumberAttribute const& attribute : attributes)
        room += maxNumberAttributeLength(attribute.name.size());
    char* cursor = writeElemStart(out.reserve(room), name);
    for (NumberAttribute const& attribute : attributes)
        cursor = writeNumberAttribute(cursor, attribute.name, attribute.value);
    if (!plainPaint(fill, stroke)) {  // styled paint, of any length, is appended after the geometry
        out.commit(cursor);
        appendPaint(out, fill, stroke, layout);
        appendEmptyElemEnd(out);
        return;
    }
    cursor = writeFill(cursor, fill);
    cursor = writeStroke(cursor, stroke, layout);
    out.commit(writeEmptyElemEnd(cursor));
}

}  // namespace detail

}  // namespace svg
