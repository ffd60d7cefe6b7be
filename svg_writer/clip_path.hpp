// Clip paths: an element clipped to one is drawn only inside its shapes.
#pragma once

#include "detail/children.hpp"
#include "detail/definition.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "ref.hpp"
#include "shape.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

/// The union of its shapes, in the document's user units, as the area an
/// element is drawn in: the plot area of a chart, say. The shapes' paint is
/// written and does not matter.
class ClipPath : public detail::Definition,
                 public detail::SerializeableOf<ClipPath>,
                 public detail::AttributeSetter<ClipPath> {
public:
    static constexpr std::string_view element_name = "clipPath";

    static constexpr DefinitionKind definition_kind = DefinitionKind::ClipPath;

    /// Throws std::invalid_argument for an empty id.
    explicit ClipPath(Id id) : Definition(std::move(id)) {}

    /// Copies a shape or a text into the clip path.
    template <typename Child>
    ClipPath& operator<<(Child const& child) {
        static_assert(std::is_base_of_v<Shape, Child>, "a clip path holds shapes and texts only");
        children_.add(child);
        return *this;
    }

private:
    bool needsXlink() const { return attributes.needsXlink(); }

    std::size_t levels() const { return 1 + children_.levels(); }

    void collectIds(detail::FoundIds& ids) const {
        collectOwnId(ids);
        children_.collectIds(ids);
    }

    void checkReferences(detail::WriteContext const& context) const { children_.checkReferences(context); }

    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendDefinitionStart(out, "clipPath", *this, context);
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        children_.append(out, layout, context);
        detail::appendCloseTagLine(out, "clipPath");
    }

    detail::Children children_;

    friend class detail::Drawing;
    friend class detail::SerializeableOf<ClipPath>;
};

}  // namespace svg
