// The children of a group or a link: copies of any kind, made when added and
// written later, under the layout of the document they end up in.
#pragma once

#include "../element.hpp"
#include "../geometry.hpp"
#include "../id.hpp"
#include "../markup.hpp"
#include "../ref.hpp"
#include "../shape.hpp"
#include "../transform.hpp"
#include "escape.hpp"
#include "text_buffer.hpp"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

class Definitions;
class Group;
class Image;
class Link;
class Node;
class Text;
class Use;

namespace detail {

/// Checks what a text's runs and its path refer to; text.hpp defines it.
inline void checkTextReferences(Text const& text, WriteContext const& context);

/// Whether a container may hold a child of this type: a shape, a group, a
/// link, a use, an image, a node or definitions.
template <typename Child>
inline constexpr bool is_container_child =
    std::is_base_of_v<Shape, Child> || std::is_same_v<Child, Group> || std::is_same_v<Child, Link> ||
    std::is_same_v<Child, Use> || std::is_same_v<Child, Image> || std::is_same_v<Child, Node> ||
    std::is_same_v<Child, Definitions>;

/// Refuses a node that a container (g, a, defs, a definition's content or
/// the root, which all hold the same elements) may not hold, or that is not
/// as the DTD wants it; node.hpp defines it.
inline void checkNodeInContainer(Node const& node);

/// Whether a child of this type writes an xlink: attribute, itself or inside.
template <typename Child>
bool childNeedsXlink(Child const& child) {
    if constexpr (std::is_base_of_v<Shape, Child>) {
        static_cast<void>(child);
        return false;
    } else {
        return child.needsXlink();
    }
}

/// The element levels a child writes, its own included: a shape's title
/// and description are elements inside it.
template <typename Child>
std::size_t levelsOf(Child const& child) {
    if constexpr (std::is_base_of_v<Shape, Child>)
        return 1 + innerLevels(child);
    else
        return child.levels();
}

/// Whether a child of this type is a link or holds one, at any depth.
template <typename Child>
bool childHoldsLink(Child const& child) {
    if constexpr (std::is_same_v<Child, Link>) {
        static_cast<void>(child);
        return true;
    } else if constexpr (std::is_same_v<Child, Group> || std::is_same_v<Child, Node> ||
                         std::is_same_v<Child, Definitions>) {
        return child.holdsLink();
    } else {
        static_cast<void>(child);
        return false;
    }
}

/// Whether a shape of this type has markers of its own.
template <typename Kind, typename = void>
inline constexpr bool has_markers = false;
template <typename Kind>
inline constexpr bool has_markers<Kind, decltype(static_cast<void>(std::declval<Kind const&>().markers))> =
    true;

/// Checks the references a shape writes, in the order it writes them: its
/// fill's and its stroke's paint server, its markers and its clip. Only the
/// library's own shapes write them; another shape writes what its toString
/// gives, which the document does not check.
template <typename Kind>
void checkShapeReferences(Kind const& shape, WriteContext const& context) {
    if constexpr (std::is_base_of_v<ShapeOf<Kind>, Kind>) {
        if (writesServer(shape.fill)) checkReference(*shape.fill.server, paint_reference, context);
        if (writesServer(shape.stroke)) checkReference(*shape.stroke.server, paint_reference, context);
        if constexpr (has_markers<Kind>) {
            Markers const& markers = shape.markers;
            for (std::optional<Ref> const* marker : {&markers.start, &markers.mid, &markers.end})
                if (*marker) checkReference(**marker, marker_reference, context);
        }
        checkClipFilterAndMask(shape, context);
        if constexpr (std::is_same_v<Kind, Text>) checkTextReferences(shape, context);
    } else {
        static_cast<void>(shape);
        static_cast<void>(context);
    }
}

/// A child of any kind, behind one interface. It counts its holders itself,
/// as a reference's name does, and is freed with the last: a std::shared_ptr
/// would cost every program that includes the library more to compile, for
/// each kind of child. The count is atomic: copies of a container held by
/// several threads may be made in each of them at once.
class HeldChild {
public:
    HeldChild() = default;
    HeldChild(HeldChild const&) = delete;
    HeldChild& operator=(HeldChild const&) = delete;
    virtual ~HeldChild() = default;

