// The filter primitives but lighting: each a small value with the attributes
// SVG 1.1 gives it, lengths in the user units of the element filtered, mapped.
// Each writes its inputs first, then its own attributes in the order listed
// at it, then its result; a value SVG 1.1 refuses writes nothing.
#pragma once

#include "color.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "errors.hpp"
#include "filter_primitive.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "paint.hpp"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// A blur, its standard deviation in user units along x and y, scaled by the
/// size of the layout's scale: `<feGaussianBlur [in] stdDeviation />`.
class GaussianBlur : public detail::OneInputPrimitive<GaussianBlur> {
public:
    static constexpr std::string_view element_name = "feGaussianBlur";

    explicit GaussianBlur(double std_dev) : x(std_dev), y(std_dev) {}
    GaussianBlur(double std_dev_x, double std_dev_y) : x(std_dev_x), y(std_dev_y) {}

    double x;
    double y;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const& layout) const {
        detail::appendNumberPair(out, "stdDeviation", translateLength(x, layout), translateLength(y, layout),
                                 true);
    }

    friend class detail::PrimitiveOf<GaussianBlur>;
};

/// A move by a displacement in user units, mapped as one: what moves up on
/// the user's page moves up in the file too: `<feOffset [in] dx dy />`.
class Offset : public detail::OneInputPrimitive<Offset> {
public:
    static constexpr std::string_view element_name = "feOffset";

    Offset(double displacement_x, double displacement_y) : dx(displacement_x), dy(displacement_y) {}

    double dx;
    double dy;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const& layout) const {
        double const x = translateScale(dx, layout), y = translateScale(dy, layout);
        detail::appendFiniteAttribute(out, "dx", detail::mirrorsX(layout) ? -x : x);
        detail::appendFiniteAttribute(out, "dy", detail::mirrorsY(layout) ? -y : y);
    }

    friend class detail::PrimitiveOf<Offset>;
};

/// The filter region filled with one colour: `<feFlood flood-color
/// flood-opacity />`; the opacity clamped to [0, 1], and a transparent
/// colour writes an opacity of 0 alone.
class Flood : public detail::SourcePrimitive<Flood> {
public:
    static constexpr std::string_view element_name = "feFlood";

    Flood(Color flood_color, double flood_opacity) : color(flood_color), opacity(flood_opacity) {}

    Color color;
    double opacity;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        if (!color.transparent) {
            out.append("flood-color=\"");
            detail::appendColor(out, color);
            out.append("\" ");
        }
        out.commit(detail::writeOpacity(out.reserve(detail::maxOpacityAttributeLength("flood-opacity")),
                                        "flood-opacity", color.transparent ? 0 : opacity));
    }

    friend class detail::PrimitiveOf<Flood>;
};

/// How Composite puts in over in2.
enum class CompositeOperator { Over, In, Out, Atop, Xor, Arithmetic };

/// Two inputs combined by Porter-Duff operator, or arithmetic's
/// k1·in·in2 + k2·in + k3·in2 + k4: `<feComposite in in2 operator [k1 k2 k3 k4] />`.
class Composite : public detail::TwoInputPrimitive<Composite> {
public:
    static constexpr std::string_view element_name = "feComposite";

    Composite(CompositeOperator composite_operator, In first, In second)
        : TwoInputPrimitive(std::move(first), std::move(second)), op(composite_operator) {}

    /// The arithmetic operator with its four factors; a factor that is not finite is not written (0).
    Composite& arithmetic(double factor1, double factor2, double factor3, double factor4) {
        op = CompositeOperator::Arithmetic;
        k = {factor1, factor2, factor3, factor4};
        return *this;
    }

    CompositeOperator op;
    std::array<double, 4> k{};  // written with the arithmetic operator only

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        static constexpr std::string_view names[] = {"over", "in", "out", "atop", "xor", "arithmetic"};
        detail::appendKeyword(out, "operator", op, names);
        if (op != CompositeOperator::Arithmetic) return;
        static constexpr std::string_view factor_names[] = {"k1", "k2", "k3", "k4"};
        for (std::size_t i = 0; i < 4; ++i) detail::appendFiniteAttribute(out, factor_names[i], k[i]);
    }

    friend class detail::PrimitiveOf<Composite>;
};

