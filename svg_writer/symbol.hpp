// Symbols: content defined once and drawn wherever a use places it.
#pragma once

#include "detail/definition.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "ref.hpp"
#include "serializeable.hpp"

#include <string>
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
    static constexpr DefinitionKind definition_kind = DefinitionKind::Symbol;

    /// Throws std::invalid_argument for an empty id.
    explicit Symbol(Id id) : DefinitionWithContent(std::move(id), detail::Coordinates::OwnContent) {}

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendDefinitionStart(out, "symbol", *this, context);
        // A symbol is a viewport that would cut away all left of and above its origin.
        out.append("overflow=\"visible\" ");
        detail::appendOpenTagEnd(out);
        content_.append(out, detail::symbolLayout(layout), context);
        detail::appendCloseTagLine(out, "symbol");
    }

    friend class detail::Drawing;
    friend class detail::DefinitionWithContent<Symbol>;
    friend class detail::SerializeableOf<Symbol>;
};

}  // namespace svg
