// An element that the library does not model, by its name: its attributes,
// its text and its children checked against the SVG 1.1 DTD as they are
// added, so that the file stays valid whatever is built.
#pragma once

#include "detail/attribute_list.hpp"
#include "detail/children.hpp"
#include "detail/compiler.hpp"
#include "detail/dtd.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "errors.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "ref.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

class Circle;
class Definitions;
class Ellipse;
class Group;
class Image;
class Line;
class Link;
class Path;
class Polygon;
class Polyline;
class Rectangle;
class Text;
class Use;

namespace detail {

class Drawing;

/// Refuses a node that the parent element may not hold, or that is not as
/// the DTD wants it; for the definitions that hold nodes beside their own
/// children, a filter's primitives say.
inline void checkNodeIn(Node const& node, std::string_view parent_name);

/// The attributes added to a node by name.
inline AttributeList const& attributesOf(Node const& node);

/// The element that a child of this type writes, its Kind::element_name;
/// empty for a shape of the program's own, whose element the library does
/// not know.
template <typename Child, typename = void>
inline constexpr std::string_view element_name_of = {};
template <typename Child>
inline constexpr std::string_view element_name_of<Child, std::void_t<decltype(Child::element_name)>> =
    Child::element_name;

/// Throws std::invalid_argument that names the element and says why.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseNode(std::string_view element_name,
                                                                        std::string_view why) {
    fail<std::invalid_argument>(
        std::string("the element <").append(element_name).append("> is refused: ").append(why));
}

}  // namespace detail

/// An element of SVG 1.1 that the library does not model, by its name, with
/// the attributes, the text and the children given; each is checked against
/// the DTD when it is added, so that every file stays valid and runs no
/// script. Its children are copied when added, as a group's are; its own
/// attributes are written as given, in SVG's units, while the library's
/// shapes inside it are mapped as everywhere.
///
/// Written, it takes a line of its own, `<name [id] [class] [opacity]
/// [clip-path] attributes… />`, or holds its children on lines of their own
/// up to `</name>`. An element that holds text, or spans that may, is
/// written on one line, its text and the nodes inside it with no blank added
/// between them.
class Node : public detail::SerializeableOf<Node>, public Element, public detail::ElementSetters<Node> {
public:
    /// Throws std::invalid_argument for a name that the SVG 1.1 DTD does not
    /// declare, and for script: a drawing the library writes runs none.
    explicit Node(std::string element_name) : name_(std::move(element_name)) {
        entry_ = detail::dtd::findElement(name_);
        if (entry_ == nullptr) detail::refuseNode(name_, "SVG 1.1 has no such element");
        constexpr detail::dtd::ElementEntry const* script = detail::dtd::findElement("script");
        if (entry_ == script) detail::refuseNode(name_, "a drawing that the library writes runs no script");
    }

    /// A node takes its filter and its mask by name, withAttribute("filter",
    /// "url(#id)"), as every attribute the DTD allows on its element.
    Node& withFilter(Ref) = delete;
    Node& withMask(Ref) = delete;
    /// And its animations as children: Node("animate") and the like.
    Node& withAnimation(Animation) = delete;

    /// Adds name="value", written as given after the node's id, class,
    /// opacity and clip, in call order; a name added again takes the new
    /// value in its old place. An id is the node's id, as withId sets it, and
    /// is checked for duplicates as every id is. Throws std::invalid_argument,
    /// and changes nothing, as detail::checkExtraAttribute says: an attribute
    /// the DTD does not allow on the element or a value it does not take, an
    /// event attribute, a script URL; and for class, opacity and clip-path,
    /// which withClasses, withOpacity and withClip set.
    Node& withAttribute(std::string_view name, std::string_view value) {
        // Byte by byte: compared as views, every name of two letters (cx, cy) cost a call.
        if (name.size() == 2 && name[0] == 'i' && name[1] == 'd') return withId(Id(std::string(value)));
        attributes_.addBesideProperties(*entry_, name, value);
        return *this;
    }

    /// Adds a run of text after what the node holds so far, escaped when
    /// written; an empty one adds nothing. Throws std::invalid_argument for
    /// an element that the DTD lets hold no character data.
    Node& withText(std::string text) {
        if (!entry_->text) detail::refuseNode(name_, "SVG 1.1 lets it hold no text");
        if (text.empty()) return *this;
        children_.addText(std::move(text));
        holds_text_ = true;
        return *this;
    }

