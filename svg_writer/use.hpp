// A use: a symbol drawn at a point.
#pragma once

#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "ref.hpp"
#include "transform.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace svg {

namespace detail {
class Drawing;
template <typename>
class HeldCopy;
}  // namespace detail

/// A Symbol added to the document before, drawn with its (0, 0) at a user
/// point: one short line for each mark of a scatter plot. The document that
/// holds a use declares the xlink namespace.
class Use : public detail::SerializeableOf<Use>, public Element, public detail::ElementSetters<Use> {
public:
    Use(Ref used_symbol, Point const& at) : symbol(used_symbol), position(at) {}

    Use& withTransform(Transform value) {
        transform = std::move(value);
        return *this;
    }

    /// Turns the symbol about the point it is drawn at now, counter-clockwise
    /// on the page when y grows upwards; after any operation given before.
    /// The center stays where it was if the position changes later.
    Use& withRotation(double degrees) {
        transform.rotate(degrees, position);
        return *this;
    }

    /// A use writes xlink:href.
    bool needsXlink() const { return true; }

    /// The element levels the use writes: its own, its title and description,
    /// and a group around it for its clip.
    std::size_t levels() const { return 1 + detail::titleLevels(*this) + (clip ? 1 : 0); }

    Ref symbol;
    Point position;
    Transform transform;  // in user units, as a group's

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        if (!clip) {
            appendUse(out, layout, context);
            return;
        }
        // SVG clips a use after moving it to x and y, and turning it: the clip
        // would move with each mark. On a group around it, the clip stays in
        // the drawing's coordinates.
        detail::appendElemStart(out, "g");
        detail::appendReferenceAttribute(out, "clip-path", *clip, detail::clip_reference, context);
        detail::appendOpenTagEnd(out);
        appendUse(out, layout, context);
        detail::appendCloseTagLine(out, "g");
    }

    /// The use's own line, without its clip.
    void appendUse(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendElemStart(out, "use");
        detail::appendIdAndClasses(out, *this, context);
        out.append("xlink:href=\"");
        detail::appendSymbolName(out, symbol, context);
        out.append("\" ");
        char* cursor =
            out.reserve(detail::maxNumberAttributeLength("x") + detail::maxNumberAttributeLength("y"));
        cursor = detail::writeNumberAttribute(cursor, "x", translateX(position.x, layout));
        out.commit(detail::writeNumberAttribute(cursor, "y", translateY(position.y, layout)));
        out.commit(detail::writeElementOpacity(out.reserve(detail::max_element_opacity_run), *this));
        detail::appendTransformAttribute(out, transform, layout);
        detail::appendElementEnd(out, *this, "use");
    }

    void collectIds(std::vector<Id const*>& ids) const {
        if (!id.empty()) ids.push_back(&id);
    }

    /// Checks the clip, then the symbol, as append writes them.
    void checkReferences(detail::WriteContext const& context) const {
        if (clip) detail::checkReference(*clip, detail::clip_reference, context);
        detail::checkSymbolReference(symbol, context);
    }

    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Use>;
};

}  // namespace svg
