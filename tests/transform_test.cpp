/*
 * Checks the transform attribute that a chain of user-space operations writes once a layout has
 * scaled, shifted or mirrored the axes. The first tests compare exact strings, worked out for each
 * origin and for special values such as NaN and signed zero. The last one needs no expected
 * strings: it builds random chains twice, as a Transform and as a plain affine map, parses the
 * written list back into such a map and checks that both routes take a point to the same place.
 * That comparison rests on the Affine helpers and the parser, which follow SVG's own composition
 * order and do not use the library's transform code.
 */
#include <svg_writer/transform.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using svg::Dimensions;
using svg::Layout;
using svg::Point;
using svg::Transform;

// The position of an origin in this array selects its string in OperationCase::expected, so the
// two orders must be changed together.
Layout::Origin const all_origins[] = {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight};

// 500 by 400, scale 2, offset (1, 3): M(x, y) is (2(x + 1), 2(y + 3)), with x
// mirrored against 500 on the right and y against 400 at the bottom. The center
// (10, 20) maps to x 22 or 478 and y 46 or 354; the user origin to x 2 or 498
// and y 6 or 394.
Layout scaledLayout(Layout::Origin origin) { return Layout(Dimensions(500, 400), origin, 2, Point(1, 3)); }

// The transform is built by a function, so each origin starts from a fresh one and no state
// carries over between the four comparisons.
struct OperationCase {
    char const* what;
    std::function<Transform()> make;
    std::array<char const*, 4> expected;  // TopLeft, BottomLeft, TopRight, BottomRight
};

// Mirroring one axis reverses the sense of turning, so angles change sign under BottomLeft and
// TopRight and keep it under BottomRight, where two reversals cancel. Scale factors never change.
// A move takes the scale but not the offset: 5 becomes 10 or -10. Scaling and skewing have no
// center in SVG and are wrapped in a pair of moves, while rotate carries its center itself. For
// the matrix under TopLeft, SVG's (0, 0) is the user point (-1, -3), the matrix takes it to (-5,
// -8), and mapping that gives -8 and -10.
TEST(Transform, EachOperationUnderEveryOrigin) {
    Point const c(10, 20);
    OperationCase const cases[] = {
        {"translate",
         [] { return Transform().translate(5, 7); },
         {"translate(10 14)", "translate(10 -14)", "translate(-10 14)", "translate(-10 -14)"}},
        {"rotate about a point",
         [c] { return Transform().rotate(30, c); },
         {"rotate(30 22 46)", "rotate(-30 22 354)", "rotate(-30 478 46)", "rotate(30 478 354)"}},
        {"rotate about the user origin",
         [] { return Transform().rotate(45); },
         {"rotate(45 2 6)", "rotate(-45 2 394)", "rotate(-45 498 6)", "rotate(45 498 394)"}},
        {"scale about a point",
         [c] { return Transform().scale(3, 0.5, c); },
         {"translate(22 46) scale(3 0.5) translate(-22 -46)", "translate(22 354) scale(3 0.5) translate(-22 -354)",
          "translate(478 46) scale(3 0.5) translate(-478 -46)",
          "translate(478 354) scale(3 0.5) translate(-478 -354)"}},
        {"uniform scale about the user origin",
         [] { return Transform().scale(-1.5); },
         {"translate(2 6) scale(-1.5 -1.5) translate(-2 -6)", "translate(2 394) scale(-1.5 -1.5) translate(-2 -394)",
          "translate(498 6) scale(-1.5 -1.5) translate(-498 -6)",
          "translate(498 394) scale(-1.5 -1.5) translate(-498 -394)"}},
        {"skewX",
         [c] { return Transform().skewX(20, c); },
         {"translate(22 46) skewX(20) translate(-22 -46)", "translate(22 354) skewX(-20) translate(-22 -354)",
          "translate(478 46) skewX(-20) translate(-478 -46)", "translate(478 354) skewX(20) translate(-478 -354)"}},
        {"skewY",
         [c] { return Transform().skewY(-15, c); },
         {"translate(22 46) skewY(-15) translate(-22 -46)", "translate(22 354) skewY(15) translate(-22 -354)",
          "translate(478 46) skewY(15) translate(-478 -46)", "translate(478 354) skewY(-15) translate(-478 -354)"}},
        // The image of SVG's (0, 0), mapped back, moved by the matrix and
        // mapped again, worked out by hand: under BottomLeft M⁻¹(0, 0) is
        // (-1, 197), the matrix takes it to (595, 792), and M to (1192, -1190).
        {"matrix",
         [] { return Transform().matrix(1, 2, 3, 4, 5, 6); },
         {"matrix(1 2 3 4 -8 -10)", "matrix(1 -2 -3 4 1192 -1190)", "matrix(1 -2 -3 4 8 990)",
          "matrix(1 2 3 4 -1192 -2190)"}},
        {"a chain, in call order",
         [c] { return Transform().translate(5, 7).rotate(90, c).scale(2); },
         {"translate(10 14) rotate(90 22 46) translate(2 6) scale(2 2) translate(-2 -6)",
          "translate(10 -14) rotate(-90 22 354) translate(2 394) scale(2 2) translate(-2 -394)",
          "translate(-10 14) rotate(-90 478 46) translate(498 6) scale(2 2) translate(-498 -6)",
          "translate(-10 -14) rotate(90 478 354) translate(498 394) scale(2 2) translate(-498 -394)"}},
    };
    for (OperationCase const& operation : cases) {
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << operation.what << ", origin " << all_origins[i]);
            // The attribute ends in a space after the closing quote, so that another attribute can
            // follow it directly.
            EXPECT_EQ(operation.make().toString(scaledLayout(all_origins[i])),
                      std::string("transform=\"") + operation.expected[i] + "\" ");
        }
    }
}

