// The base of every drawable element.
#pragma once

#include "geometry.hpp"
#include "paint.hpp"
#include "serializeable.hpp"

namespace svg {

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
};

}  // namespace svg
