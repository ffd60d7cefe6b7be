// Animations: moves, turns, fades and colour changes of an element, timed or
// begun by a click, written as its children. Viewers that do not animate
// draw the element as it is at time 0, which is as it is drawn without them.
#pragma once

#include "color.hpp"
#include "detail/attribute_list.hpp"
#include "detail/compiler.hpp"
#include "detail/number.hpp"
#include "detail/text_buffer.hpp"
#include "detail/value_tests.hpp"
#include "errors.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "ref.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// Which paint of an element an animation changes.
enum class Paint : std::uint8_t { Fill, Stroke };

/// How an animation goes from one value to the next: SVG's calcMode.
enum class CalcMode : std::uint8_t { Discrete, Linear, Paced, Spline };

/// The two control points of a cubic Bézier easing between two key times,
/// each coordinate in [0, 1].
struct KeySpline {
    double x1, y1, x2, y2;
};

namespace detail {

struct AnimationAccess;

[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseAnimation(std::string const& why) {
    fail<std::invalid_argument>("the animation is refused: " + why);
}

}  // namespace detail

/// What begins an animation besides a time: a click on an element written
/// before the animation, as begin="id.click".
class Event {
public:
    /// Throws std::invalid_argument for an id with a '.', which SVG would
    /// read as the end of the id.
    static Event click(Ref element) {
        if (element.name().find('.') != std::string::npos)
            detail::refuseAnimation("the id \"" + element.name() + "\" of the element clicked holds a '.'");
        return Event(std::move(element));
    }

    Ref element;

private:
    explicit Event(Ref clicked) : element(std::move(clicked)) {}
};

/// A change of one of an element's properties over time, with its timing:
/// made by one of the functions below, given to withAnimation. Values in the
/// user's units are mapped as the element's own; the timing is in seconds.
class Animation {
public:
    enum class Kind : std::uint8_t { Move, AlongPath, Turn, Fade, Paint, Set, Attribute };

    /// Moves the element through displacements in user units, from where it
    /// is drawn (up stays up), one after the other: a translation added to
    /// its own transform, in the coordinates of that transform.
    static Animation move(std::vector<Point> through) {
        Animation animation(Kind::Move);
        animation.points_ = std::move(through);
        return animation;
    }

    /// Moves the element along a path written before with an id, by the
    /// path's points: the element is drawn where it stands plus the path's
    /// point, in SVG's coordinates: draw it about userPointAtSvgOrigin(layout),
    /// the point the layout maps to SVG's (0, 0). Needs the xlink namespace.
    static Animation alongPath(Ref path) {
        Animation animation(Kind::AlongPath);
        animation.path_ = std::move(path);
        return animation;
    }

    /// Turns the element from one angle to another in degrees about a point
    /// in user units, as Transform::rotate turns: from the user's +x towards
    /// the user's +y. Added to the element's own transform.
    static Animation turn(double from, double to, Point const& centre) {
        Animation animation(Kind::Turn);
        animation.from_ = from;
        animation.to_ = to;
        animation.centre_ = centre;
        return animation;
    }

    /// Changes the element's opacity from one value to another, each
    /// clamped to [0, 1].
    static Animation fade(double from, double to) {
        Animation animation(Kind::Fade);
        animation.from_ = from;
        animation.to_ = to;
        return animation;
    }

    /// Changes the element's fill or stroke through the colours.
    static Animation paint(Paint which, std::vector<Color> colours) {
        Animation animation(Kind::Paint);
        animation.paint_ = which;
        animation.colours_ = std::move(colours);
        return animation;
    }

    /// Sets an attribute to a value, as given in SVG's units, for the
    /// animation's duration (or, frozen, from its begin on). Checked against
    /// the element when given to it, as withAttribute is.
    static Animation set(std::string name, std::string value) {
        Animation animation(Kind::Set, std::move(name));
        animation.values_.push_back(std::move(value));
        return animation;
    }

    /// Changes any attribute of the element through the values, as given in
    /// SVG's units. Throws std::invalid_argument for a value with a ';',
    /// which would split it in two, and for transform, which move and turn
    /// animate. The name and every value are checked against the element
    /// when given to it, as withAttribute is.
    static Animation attribute(std::string name, std::vector<std::string> values) {
        Animation animation(Kind::Attribute, std::move(name));
        for (std::string const& value : values)
            if (value.find(';') != std::string::npos)
                detail::refuseAnimation("the value \"" + value + "\" holds a ';', which would make it two");
        animation.values_ = std::move(values);
        return animation;
    }

    /// The time from the begin to the end, in seconds: dur. One that is not
    /// positive and finite writes nothing: without it the animation does not run.
    Animation& withDuration(double seconds) {
        duration = seconds;
        return *this;
    }

