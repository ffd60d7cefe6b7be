// Linear and radial gradients: colours that blend along a line or out from a
// center, in user units or in fractions of the painted shape's box.
#pragma once

#include "color.hpp"
#include "detail/definition.hpp"
#include "detail/number.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "ref.hpp"
#include "stroke_style.hpp"
#include "transform.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// One colour of a gradient, at an offset from 0 (the start) to 1 (the end).
/// Offsets are clamped to that range and a NaN one drops the stop; a
/// transparent colour fades to nothing from the nearest stop's colour.
struct Stop {
    Stop(double at, Color stop_color, std::optional<double> stop_opacity = {})
        : offset(at), color(stop_color), opacity(stop_opacity) {}

    double offset;
    Color color;
    std::optional<double> opacity;  // clamped to [0, 1]; NaN writes nothing
};

/// A point given in fractions of the painted shape's box, (0, 0) at the
/// box's corner with the smallest user x and y, (1, 1) at the opposite one.
struct BoxPoint {
    BoxPoint(double fraction_x, double fraction_y) : x(fraction_x), y(fraction_y) {}

    double x;
    double y;
};

/// What a gradient paints beyond its ends: the end colours, the gradient
/// mirrored back and forth, or the gradient again.
enum class Spread { Pad, Reflect, Repeat };

namespace detail {

/// A fraction of a box, mapped: 1 - f on an axis that the layout reverses.
inline double mapFraction(double fraction, bool reversed) {
    return withoutNegativeZero(reversed ? 1 - fraction : fraction);
}

/// The layout of a box's fractions: 1 - f on an axis that the layout
/// reverses, unscaled, so that a transform in fractions turns about the
/// mapped fractions of its center.
inline Layout fractionLayout(Layout const& layout) {
    return Layout(Dimensions(1, 1), reversingOrigin(layout), 1, Point(0, 0));
}

/// The two coordinates of a gradient's point, in its units, mapped.
inline void appendGradientPoint(TextBuffer& out, std::string_view x_name, std::string_view y_name,
                                Point const& point, bool box_relative, Layout const& layout) {
    if (box_relative) {
        appendAttribute(out, x_name, mapFraction(point.x, reversesX(layout)), "");
        appendAttribute(out, y_name, mapFraction(point.y, reversesY(layout)), "");
    } else {
        appendAttribute(out, x_name, translateX(point.x, layout), "");
        appendAttribute(out, y_name, translateY(point.y, layout), "");
    }
}

/// The spreadMethod keywords, by Spread.
inline constexpr std::string_view spread_names[] = {"pad", "reflect", "repeat"};

inline std::string_view spreadName(Spread spread) { return nameOf(spread, spread_names); }

/// Appends spreadMethod when it is set.
inline void appendSpread(TextBuffer& out, std::optional<Spread> spread) {
    if (spread)
        out.commit(writeKeywordAttribute(out.reserve(maxKeywordAttributeLength("spreadMethod", spread_names)),
                                         "spreadMethod", spreadName(*spread)));
}

/// Whether the stop is written with a colour of its own: it has one, and an
/// offset that is not NaN.
inline bool isColouredStop(Stop const& stop) { return !stop.color.transparent && unitInterval(stop.offset); }

/// The colour a stop writes: its own, or for a transparent one that of the
/// nearest written stop that has one (the earlier on a tie), black when none has.
inline Color stopColor(std::vector<Stop> const& stops, std::size_t index) {
    if (!stops[index].color.transparent) return stops[index].color;
    for (std::size_t distance = 1; distance < stops.size(); ++distance) {
        if (distance <= index && isColouredStop(stops[index - distance]))
            return stops[index - distance].color;
        if (index + distance < stops.size() && isColouredStop(stops[index + distance]))
            return stops[index + distance].color;
    }
    return Color(Color::Black);
}

/// Appends a stop line for each stop whose offset is not NaN.
inline void appendStops(TextBuffer& out, std::vector<Stop> const& stops) {
    for (std::size_t index = 0; index < stops.size(); ++index) {
        Stop const& stop = stops[index];
        std::optional<double> const offset = unitInterval(stop.offset);
        if (!offset) continue;
        appendElemStart(out, "stop");
        appendAttribute(out, "offset", withoutNegativeZero(*offset), "");
        out.append("stop-color=\"");
        appendColor(out, stopColor(stops, index));
        out.append("\" ");
        // A transparent stop is its neighbour's colour, faded out entirely.
        std::optional<double> const opacity =
            stop.color.transparent ? std::optional<double>(0) : stop.opacity;
        if (opacity)
            out.commit(writeOpacity(out.reserve(maxOpacityAttributeLength("stop-opacity")), "stop-opacity",
                                    *opacity));
        appendEmptyElemEnd(out);
    }
}

}  // namespace detail

namespace detail {

/// What both gradients share, for Kind: their stops, their spread, their
/// units, and the lines around their geometry.
template <typename Kind>
class GradientOf : public Definition, public SerializeableOf<Kind>, public AttributeSetter<Kind> {
public:
    /// Appends a stop: stops are written in the order added.
    Kind& operator<<(Stop const& stop) {
        stops.push_back(stop);
        return static_cast<Kind&>(*this);
    }

