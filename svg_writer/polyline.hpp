// The open polyline.
#pragma once

#include "color.hpp"
#include "detail/point_list.hpp"
#include "paint.hpp"

namespace svg {

/// An open line through its points, in the order they were appended.
class Polyline : public detail::PointList<Polyline> {
public:
    static constexpr char element_name[] = "polyline";

    Polyline(Fill const& interior, Stroke const& outline) : PointList(interior, outline) {}

    /// A polyline without fill.
    explicit Polyline(Stroke const& outline) : PointList(Fill(Color::Transparent), outline) {}
};

}  // namespace svg