    /// Copies a shape of the library's, a group, a link, a use, an image,
    /// definitions or a node into the node. Throws std::invalid_argument, and
    /// adds nothing, for a child that the DTD does not let the element hold,
    /// a node that is not complete (see Node), a shape of the program's own
    /// (whose element cannot be checked), a link inside a link, and for
    /// elements that would nest deeper than max_nesting.
    template <typename Child>
    Node& operator<<(Child const& child) {
        static_assert(detail::is_container_child<Child>,
                      "a node holds shapes, groups, links, uses, images, definitions and nodes");
        detail::dtd::ElementEntry const* found = nullptr;
        if constexpr (std::is_same_v<Child, Node>) {
            child.checkComplete();
            found = child.entry_;
        } else {
            found = detail::dtd::findElement(detail::element_name_of<Child>);
            if (found == nullptr)
                detail::refuseNode(name_, "a shape of the program's own cannot be checked against the DTD");
        }
        if (!detail::dtd::allowsChild(*entry_, *found))
            detail::refuseNode(name_, std::string("SVG 1.1 does not let it hold <")
                                          .append(detail::dtd::nameOf(*found))
                                          .append(">"));
        bool const child_holds_link = detail::childHoldsLink(child);
        if (child_holds_link && isLink()) detail::refuseNode(name_, "a link inside a link is refused");
        child_order_.reserve(child_order_.size() + 1);
        children_.addAnywhere(child);  // the element is checked above, for this parent
        detail::dtd::appendChild(child_order_, *found);
        holds_link_ = holds_link_ || child_holds_link;
        // Only once taken: a refused child leaves the node written as before.
        if constexpr (std::is_same_v<Child, Node>) holds_text_node_ = holds_text_node_ || found->text;
        return *this;
    }

    /// The element's name.
    std::string const& name() const { return name_; }

    /// Whether an xlink: attribute is written, on the node or inside it.
    bool needsXlink() const { return attributes_.needsXlink() || children_.needsXlink(); }

    /// Whether the node is a link (an a element) or holds one, at any depth.
    bool holdsLink() const { return isLink() || holds_link_; }

    /// The element levels the node writes, its own included.
    std::size_t levels() const { return detail::containerLevels(*this, children_); }

private:
    bool isLink() const {
        constexpr detail::dtd::ElementEntry const* link = detail::dtd::findElement("a");
        return entry_ == link;
    }

    /// Whether the children are written on the node's line: where it holds
    /// text, or may and holds a node that may too (a text of spans), the
    /// blanks of lines would be text.
    bool writesInline() const { return holds_text_ || (entry_->text && holds_text_node_); }

    /// Throws std::invalid_argument unless the node is as the DTD wants it
    /// where it stands complete: each attribute that it must carry added
    /// (a rect's width and height, a use's xlink:href), each property set
    /// (id, class, opacity, clip, title, description) allowed on the element,
    /// and its children in an order its content model takes, where the model
    /// orders or counts them.
    void checkComplete() const {
        for (std::string_view required = entry_->required; !required.empty();) {
            std::size_t const end = required.find('|');
            std::string_view const attribute = required.substr(0, end);
            if (!attributes_.holds(attribute))
                detail::refuseNode(name_, std::string("SVG 1.1 wants it to carry ").append(attribute));
            required.remove_prefix(end + 1);
        }
        if (!detail::plainElement(*this)) checkProperties();
        std::string_view const model = entry_->order;
        if (model.empty()) return;
        detail::dtd::ChildSequence children;
        if (!title.empty()) detail::dtd::appendChild(children, *detail::dtd::findElement("title"));
        if (!desc.empty()) detail::dtd::appendChild(children, *detail::dtd::findElement("desc"));
        children += child_order_;
        if (!detail::dtd::allowsChildren(*entry_, children))
            detail::refuseNode(name_, std::string("SVG 1.1 wants its children as ").append(model));
    }