    Kind& withSpread(Spread value) {
        spread = value;
        return static_cast<Kind&>(*this);
    }

    /// Turns, scales or skews the gradient in its units (user units, or
    /// fractions of the box), mapped as a pattern's transform is:
    /// gradientTransform.
    Kind& withTransform(Transform value) {
        transform = std::move(value);
        return static_cast<Kind&>(*this);
    }

    std::vector<Stop> stops;
    std::optional<Spread> spread;
    Transform transform;

protected:
    /// Throws std::invalid_argument for an empty id.
    GradientOf(Id id, bool in_box_fractions) : Definition(std::move(id)), box_relative_(in_box_fractions) {}

    bool needsXlink() const { return attributes.needsXlink(); }

    /// Its own level, and the stops'.
    std::size_t levels() const { return stops.empty() ? 1 : 2; }

    void collectIds(detail::FoundIds& ids) const { collectOwnId(ids); }

    /// A gradient refers to nothing.
    void checkReferences(WriteContext const&) const {}

    /// The start tag with the units and what Kind::appendGeometry writes,
    /// the spread and the transform, the stops and the end tag:
    /// <NAME id [gradientUnits] GEOMETRY [spreadMethod] [gradientTransform] >
    void append(TextBuffer& out, Layout const& layout, WriteContext const& context) const {
        appendDefinitionStart(out, Kind::element_name, *this, context);
        if (!box_relative_) out.append("gradientUnits=\"userSpaceOnUse\" ");
        static_cast<Kind const&>(*this).appendGeometry(out, layout);
        appendSpread(out, spread);
        appendTransformListAttribute(out, "gradientTransform", transform,
                                     box_relative_ ? fractionLayout(layout) : layout);
        attributes.append(out);
        appendOpenTagEnd(out);
        appendStops(out, stops);
        appendCloseTagLine(out, Kind::element_name);
    }

    bool box_relative_;

    friend class SerializeableOf<Kind>;
};

}  // namespace detail

/// Colours that blend along the line from one point to another: in user
/// units, mapped as points are, or in fractions of each painted shape's box.
class LinearGradient : public detail::GradientOf<LinearGradient> {
public:
    static constexpr DefinitionKind definition_kind = DefinitionKind::LinearGradient;
    static constexpr char element_name[] = "linearGradient";

    /// From one user point to another. Throws std::invalid_argument for an empty id.
    LinearGradient(Id id, Point const& from, Point const& to)
        : GradientOf(std::move(id), false), start_(from), end_(to) {}

    /// From one point of each painted shape's box to another: the same
    /// fractions of every shape, "from the bottom of the bar to its top".
    LinearGradient(Id id, BoxPoint const& from, BoxPoint const& to)
        : GradientOf(std::move(id), true), start_(from.x, from.y), end_(to.x, to.y) {}

private:
    void appendGeometry(detail::TextBuffer& out, Layout const& layout) const {
        detail::appendGradientPoint(out, "x1", "y1", start_, box_relative_, layout);
        detail::appendGradientPoint(out, "x2", "y2", end_, box_relative_, layout);
    }

    Point start_;
    Point end_;

    friend class detail::Drawing;
    friend class detail::GradientOf<LinearGradient>;
};

/// Colours that blend out from a center to a circle around it, seen from a
/// focus: in user units, or in fractions of each painted shape's box.
class RadialGradient : public detail::GradientOf<RadialGradient> {
public:
    static constexpr DefinitionKind definition_kind = DefinitionKind::RadialGradient;
    static constexpr char element_name[] = "radialGradient";

    /// A circle in user units. Throws std::invalid_argument for an empty id.
    RadialGradient(Id id, Point const& circle_center, double circle_radius)
        : GradientOf(std::move(id), false), center_(circle_center), radius_(circle_radius) {}

    /// A circle in fractions of each painted shape's box: the radius is a
    /// fraction of the box's width and height.
    RadialGradient(Id id, BoxPoint const& circle_center, double circle_radius)
        : GradientOf(std::move(id), true),
          center_(circle_center.x, circle_center.y),
          radius_(circle_radius) {}

    /// Where offset 0 lies, in user units; the center when unset.
    RadialGradient& withFocus(Point const& value) {
        focus = value;
        return *this;
    }

    /// The same in fractions of the box, for a gradient made from a BoxPoint.
    RadialGradient& withFocus(BoxPoint const& value) {
        focus = Point(value.x, value.y);
        return *this;
    }

    std::optional<Point> focus;  // in the gradient's units: user units, or fractions of the box

private:
    void appendGeometry(detail::TextBuffer& out, Layout const& layout) const {
        detail::appendGradientPoint(out, "cx", "cy", center_, box_relative_, layout);
        // A fraction is not scaled; a length is, by the size of the scale only.
        detail::appendAttribute(out, "r", box_relative_ ? radius_ : translateLength(radius_, layout), "");
        if (focus) detail::appendGradientPoint(out, "fx", "fy", *focus, box_relative_, layout);
    }

    Point center_;
    double radius_;

    friend class detail::Drawing;
    friend class detail::GradientOf<RadialGradient>;
};

}  // namespace svg
