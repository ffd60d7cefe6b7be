// Filters: primitives that blur, move, colour and light what an element
// draws, in order, each taking earlier results in; and three ready ones.
#pragma once

#include "color.hpp"
#include "detail/children.hpp"
#include "detail/compiler.hpp"
#include "detail/definition.hpp"
#include "detail/dtd.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "effect_region.hpp"
#include "errors.hpp"
#include "filter_lighting.hpp"
#include "filter_primitive.hpp"
#include "filter_primitives.hpp"
#include "geometry.hpp"
#include "gradient.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "node.hpp"
#include "rectangle.hpp"
#include "ref.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace svg {

namespace detail {

/// Throws std::invalid_argument for an input that names no earlier result.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseUnknownInput(std::string const& name) {
    fail<std::invalid_argument>("the filter input \"" + name +
                                "\" is refused: no earlier primitive of the filter gave it as its result");
}

/// Whether Kind is one of the library's filter primitives.
template <typename Kind>
inline constexpr bool is_filter_primitive = std::is_base_of_v<PrimitiveOf<Kind>, Kind>;

}  // namespace detail

/// Primitives applied in the order added to what an element draws, within a
/// region: by default SVG's, the element's box grown by a tenth on each side.
/// Written `<filter id [filterUnits] [x y width height] >`, the primitives'
/// lines, `</filter>`. Values of the primitives are in the user units of the
/// element filtered.
class Filter : public detail::Definition,
               public detail::SerializeableOf<Filter>,
               public detail::AttributeSetter<Filter>,
               public detail::RegionSetters<Filter> {
public:
    static constexpr std::string_view element_name = "filter";

    static constexpr DefinitionKind definition_kind = DefinitionKind::Filter;

    /// Throws std::invalid_argument for an empty id.
    explicit Filter(Id id) : Definition(std::move(id)) {}

    /// Appends a primitive. Throws std::invalid_argument, and changes
    /// nothing, when an input names a result that no primitive added before
    /// gave.
    template <typename Primitive, typename = std::enable_if_t<detail::is_filter_primitive<Primitive>>>
    Filter& operator<<(Primitive const& primitive) {
        primitive.forEachInput([this](In const& input) {
            if (input.namesResult() && !givesResult(input.resultName()))
                detail::refuseUnknownInput(input.resultName());
        });
        results_.reserve(results_.size() + 1);
        children_.addAnywhere(primitive);
        if (!primitive.resultName().empty()) results_.push_back(primitive.resultName());
        return *this;
    }

    /// Appends an element that the library does not model, a feImage say, or
    /// a title; a result it names (an ASCII name) is one that later
    /// primitives may take in, while its own inputs are its own affair.
    /// Throws std::invalid_argument, and changes nothing, for a node that a
    /// filter may not hold or that is not complete (see Node). A template, as
    /// the ready filters are: what a body instantiates is compiled into every
    /// program that includes the library, and there it changed how the
    /// compiler built the shapes' own writing.
    template <typename Child, std::enable_if_t<std::is_same_v<Child, Node>, int> = 0>
    Filter& operator<<(Child const& node) {
        detail::checkNodeIn(node, "filter");
        std::string_view const result = nodeResult(node);
        results_.reserve(results_.size() + 1);
        children_.addAnywhere(node);
        if (!result.empty()) results_.emplace_back(result);
        return *this;
    }

    /// A shadow of the element's shape: its alpha blurred by the standard
    /// deviation, moved by dx, dy in user units, in the colour and opacity,
    /// drawn under the element. SVG 1.1 has no shadow of its own, so it is a
    /// blur, an offset, a flood, a composite and a merge, in a region of the
    /// box grown by half of it on each side.
    template <typename = void>
    static Filter dropShadow(Id id, double dx, double dy, double blur, Color color, double opacity);

    /// The element blurred by the standard deviation in user units.
    template <typename = void>
    static Filter blur(Id id, double std_dev);

    /// A halo of the colour around the element's shape, as wide as the
    /// radius in user units, drawn under the element, in a region of the box
    /// grown by half of it on each side.
    template <typename = void>
    static Filter glow(Id id, double radius, Color color);

    /// The corner and size of a region, and whether in user units.
    using Region = EffectRegion;

    std::optional<Region> region;

    /// The element levels the filter writes, its own included.
    std::size_t levels() const { return 1 + children_.levels(); }

private:
    /// The value of the node's result attribute, when it is an ASCII name.
    static std::string_view nodeResult(Node const& node) {
        std::string_view const text = detail::attributesOf(node).text();
        constexpr std::string_view start = "result=\"";
        for (std::size_t at = text.find(start); at != std::string_view::npos; at = text.find(start, at + 1)) {
            if (at != 0 && text[at - 1] != ' ') continue;
            std::size_t const value_at = at + start.size();
            std::string_view const value = text.substr(value_at, text.find('"', value_at) - value_at);
            return detail::isAsciiName(value) ? value : std::string_view();
        }
        return {};
    }

    bool givesResult(std::string const& name) const {
        for (std::string const& result : results_)
            if (result == name) return true;
        return false;
    }

    bool needsXlink() const { return attributes.needsXlink() || children_.needsXlink(); }

    void collectIds(detail::FoundIds& ids) const {
        collectOwnId(ids);
        children_.collectIds(ids);
    }

    void checkReferences(detail::WriteContext const& context) const { children_.checkReferences(context); }

    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::appendDefinitionStart(out, "filter", *this, context);
        if (region) detail::appendEffectRegion(out, *region, "filterUnits", layout);
        attributes.append(out);
        detail::appendOpenTagEnd(out);
        children_.append(out, layout, context);
        detail::appendCloseTagLine(out, "filter");
    }

    detail::Children children_;         // the primitives and nodes, in the order added
    std::vector<std::string> results_;  // the results given so far

    friend class detail::Drawing;
    friend class detail::SerializeableOf<Filter>;
};

template <typename>
inline Filter Filter::dropShadow(Id id, double dx, double dy, double blur, Color color, double opacity) {
    Filter shadow(std::move(id));
    shadow.withRegion(BoxPoint(-0.5, -0.5), 2, 2);
    shadow << GaussianBlur(blur).withInput(In::SourceAlpha).result("blur") << Offset(dx, dy).result("offset")
           << Flood(color, opacity).result("color")
           << Composite(CompositeOperator::In, "color", "offset").result("shadow")
           << Merge{"shadow", In::SourceGraphic};
    return shadow;
}

template <typename>
inline Filter Filter::blur(Id id, double std_dev) {
    Filter blurred(std::move(id));
    blurred << GaussianBlur(std_dev);
    return blurred;
}

template <typename>
inline Filter Filter::glow(Id id, double radius, Color color) {
    Filter halo(std::move(id));
    halo.withRegion(BoxPoint(-0.5, -0.5), 2, 2);
    halo << Morphology(MorphologyOperator::Dilate, radius).withInput(In::SourceAlpha).result("spread")
         << GaussianBlur(radius / 2).result("blur") << Flood(color, 1).result("color")
         << Composite(CompositeOperator::In, "color", "blur").result("glow")
         << Merge{"glow", In::SourceGraphic};
    return halo;
}

}  // namespace svg