    SVG_WRITER_NOINLINE void checkProperties() const {
        auto const require = [this](bool set, std::string_view attribute) {
            if (set && !detail::dtd::allowsAttribute(*entry_, attribute))
                detail::refuseNode(name_,
                                   std::string("SVG 1.1 does not allow ").append(attribute).append(" on it"));
        };
        require(!id.empty(), "id");
        require(!classes.empty(), "class");
        require(opacity.has_value(), "opacity");
        require(clip.has_value(), "clip-path");
        auto const child = [this](bool set, std::string_view element) {
            detail::dtd::ElementEntry const* const found = detail::dtd::findElement(element);
            if (set && !detail::dtd::allowsChild(*entry_, *found))
                detail::refuseNode(name_, std::string("SVG 1.1 does not let it hold a ").append(element));
        };
        child(!title.empty(), "title");
        child(!desc.empty(), "desc");
    }

    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        write(out, layout, context, false);
    }

    void appendInline(detail::TextBuffer& out, Layout const& layout,
                      detail::WriteContext const& context) const {
        write(out, layout, context, true);
    }

    void write(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context,
               bool inline_form) const {
        refuseLinkInLink(context);
        detail::WriteContext inside = context;
        inside.inside_link = context.inside_link || isLink();
        if (!inline_form) out.push_back('\t');
        out.push_back('<');
        out.append(name_);
        out.push_back(' ');
        bool const plain = detail::plainElement(*this);
        if (!plain) {
            detail::appendIdAndClasses(out, *this, context);
            detail::appendOpacityAndClip(out, *this, context);
        }
        attributes_.append(out);
        bool const titled = !title.empty() || !desc.empty();
        if (children_.empty() && !titled) {
            out.append(inline_form ? "/>" : "/>\n");
            return;
        }
        if (inline_form || writesInline()) {
            // Character data around: no blank may be added between the pieces.
            out.push_back('>');
            detail::appendTitleAndDesc(out, *this);
            children_.appendInline(out, layout, inside);
            out.append("</");
            out.append(name_);
            out.append(inline_form ? ">" : ">\n");
            return;
        }
        detail::appendOpenTagEnd(out);
        detail::appendTitleAndDescLines(out, title, desc);
        children_.append(out, layout, inside);
        detail::appendCloseTagLine(out, name_);
    }

    /// A link inside a link is refused: viewers disagree on which a click follows.
    void refuseLinkInLink(detail::WriteContext const& context) const {
        if (context.inside_link && holdsLink()) detail::refuseNode(name_, "a link inside a link is refused");
    }

    void collectIds(detail::FoundIds& ids) const {
        detail::collectContainerIds(*this, children_, ids, name_ == "path");
    }

    void checkReferences(detail::WriteContext const& context) const {
        refuseLinkInLink(context);
        detail::WriteContext inside = context;
        inside.inside_link = context.inside_link || isLink();
        detail::checkContainerReferences(*this, children_, inside);
    }

    std::string name_;
    detail::dtd::ElementEntry const* entry_ = nullptr;
    detail::AttributeList attributes_;
    detail::Children children_;
    detail::dtd::ChildSequence child_order_;  // the elements held, in order
    bool holds_text_ = false;
    bool holds_text_node_ = false;  // a child is a node whose element may hold text
    bool holds_link_ = false;       // a child is a link or holds one

    friend void detail::checkNodeInContainer(Node const& node);
    friend void detail::checkNodeIn(Node const& node, std::string_view parent_name);
    friend detail::AttributeList const& detail::attributesOf(Node const& node);
    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Node>;
};

namespace detail {

inline void checkNodeInContainer(Node const& node) {
    node.checkComplete();
    // The root, a group, a link, defs and the content of a pattern, a marker
    // or a symbol all hold the same elements, those of a group.
    constexpr dtd::ElementEntry const* group = dtd::findElement("g");
    if (!dtd::allowsChild(*group, *node.entry_))
        refuseNode(node.name_, "SVG 1.1 lets no group, link, defs or root hold it");
}

inline void checkNodeIn(Node const& node, std::string_view parent_name) {
    node.checkComplete();
    if (!dtd::allowsChild(*dtd::findElement(parent_name), *node.entry_))
        refuseNode(node.name_, std::string("SVG 1.1 does not let a ").append(parent_name).append(" hold it"));
}

inline AttributeList const& attributesOf(Node const& node) { return node.attributes_; }

}  // namespace detail
}  // namespace svg
