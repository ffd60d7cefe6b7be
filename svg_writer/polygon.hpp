// The closed polygon.
#pragma once

#include "color.hpp"
#include "detail/point_list.hpp"
#include "paint.hpp"

namespace svg {

/// A closed outline through its points, in the order they were appended;
/// the edge from the last point back to the first is the renderer's.
class Polygon : public detail::PointList<Polygon> {
public:
    static constexpr char element_name[] = "polygon";

    Polygon(Fill const& interior, Stroke const& outline) : PointList(interior, outline) {}

    /// A polygon without fill.
    explicit Polygon(Stroke const& outline) : PointList(Fill(Color::Transparent), outline) {}
};

}  // namespace svg
