// A path's elliptical arc: how it is held among the path's points, and the
// one way it is written.
#pragma once

#include "../geometry.hpp"
#include "compiler.hpp"
#include "number.hpp"
#include "point_list.hpp"
#include "value_tests.hpp"

#include <cstddef>
#include <cstdint>

namespace svg::detail {

/// Room that writeArcCommand may use: the letter, the radii written as a
/// point, the turn and its blank, the two flags and their blanks, and the end.
inline constexpr std::size_t max_arc_command_length =
    sizeof 'A' + max_point_length + max_number_length + sizeof ' ' + 4 + max_point_length;

/// An arc is held as three points, so that a path keeps one list of them: its
/// radii, its turn beside its two flags, and its end.
inline Point arcTurnAndFlags(double rotation, bool large_arc, bool sweep) {
    return Point(rotation, (large_arc ? 1.0 : 0.0) + (sweep ? 2.0 : 0.0));
}

inline bool largeArcOf(Point const& turn_and_flags) { return (static_cast<int>(turn_and_flags.y) & 1) != 0; }

inline bool sweepOf(Point const& turn_and_flags) { return (static_cast<int>(turn_and_flags.y) & 2) != 0; }

/// Writes the arc at out and returns the end: "A" directly followed by the
/// radii as "rx,ry ", the turn, the large-arc flag and the sweep flag ("0" or
/// "1"), each followed by a blank, and the end point as writePoint writes it.
///
/// The turn and the sweep are the user's, from the user's +x towards the
/// user's +y. Where the layout mirrors one axis SVG turns the other way, so
/// both are reversed there, and the arc stays on the side it was drawn. A
/// negative scale mirrors both axes, which keeps the turning direction: only
/// the origin decides. The radii take the size of the scale and lose their
/// sign, as SVG would drop it anyway. An infinite or NaN radius, once scaled,
/// has no arc in SVG: it is written as the straight segment to the end, which
/// is also what SVG draws for a radius of 0, and the rest of the path still
/// starts where the arc would have ended. A turn that is not finite is written
/// 0, as a text's rotation that is not finite is left out.
SVG_WRITER_NOINLINE inline char* writeArcCommand(char* out, Point const& radii, Point const& turn_and_flags,
                                                 Point const& end, Layout const& layout) {
    double const rx = magnitudeOf(translateLength(radii.x, layout));
    double const ry = magnitudeOf(translateLength(radii.y, layout));
    if (!finiteBits(bitsOf(rx)) || !finiteBits(bitsOf(ry))) {
        *out++ = 'L';
        return writePoint(out, end, layout);
    }
    bool const reverses = mirrorsX(layout) != mirrorsY(layout);
    std::uint64_t turn = bitsOf(turn_and_flags.x);
    if (!finiteBits(turn)) turn = 0;
    if (reverses) turn ^= sign_bit;
    *out++ = 'A';
    out = writeMappedPoint(out, rx, ry);
    out = writeNumber(out, withoutNegativeZero(doubleOf(turn)));
    out[0] = ' ';
    out[1] = largeArcOf(turn_and_flags) ? '1' : '0';
    out[2] = ' ';
    out[3] = sweepOf(turn_and_flags) != reverses ? '1' : '0';
    out[4] = ' ';
    return writePoint(out + 5, end, layout);
}

/// Writes the arc held at points, as a path holds it.
inline char* writeHeldArc(char* out, Point const* points, Layout const& layout) {
    return writeArcCommand(out, points[0], points[1], points[2], layout);
}

}  // namespace svg::detail
