// The attributes a caller adds by name to an element the library models:
// held apart, so that an element without any carries one pointer, and
// refused where the library writes the attribute itself.
#pragma once

#include "../animation.hpp"
#include "../ref.hpp"
#include "attribute_list.hpp"
#include "boxed.hpp"
#include "compiler.hpp"
#include "rollback.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg::detail {

/// What the library may write on each element it models, by groups and by
/// the element's own attributes: what withAttribute refuses there, so that
/// no attribute is written twice and each property keeps one setter.
enum ModeledGroup : unsigned {
    element_properties = 1,  // class, opacity, clip-path (the id is refused for every element)
    paint_properties = 2,    // the fill's and the stroke's
    font_properties = 4,
    marker_properties = 8,
    transform_property = 16,
};

struct ModeledElement {
    std::string_view element;
    unsigned groups;
    std::string_view own;  // names, each followed by a blank
};

inline constexpr ModeledElement modeled_elements[] = {
    {"a", element_properties | paint_properties | font_properties | transform_property, "xlink:href target "},
    {"circle", element_properties | paint_properties, "cx cy r "},
    {"clipPath", 0, ""},
    {"defs", element_properties, ""},
    {"ellipse", element_properties | paint_properties, "cx cy rx ry "},
    {"filter", 0, "filterUnits x y width height "},
    {"g", element_properties | paint_properties | font_properties | transform_property, ""},
    {"image", element_properties, "x y width height xlink:href preserveAspectRatio image-rendering "},
    {"line", element_properties | paint_properties | marker_properties, "x1 y1 x2 y2 "},
    {"linearGradient", 0, "gradientUnits x1 y1 x2 y2 spreadMethod gradientTransform "},
    {"marker", 0, "markerUnits markerWidth markerHeight viewBox refX refY orient overflow "},
    {"mask", 0, "maskUnits x y width height maskContentUnits "},
    {"path", element_properties | paint_properties | marker_properties, "d "},
    {"pattern", 0, "patternUnits x y width height patternTransform "},
    {"polygon", element_properties | paint_properties | marker_properties, "points "},
    {"polyline", element_properties | paint_properties | marker_properties, "points "},
    {"radialGradient", 0, "gradientUnits cx cy r fx fy spreadMethod gradientTransform "},
    {"rect", element_properties | paint_properties, "x y width height "},
    {"svg", 0, "width height xmlns xmlns:xlink version viewBox preserveAspectRatio "},
    {"symbol", 0, "viewBox preserveAspectRatio overflow "},
    {"text", element_properties | paint_properties | font_properties | transform_property,
     "x y text-anchor dominant-baseline letter-spacing word-spacing "},
    {"use", element_properties | paint_properties | font_properties | transform_property,
     "xlink:href x y width height "},
};

inline constexpr std::string_view paint_property_names =
    "fill fill-opacity fill-rule stroke stroke-width stroke-opacity stroke-dasharray stroke-dashoffset "
    "stroke-linecap stroke-linejoin stroke-miterlimit ";
inline constexpr std::string_view font_property_names =
    "font-size font-family font-weight font-style text-decoration ";

/// Whether name is one of the names, each followed by a blank.
inline bool listsName(std::string_view names, std::string_view name) {
    for (std::size_t at = names.find(name); at != std::string_view::npos; at = names.find(name, at + 1)) {
        bool const starts = at == 0 || names[at - 1] == ' ';
        if (starts && at + name.size() < names.size() && names[at + name.size()] == ' ') return true;
    }
    return false;
}

/// Whether the library writes the attribute on the element itself.
inline bool libraryWrites(std::string_view element, std::string_view name) {
    for (ModeledElement const& modeled : modeled_elements) {
        if (modeled.element != element) continue;
        unsigned const groups = modeled.groups;
        return listsName(modeled.own, name) ||
               ((groups & element_properties) != 0 && listsName("class opacity clip-path ", name)) ||
               ((groups & paint_properties) != 0 && listsName(paint_property_names, name)) ||
               ((groups & font_properties) != 0 && listsName(font_property_names, name)) ||
               ((groups & marker_properties) != 0 &&
                listsName("marker-start marker-mid marker-end ", name)) ||
               ((groups & transform_property) != 0 && name == "transform");
    }
    return false;
}