    void hold() const { holders_.fetch_add(1, std::memory_order_relaxed); }

    void release() const {
        // The last holder sees every other holder's use of the child before it frees it.
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    virtual void append(TextBuffer& out, Layout const& layout, WriteContext const& context) const = 0;

    /// The same inside an element that holds character data, where the lines
    /// of a node would add blanks to it: a node writes no tab and no line
    /// feed there, the other children write their lines as ever.
    virtual void appendInline(TextBuffer& out, Layout const& layout, WriteContext const& context) const {
        append(out, layout, context);
    }

    /// Adds the id of the child, and of everything it holds, to ids: a document
    /// checks them all before it writes any of it.
    virtual void collectIds(FoundIds& ids) const = 0;

    /// Checks every reference the child writes, in the order written, under
    /// the context it is written in: throws as writing it would, and writes nothing.
    virtual void checkReferences(WriteContext const& context) const = 0;

private:
    mutable std::atomic<std::size_t> holders_{1};
};

/// One holder of a child. A moved-from holder holds nothing.
class SharedChild {
public:
    /// Takes over the one holder that a new child counts.
    explicit SharedChild(HeldChild const* adopted) : child_(adopted) {}
    SharedChild(SharedChild const& other) : child_(other.child_) { child_->hold(); }
    SharedChild(SharedChild&& other) noexcept : child_(other.child_) { other.child_ = nullptr; }
    SharedChild& operator=(SharedChild const& other) {
        other.child_->hold();  // first: other may hold the same child as this
        if (child_ != nullptr) child_->release();
        child_ = other.child_;
        return *this;
    }
    ~SharedChild() {
        if (child_ != nullptr) child_->release();
    }

    HeldChild const* operator->() const { return child_; }

private:
    HeldChild const* child_;
};

template <typename Child>
class HeldCopy final : public HeldChild {
public:
    explicit HeldCopy(Child const& child) : copy_(child) {}

    void append(TextBuffer& out, Layout const& layout, WriteContext const& context) const override {
        if constexpr (std::is_base_of_v<Shape, Child>)
            appendShape(out, copy_, layout, context);
        else
            copy_.append(out, layout, context);
    }

    void appendInline(TextBuffer& out, Layout const& layout, WriteContext const& context) const override {
        if constexpr (std::is_same_v<Child, Node>)
            copy_.appendInline(out, layout, context);
        else
            append(out, layout, context);
    }

    void collectIds(FoundIds& ids) const override {
        if constexpr (std::is_base_of_v<Shape, Child>) {
            if (!copy_.id.empty()) ids.add(copy_.id, guidesText(copy_));
        } else {
            copy_.collectIds(ids);
        }
    }

    void checkReferences(WriteContext const& context) const override {
        if constexpr (std::is_base_of_v<Shape, Child>)
            checkShapeReferences(copy_, context);
        else
            copy_.checkReferences(context);
    }

private:
    Child const copy_;
};

/// A run of character data among the children of a node.
class HeldText final : public HeldChild {
public:
    explicit HeldText(std::string text) : text_(std::move(text)) {}

    void append(TextBuffer& out, Layout const&, WriteContext const&) const override {
        appendEscapedText(out, text_);
    }

    void collectIds(FoundIds&) const override {}

    void checkReferences(WriteContext const&) const override {}

private:
    std::string const text_;
};

/// The children of one container, in the order added. The copies never
/// change once made, so copies of the container share them.
class Children {
public:
    /// Throws std::invalid_argument, and adds nothing, for a child that would
    /// nest deeper than max_nesting under the container, and for a node that
    /// a group may not hold.
    template <typename Child>
    void add(Child const& child) {
        static_assert(is_container_child<Child>,
                      "a group or a link holds shapes, groups, links, uses, images, nodes and definitions");
        if constexpr (std::is_same_v<Child, Node>) checkNodeInContainer(child);
        addAnywhere(child);
    }