/// Its inputs drawn over each other, the first at the bottom: `<feMerge>`
/// holding `<feMergeNode in />` for each.
class Merge : public detail::PrimitiveOf<Merge> {
public:
    static constexpr std::string_view element_name = "feMerge";

    Merge(std::initializer_list<In> merged) : inputs(merged) {}
    explicit Merge(std::vector<In> merged) : inputs(std::move(merged)) {}

    std::vector<In> inputs;

private:
    void appendInputs(detail::TextBuffer&) const {}

    template <typename Take>
    void visitInputs(Take& take) const {
        for (In const& input : inputs) take(input);
    }

    void appendOwnAttributes(detail::TextBuffer&, Layout const&) const {}

    bool hasContent() const { return !inputs.empty(); }

    void appendContent(detail::TextBuffer& out, Layout const&) const {
        for (In const& input : inputs) {
            detail::appendElemStart(out, "feMergeNode");
            detail::appendInput(out, "in", input);
            detail::appendEmptyElemEnd(out);
        }
    }

    friend class detail::PrimitiveOf<Merge>;
};

/// A change of colours by a matrix: `<feColorMatrix [in] type [values] />`.
/// Made by one of its four functions; values that SVG 1.1 refuses (a number
/// that is not finite, a saturation outside 0 to 1) write no values, which
/// leaves the colours as they are.
class ColorMatrix : public detail::OneInputPrimitive<ColorMatrix> {
public:
    static constexpr std::string_view element_name = "feColorMatrix";

    enum class Type { Matrix, Saturate, HueRotate, LuminanceToAlpha };

    /// Four rows of five: each of R, G, B and A from r, g, b, a and 1.
    static ColorMatrix matrix(std::array<double, 20> const& rows) {
        return ColorMatrix(Type::Matrix, std::vector<double>(rows.begin(), rows.end()));
    }
    static ColorMatrix saturate(double saturation) { return ColorMatrix(Type::Saturate, {saturation}); }
    static ColorMatrix hueRotate(double degrees) { return ColorMatrix(Type::HueRotate, {degrees}); }
    static ColorMatrix luminanceToAlpha() { return ColorMatrix(Type::LuminanceToAlpha, {}); }

    Type type;
    std::vector<double> values;

private:
    ColorMatrix(Type matrix_type, std::vector<double> matrix_values)
        : type(matrix_type), values(std::move(matrix_values)) {}

    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        static constexpr std::string_view names[] = {"matrix", "saturate", "hueRotate", "luminanceToAlpha"};
        detail::appendKeyword(out, "type", type, names);
        if (type == Type::Saturate && !values.empty() &&
            (detail::negativeBits(detail::bitsOf(values[0])) || values[0] > 1))
            return;
        detail::appendNumberList(out, "values", values);
    }

    friend class detail::PrimitiveOf<ColorMatrix>;
};

/// How Blend mixes in over in2.
enum class BlendMode { Normal, Multiply, Screen, Darken, Lighten };

/// Two inputs blended: `<feBlend in in2 mode />`.
class Blend : public detail::TwoInputPrimitive<Blend> {
public:
    static constexpr std::string_view element_name = "feBlend";

    Blend(BlendMode blend_mode, In first, In second)
        : TwoInputPrimitive(std::move(first), std::move(second)), mode(blend_mode) {}

    BlendMode mode;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        static constexpr std::string_view names[] = {"normal", "multiply", "screen", "darken", "lighten"};
        detail::appendKeyword(out, "mode", mode, names);
    }

    friend class detail::PrimitiveOf<Blend>;
};

/// Whether Morphology thins or fattens.
enum class MorphologyOperator { Erode, Dilate };

