// A transform in the user's coordinate system, written as the SVG transform
// that does the same to the drawing under the layout: for a layout mapping M,
// a user transform T becomes M∘T∘M⁻¹, one operation at a time.
#pragma once

#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "geometry.hpp"
#include "serializeable.hpp"
#include "stroke_style.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace svg {

class Transform;

namespace detail {

inline void appendTransformList(TextBuffer& out, Transform const& transform, Layout const& layout);
inline void appendTransformAttribute(TextBuffer& out, Transform const& transform, Layout const& layout);

}  // namespace detail

/// A chain of operations in user units and degrees, applied as SVG applies a
/// transform list: the operation called last acts on the content first. An
/// angle is measured from the user's +x towards the user's +y, so it turns
/// counter-clockwise on the page when y grows upwards. A center defaults to
/// the user's (0, 0), wherever the layout puts it. Nothing is checked: a NaN
/// or infinite parameter is written as computed, a zero scale too.
class Transform : public Serializeable {
public:
    Transform() = default;

    Transform& translate(double dx, double dy) { return add(Kind::Translate, {dx, dy, 0, 0, 0, 0}); }

    Transform& rotate(double degrees, Point const& center = Point(0, 0)) {
        return add(Kind::Rotate, {degrees, 0, center.x, center.y, 0, 0});
    }

    Transform& scale(double kx, double ky, Point const& center = Point(0, 0)) {
        return add(Kind::Scale, {kx, ky, center.x, center.y, 0, 0});
    }

    Transform& scale(double k, Point const& center = Point(0, 0)) { return scale(k, k, center); }

    Transform& skewX(double degrees, Point const& center = Point(0, 0)) {
        return add(Kind::SkewX, {degrees, 0, center.x, center.y, 0, 0});
    }

    Transform& skewY(double degrees, Point const& center = Point(0, 0)) {
        return add(Kind::SkewY, {degrees, 0, center.x, center.y, 0, 0});
    }

    /// (x, y) to (a·x + c·y + e, b·x + d·y + f), all in user units.
    Transform& matrix(double a, double b, double c, double d, double e, double f) {
        return add(Kind::Matrix, {a, b, c, d, e, f});
    }

    /// No operation: writes no transform attribute at all.
    bool empty() const { return operations_.empty(); }

    /// The attribute `transform="…" `, or nothing when empty.
    std::string toString(Layout const& layout) const override {
        return detail::textOf(
            [&](detail::TextBuffer& out) { detail::appendTransformAttribute(out, *this, layout); });
    }

private:
    friend void detail::appendTransformList(detail::TextBuffer&, Transform const&, Layout const&);

    enum class Kind : std::uint8_t { Translate, Rotate, Scale, SkewX, SkewY, Matrix };

    struct Values {
        double v[6];
    };

    // Rotations, scales and skews keep their center in v[2] and v[3].
    struct Operation {
        Kind kind;
        Values values;
    };

    Transform& add(Kind kind, Values const& values) {
        operations_.push_back(Operation{kind, values});
        return *this;
    }

    std::vector<Operation> operations_;
};

namespace detail {

/// A transform's number: a negative zero (from flipping the sign of a zero)
/// is written "0", and a NaN "nan" whatever its sign bit, which a flip or an
/// operation on it may set. Decided on the bits, so that -ffast-math keeps it.
inline void appendTransformNumber(TextBuffer& out, double value) {
    std::uint64_t bits = bitsOf(value);
    if ((bits & ~sign_bit) > infinity_bits) bits &= ~sign_bit;
    appendNumber(out, withoutNegativeZero(doubleOf(bits)));
}

/// The value negated when asked: a flip of the sign bit, exact under any flags.
inline double negatedIf(bool flip, double value) { return flip ? doubleOf(bitsOf(value) ^ sign_bit) : value; }

/// The value as rounded once, opaque to the compiler: a sum of such values
/// cannot be reassociated or fused with a product under -ffast-math.
inline double settled(double value) {
    double const volatile kept = value;
    return kept;
}

inline void appendOperation(TextBuffer& out, std::string_view name, double const* values, std::size_t count) {
    out.append(name);
    out.push_back('(');
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) out.push_back(' ');
        appendTransformNumber(out, values[i]);
    }
    out.push_back(')');
}

/// The operations of a transform, separated by one blank, without the
/// attribute around them.
inline void appendTransformList(TextBuffer& out, Transform const& transform, Layout const& layout) {
    bool const flip_x = mirrorsX(layout), flip_y = mirrorsY(layout);
    bool const reverses = flip_x != flip_y;  // the layout turns angles the other way
    bool first = true;
    for (Transform::Operation const& operation : transform.operations_) {
        if (!first) out.push_back(' ');
        first = false;
        double const* const v = operation.values.v;
        if (operation.kind == Transform::Kind::Translate) {
            double const moved[2] = {negatedIf(flip_x, translateScale(v[0], layout)),
                                     negatedIf(flip_y, translateScale(v[1], layout))};
            appendOperation(out, "translate", moved, 2);
            continue;
        }
        if (operation.kind == Transform::Kind::Matrix) {
            // The linear part conjugated by the layout's diagonal: the scale
            // cancels, a mirrored axis flips the off-diagonal entries. The
            // translation is A·t + b - A·m·A⁻¹·b, b the mapped user origin.
            double const bx = translateX(0, layout), by = translateY(0, layout);
            double const a = v[0], b = negatedIf(reverses, v[1]), c = negatedIf(reverses, v[2]), d = v[3];
            double const tx = settled(negatedIf(flip_x, translateScale(v[4], layout)));
            double const ty = settled(negatedIf(flip_y, translateScale(v[5], layout)));
            double const moved_x = settled(settled(a * bx) + settled(c * by));
            double const moved_y = settled(settled(b * bx) + settled(d * by));
            double const written[6] = {
                a, b, c, d, settled(settled(tx + bx) - moved_x), settled(settled(ty + by) - moved_y)};
            appendOperation(out, "matrix", written, 6);
            continue;
        }
        double const center[2] = {translateX(v[2], layout), translateY(v[3], layout)};
        if (operation.kind == Transform::Kind::Rotate) {
            double const rotation[3] = {negatedIf(reverses, v[0]), center[0], center[1]};
            appendOperation(out, "rotate", rotation, 3);
            continue;
        }
        // A scale or skew about a point: SVG has one only about its (0, 0).
        appendOperation(out, "translate", center, 2);
        out.push_back(' ');
        if (operation.kind == Transform::Kind::Scale) {
            appendOperation(out, "scale", v, 2);
        } else {
            double const angle = negatedIf(reverses, v[0]);
            appendOperation(out, operation.kind == Transform::Kind::SkewX ? "skewX" : "skewY", &angle, 1);
        }
        out.push_back(' ');
        double const back[2] = {negatedIf(true, center[0]), negatedIf(true, center[1])};
        appendOperation(out, "translate", back, 2);
    }
}

/// `name="…" ` and its blank for an attribute that holds a transform list
/// (transform, patternTransform, gradientTransform), or nothing for an empty
/// transform.
inline void appendTransformListAttribute(TextBuffer& out, std::string_view name, Transform const& transform,
                                         Layout const& layout) {
    if (transform.empty()) return;
    out.append(name);
    out.append("=\"");
    appendTransformList(out, transform, layout);
    out.append("\" ");
}

/// `transform="…" ` and its blank, or nothing for an empty transform.
inline void appendTransformAttribute(TextBuffer& out, Transform const& transform, Layout const& layout) {
    appendTransformListAttribute(out, "transform", transform, layout);
}

}  // namespace detail
}  // namespace svg
