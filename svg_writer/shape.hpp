// The base of every drawable element.
#pragma once

#include "geometry.hpp"
#include "paint.hpp"
#include "serializeable.hpp"
#include "text_buffer.hpp"

#include <string>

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
    Shape(Fill const& fill, Stroke const& stroke) : fill(fill), stroke(stroke) {}

    /// Appends the same text as toString gives. A document calls this, so that
    /// the library's shapes write straight into its body; a shape of the
    /// caller's own need only define toString.
    virtual void appendTo(detail::TextBuffer& out, Layout const& layout) const { out.append(toString(layout)); }

    friend class Document;
};

}  // namespace svg
