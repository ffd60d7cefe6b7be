// A group: shapes, groups and links moved, turned or faded as one.
#pragma once

#include "detail/children.hpp"
#include "detail/paint_for_children.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "transform.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

namespace detail {
class Drawing;
}  // namespace detail

/// Children written inside a g element, each copied when added. The
/// transform is in user units, so it does what it says under every origin;
/// it acts on everything inside, labels and stroke widths too. A fill, a
/// stroke or a font set on it paints the children that leave theirs inherited.
class Group : public detail::SerializeableOf<Group>,
              public Element,
              public detail::ElementSetters<Group>,
              public detail::PaintForChildren<Group> {
public:
    static constexpr std::string_view element_name = "g";

    explicit Group(Transform group_transform = Transform()) : transform(std::move(group_transform)) {}

    /// Copies a shape, group or link into the group: changing the child
    /// afterwards does not change the group. Throws std::invalid_argument,
    /// and adds nothing, when the group would nest deeper than max_nesting.
    template <typename Child>
    Group& operator<<(Child const& child) {
        children_.add(child);
        return *this;
    }

    Group& withTransform(Transform value) {
        transform = std::move(value);
        return *this;
    }

    /// Whether a link is inside, at any depth.
    bool holdsLink() const { return children_.holdsLink(); }

    /// Whether a link, a use or an image is inside, at any depth.
    bool needsXlink() const { return children_.needsXlink(); }

    /// The element levels the group writes, its own included.
    std::size_t levels() const { return detail::containerLevels(*this, children_); }

    Transform transform;

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        appendOpen(out, layout, context);
        detail::appendContainerEnd(out, "g");
    }

    /// All but the end tag, for a document that leaves the group open.
    void appendOpen(detail::TextBuffer& out, Layout const& layout,
                    detail::WriteContext const& context) const {
        detail::appendOpenContainer(
            out, "g", *this, transform, children_, layout, context,
            [&](detail::TextBuffer& text) { detail::appendPaintForChildren(text, *this, layout, context); });
    }

    void collectIds(detail::FoundIds& ids) const { detail::collectContainerIds(*this, children_, ids); }

    void checkReferences(detail::WriteContext const& context) const {
        detail::checkPaintForChildren(*this, context);
        detail::checkContainerReferences(*this, children_, context);
    }

    detail::Children children_;

    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Group>;
};

}  // namespace svg
