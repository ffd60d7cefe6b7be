// How a view box fits the area it is shown in: preserveAspectRatio.
#pragma once

#include "detail/text_buffer.hpp"
#include "markup.hpp"

#include <cstddef>
#include <string_view>

namespace svg {

/// Where a view box lies in an area of another shape, or None to stretch it
/// over the whole area. The names are SVG's own and speak of the page
/// whatever the layout's origin: YMin is the top, XMin the left.
enum class Align {
    None,
    XMinYMin,
    XMidYMin,
    XMaxYMin,
    XMinYMid,
    XMidYMid,
    XMaxYMid,
    XMinYMax,
    XMidYMax,
    XMaxYMax
};

/// Whether the view box is scaled to lie wholly inside the area (Meet) or to
/// cover all of it, cut where it overflows (Slice).
enum class Scaling { Meet, Slice };

/// An alignment and its scaling. With Align::None the scaling is not written:
/// SVG takes none there.
struct Aspect {
    Aspect(Align align_to, Scaling scale_by) : align(align_to), scaling(scale_by) {}

    Align align;
    Scaling scaling;
};

namespace detail {

/// The alignment keywords, by Align.
inline constexpr std::string_view align_names[] = {"none",     "xMinYMin", "xMidYMin", "xMaxYMin",
                                                   "xMinYMid", "xMidYMid", "xMaxYMid", "xMinYMax",
                                                   "xMidYMax", "xMaxYMax"};

/// The scaling keywords, by Scaling.
inline constexpr std::string_view scaling_names[] = {"meet", "slice"};

/// Appends preserveAspectRatio; an alignment or a scaling outside its
/// enumeration writes nothing.
inline void appendAspect(TextBuffer& out, Aspect const& aspect) {
    std::string_view const align = nameOf(aspect.align, align_names);
    std::string_view const scaling = nameOf(aspect.scaling, scaling_names);
    if (align.empty() || (aspect.align != Align::None && scaling.empty())) return;
    out.append("preserveAspectRatio=\"");
    out.append(align);
    if (aspect.align != Align::None) {
        out.push_back(' ');
        out.append(scaling);
    }
    out.append("\" ");
}

}  // namespace detail
}  // namespace svg
