// Masks: what an element drawn through one keeps of itself is as opaque as
// the mask's content is light, a soft fade at the edge of a plot say.
#pragma once

#include "detail/definition.hpp"
#include "detail/text_buffer.hpp"
#include "effect_region.hpp"
#include "geometry.hpp"
#include "gradient.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "ref.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace svg {

/// Shapes, groups and uses whose luminance, times their opacity, becomes the
/// opacity of the element masked: white keeps it, black or nothing hides it.
/// The content is in the user's units (the default) or, with
/// Units::ObjectBox, in fractions of the masked element's box; it acts within
/// a region, by default SVG's, the box grown by a tenth on each side. Written
/// `<mask id [maskUnits] [x y width height] [maskContentUnits] >`, the
/// content, `</mask>`.
class Mask : public detail::DefinitionWithContent<Mask>, public detail::RegionSetters<Mask> {
public:
    static constexpr std::string_view element_name = "mask";

    static constexpr DefinitionKind definition_kind = DefinitionKind::Mask;

    /// Throws std::invalid_argument for an empty id.
    explicit Mask(Id id) : DefinitionWithContent(std::move(id), detail::Coordinates::Document) {}

    /// What the content's coordinates are. In fractions of a box, its
    /// references to what stands in the user's units (a gradient, a pattern,
    /// a clip, a filter, an element that a use draws) are refused, as in a
    /// pattern's content, and uses of symbols, drawn at the drawing's scale,
    /// as in a marker's.
    Mask& withContentUnits(Units units) {
        content_units = units;
        return *this;
    }

    std::optional<EffectRegion> region;
    Units content_units = Units::UserSpace;

private:
    detail::Coordinates contentCoordinates() const {
        return content_units == Units::ObjectBox ? detail::Coordinates::BoxFractions
                                                 : detail::Coordinates::Document;
    }

    void checkReferences(detail::WriteContext const& context) const {
        content_.checkReferences(context, contentCoordinates());
    }

    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendDefinitionStart(out, "mask", *this, context);
        if (region) detail::appendEffectRegion(out, *region, "maskUnits", layout);
        bool const in_fractions = content_units == Units::ObjectBox;
        if (in_fractions) out.append("maskContentUnits=\"objectBoundingBox\" ");
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        content_.append(out, in_fractions ? detail::fractionLayout(layout) : layout, context,
                        contentCoordinates());
        detail::appendCloseTagLine(out, "mask");
    }

    friend class detail::Drawing;
    friend class detail::DefinitionWithContent<Mask>;
    friend class detail::SerializeableOf<Mask>;
};

}  // namespace svg