/// The attributes added by name to an element, or none: a pointer to their
/// list, copied with the element.
class ExtraAttributes {
public:
    /// Checks name="value" for the element, as detail::checkExtraAttribute
    /// says and refusing what the library writes there itself, and adds it.
    /// Throws std::invalid_argument, and changes nothing, when refused.
    SVG_WRITER_NOINLINE void add(std::string_view element, std::string_view name, std::string_view value) {
        if (libraryWrites(element, name))
            refuseExtraAttribute(element, name, "the library writes it itself: set the property instead");
        if (name == "filter" && filter() != nullptr)
            refuseExtraAttribute(element, name, "withFilter set it: one of the two");
        if (name == "mask" && mask() != nullptr)
            refuseExtraAttribute(element, name, "withMask set it: one of the two");
        bool const first = !extras_;
        // A refused first attribute leaves no box behind: an element with none stays plain.
        undoOnFailure([&] { extras_.made().list.add(element, name, value, {}); },
                      [&] {
                          if (first) extras_.reset();
                      });
    }

    /// No attribute by name, no filter and no mask: the element may take its plain path.
    bool empty() const { return !extras_; }

    bool needsXlink() const { return extras_ && extras_->list.needsXlink(); }

    /// name="value" and a blank for each, in the order added; nothing when empty.
    void append(TextBuffer& out) const {
        if (extras_) extras_->list.append(out);
    }

    /// The filter and the mask the element is drawn through, kept here
    /// beside the attributes by name: most elements have none, and carry one
    /// pointer. Throws std::invalid_argument, and changes nothing, when the
    /// same was added by name: the element would carry two.
    void setFilter(Ref filter) { setReference(&Extras::filter, "filter", std::move(filter)); }
    void setMask(Ref mask) { setReference(&Extras::mask, "mask", std::move(mask)); }

    Ref const* filter() const { return extras_ && extras_->filter ? &*extras_->filter : nullptr; }
    Ref const* mask() const { return extras_ && extras_->mask ? &*extras_->mask : nullptr; }

    /// The element's animations, written as its children in the order added.
    void addAnimation(Animation animation) { extras_.made().animations.push_back(std::move(animation)); }

    /// The animations, or none.
    std::vector<Animation> const* animations() const {
        return extras_ && !extras_->animations.empty() ? &extras_->animations : nullptr;
    }

private:
    struct Extras {
        AttributeList list;
        std::optional<Ref> filter;
        std::optional<Ref> mask;
        std::vector<Animation> animations;
    };

    void setReference(std::optional<Ref> Extras::*which, std::string_view name, Ref value) {
        if (extras_ && extras_->list.holds(name))
            fail<std::invalid_argument>("a " + std::string(name) +
                                        " set on an element that has one by name is refused");
        extras_.made().*which = std::move(value);
    }

    Boxed<Extras> extras_;
};

/// The setter of the attributes added by name, for a Kind that holds them as
/// `attributes` and names its element `Kind::element_name`.
template <typename Kind>
class AttributeSetter {
public:
    /// Adds name="value", written as given (in SVG's units, not mapped) after
    /// the element's own attributes, in call order; a name added again takes
    /// the new value in its place. Throws std::invalid_argument, naming the
    /// element and the attribute, and changes nothing, for an attribute that
    /// SVG 1.1 does not allow on the element or a value it does not take
    /// there, an event attribute (on…), a script URL, an id (withId sets
    /// it), and one that the library writes there itself.
    Kind& withAttribute(std::string_view name, std::string_view value) {
        Kind& self = static_cast<Kind&>(*this);
        self.attributes.add(Kind::element_name, name, value);
        return self;
    }
};

}  // namespace svg::detail
