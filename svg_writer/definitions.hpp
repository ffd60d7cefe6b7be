// A defs element: what is held there is not drawn, only referred to.
#pragma once

#include "detail/attribute_list.hpp"
#include "detail/children.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "ref.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace svg {

namespace detail {
class Drawing;
}  // namespace detail

/// Nodes, shapes, paths, groups and the rest, written inside a defs element
/// where they are not drawn, for uses and references to draw them: `Definitions
/// defs; defs << node; document << defs;`. Each child is copied when added, as
/// a group's are, and its id is checked with every other of the document.
class Definitions : public detail::SerializeableOf<Definitions>,
                    public Element,
                    public detail::ElementSetters<Definitions> {
public:
    /// Copies the child in. Throws std::invalid_argument, and adds nothing, as
    /// a group does, and for a node that defs may not hold.
    template <typename Child>
    Definitions& operator<<(Child const& child) {
        children_.add(child);
        return *this;
    }

    static constexpr std::string_view element_name = "defs";

    /// What is only referred to is not drawn, nor animated.
    Definitions& withAnimation(Animation) = delete;

    bool holdsLink() const { return children_.holdsLink(); }

    bool needsXlink() const { return attributes.needsXlink() || children_.needsXlink(); }

    /// The element levels written, the defs element's own included.
    std::size_t levels() const { return detail::containerLevels(*this, children_); }

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendElemStart(out, "defs");
        detail::appendIdAndClasses(out, *this, context);
        detail::appendOpacityAndClip(out, *this, context);
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        detail::appendTitleAndDescLines(out, title, desc);
        children_.append(out, layout, context);
        detail::appendCloseTagLine(out, "defs");
    }

    void collectIds(detail::FoundIds& ids) const { detail::collectContainerIds(*this, children_, ids); }

    void checkReferences(detail::WriteContext const& context) const {
        detail::checkContainerReferences(*this, children_, context);
    }

    detail::Children children_;

    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Definitions>;
};

}  // namespace svg