// With scale 1 and no offset only the flip of y is left: the center (100, 100) is written as 100
// 400 and (250, 0) as 250 500. The move by (10, 0) also shows that a flipped zero is written "0",
// not "-0".
TEST(Transform, NotationLayoutExamples) {
    Layout const layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    EXPECT_EQ(Transform().rotate(30, Point(100, 100)).translate(10, 0).toString(layout),
              "transform=\"rotate(-30 100 400) translate(10 0)\" ");
    EXPECT_EQ(Transform().scale(-1, 1, Point(250, 0)).toString(layout),
              "transform=\"translate(250 500) scale(-1 1) translate(-250 -500)\" ");
}

// Both ways of writing are covered: toString returns an empty string, and appending to a buffer
// leaves what it already held untouched, without even a separating space.
TEST(Transform, EmptyWritesNothing) {
    Layout const layout = scaledLayout(Layout::BottomLeft);
    Transform const none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.toString(layout), "");
    svg::detail::TextBuffer out;
    out.append("x");
    svg::detail::appendTransformAttribute(out, none, layout);
    EXPECT_EQ(out.str(), "x");

    // Any operation counts, even one that changes nothing.
    Transform identity;
    identity.translate(0, 0);
    EXPECT_FALSE(identity.empty());
    EXPECT_EQ(identity.toString(layout), "transform=\"translate(0 0)\" ");
    svg::detail::appendTransformAttribute(out, identity, layout);
    EXPECT_EQ(out.str(), "xtransform=\"translate(0 0)\" ");
}

// Unlike OperationCase, each case names one origin, as most of these values matter only when a
// certain axis is mirrored or left alone.
struct EdgeCase {
    char const* what;
    Layout::Origin origin;
    std::function<Transform()> make;
    char const* expected;
};

