// The commands of a path written as they come.
#pragma once

#include "detail/sink.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "path.hpp"

#include <cstddef>
#include <string>
#include <utility>

namespace svg {

/// The segments of a path that a streaming document writes as they come,
/// never holding them; the operations are those of Path. end() writes the
/// paint and ends the element.
class PathSink : public detail::OpenElement {
public:
    /// Starts a new subpath at p.
    PathSink& moveTo(Point const& p) { return add('M', &p, 1); }

    /// A straight segment to p.
    PathSink& lineTo(Point const& p) { return add('L', &p, 1); }

    /// The same as lineTo, so that points chain as in a polyline.
    PathSink& operator<<(Point const& p) { return lineTo(p); }

    /// A quadratic curve to end_point, pulled towards control.
    PathSink& quadTo(Point const& control, Point const& end_point) {
        Point const points[] = {control, end_point};
        return add('Q', points, 2);
    }

    /// A cubic curve to end_point, pulled towards control1 and then control2.
    PathSink& cubicTo(Point const& control1, Point const& control2, Point const& end_point) {
        Point const points[] = {control1, control2, end_point};
        return add('C', points, 3);
    }

    /// A cubic curve to end_point, its first control point mirrored from the
    /// last curve's, pulled towards control2, as Path::smoothCubicTo draws it.
    PathSink& smoothCubicTo(Point const& control2, Point const& end_point) {
        Point const points[] = {control2, end_point};
        return add('S', points, 2);
    }

    /// A quadratic curve to end_point, its control point mirrored from the
    /// last curve's, as Path::smoothQuadTo draws it.
    PathSink& smoothQuadTo(Point const& end_point) { return add('T', &end_point, 1); }

    /// An arc of an ellipse to end_point, as Path::arcTo draws it.
    PathSink& arcTo(double rx, double ry, double rotation, bool large_arc, bool sweep,
                    Point const& end_point) {
        wrote(detail::writeArcCommand(room(detail::max_arc_command_length), Point(rx, ry),
                                      detail::arcTurnAndFlags(rotation, large_arc, sweep), end_point,
                                      layout()));
        return *this;
    }

    /// Closes the current subpath with a straight segment to its start.
    PathSink& close() { return add('Z', nullptr, 0); }

private:
    using OpenElement::OpenElement;

    PathSink& add(char letter, Point const* points, std::size_t count) {
        wrote(
            detail::writePathCommand(room(detail::max_path_command_length), letter, points, count, layout()));
        return *this;
    }

    friend class StreamingDocument;
};

}  // namespace svg
