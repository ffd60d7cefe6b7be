// The path: straight and curved segments in subpaths.
#pragma once

#include "color.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "point_list.hpp"
#include "rollback.hpp"
#include "shape.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace svg {

/// Segments drawn from a start point: lines, quadratic and cubic curves, new
/// subpaths and closings, in the order they were added. The mapping is affine,
/// so a mapped curve is the curve of its mapped points.
class Path : public detail::ShapeOf<Path> {
public:
    Path(Point const& start, Fill const& interior, Stroke const& outline) : ShapeOf(interior, outline) {
        add('M', {start});
    }

    /// A path without fill.
    Path(Point const& start, Stroke const& outline) : Path(start, Fill(Color::Transparent), outline) {}

    /// Starts a new subpath at p.
    Path& moveTo(Point const& p) { return add('M', {p}); }

    /// A straight segment to p.
    Path& lineTo(Point const& p) { return add('L', {p}); }

    /// The same as lineTo, so that points chain as in a polyline.
    Path& operator<<(Point const& p) { return lineTo(p); }

    /// A quadratic curve to end, pulled towards control.
    Path& quadTo(Point const& control, Point const& end) { return add('Q', {control, end}); }

    /// A cubic curve to end, pulled towards control1 and then control2.
    Path& cubicTo(Point const& control1, Point const& control2, Point const& end) {
        return add('C', {control1, control2, end});
    }

    /// Closes the current subpath with a straight segment to its start.
    Path& close() { return add('Z', {}); }

    /// The element line: a tab, `<path d="M... L... Z " fill... stroke... />` and a
    /// line feed; each command's letter directly followed by its points, each
    /// point and each "Z" followed by one blank.
    std::string toString(Layout const& layout) const override {
        return detail::textOf([&](detail::TextBuffer& out) { appendTo(out, layout); });
    }

    /// Moves every point: the start, the ends and the control points alike.
    void offset(Point const& displacement) override { detail::moveAll(points, displacement); }

    Markers markers;

protected:
    void appendWith(detail::TextBuffer& out, Layout const& caller_layout,
                    detail::WriteContext const& context) const override {
        Layout const layout = caller_layout;  // a local copy, as for a polyline's points
        detail::appendShapeElement(out, "path", *this, context, layout, &markers, [&](detail::TextBuffer& element) {
            detail::appendAttributeWith(element, "d", "", [&](detail::TextBuffer& text) {
                auto point = points.begin();
                for (char const letter : letters) {
                    std::size_t const count = pointCount(letter);
                    char* cursor = text.reserve(2 + 3 * detail::max_point_length);
                    *cursor++ = letter;
                    if (count == 0) *cursor++ = ' ';
                    for (std::size_t i = 0; i < count; ++i, ++point)
                        cursor = detail::writePoint(cursor, *point, layout);
                    text.commit(cursor);
                }
            });
        });
    }

private:
    /// How many points the command with this letter takes.
    static std::size_t pointCount(char letter) {
        switch (letter) {
            case 'Q':
                return 2;
            case 'C':
                return 3;
            case 'Z':
                return 0;
            default:
                return 1;  // M and L
        }
    }

    Path& add(char letter, std::initializer_list<Point> command_points) {
        letters.push_back(letter);
        // A failed allocation leaves the path as it was.
        detail::undoOnFailure([&] { points.insert(points.end(), command_points); },
                              [&] { letters.pop_back(); });
        return *this;
    }

    std::string letters;        // one command letter each, in order
    std::vector<Point> points;  // every command's points, in the same order
};

}  // namespace svg