    /// Begins the animation that many seconds after the drawing is shown
    /// (negative: as if begun earlier); or when the event happens.
    Animation& withBegin(double seconds) {
        begin = seconds;
        begin_event.reset();
        return *this;
    }
    Animation& withBegin(Event event) {
        begin_event = std::move(event);
        begin.reset();
        return *this;
    }

    /// Runs the animation count times (a fraction runs part of the last);
    /// or for ever. A count that is not positive writes nothing.
    Animation& withRepeat(double count) {
        repeat = count;
        return *this;
    }
    Animation& withRepeatForever() {
        repeat = std::numeric_limits<double>::infinity();
        return *this;
    }

    /// Keeps the last value once the animation ends, rather than going back.
    Animation& withFreeze() {
        freeze = true;
        return *this;
    }

    /// When each value is reached, as fractions of the duration: written
    /// only when they rise from 0 and stay in [0, 1].
    Animation& withKeyTimes(std::vector<double> times) {
        key_times = std::move(times);
        return *this;
    }

    /// The easing between each two key times, for CalcMode::Spline: written
    /// only when every coordinate is in [0, 1].
    Animation& withKeySplines(std::vector<KeySpline> splines) {
        key_splines = std::move(splines);
        return *this;
    }

    Animation& withCalcMode(CalcMode mode) {
        calc_mode = mode;
        return *this;
    }

    Kind kind() const { return kind_; }

    std::optional<double> duration;    // seconds
    std::optional<double> begin;       // seconds
    std::optional<Event> begin_event;  // in place of a time
    std::optional<double> repeat;      // a count, infinity for ever
    bool freeze = false;
    std::vector<double> key_times;
    std::vector<KeySpline> key_splines;
    std::optional<CalcMode> calc_mode;

private:
    explicit Animation(Kind kind, std::string name = std::string()) : kind_(kind), name_(std::move(name)) {}

    Kind kind_;
    Paint paint_ = Paint::Fill;
    double from_ = 0, to_ = 0;
    Point centre_{0, 0};
    std::vector<Point> points_;
    std::vector<Color> colours_;
    std::vector<std::string> values_;  // a set's one value, an attribute's values
    std::string name_;                 // a set's or an attribute's name
    std::optional<Ref> path_;

    friend struct detail::AnimationAccess;
};

namespace detail {

/// What the writers read of an animation.
struct AnimationAccess {
    static std::string_view attributeName(Animation const& animation) {
        switch (animation.kind_) {
            case Animation::Kind::Fade:
                return "opacity";
            case Animation::Kind::Paint:
                return animation.paint_ == Paint::Fill ? "fill" : "stroke";
            case Animation::Kind::Set:
            case Animation::Kind::Attribute:
                return animation.name_;
            case Animation::Kind::Move:
            case Animation::Kind::AlongPath:
            case Animation::Kind::Turn:
                break;
        }
        return "transform";
    }