    /// The same for a node's child, which the node checks against its own element.
    template <typename Child>
    void addAnywhere(Child const& child) {
        static_assert(!std::is_abstract_v<Child>, "add a shape by its own type, so that it can be copied");
        std::size_t const child_levels = levelsOf(child);
        checkNesting(child_levels + 1);
        list_.push_back(SharedChild(new HeldCopy<Child>(child)));
        needs_xlink_ = needs_xlink_ || childNeedsXlink(child);
        holds_link_ = holds_link_ || childHoldsLink(child);
        if (child_levels > deepest_) deepest_ = child_levels;
    }

    /// Adds a run of character data, for a node that may hold it.
    void addText(std::string text) { list_.push_back(SharedChild(new HeldText(std::move(text)))); }

    bool empty() const { return list_.empty(); }

    /// The element levels the deepest child writes; 0 without children.
    std::size_t levels() const { return deepest_; }

    /// Whether a child, at any depth, writes an xlink: attribute.
    bool needsXlink() const { return needs_xlink_; }

    /// Whether a child is a link or holds one, at any depth; a use's symbol
    /// is not looked at, the document knows it.
    bool holdsLink() const { return holds_link_; }

    void append(TextBuffer& out, Layout const& layout, WriteContext const& context) const {
        for (auto const& child : list_) child->append(out, layout, context);
    }

    /// Appends each inline, inside an element that holds character data.
    void appendInline(TextBuffer& out, Layout const& layout, WriteContext const& context) const {
        for (auto const& child : list_) child->appendInline(out, layout, context);
    }

    void collectIds(FoundIds& ids) const {
        for (auto const& child : list_) child->collectIds(ids);
    }

    void checkReferences(WriteContext const& context) const {
        for (auto const& child : list_) child->checkReferences(context);
    }

private:
    std::vector<SharedChild> list_;
    bool needs_xlink_ = false;
    bool holds_link_ = false;
    std::size_t deepest_ = 0;  // the levels of the deepest child
};

/// The element levels a container writes: its own, and below it its title
/// and description, its animations or its deepest child.
inline std::size_t containerLevels(Element const& element, Children const& children) {
    std::size_t const inside = children.levels();
    std::size_t const inner = innerLevels(element);
    return 1 + (inside > inner ? inside : inner);
}

/// Appends a container's lines up to its end tag: its start tag with the id
/// and class, what appendOwnAttributes appends, the opacity and the
/// transform; the title and the description on lines of their own; the children.
template <typename AppendOwnAttributes>
void appendOpenContainer(TextBuffer& out, std::string_view name, Element const& element,
                         Transform const& transform, Children const& children, Layout const& layout,
                         WriteContext const& context, AppendOwnAttributes&& appendOwnAttributes) {
    appendElemStart(out, name);
    appendIdAndClasses(out, element, context);
    appendOwnAttributes(out);
    appendOpacityAndClip(out, element, context);
    appendTransformAttribute(out, transform, layout);
    element.attributes.append(out);
    out.append(">\n");
    appendTitleAndDescLines(out, element.title, element.desc);
    appendAnimations(out, element, layout, context, true);
    children.append(out, layout, context);
}

/// Appends the line that ends a container.
inline void appendContainerEnd(TextBuffer& out, std::string_view name) {
    out.push_back('\t');
    appendElemEnd(out, name);
}

/// Checks a container's references as appendOpenContainer writes them: its
/// clip, then its children's.
inline void checkContainerReferences(Element const& element, Children const& children,
                                     WriteContext const& context) {
    checkClipFilterAndMask(element, context);
    children.checkReferences(context);
}

/// Adds a container's own id, when it has one, and those of its children to ids.
inline void collectContainerIds(Element const& element, Children const& children, FoundIds& ids,
                                bool path = false) {
    if (!element.id.empty()) ids.add(element.id, path);
    children.collectIds(ids);
}

}  // namespace detail
}  // namespace svg