// Zeros whose sign a mirrored axis flips are written "0"; NaN is written
// "nan" whatever its sign; infinities are written as computed.
TEST(Transform, ZerosNaNAndInfinities) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    EdgeCase const cases[] = {
        {"zero angle, mirrored", Layout::BottomLeft, [] { return Transform().rotate(0); }, "rotate(0 2 394)"},
        {"negative zero angle", Layout::TopLeft, [] { return Transform().rotate(-0.0); }, "rotate(0 2 6)"},
        {"zero skew, mirrored", Layout::TopRight, [] { return Transform().skewX(0); },
         "translate(498 6) skewX(0) translate(-498 -6)"},
        {"zero move, both mirrored", Layout::BottomRight, [] { return Transform().translate(0, 0); },
         "translate(0 0)"},
        {"center mapped to zero", Layout::TopLeft, [] { return Transform().scale(2, Point(-1, -3)); },
         "translate(0 0) scale(2 2) translate(0 0)"},
        {"identity matrix, mirrored", Layout::BottomLeft, [] { return Transform().matrix(1, 0, 0, 1, 0, 0); },
         "matrix(1 0 0 1 0 0)"},
        {"NaN move, mirrored", Layout::BottomRight, [nan] { return Transform().translate(nan, -nan); },
         "translate(nan nan)"},
        {"NaN angle, mirrored", Layout::BottomLeft, [nan] { return Transform().rotate(-nan, Point(0, 0)); },
         "rotate(nan 2 394)"},
        {"NaN center", Layout::TopLeft, [nan] { return Transform().rotate(10, Point(nan, 1)); }, "rotate(10 nan 8)"},
        {"NaN matrix entry", Layout::TopLeft, [nan] { return Transform().matrix(1, 0, 0, 1, nan, 0); },
         "matrix(1 0 0 1 nan 0)"},
        {"infinite move", Layout::TopRight, [inf] { return Transform().translate(inf, -inf); }, "translate(-inf -inf)"},
        {"infinite scale factor", Layout::TopLeft, [inf] { return Transform().scale(inf, 1); },
         "translate(2 6) scale(inf 1) translate(-2 -6)"},
        {"zero scale", Layout::TopLeft, [] { return Transform().scale(0, 0); },
         "translate(2 6) scale(0 0) translate(-2 -6)"},
    };
    for (EdgeCase const& edge : cases) {
        SCOPED_TRACE(edge.what);
        EXPECT_EQ(edge.make().toString(scaledLayout(edge.origin)), std::string("transform=\"") + edge.expected + "\" ");
    }
}

