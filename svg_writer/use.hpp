// A use: a symbol drawn at a point, or an element of the drawing drawn again.
#pragma once

#include "detail/compiler.hpp"
#include "detail/paint_for_children.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "element.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "rectangle.hpp"
#include "ref.hpp"
#include "transform.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

namespace detail {
class Drawing;
template <typename>
class HeldCopy;
}  // namespace detail

/// A Symbol added to the document before, drawn with its (0, 0) at a user
/// point: one short line for each mark of a scatter plot. Or an element added
/// before with an id (`Ref(Id("dot"))`), which stands where it was drawn:
/// then the point is a displacement in user units, (0, 0) drawing it in place.
/// A fill, a stroke or a font set on the use paints what leaves its own
/// inherited: one symbol, many colours. The document that holds a use
/// declares the xlink namespace.
class Use : public detail::SerializeableOf<Use>,
            public Element,
            public detail::ElementSetters<Use>,
            public detail::PaintForChildren<Use> {
public:
    static constexpr std::string_view element_name = "use";

    Use(Ref used, Point const& at) : symbol(used), position(at) {}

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

    /// The user width and height that a symbol with a view box is fitted
    /// into: the view box's corner then goes to the point, and the box fills
    /// the user rectangle from there, as a Rectangle's. A width or height that
    /// is negative or not finite writes neither; a use of an element, which
    /// SVG does not size, writes neither.
    Use& withSize(double width, double height) {
        size = Dimensions(width, height);
        return *this;
    }

    /// A use writes xlink:href.
    bool needsXlink() const { return true; }

    /// The element levels the use writes: its own, its title and description,
    /// and a group around it for its clip and its mask.
    std::size_t levels() const {
        return 1 + detail::innerLevels(*this) + (clip || attributes.mask() != nullptr ? 1 : 0);
    }

    Ref symbol;           // a symbol, or an element of the drawing
    Point position;       // for an element, a displacement
    Transform transform;  // in user units, as a group's
    std::optional<Dimensions> size;

private:
    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        Ref const* mask = attributes.mask();
        if (!clip && mask == nullptr) {
            appendUse(out, layout, context);
            return;
        }
        // SVG clips and masks a use after moving it to x and y, and turning
        // it: the clip or the mask would move with each mark (and librsvg
        // draws a masked use of a symbol not at all). On a group around it,
        // they stay in the drawing's coordinates. Inline, as before the mask
        // was: out of line, the plain use above was measured 15 % slower.
        detail::appendElemStart(out, "g");
        if (clip) detail::appendReferenceAttribute(out, "clip-path", *clip, detail::clip_reference, context);
        if (mask) detail::appendReferenceAttribute(out, "mask", *mask, detail::mask_reference, context);
        detail::appendOpenTagEnd(out);
        appendUse(out, layout, context);
        detail::appendCloseTagLine(out, "g");
    }

    /// The use's own line, without its clip and its mask.
    void appendUse(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendElemStart(out, "use");
        detail::appendIdAndClasses(out, *this, context);
        out.append("xlink:href=\"");
        bool const element = detail::appendUsedName(out, symbol, context);
        out.append("\" ");
        if (element) {
            appendDisplacement(out, layout);
        } else if (size && usableLength(size->width) && usableLength(size->height)) {
            appendViewport(out, layout, *size);
        } else {
            char* cursor =
                out.reserve(detail::maxNumberAttributeLength("x") + detail::maxNumberAttributeLength("y"));
            cursor = detail::writeNumberAttribute(cursor, "x", translateX(position.x, layout));
            out.commit(detail::writeNumberAttribute(cursor, "y", translateY(position.y, layout)));
        }
        detail::appendPaintForChildren(out, *this, layout, context);
        out.commit(detail::writeElementOpacity(out.reserve(detail::max_element_opacity_run), *this));
        if (Ref const* filter = attributes.filter())
            detail::appendReferenceAttribute(out, "filter", *filter, detail::filter_reference, context);
        detail::appendTransformAttribute(out, transform, layout);
        attributes.append(out);
        detail::appendElementEnd(out, *this, "use", layout, context);
    }

    /// A width or height SVG takes: finite and not below zero.
    static bool usableLength(double length) {
        std::uint64_t const bits = detail::bitsOf(length);
        return detail::finiteBits(bits) && !detail::negativeBits(bits);
    }

    /// x and y of an element's use: the position as a displacement, scaled
    /// and turned around where the layout turns an axis, never shifted.
    SVG_WRITER_NOINLINE void appendDisplacement(detail::TextBuffer& out, Layout const& layout) const {
        double const x = detail::negatedIf(detail::mirrorsX(layout), translateScale(position.x, layout));
        double const y = detail::negatedIf(detail::mirrorsY(layout), translateScale(position.y, layout));
        char* cursor =
            out.reserve(detail::maxNumberAttributeLength("x") + detail::maxNumberAttributeLength("y"));
        cursor = detail::writeNumberAttribute(cursor, "x", detail::withoutNegativeZero(x));
        out.commit(detail::writeNumberAttribute(cursor, "y", detail::withoutNegativeZero(y)));
    }

    /// x, y, width and height of a sized use: the rectangle over the user
    /// ranges from the position, mapped and ordered as a Rectangle's.
    SVG_WRITER_NOINLINE void appendViewport(detail::TextBuffer& out, Layout const& layout,
                                            Dimensions const& box) const {
        detail::Interval const x = detail::intervalBetween(translateX(position.x, layout),
                                                           translateX(position.x + box.width, layout));
        detail::Interval const y = detail::intervalBetween(translateY(position.y, layout),
                                                           translateY(position.y + box.height, layout));
        char* cursor = out.reserve(
            detail::maxNumberAttributeLength("x") + detail::maxNumberAttributeLength("y") +
            detail::maxNumberAttributeLength("width") + detail::maxNumberAttributeLength("height"));
        cursor = detail::writeNumberAttribute(cursor, "x", x.start);
        cursor = detail::writeNumberAttribute(cursor, "y", y.start);
        cursor = detail::writeNumberAttribute(cursor, "width", x.length);
        out.commit(detail::writeNumberAttribute(cursor, "height", y.length));
    }

    void collectIds(detail::FoundIds& ids) const {
        if (!id.empty()) ids.add(id);
    }

    /// Checks the clip, then what is drawn, then the paint, as append writes them.
    void checkReferences(detail::WriteContext const& context) const {
        detail::checkClipFilterAndMask(*this, context);
        detail::checkUseReference(symbol, context);
        detail::checkPaintForChildren(*this, context);
    }

    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Use>;
};

}  // namespace svg