    static std::vector<std::string> const& values(Animation const& animation) { return animation.values_; }
    static std::vector<Point> const& points(Animation const& animation) { return animation.points_; }
    static std::vector<Color> const& colours(Animation const& animation) { return animation.colours_; }
    static double from(Animation const& animation) { return animation.from_; }
    static double to(Animation const& animation) { return animation.to_; }
    static Point const& centre(Animation const& animation) { return animation.centre_; }
    static std::optional<Ref> const& path(Animation const& animation) { return animation.path_; }
};

// What a motion follows: a path of the drawing, in the same coordinates as the element moved.
inline constexpr ReferenceUse motion_path_reference{{DefinitionKind::Element}, "a path", true, true, true};

/// Throws std::invalid_argument unless the element of that name may take
/// the animation: the attribute it changes allowed there, each value it
/// sets taken there, as withAttribute checks them.
SVG_WRITER_NOINLINE inline void checkAnimationOn(std::string_view element_name, Animation const& animation) {
    using Kind = Animation::Kind;
    std::string_view const name = AnimationAccess::attributeName(animation);
    if (animation.kind() == Kind::Set || animation.kind() == Kind::Attribute) {
        if (name == "transform")
            refuseAnimation("a transform is animated by Animation::move and Animation::turn");
        std::vector<std::string> const& values = AnimationAccess::values(animation);
        if (values.empty()) checkExtraAttribute(element_name, name, "", {});
        for (std::string const& value : values) checkExtraAttribute(element_name, name, value, {});
        return;
    }
    if (animation.kind() == Kind::AlongPath) return;  // every element that takes a transform may move
    // Paint and opacity checked with a value every element that has them takes.
    checkExtraAttribute(element_name, name, animation.kind() == Kind::Fade ? "1" : "none", {});
}

/// Throws as a clip's reference does, unless what the animation refers to
/// was written before: the path it follows, the element whose click begins
/// it, which may be the element animated (own_id).
inline void checkAnimationReferences(Animation const& animation, Id const& own_id,
                                     WriteContext const& context) {
    if (std::optional<Ref> const& path = AnimationAccess::path(animation))
        checkReference(*path, motion_path_reference, context);
    if (!animation.begin_event || context.written == nullptr) return;
    Ref const& clicked = animation.begin_event->element;
    if (!clicked.checked() || (!own_id.empty() && own_id.name() == clicked.name())) return;
    std::string const written_id = std::string(context.id_prefix) + clicked.name();
    WrittenIds const& written = *context.written;
    if (written.ids.count(written_id) == 0)
        fail<UnknownReference>("no element \"" + written_id +
                               "\" was added before the animation its click begins");
    if (written.definitions.find(&*DefinitionAccess::nameOf(clicked)) != written.definitions.end() ||
        written.content_ids.count(written_id) != 0)
        fail<WrongReferenceKind>(
            "\"" + written_id +
            "\" is a definition or inside one, which is not drawn itself and cannot be clicked");
    if (written_id.find('.') != std::string::npos)
        refuseAnimation("the written id \"" + written_id + "\" holds a '.', which SVG would read as its end");
}

/// The element levels an animation writes: one, and its path's.
inline std::size_t animationLevels(Animation const& animation) {
    return animation.kind() == Animation::Kind::AlongPath ? 2 : 1;
}

/// Whether every value is finite and in [0, 1].
inline bool inUnitInterval(std::vector<double> const& values) {
    for (double const value : values)
        if (!finiteBits(bitsOf(value)) || value < 0 || value > 1) return false;
    return true;
}

inline constexpr std::string_view calc_mode_names[] = {"discrete", "linear", "paced", "spline"};

/// Appends the timing that every animation takes: begin, dur, repeatCount, fill.
inline void appendTiming(TextBuffer& out, Animation const& animation, WriteContext const& context) {
    if (animation.begin_event) {
        out.append("begin=\"");
        Ref const& clicked = animation.begin_event->element;
        if (clicked.checked()) out.append(context.id_prefix);  // checked names: nothing to escape
        out.append(clicked.name());
        out.append(".click\" ");
    } else if (animation.begin) {
        appendFiniteAttribute(out, "begin", *animation.begin, "s");
    }
    // Tested on the bits, as every value is: the same under -ffast-math.
    if (animation.duration && positiveFiniteBits(bitsOf(*animation.duration)))
        appendAttribute(out, "dur", *animation.duration, "s");
    if (animation.repeat) {
        std::uint64_t const bits = bitsOf(*animation.repeat);
        if (bits == infinity_bits)
            out.append("repeatCount=\"indefinite\" ");
        else if (positiveFiniteBits(bits))
            appendAttribute(out, "repeatCount", *animation.repeat, "");
    }
    if (animation.freeze) out.append("fill=\"freeze\" ");
}

/// Appends name="a;b;…", each value written by appendOne; nothing for none.
template <typename Value, typename AppendOne>
void appendValueList(TextBuffer& out, std::string_view name, std::vector<Value> const& values,
                     AppendOne&& appendOne) {
    if (values.empty()) return;
    out.append(name);
    out.append("=\"");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out.push_back(';');
        appendOne(values[i]);
    }
    out.append("\" ");
}

/// Appends how the values follow each other: calcMode, keyTimes and
/// keySplines, each when set and what SVG takes.
inline void appendPacing(TextBuffer& out, Animation const& animation) {
    if (animation.calc_mode)
        out.commit(writeKeywordAttribute(out.reserve(maxKeywordAttributeLength("calcMode", calc_mode_names)),
                                         "calcMode", nameOf(*animation.calc_mode, calc_mode_names)));
    std::vector<double> const& times = animation.key_times;
    bool rising = !times.empty() && (bitsOf(times.front()) & ~sign_bit) == 0 && inUnitInterval(times);
    for (std::size_t i = 1; rising && i < times.size(); ++i) rising = times[i - 1] <= times[i];
    if (rising)
        appendValueList(out, "keyTimes", times,
                        [&out](double time) { appendNumber(out, withoutNegativeZero(time)); });
    bool valid = true;
    for (KeySpline const& spline : animation.key_splines)
        valid = valid && inUnitInterval({spline.x1, spline.y1, spline.x2, spline.y2});
    if (!valid) return;
    appendValueList(out, "keySplines", animation.key_splines, [&out](KeySpline const& spline) {
        double const numbers[4] = {spline.x1, spline.y1, spline.x2, spline.y2};
        for (std::size_t k = 0; k < 4; ++k) {
            if (k != 0) out.push_back(' ');
            appendNumber(out, withoutNegativeZero(numbers[k]));
        }
    });
}

/// Appends values="a;b;…" of the displacements, mapped as the distance
/// between two mapped points; nothing for none or one not finite once mapped.
inline void appendDisplacements(TextBuffer& out, std::vector<Point> const& points, Layout const& layout) {
    double const x0 = translateX(0, layout), y0 = translateY(0, layout);
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (Point const& point : points) {
        mapped.emplace_back(translateX(point.x, layout) - x0, translateY(point.y, layout) - y0);
        if (!finiteBits(bitsOf(mapped.back().x)) || !finiteBits(bitsOf(mapped.back().y))) return;
    }
    appendValueList(out, "values", mapped, [&out](Point const& step) {
        appendNumber(out, withoutNegativeZero(step.x));
        out.push_back(',');
        appendNumber(out, withoutNegativeZero(step.y));
    });
}

/// Appends name="angle cx cy" of a turn, the angle's sign flipped where the
/// layout mirrors one axis; nothing unless all three are finite.
inline void appendTurnValue(TextBuffer& out, std::string_view name, double angle, Point const& centre,
                            Layout const& layout) {
    double const cx = translateX(centre.x, layout), cy = translateY(centre.y, layout);
    for (double const value : {angle, cx, cy})
        if (!finiteBits(bitsOf(value))) return;
    out.append(name);
    out.append("=\"");
    appendNumber(out, withoutNegativeZero(mirrorsX(layout) != mirrorsY(layout) ? -angle : angle));
    out.push_back(' ');
    appendNumber(out, withoutNegativeZero(cx));
    out.push_back(' ');
    appendNumber(out, withoutNegativeZero(cy));
    out.append("\" ");
}

/// Appends an opacity clamped to [0, 1], when not NaN.
inline void appendOpacityValue(TextBuffer& out, std::string_view name, double value) {
    if ((bitsOf(value) & ~sign_bit) > infinity_bits) return;  // NaN
    appendAttribute(out, name, withoutNegativeZero(value < 0 ? 0 : (value > 1 ? 1 : value)), "");
}

/// Appends the animation's element, at the start of a line when on_line,
/// with its line feed then; else inside an element's line. Its references
/// are checked first, as checkAnimationReferences says.
SVG_WRITER_NOINLINE inline void appendAnimation(TextBuffer& out, Animation const& animation, Id const& own_id,
                                                Layout const& layout, WriteContext const& context,
                                                bool on_line) {
    checkAnimationReferences(animation, own_id, context);
    using Kind = Animation::Kind;
    using Access = AnimationAccess;
    Kind const kind = animation.kind();
    std::string_view const element = kind == Kind::Move || kind == Kind::Turn ? "animateTransform"
                                     : kind == Kind::AlongPath                ? "animateMotion"
                                     : kind == Kind::Set                      ? "set"
                                                                              : "animate";
    if (on_line) out.push_back('\t');
    out.push_back('<');
    out.append(element);
    out.push_back(' ');
    if (kind != Kind::AlongPath) {
        out.append("attributeName=\"");
        appendEscapedAttributeValue(out, Access::attributeName(animation));
        out.append("\" ");
    }
    switch (kind) {
        case Kind::Move:
            out.append("type=\"translate\" ");
            appendDisplacements(out, Access::points(animation), layout);
            break;
        case Kind::Turn:
            out.append("type=\"rotate\" ");
            appendTurnValue(out, "from", Access::from(animation), Access::centre(animation), layout);
            appendTurnValue(out, "to", Access::to(animation), Access::centre(animation), layout);
            break;
        case Kind::Fade:
            appendOpacityValue(out, "from", Access::from(animation));
            appendOpacityValue(out, "to", Access::to(animation));
            break;
        case Kind::Paint:
            appendValueList(out, "values", Access::colours(animation),
                            [&out](Color const& colour) { appendColor(out, colour); });
            break;
        case Kind::Set:
            out.append("to=\"");
            appendEscapedAttributeValue(out, Access::values(animation).front());
            out.append("\" ");
            break;
        case Kind::Attribute:
            appendValueList(out, "values", Access::values(animation),
                            [&out](std::string const& value) { appendEscapedAttributeValue(out, value); });
            break;
        case Kind::AlongPath:
            break;
    }
    appendTiming(out, animation, context);
    if (kind != Kind::Set) appendPacing(out, animation);
    if (kind == Kind::Move || kind == Kind::Turn) out.append("additive=\"sum\" ");
    if (kind != Kind::AlongPath) {
        out.append(on_line ? "/>\n" : "/>");
        return;
    }
    if (context.written != nullptr && context.written->xlink_refused)
        fail<std::logic_error>("a motion along a path needs the xlink namespace, which the frame leaves out");
    out.append("><mpath xlink:href=\"");
    appendWrittenName(out, *Access::path(animation), context);
    out.append("\" /></animateMotion>");
    if (on_line) out.push_back('\n');
    if (context.uses_xlink != nullptr) *context.uses_xlink = true;
}

}  // namespace detail
}  // namespace svg