// An affine map (x, y) to (a·x + c·y + e, b·x + d·y + f), as SVG's matrix().
struct Affine {
    // The defaults are the identity, so a default Affine can serve as the start of a composition.
    // The order a to f is that of SVG's matrix() and of the brace lists below.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point operator()(Point const& p) const { return Point(a * p.x + c * p.y + e, b * p.x + d * p.y + f); }
    // This map after the other one.
    Affine after(Affine const& o) const {
        // The other map's linear part and shift both pass through this linear part, and this map's
        // own shift is added last. Doubling after a move by 5 therefore gives e = 2 * 5 + 0 = 10,
        // while moving after doubling gives e = 5.
        return Affine{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                      b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
};

// Radians in one degree, since the standard trigonometric functions take radians and SVG angles
// are in degrees.
double const degree = 3.14159265358979323846 / 180;

Affine shifted(double dx, double dy) { return Affine{1, 0, 0, 1, dx, dy}; }

// Moves the center to the origin, applies the linear map there and moves back, so the center
// itself stays fixed. Scaling x by 3 about 10 gives 3x - 20, which takes 10 to 10.
Affine aboutCenter(Affine const& linear, Point const& center) {
    return shifted(center.x, center.y).after(linear).after(shifted(-center.x, -center.y));
}

// A positive angle takes the x axis towards the y axis: 90 degrees sends (1, 0) to (0, 1). Where y
// grows downwards, as in SVG, this looks clockwise.
Affine rotation(double degrees) {
    double const r = degrees * degree;
    return Affine{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// Reads a transform list back: each operation and its numbers, composed as SVG
// composes them (the leftmost outermost).
Affine parseTransformList(std::string const& list) {
    // Starting from the identity means that an empty list yields a map that changes nothing.
    Affine total;
    std::size_t at = 0;
    while (at < list.size()) {
        // Spaces between operations are skipped first, otherwise they would become part of the
        // next name and no branch would match it.
        if (list[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t const open = list.find('(', at), close = list.find(')', at);
        if (open == std::string::npos || close == std::string::npos) {
            // ADD_FAILURE records the problem and lets the function go on to return a value; the
            // ASSERT macros return without one and so cannot be used here.
            ADD_FAILURE() << "unreadable transform list: " << list;
            return total;
        }
        std::string const name = list.substr(at, open - at);
        std::vector<double> n;
        char const* cursor = list.c_str() + open + 1;
        char const* const end = list.c_str() + close;
        // strtod skips the spaces before a number and leaves next just after it. After the last
        // number that is the closing parenthesis, where the loop ends.
        while (cursor < end) {
            char* next = nullptr;
            n.push_back(std::strtod(cursor, &next));
            // An unmoved pointer means that no number was read; without this exit the loop would
            // stay at the same place for good.
            if (next == cursor) {
                ADD_FAILURE() << "unreadable number in " << list;
                return total;
            }
            cursor = next;
        }
        Affine step;
        // Only the forms with the full count of numbers are accepted. SVG also allows rotate with
        // one number or scale with one, but either would be reported as unknown here.
        if (name == "translate" && n.size() == 2) {
            step = shifted(n[0], n[1]);
        } else if (name == "rotate" && n.size() == 3) {
            step = aboutCenter(rotation(n[0]), Point(n[1], n[2]));
        } else if (name == "scale" && n.size() == 2) {
            step = Affine{n[0], 0, 0, n[1], 0, 0};
        } else if (name == "skewX" && n.size() == 1) {
            step = Affine{1, 0, std::tan(n[0] * degree), 1, 0, 0};
        } else if (name == "skewY" && n.size() == 1) {
            step = Affine{1, std::tan(n[0] * degree), 0, 1, 0, 0};
        } else if (name == "matrix" && n.size() == 6) {
            step = Affine{n[0], n[1], n[2], n[3], n[4], n[5]};
        } else {
            ADD_FAILURE() << "unknown operation " << name << " with " << n.size() << " numbers in " << list;
            return total;
        }
        // Each new operation goes inside those read before it: "translate(10 0) scale(2 2)" takes
        // x 1 to 2 and then to 12.
        total = total.after(step);
        at = close + 1;
    }
    return total;
}

// Cuts away the attribute's name and quotes and returns the bare list, after checking that both
// ends are there. An empty transform writes no attribute and would be reported as a failure.
std::string listOf(Transform const& transform, Layout const& layout) {
    std::string const text = transform.toString(layout);
    std::string const head = "transform=\"", tail = "\" ";
    // The length is tested before the tail is compared, because on a shorter text the subtraction
    // would wrap around and compare() would throw.
    if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + tail.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
        ADD_FAILURE() << "not a transform attribute: " << text;
        return std::string();
    }
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// Relative for large values and absolute below 1: near 500 a difference of 5e-7 passes, near 0 one
// of 1e-9.
void expectNear(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fmax(1, std::fabs(expected)));
}

// Random chains of operations in user space, built alongside the user-space map
// they stand for. Every parameter is a small integer or a quarter, and every
// layout has a whole scale and offset, so that the written numbers (six
// significant digits) are exact and the written text can be read back: SVG's
// transform applied to M(p) must be M(T(p)).
TEST(Transform, WrittenTransformOfTheMappedPointIsTheMappedTransformedPoint) {
    // The fixed seed makes a given build go through the same chains on each run, so a failure can
    // be repeated.
    std::mt19937 random(20261230);
    // Captures the generator by reference, so that each draw moves it on. A copy would start over
    // and repeat its values. Both bounds are included.
    auto integer = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Draws a whole number of quarters and divides: -3 to 3 means one of 25 values from -12/4 to
    // 12/4, each of them exact in binary.
    auto quarter = [&integer](int low, int high) { return integer(4 * low, 4 * high) / 4.0; };
    // Besides the four origins at scale 2 there are negative scales, which mirror both axes again,
    // and a layout without scaling or offset.
    Layout const layouts[] = {scaledLayout(Layout::TopLeft), scaledLayout(Layout::BottomLeft),
                              scaledLayout(Layout::TopRight), scaledLayout(Layout::BottomRight),
                              Layout(Dimensions(640, 480), Layout::BottomLeft, 3, Point(-2, 4)),
                              Layout(Dimensions(640, 480), Layout::TopRight, -1, Point(3, -7)),
                              Layout(Dimensions(640, 480), Layout::BottomLeft, -2, Point(5, 1)),
                              Layout(Dimensions(300, 200), Layout::BottomRight, 1, Point(0, 0))};
    for (Layout const& layout : layouts) {
        // M is taken from the library's own mapping of points, so the test ties written transforms
        // to the place where points are really drawn.
        auto const mapped = [&layout](Point const& p) {
            return Point(svg::translateX(p.x, layout), svg::translateY(p.y, layout));
        };
        for (int chain = 0; chain < 200; ++chain) {
            // The two stand for the same chain, so every branch below has to add its step to both
            // with the same numbers.
            Transform transform;
            Affine user;
            int const length = integer(1, 5);
            // One chain in four uses the matrix branch alone. A chain of length 1 then checks a
            // single matrix, and longer ones check products of them.
            bool const only_matrices = chain % 4 == 0;  // matrix() on its own, and in chains
            for (int i = 0; i < length; ++i) {
                // Drawn for every step, even for a move or a matrix, which have no use for it.
                Point const center(integer(-50, 300), integer(-50, 300));
                Affine step;
                // 5 has no case label of its own and reaches the default branch, which is the
                // matrix.
                switch (only_matrices ? 5 : integer(0, 5)) {
                    case 0: {
                        double const dx = integer(-100, 100), dy = integer(-100, 100);
                        transform.translate(dx, dy);
                        step = shifted(dx, dy);
                        break;
                    }
                    case 1: {
                        double const angle = integer(-180, 180);
                        transform.rotate(angle, center);
                        step = aboutCenter(rotation(angle), center);
                        break;
                    }
                    case 2: {
                        // Factors may be 0 or negative. A collapsing scale is no trouble, as the
                        // check never inverts the user's transform.
                        double const kx = quarter(-3, 3), ky = quarter(-3, 3);
                        transform.scale(kx, ky, center);
                        step = aboutCenter(Affine{kx, 0, 0, ky, 0, 0}, center);
                        break;
                    }
                    case 3: {
                        // Staying within 60 degrees keeps the tangent below 1.74, well away from
                        // 90 degrees, where rounding errors would outgrow the tolerance.
                        double const angle = integer(-60, 60);
                        transform.skewX(angle, center);
                        step = aboutCenter(Affine{1, 0, std::tan(angle * degree), 1, 0, 0}, center);
                        break;
                    }
                    case 4: {
                        double const angle = integer(-60, 60);
                        transform.skewY(angle, center);
                        step = aboutCenter(Affine{1, std::tan(angle * degree), 0, 1, 0, 0}, center);
                        break;
                    }
                    default: {
                        // The factor 1.0 turns the last two draws into doubles, because a brace
                        // list does not allow an int variable or result to narrow to double.
                        // Braces also fix the order of the draws from left to right.
                        Affine const m{quarter(-2, 2),      quarter(-2, 2),      quarter(-2, 2),
                                       quarter(-2, 2),      integer(-50, 50) * 1.0, integer(-50, 50) * 1.0};
                        transform.matrix(m.a, m.b, m.c, m.d, m.e, m.f);
                        step = m;
                        break;
                    }
                }
                user = user.after(step);  // the operation called last acts first, as in SVG
            }
            std::string const list = listOf(transform, layout);
            Affine const written = parseTransformList(list);
            // The halves and quarters added to the coordinates are exact in binary and keep the
            // sample points off the whole-number centers.
            for (int k = 0; k < 4; ++k) {
                Point const p(integer(-100, 600) + 0.5, integer(-100, 600) - 0.25);
                // One side transforms in user space and then maps, the other maps first and then
                // applies what was written. With translate(5, 7) under scaledLayout(TopLeft), the
                // point (0, 0) goes to (5, 7) and on to (12, 20); the other way it maps to (2, 6)
                // and moves by (10, 14) to (12, 20) as well.
                Point const expected = mapped(user(p));
                Point const actual = written(mapped(p));
                // Declared ahead of the two checks because a trace only covers what follows it in
                // its scope.
                SCOPED_TRACE(testing::Message() << "origin " << layout.origin << " scale " << layout.scale
                                                << " list " << list << " point " << p.x << "," << p.y);
                expectNear(actual.x, expected.x);
                expectNear(actual.y, expected.y);
            }
            if (testing::Test::HasFailure()) return;  // one chain is enough to show a fault
        }
    }
}

}  // namespace
