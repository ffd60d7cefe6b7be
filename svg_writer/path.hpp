// The path: straight and curved segments in subpaths.
#pragma once

#include "color.hpp"
#include "detail/path_arc.hpp"
#include "detail/point_list.hpp"
#include "detail/rollback.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"
#include "shape.hpp"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace svg {
namespace detail {

class Drawing;

/// Room that writePathCommand may use: the letter, then three points at
/// most, or the blank after a command without points.
inline constexpr std::size_t max_path_command_length = sizeof 'C' + 3 * max_point_length + sizeof ' ';

/// Writes a command at out and returns its end: its letter directly followed
/// by its points, each written as writePoint writes it; a command without
/// points ("Z") followed by one blank.
inline char* writePathCommand(char* out, char letter, Point const* points, std::size_t count,
                              Layout const& layout) {
    *out++ = letter;
    if (count == 0) *out++ = ' ';
    for (std::size_t i = 0; i < count; ++i) out = writePoint(out, points[i], layout);
    return out;
}

static_assert(max_arc_command_length <= max_path_command_length, "an arc is written in a command's room");

}  // namespace detail

/// Segments drawn from a start point: lines, quadratic and cubic curves,
/// elliptical arcs, new subpaths and closings, in the order they were added.
/// The mapping is affine, so a mapped curve is the curve of its mapped points.
class Path : public detail::ShapeOf<Path> {
public:
    static constexpr std::string_view element_name = "path";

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

    /// A cubic curve to end whose first control point is the last curve's
    /// second one mirrored about the current point (the current point itself
    /// when the last command is no cubic curve), pulled towards control2.
    Path& smoothCubicTo(Point const& control2, Point const& end) { return add('S', {control2, end}); }

    /// A quadratic curve to end whose control point is the last curve's
    /// mirrored about the current point (the current point itself when the
    /// last command is no quadratic curve).
    Path& smoothQuadTo(Point const& end) { return add('T', {end}); }

    /// An arc of an ellipse to end, of radii rx and ry along the ellipse's own
    /// axes, its x axis turned by rotation degrees from the user's +x towards
    /// the user's +y. Of the arcs from the current point to end, large_arc
    /// takes one of more than half a turn, and sweep one that turns from the
    /// user's +x towards the user's +y (counter-clockwise on the page when y
    /// grows upwards), whatever the layout. Radii that do not reach are grown
    /// by the renderer until they do; a radius of 0 draws a straight segment.
    Path& arcTo(double rx, double ry, double rotation, bool large_arc, bool sweep, Point const& end) {
        return add('A', {Point(rx, ry), detail::arcTurnAndFlags(rotation, large_arc, sweep), end});
    }

    /// Closes the current subpath with a straight segment to its start.
    Path& close() { return add('Z', {}); }

    /// Moves every point: the start, the ends and the control points alike,
    /// never an arc's radii or turn.
    void offset(Point const& displacement) override {
        if (letters_.find('A') == std::string::npos)
            detail::moveAll(points_, displacement);
        else
            offsetWithArcs(displacement);
    }

    Markers markers;

protected:
    /// The element line: a tab, `<path d="M... L... Z " fill... stroke... />` and a
    /// line feed; each command's letter directly followed by its points, each
    /// point and each "Z" followed by one blank.
    void appendMarkup(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const override {
        appendElement(out, layout, context, nullptr);
    }

    /// The element line as appendMarkup writes it, and the size of the text
    /// where its last command ends: a streaming document writes more commands there.
    std::size_t appendOpenElement(detail::TextBuffer& out, Layout const& layout,
                                  detail::WriteContext const& context) const {
        std::size_t commands_end = 0;
        appendElement(out, layout, context, &commands_end);
        return commands_end;
    }

private:
    bool guidesText() const override { return true; }

    /// The element line, with commands_end, unless null, set to the size of
    /// the text where the last command ends.
    void appendElement(detail::TextBuffer& out, Layout const& caller_layout,
                       detail::WriteContext const& context, std::size_t* commands_end) const {
        Layout const layout = caller_layout;  // a local copy, as for a polyline's points
        detail::appendShapeElement(
            out, "path", *this, context, layout, &markers, [&](detail::TextBuffer& element) {
                detail::appendAttributeWith(element, "d", "", [&](detail::TextBuffer& text) {
                    Point const* point = points_.data();
                    for (char const letter : letters_) {
                        std::size_t const count = pointCount(letter);
                        char* const cursor = text.reserve(detail::max_path_command_length);
                        text.commit(letter == 'A'
                                        ? detail::writeHeldArc(cursor, point, layout)
                                        : detail::writePathCommand(cursor, letter, point, count, layout));
                        point += count;
                    }
                    if (commands_end != nullptr) *commands_end = text.size();
                });
            });
    }

private:
    /// How many points the command with this letter takes.
    static std::size_t pointCount(char letter) {
        switch (letter) {
            case 'Q':
            case 'S':
                return 2;
            case 'C':
            case 'A':  // the radii, the turn and flags, the end
                return 3;
            case 'Z':
                return 0;
            default:
                return 1;  // M, L and T
        }
    }

    /// Moves every point but the radii and the turn of the arcs. Out of line:
    /// only a path with an arc takes it.
    SVG_WRITER_NOINLINE void offsetWithArcs(Point const& displacement) {
        Point* point = points_.data();
        for (char const letter : letters_) {
            std::size_t const count = pointCount(letter);
            if (letter == 'A')
                detail::moveBy(point[2], displacement);
            else
                for (std::size_t i = 0; i < count; ++i) detail::moveBy(point[i], displacement);
            point += count;
        }
    }

    Path& add(char letter, std::initializer_list<Point> command_points) {
        letters_.push_back(letter);
        // A failed allocation leaves the path as it was.
        detail::undoOnFailure([&] { points_.insert(points_.end(), command_points); },
                              [&] { letters_.pop_back(); });
        return *this;
    }

    friend class detail::Drawing;

    std::string letters_;        // one command letter each, in order
    std::vector<Point> points_;  // every command's points, in the same order
};

}  // namespace svg