/// Thinning or fattening by a radius in user units, scaled by the size of
/// the scale: `<feMorphology [in] operator radius />`; a negative radius writes none.
class Morphology : public detail::OneInputPrimitive<Morphology> {
public:
    static constexpr std::string_view element_name = "feMorphology";

    Morphology(MorphologyOperator morphology_operator, double morphology_radius)
        : op(morphology_operator), radius(morphology_radius) {}

    MorphologyOperator op;
    double radius;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const& layout) const {
        static constexpr std::string_view names[] = {"erode", "dilate"};
        detail::appendKeyword(out, "operator", op, names);
        detail::appendNonNegativeAttribute(out, "radius", translateLength(radius, layout));
    }

    friend class detail::PrimitiveOf<Morphology>;
};

/// Perlin noise at a base frequency per user unit, divided by the size of
/// the scale so that the noise keeps its look on the user's page:
/// `<feTurbulence baseFrequency [numOctaves] [seed] [type] [stitchTiles] />`.
class Turbulence : public detail::SourcePrimitive<Turbulence> {
public:
    static constexpr std::string_view element_name = "feTurbulence";

    enum class Type { FractalNoise, Turbulence };

    explicit Turbulence(double base_frequency) : frequency_x(base_frequency), frequency_y(base_frequency) {}
    Turbulence(double base_frequency_x, double base_frequency_y)
        : frequency_x(base_frequency_x), frequency_y(base_frequency_y) {}

    /// A negative count writes none.
    Turbulence& withOctaves(int count) {
        octaves = count;
        return *this;
    }
    Turbulence& withSeed(double value) {
        seed = value;
        return *this;
    }
    Turbulence& withType(Type value) {
        type = value;
        return *this;
    }
    /// stitchTiles="stitch" when true, "noStitch" when false.
    Turbulence& withStitchTiles(bool value) {
        stitch_tiles = value;
        return *this;
    }

    double frequency_x;
    double frequency_y;
    std::optional<int> octaves;
    std::optional<double> seed;
    std::optional<Type> type;
    std::optional<bool> stitch_tiles;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const& layout) const {
        double const scale = detail::magnitudeOf(layout.scale);
        detail::appendNumberPair(out, "baseFrequency", frequency_x / scale, frequency_y / scale, true);
        if (octaves && *octaves >= 0) detail::appendAttribute(out, "numOctaves", *octaves, "");
        if (seed) detail::appendFiniteAttribute(out, "seed", *seed);
        static constexpr std::string_view names[] = {"fractalNoise", "turbulence"};
        if (type) detail::appendKeyword(out, "type", *type, names);
        if (stitch_tiles) out.append(*stitch_tiles ? "stitchTiles=\"stitch\" " : "stitchTiles=\"noStitch\" ");
    }

    friend class detail::PrimitiveOf<Turbulence>;
};

/// How ComponentTransfer maps one colour channel: made by one of its
/// functions, written `<feFuncX type … />`; a number that is not finite, or
/// an empty table, writes nothing in its place.
struct TransferFunction {
    enum class Type { Identity, Table, Discrete, Linear, Gamma };

    static TransferFunction identity() { return TransferFunction(Type::Identity, {}); }
    /// The channel's value interpolated among the values: tableValues.
    static TransferFunction table(std::vector<double> values) {
        return TransferFunction(Type::Table, std::move(values));
    }
    /// The channel's value stepped among the values: tableValues.
    static TransferFunction discrete(std::vector<double> values) {
        return TransferFunction(Type::Discrete, std::move(values));
    }
    /// slope·C + intercept.
    static TransferFunction linear(double slope, double intercept) {
        return TransferFunction(Type::Linear, {slope, intercept});
    }
    /// amplitude·C^exponent + offset.
    static TransferFunction gamma(double amplitude, double exponent, double offset) {
        return TransferFunction(Type::Gamma, {amplitude, exponent, offset});
    }

    Type type;
    std::vector<double> values;

private:
    TransferFunction(Type function_type, std::vector<double> function_values)
        : type(function_type), values(std::move(function_values)) {}
};

