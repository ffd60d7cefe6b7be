// The region a filter or a mask acts in, and the units of a mask's content.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "geometry.hpp"
#include "gradient.hpp"
#include "markup.hpp"
#include "rectangle.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace svg {

/// A corner and a size, in fractions of the box of the element acted on or,
/// with user_units, in the user's units.
struct EffectRegion {
    Point corner;
    double width;
    double height;
    bool user_units;
};

/// What the coordinates of a mask's content are: the user's units, or
/// fractions of the box of the element masked, (0, 0) at its corner with the
/// smallest user x and y.
enum class Units : std::uint8_t { UserSpace, ObjectBox };

namespace detail {

/// The setters of a filter's or a mask's region, for a Kind that holds it
/// as `region`.
template <typename Kind>
class RegionSetters {
public:
    /// The region in fractions of the box of the element acted on, (0, 0) at
    /// its corner with the smallest user x and y: mapped as a gradient's box
    /// fractions are. A region with a value that is not finite writes none.
    Kind& withRegion(BoxPoint const& corner, double width, double height) {
        return set(EffectRegion{Point(corner.x, corner.y), width, height, false});
    }

    /// The region in user units, mapped as a rectangle is: units="userSpaceOnUse".
    Kind& withRegion(Point const& corner, double width, double height) {
        return set(EffectRegion{corner, width, height, true});
    }

private:
    Kind& set(EffectRegion box) {
        Kind& self = static_cast<Kind&>(*this);
        self.region = box;
        return self;
    }
};

/// Appends the region's units (units_name="userSpaceOnUse" for one in user
/// units) and x, y, width and height: a box in user units mapped as a
/// rectangle is, fractions as a gradient's are. A value that is not finite
/// writes no region at all, SVG's default holding.
inline void appendEffectRegion(TextBuffer& out, EffectRegion const& box, std::string_view units_name,
                               Layout const& layout) {
    Interval x{0, 0}, y{0, 0};
    if (box.user_units) {
        x = intervalBetween(translateX(box.corner.x, layout), translateX(box.corner.x + box.width, layout));
        y = intervalBetween(translateY(box.corner.y, layout), translateY(box.corner.y + box.height, layout));
    } else {
        bool const reversed_x = reversesX(layout), reversed_y = reversesY(layout);
        x = intervalBetween(mapFraction(box.corner.x, reversed_x),
                            mapFraction(box.corner.x + box.width, reversed_x));
        y = intervalBetween(mapFraction(box.corner.y, reversed_y),
                            mapFraction(box.corner.y + box.height, reversed_y));
    }
    double const written[4] = {x.start, y.start, x.length, y.length};
    for (double const value : written)
        if (!finiteBits(bitsOf(value))) return;
    if (box.user_units) {
        out.append(units_name);
        out.append("=\"userSpaceOnUse\" ");
    }
    static constexpr std::string_view names[] = {"x", "y", "width", "height"};
    for (std::size_t i = 0; i < 4; ++i) appendAttribute(out, names[i], withoutNegativeZero(written[i]), "");
}

}  // namespace detail
}  // namespace svg
