// A link: its children lead to a URL when clicked.
#pragma once

#include "detail/children.hpp"
#include "detail/paint_for_children.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "errors.hpp"
#include "geometry.hpp"
#include "group.hpp"
#include "id.hpp"
#include "transform.hpp"
#include "url.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

namespace detail {
class Drawing;
}  // namespace detail

/// Children written inside an a element that leads to the URL, each copied
/// when added. The document that holds a link declares the xlink namespace.
/// A fill, a stroke or a font set on it paints the children that leave theirs inherited.
class Link : public detail::SerializeableOf<Link>,
             public Element,
             public detail::ElementSetters<Link>,
             public detail::PaintForChildren<Link> {
public:
    static constexpr std::string_view element_name = "a";

    explicit Link(Url link_href) : href(std::move(link_href)) {}

    /// Copies a shape or a group into the link. Throws std::invalid_argument,
    /// and adds nothing, for a link or a group that holds one: viewers
    /// disagree on which link a click inside both follows. A use of a symbol
    /// that holds one is refused by the document, which knows the symbol.
    /// The same, for a link that would nest deeper than max_nesting.
    template <typename Child>
    Link& operator<<(Child const& child) {
        bool nested = false;
        if constexpr (std::is_same_v<Child, Link>) nested = true;
        if constexpr (std::is_same_v<Child, Group>) nested = child.holdsLink();
        if (nested) detail::fail<std::invalid_argument>("a link inside a link is refused");
        children_.add(child);
        return *this;
    }

    /// The browsing context the URL opens in: "_blank", "_self", "_parent",
    /// "_top" or a window's name; empty writes nothing. Throws
    /// std::invalid_argument, and changes nothing, unless it is a name token
    /// of ASCII letters, digits, '_', '.', '-' and ':', which the file's
    /// document type requires; a target set directly is checked when written.
    Link& withTarget(std::string value) {
        checkTarget(value);
        target = std::move(value);
        return *this;
    }

    Link& withTransform(Transform value) {
        transform = std::move(value);
        return *this;
    }

    /// A link writes xlink:href.
    bool needsXlink() const { return true; }

    /// The element levels the link writes, its own included.
    std::size_t levels() const { return detail::containerLevels(*this, children_); }

    Url href;
    std::string target;
    Transform transform;

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        appendOpen(out, layout, context);
        detail::appendContainerEnd(out, "a");
    }

    /// All but the end tag, for a document that leaves the link open.
    void appendOpen(detail::TextBuffer& out, Layout const& layout,
                    detail::WriteContext const& context) const {
        detail::WriteContext inside = context;
        inside.inside_link = true;
        detail::appendOpenContainer(out, "a", *this, transform, children_, layout, inside,
                                    [&](detail::TextBuffer& text) {
                                        detail::appendUrlAttribute(text, "xlink:href", href);
                                        if (!target.empty()) {
                                            checkTarget(target);
                                            detail::appendAttribute(text, "target", target, "");
                                        }
                                        detail::appendPaintForChildren(text, *this, layout, inside);
                                    });
    }

    static void checkTarget(std::string const& value) {
        if (!value.empty() && !detail::isAsciiNameToken(value))
            detail::fail<std::invalid_argument>("invalid link target \"" + value +
                                                "\": use \"_blank\", \"_self\", \"_parent\", \"_top\" or a "
                                                "name of ASCII letters, digits, '_', '.', '-' and ':'");
    }

    void collectIds(detail::FoundIds& ids) const { detail::collectContainerIds(*this, children_, ids); }

    /// Checks, as appendOpen does, the target and the references inside, which are inside a link.
    void checkReferences(detail::WriteContext const& context) const {
        checkTarget(target);
        detail::WriteContext inside = context;
        inside.inside_link = true;
        detail::checkPaintForChildren(*this, inside);
        detail::checkContainerReferences(*this, children_, inside);
    }

    detail::Children children_;

    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Link>;
};

}  // namespace svg
