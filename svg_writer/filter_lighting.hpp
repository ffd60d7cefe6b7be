// Lighting filter primitives: the input's alpha taken as a surface, lit by a
// distant light, a point light or a spot light placed in user units, mapped.
#pragma once

#include "color.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "filter_primitive.hpp"
#include "geometry.hpp"
#include "markup.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace svg {

/// A light infinitely far away, from the azimuth, in degrees from the user's
/// +x towards the user's +y in the drawing's plane, and the elevation above
/// that plane. The azimuth is a direction and is mapped as one.
struct DistantLight {
    DistantLight(double light_azimuth, double light_elevation)
        : azimuth(light_azimuth), elevation(light_elevation) {}

    double azimuth;
    double elevation;
};

/// A light at a user point, z user units in front of the drawing.
struct PointLight {
    PointLight(Point const& light_at, double light_z) : at(light_at), z(light_z) {}

    Point at;
    double z;
};

/// A light at a user point and height, pointed at another, its intensity
/// falling off by the exponent and cut at the cone's half-angle in degrees.
struct SpotLight {
    SpotLight(Point const& light_at, double light_z, Point const& points_at, double points_at_z,
              double specular_exponent, double limiting_cone_angle)
        : at(light_at),
          z(light_z),
          target(points_at),
          target_z(points_at_z),
          exponent(specular_exponent),
          cone(limiting_cone_angle) {}

    Point at;
    double z;
    Point target;
    double target_z;
    double exponent;
    double cone;
};

namespace detail {

/// One of the three lights, kept as its numbers.
class LightSource {
public:
    LightSource(DistantLight const& light) : kind_(Kind::Distant), at_(0, 0), target_(0, 0) {
        numbers_[0] = light.azimuth;
        numbers_[1] = light.elevation;
    }
    LightSource(PointLight const& light) : kind_(Kind::Point), at_(light.at), target_(0, 0) {
        numbers_[0] = light.z;
    }
    LightSource(SpotLight const& light) : kind_(Kind::Spot), at_(light.at), target_(light.target) {
        numbers_[0] = light.z;
        numbers_[1] = light.target_z;
        numbers_[2] = light.exponent;
        numbers_[3] = light.cone;
    }

    /// The light's line: `<feDistantLight azimuth elevation />`, `<fePointLight
    /// x y z />` or `<feSpotLight x y z pointsAtX pointsAtY pointsAtZ
    /// specularExponent limitingConeAngle />`. Heights are scaled by the size
    /// of the scale: a light in front of the drawing stays in front.
    void append(TextBuffer& out, Layout const& layout) const {
        if (kind_ == Kind::Distant) {
            appendElemStart(out, "feDistantLight");
            appendFiniteAttribute(out, "azimuth", mappedAzimuth(numbers_[0], layout));
            appendFiniteAttribute(out, "elevation", numbers_[1]);
            appendEmptyElemEnd(out);
            return;
        }
        appendElemStart(out, kind_ == Kind::Point ? "fePointLight" : "feSpotLight");
        appendFiniteAttribute(out, "x", translateX(at_.x, layout));
        appendFiniteAttribute(out, "y", translateY(at_.y, layout));
        appendFiniteAttribute(out, "z", translateLength(numbers_[0], layout));
        if (kind_ == Kind::Spot) {
            appendFiniteAttribute(out, "pointsAtX", translateX(target_.x, layout));
            appendFiniteAttribute(out, "pointsAtY", translateY(target_.y, layout));
            appendFiniteAttribute(out, "pointsAtZ", translateLength(numbers_[1], layout));
            appendFiniteAttribute(out, "specularExponent", numbers_[2]);
            appendFiniteAttribute(out, "limitingConeAngle", numbers_[3]);
        }
        appendEmptyElemEnd(out);
    }

    /// The SVG angle of the direction (cos a, sin a) as the layout maps it:
    /// 180 - a where x turns around, -a where y does, exact in both.
    static double mappedAzimuth(double azimuth, Layout const& layout) {
        double angle = azimuth;
        if (reversesX(layout)) angle = 180 - angle;
        if (reversesY(layout)) angle = -angle;
        return angle;
    }

private:
    enum class Kind { Distant, Point, Spot };

    Kind kind_;
    Point at_;
    Point target_;
    double numbers_[4] = {};
};

/// What both lightings share: the light, the surface's height for an alpha
/// of 1 and the light's colour.
template <typename Kind>
class LightingOf : public OneInputPrimitive<Kind> {
public:
    Kind& withSurfaceScale(double value) {
        surface_scale = value;
        return static_cast<Kind&>(*this);
    }
    /// A transparent colour writes none.
    Kind& withColor(Color value) {
        color = value;
        return static_cast<Kind&>(*this);
    }

    LightSource light;
    std::optional<double> surface_scale;
    std::optional<Color> color;

protected:
    explicit LightingOf(LightSource light_source) : light(std::move(light_source)) {}

    void appendColor(TextBuffer& out) const {
        if (!color || color->transparent) return;
        out.append("lighting-color=\"");
        detail::appendColor(out, *color);
        out.append("\" ");
    }

    bool hasContent() const { return true; }

    void appendContent(TextBuffer& out, Layout const& layout) const { light.append(out, layout); }

    friend class PrimitiveOf<Kind>;
};

}  // namespace detail

/// Diffuse light on the input's alpha surface: `<feDiffuseLighting [in]
/// [surfaceScale] [diffuseConstant] [lighting-color]>` holding the light.
class DiffuseLighting : public detail::LightingOf<DiffuseLighting> {
public:
    static constexpr std::string_view element_name = "feDiffuseLighting";

    explicit DiffuseLighting(detail::LightSource light_source) : LightingOf(std::move(light_source)) {}

    /// A negative value writes none.
    DiffuseLighting& withDiffuseConstant(double value) {
        diffuse_constant = value;
        return *this;
    }

    std::optional<double> diffuse_constant;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        if (surface_scale) detail::appendFiniteAttribute(out, "surfaceScale", *surface_scale);
        if (diffuse_constant) detail::appendNonNegativeAttribute(out, "diffuseConstant", *diffuse_constant);
        appendColor(out);
    }

    friend class detail::PrimitiveOf<DiffuseLighting>;
};

/// Specular light on the input's alpha surface: `<feSpecularLighting [in]
/// [surfaceScale] [specularConstant] [specularExponent] [lighting-color]>`
/// holding the light.
class SpecularLighting : public detail::LightingOf<SpecularLighting> {
public:
    static constexpr std::string_view element_name = "feSpecularLighting";

    explicit SpecularLighting(detail::LightSource light_source) : LightingOf(std::move(light_source)) {}

    /// A negative value writes none.
    SpecularLighting& withSpecularConstant(double value) {
        specular_constant = value;
        return *this;
    }
    /// SVG 1.1 takes 1 to 128: any other value writes none.
    SpecularLighting& withSpecularExponent(double value) {
        specular_exponent = value;
        return *this;
    }

    std::optional<double> specular_constant;
    std::optional<double> specular_exponent;

private:
    void appendOwnAttributes(detail::TextBuffer& out, Layout const&) const {
        if (surface_scale) detail::appendFiniteAttribute(out, "surfaceScale", *surface_scale);
        if (specular_constant)
            detail::appendNonNegativeAttribute(out, "specularConstant", *specular_constant);
        if (specular_exponent && *specular_exponent >= 1 && *specular_exponent <= 128)
            detail::appendFiniteAttribute(out, "specularExponent", *specular_exponent);
        appendColor(out);
    }

    friend class detail::PrimitiveOf<SpecularLighting>;
};

}  // namespace svg