/// Each colour channel mapped by a function of its own; a channel without
/// one is left as it is: `<feComponentTransfer [in]>` holding feFuncR,
/// feFuncG, feFuncB and feFuncA, in that order, for those set.
class ComponentTransfer : public detail::OneInputPrimitive<ComponentTransfer> {
public:
    static constexpr std::string_view element_name = "feComponentTransfer";

    ComponentTransfer& withRed(TransferFunction function) {
        red = std::move(function);
        return *this;
    }
    ComponentTransfer& withGreen(TransferFunction function) {
        green = std::move(function);
        return *this;
    }
    ComponentTransfer& withBlue(TransferFunction function) {
        blue = std::move(function);
        return *this;
    }
    ComponentTransfer& withAlpha(TransferFunction function) {
        alpha = std::move(function);
        return *this;
    }

    std::optional<TransferFunction> red;
    std::optional<TransferFunction> green;
    std::optional<TransferFunction> blue;
    std::optional<TransferFunction> alpha;

private:
    void appendOwnAttributes(detail::TextBuffer&, Layout const&) const {}

    bool hasContent() const { return red || green || blue || alpha; }

    static void appendFunction(detail::TextBuffer& out, std::string_view name,
                               std::optional<TransferFunction> const& function) {
        if (!function) return;
        using Type = TransferFunction::Type;
        static constexpr std::string_view names[] = {"identity", "table", "discrete", "linear", "gamma"};
        detail::appendElemStart(out, name);
        detail::appendKeyword(out, "type", function->type, names);
        std::vector<double> const& values = function->values;
        if (function->type == Type::Table || function->type == Type::Discrete)
            detail::appendNumberList(out, "tableValues", values);
        if (function->type == Type::Linear) {
            detail::appendFiniteAttribute(out, "slope", values[0]);
            detail::appendFiniteAttribute(out, "intercept", values[1]);
        }
        if (function->type == Type::Gamma) {
            detail::appendFiniteAttribute(out, "amplitude", values[0]);
            detail::appendFiniteAttribute(out, "exponent", values[1]);
            detail::appendFiniteAttribute(out, "offset", values[2]);
        }
        detail::appendEmptyElemEnd(out);
    }

    void appendContent(detail::TextBuffer& out, Layout const&) const {
        appendFunction(out, "feFuncR", red);
        appendFunction(out, "feFuncG", green);
        appendFunction(out, "feFuncB", blue);
        appendFunction(out, "feFuncA", alpha);
    }

    friend class detail::PrimitiveOf<ComponentTransfer>;
};

/// A colour channel of an image.
enum class Channel { R, G, B, A };

/// in displaced by the channels of in2, scale in user units scaled by the
/// size of the scale: `<feDisplacementMap in in2 scale xChannelSelector yChannelSelector />`.
class DisplacementMap : public detail::TwoInputPrimitive<DisplacementMap> {
public:
    static constexpr std::string_view element_name = "feDisplacementMap";

    DisplacementMap(In first, In map, double displacement_scale, Channel x_channel, Channel y_channel)
        : TwoInputPrimitive(std::move(first), std::move(map)),
          scale(displacement_scale),
          x(x_channel),
          y(y_channel) {}

    double scale;
    Channel x;
    Channel y;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const& layout) const {
        static constexpr std::string_view names[] = {"R", "G", "B", "A"};
        detail::appendFiniteAttribute(out, "scale", translateLength(scale, layout));
        detail::appendKeyword(out, "xChannelSelector", x, names);
        detail::appendKeyword(out, "yChannelSelector", y, names);
    }

    friend class detail::PrimitiveOf<DisplacementMap>;
};

/// The input repeated over the primitive's region: `<feTile [in] />`.
class Tile : public detail::OneInputPrimitive<Tile> {
public:
    static constexpr std::string_view element_name = "feTile";

private:
    void appendOwnAttributes(detail::TextBuffer&, Layout const&) const {}

    friend class detail::PrimitiveOf<Tile>;
};

