// The open polyline.
#pragma once

#include "color.hpp"
#include "paint.hpp"
#include "point_list.hpp"

namespace svg {

/// An open line through its points, in the order they were appended.
class Polyline : public detail::PointList<Polyline> {
public:
    static constexpr char element_name[] = "polyline";

    Polyline(Fill const& fill, Stroke const& stroke) : PointList(fill, stroke) {}

    /// A polyline without fill.
    explicit Polyline(Stroke const& stroke) : PointList(Fill(Color::Transparent), stroke) {}
};

}  // namespace svg
