// Symbols: content defined once and drawn wherever a use places it.
#pragma once

#include "alignment.hpp"
#include "detail/definition.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "ref.hpp"
#include "serializeable.hpp"
#include "view_box.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {
namespace detail {

/// The layout of a symbol's content: user units around its own (0, 0),
/// scaled and mirrored as the document's but not moved, since each use
/// places it at a mapped point.
inline Layout symbolLayout(Layout const& layout) {
    return Layout(Dimensions(0, 0), layout.origin, layout.scale, Point(0, 0));
}

}  // namespace detail

/// Content in user units around its own (0, 0), drawn by each Use at a point
/// of its own: a scatter plot's glyph or a legend's swatch.
class Symbol : public detail::DefinitionWithContent<Symbol> {
public:
    static constexpr std::string_view element_name = "symbol";

    static constexpr DefinitionKind definition_kind = DefinitionKind::Symbol;

    /// Throws std::invalid_argument for an empty id.
    explicit Symbol(Id id) : DefinitionWithContent(std::move(id), detail::Coordinates::OwnContent) {}

    /// The region of the content, in its user units around (0, 0), that a
    /// use fits into its area (by default 100% of the drawing's, from the
    /// use's point), mapped as the content is. Content outside the region
    /// is drawn all the same; librsvg alone cuts what lies outside the use's
    /// area, so keep the content inside the view box to draw alike in every
    /// viewer. A region with a NaN or an infinity writes no view box.
    Symbol& withViewBox(Point const& corner, double region_width, double region_height) {
        view_box = ViewBox(corner, region_width, region_height);
        return *this;
    }

    /// How the view box fits a use's area; the names speak of the page
    /// whatever the origin.
    Symbol& withAspect(Align align, Scaling scaling = Scaling::Meet) {
        aspect = Aspect(align, scaling);
        return *this;
    }

    std::optional<ViewBox> view_box;
    std::optional<Aspect> aspect;  // preserveAspectRatio

private:
    /// <symbol id [viewBox] [preserveAspectRatio] overflow="visible" >
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        Layout const content_layout = detail::symbolLayout(layout);
        detail::appendDefinitionStart(out, "symbol", *this, context);
        if (view_box) detail::appendViewBox(out, *view_box, content_layout);
        if (aspect) detail::appendAspect(out, *aspect);
        // A symbol is a viewport that would cut away all left of and above its
        // origin, and with a view box all outside the use's area.
        out.append("overflow=\"visible\" ");
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        content_.append(out, content_layout, context);
        detail::appendCloseTagLine(out, "symbol");
    }

    friend class detail::Drawing;
    friend class detail::DefinitionWithContent<Symbol>;
    friend class detail::SerializeableOf<Symbol>;
};

}  // namespace svg