/// What a ConvolveMatrix reads beyond the input's edges.
enum class EdgeMode { Duplicate, Wrap, None };

namespace detail {

/// Throws std::invalid_argument for a kernel that SVG 1.1 refuses.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseKernel(std::string_view why) {
    fail<std::invalid_argument>(std::string("the convolution kernel is refused: ").append(why));
}

}  // namespace detail

/// A convolution of the input's pixels by a kernel of order_x by order_y
/// values, row by row: `<feConvolveMatrix [in] order kernelMatrix [divisor]
/// [bias] [targetX] [targetY] [edgeMode] [preserveAlpha] />`. The kernel is
/// in pixels and is not mapped.
class ConvolveMatrix : public detail::OneInputPrimitive<ConvolveMatrix> {
public:
    static constexpr std::string_view element_name = "feConvolveMatrix";

    /// Throws std::invalid_argument for an order below 1, a kernel that does
    /// not hold order_x·order_y values, and a value that is not finite:
    /// SVG 1.1 wants the kernel.
    ConvolveMatrix(int kernel_order_x, int kernel_order_y, std::vector<double> kernel_values)
        : order_x(kernel_order_x), order_y(kernel_order_y), kernel(std::move(kernel_values)) {
        if (order_x < 1 || order_y < 1) detail::refuseKernel("its order is 1 or more");
        if (kernel.size() != static_cast<std::size_t>(order_x) * static_cast<std::size_t>(order_y))
            detail::refuseKernel("it holds order x times order y values");
        if (!detail::allFinite(kernel)) detail::refuseKernel("its values are finite numbers");
    }

    /// A square kernel.
    ConvolveMatrix(int kernel_order, std::vector<double> kernel_values)
        : ConvolveMatrix(kernel_order, kernel_order, std::move(kernel_values)) {}

    /// Zero or a value that is not finite writes none.
    ConvolveMatrix& withDivisor(double value) {
        divisor = value;
        return *this;
    }
    ConvolveMatrix& withBias(double value) {
        bias = value;
        return *this;
    }
    /// The kernel's cell over each pixel: a target outside the kernel writes none.
    ConvolveMatrix& withTarget(int x, int y) {
        target_x = x;
        target_y = y;
        return *this;
    }
    ConvolveMatrix& withEdgeMode(EdgeMode value) {
        edge_mode = value;
        return *this;
    }
    ConvolveMatrix& withPreserveAlpha(bool value) {
        preserve_alpha = value;
        return *this;
    }

    int order_x;
    int order_y;
    std::vector<double> kernel;
    std::optional<double> divisor;
    std::optional<double> bias;
    std::optional<int> target_x;
    std::optional<int> target_y;
    std::optional<EdgeMode> edge_mode;
    std::optional<bool> preserve_alpha;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        out.append("order=\"");
        detail::appendInteger(out, order_x);
        if (order_y != order_x) {
            out.push_back(' ');
            detail::appendInteger(out, order_y);
        }
        out.append("\" ");
        detail::appendNumberList(out, "kernelMatrix", kernel);
        if (divisor && detail::bitsOf(*divisor) << 1 != 0)
            detail::appendFiniteAttribute(out, "divisor", *divisor);
        if (bias) detail::appendFiniteAttribute(out, "bias", *bias);
        if (target_x && *target_x >= 0 && *target_x < order_x)
            detail::appendAttribute(out, "targetX", *target_x, "");
        if (target_y && *target_y >= 0 && *target_y < order_y)
            detail::appendAttribute(out, "targetY", *target_y, "");
        static constexpr std::string_view names[] = {"duplicate", "wrap", "none"};
        if (edge_mode) detail::appendKeyword(out, "edgeMode", *edge_mode, names);
        if (preserve_alpha)
            out.append(*preserve_alpha ? "preserveAlpha=\"true\" " : "preserveAlpha=\"false\" ");
    }

    friend class detail::PrimitiveOf<ConvolveMatrix>;
};

}  // namespace svg
