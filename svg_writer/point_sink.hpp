// Points of a polyline or polygon written as they come.
#pragma once

#include "detail/point_list.hpp"
#include "detail/sink.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"

#include <string>
#include <utility>

namespace svg {

/// The points of a polyline or polygon that a streaming document writes as
/// they come, never holding them. end() writes the paint and ends the element.
class PointSink : public detail::OpenElement {
public:
    /// Writes the point, mapped by the document's layout, as a polyline writes it.
    PointSink& operator<<(Point const& point) {
        wrote(detail::writePoint(room(detail::max_point_length), point, layout()));
        return *this;
    }

private:
    using OpenElement::OpenElement;

    friend class StreamingDocument;
};

}  // namespace svg
