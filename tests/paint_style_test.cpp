// The paint's style attributes: opacities, dashes, caps, joins, the miter
// limit and the fill rule; each value SVG would refuse left out or clamped.
// Also built with -ffast-math, where the checks must still hold.
#include <svg_writer/circle.hpp>
#include <svg_writer/document.hpp>
#include <svg_writer/ellipse.hpp>
#include <svg_writer/line.hpp>
#include <svg_writer/paint.hpp>
#include <svg_writer/path.hpp>
#include <svg_writer/polygon.hpp>
#include <svg_writer/polyline.hpp>
#include <svg_writer/rectangle.hpp>
#include <svg_writer/text.hpp>

#include "support/doubles.hpp"
#include "support/room_check.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace svg;

using test_support::fromBits;
using test_support::inf;
using test_support::minus_inf;
using test_support::minus_zero;
using test_support::nan;
using test_support::negative_nan;

// At scale 1 with the origin at the bottom left of a 500 high page, y is written as 500 - y.
// Point(100, 100) therefore gives cy="400", and Point(1, 2) gives 498 further down. The expected
// coordinates in these tests are worked out that way.
Layout const notation(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
// No style is set here, so a shape drawn with this pen shows only the width and the colour.
Stroke const pen(1, Color(Color::Black));

// The origin is moved to (7, 8) on purpose: widths and dashes are lengths, not positions, so the
// shift must not show in any expected run.
Layout scaled(double scale) { return Layout(Dimensions(500, 500), Layout::BottomLeft, scale, Point(7, 8)); }

// Whole element lines, compared to the last space, tab and newline, so that the order of geometry,
// fill run and stroke run is held as well as the values.
TEST(PaintStyle, ExampleLines) {
    Polyline zigzag(Stroke(4, Color(Color::Black)).withCap(Cap::Round).withJoin(Join::Miter).withMiterLimit(8));
    zigzag << Point(0, 0) << Point(50, 80) << Point(100, 0);
    // The even-odd rule matters for this shape. Both squares below are traced in the same
    // direction, so the nonzero rule would fill the inner one, while even-odd leaves it as a hole.
    Path ring(Point(300, 100), Fill(Color::Orange).withRule(FillRule::EvenOdd), pen);
    ring << Point(400, 100) << Point(400, 200) << Point(300, 200);
    // The first square must be closed before the move: the "Z" ends it, and moveTo then starts a
    // second subpath in the same d attribute, written as "Z M320,380".
    ring.close().moveTo(Point(320, 120)) << Point(380, 120) << Point(380, 180) << Point(320, 180);
    // Closes the inner square, which gives the second "Z" in the expected text.
    ring.close();
    struct Case {
        // Held through the base class, so one table can mix different shapes and each is written
        // by its own toString.
        std::shared_ptr<Shape const> shape;
        char const* line;
    } const cases[] = {
        {std::make_shared<Circle>(Point(100, 100), 40, Fill(Color::Red).withOpacity(0.5),
                                  Stroke(1, Color(Color::Black)).withOpacity(0.25)),
         "\t<circle cx=\"100\" cy=\"400\" r=\"40\" fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\" stroke-width=\"1\" "
         "stroke=\"rgb(0,0,0)\" stroke-opacity=\"0.25\" />\n"},
        {std::make_shared<Line>(Point(0, 0), Point(100, 50), Stroke(2, Color(Color::Purple)).withDash({5, 3}, 2)),
         "\t<line x1=\"0\" y1=\"500\" x2=\"100\" y2=\"450\" fill=\"none\" stroke-width=\"2\" stroke=\"rgb(128,0,128)\" "
         "stroke-dasharray=\"5,3\" stroke-dashoffset=\"2\" />\n"},
        {std::make_shared<Polyline>(zigzag),
         "\t<polyline points=\"0,500 50,420 100,500 \" fill=\"none\" stroke-width=\"4\" stroke=\"rgb(0,0,0)\" "
         "stroke-linecap=\"round\" stroke-linejoin=\"miter\" stroke-miterlimit=\"8\" />\n"},
        {std::make_shared<Path>(ring),
         "\t<path d=\"M300,400 L400,400 L400,300 L300,300 Z M320,380 L380,380 L380,320 L320,320 Z \" "
         "fill=\"rgb(255,165,0)\" fill-rule=\"evenodd\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" />\n"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.shape->toString(notation), c.line);
}

// This run and the next one end in a space, as the written ones do, so a row can append its
// expected attributes directly. A row that expects just this string says that no style was
// written.
std::string const red = "fill=\"rgb(255,0,0)\" ";
std::string const black = "stroke-width=\"1\" stroke=\"rgb(0,0,0)\" ";

// A style is written because it was set, not because it differs from the SVG default: an opacity
// of 1 and the nonzero rule both appear when asked for. Numbers carry six significant digits, so
// 0.123456789 becomes 0.123457.
TEST(PaintStyle, FillRuns) {
    struct Case {
        Fill fill;
        std::string run;
    } const cases[] = {
        {Fill(Color::Red), red},
        {Fill(Color::Red).withOpacity(0.5), red + "fill-opacity=\"0.5\" "},
        {Fill(Color::Red).withOpacity(0), red + "fill-opacity=\"0\" "},
        {Fill(Color::Red).withOpacity(1), red + "fill-opacity=\"1\" "},
        {Fill(Color::Red).withOpacity(0.123456789), red + "fill-opacity=\"0.123457\" "},
        {Fill(Color::Red).withRule(FillRule::NonZero), red + "fill-rule=\"nonzero\" "},
        {Fill(Color::Red).withRule(FillRule::EvenOdd), red + "fill-rule=\"evenodd\" "},
        // The order is fixed, whatever the order of the calls.
        {Fill(Color::Red).withRule(FillRule::EvenOdd).withOpacity(0.25),
         red + "fill-opacity=\"0.25\" fill-rule=\"evenodd\" "},
        // The last call wins.
        {Fill(Color::Red).withOpacity(0.25).withOpacity(0.75), red + "fill-opacity=\"0.75\" "},
        // Asked for, so written: an invisible fill with an opacity.
        {Fill(Color::Transparent).withOpacity(0.5), "fill=\"none\" fill-opacity=\"0.5\" "},
        {Fill(Color::Transparent).withRule(FillRule::EvenOdd), "fill=\"none\" fill-rule=\"evenodd\" "},
    };
    // Each row is written twice, under the plain layout and under a mirrored, enlarged and shifted
    // one. An opacity is a ratio and a rule is a keyword, so neither may pick up the scale.
    for (auto const& c : cases) {
        EXPECT_EQ(c.fill.toString(notation), c.run);
        EXPECT_EQ(c.fill.toString(scaled(-3)), c.run) << "a fill's run does not depend on the layout";
    }
}

// Sets each stroke style alone first, then all together. Without an offset argument no
// stroke-dashoffset appears. A zero entry among non-zero ones is kept, as in "1.5,0,2.25,1e-07",
// and a miter limit of exactly 1 is the lowest one accepted.
TEST(PaintStyle, StrokeRuns) {
    Color const black_colour(Color::Black);
    struct Case {
        Stroke stroke;
        std::string run;
    } const cases[] = {
        {Stroke(1, black_colour).withOpacity(0.25), black + "stroke-opacity=\"0.25\" "},
        {Stroke(1, black_colour).withDash({5, 3}), black + "stroke-dasharray=\"5,3\" "},
        {Stroke(1, black_colour).withDash({5, 3}, 2), black + "stroke-dasharray=\"5,3\" stroke-dashoffset=\"2\" "},
        {Stroke(1, black_colour).withDash({1.5, 0, 2.25, 1e-7}),
         black + "stroke-dasharray=\"1.5,0,2.25,1e-07\" "},
        {Stroke(1, black_colour).withCap(Cap::Butt), black + "stroke-linecap=\"butt\" "},
        {Stroke(1, black_colour).withCap(Cap::Round), black + "stroke-linecap=\"round\" "},
        {Stroke(1, black_colour).withCap(Cap::Square), black + "stroke-linecap=\"square\" "},
        {Stroke(1, black_colour).withJoin(Join::Miter), black + "stroke-linejoin=\"miter\" "},
        {Stroke(1, black_colour).withJoin(Join::Round), black + "stroke-linejoin=\"round\" "},
        {Stroke(1, black_colour).withJoin(Join::Bevel), black + "stroke-linejoin=\"bevel\" "},
        {Stroke(1, black_colour).withMiterLimit(4), black + "stroke-miterlimit=\"4\" "},
        {Stroke(1, black_colour).withMiterLimit(1), black + "stroke-miterlimit=\"1\" "},
        {Stroke(1, black_colour).withMiterLimit(2.5), black + "stroke-miterlimit=\"2.5\" "},
        // Every one at once, set in the reverse order: written in the fixed one.
        {Stroke(1, black_colour)
             .withMiterLimit(3)
             .withJoin(Join::Bevel)
             .withCap(Cap::Square)
             .withDash({4, 2}, 1)
             .withOpacity(0.5),
         black +
             "stroke-opacity=\"0.5\" stroke-dasharray=\"4,2\" stroke-dashoffset=\"1\" stroke-linecap=\"square\" "
             "stroke-linejoin=\"bevel\" stroke-miterlimit=\"3\" "},
        // A zero width still writes its run, and so its style.
        {Stroke(0, black_colour).withOpacity(0.5), "stroke-width=\"0\" stroke=\"rgb(0,0,0)\" stroke-opacity=\"0.5\" "},
    };
    // The scale is 1 here, so the lengths come out as given; scaling has its own test below.
    for (auto const& c : cases) EXPECT_EQ(c.stroke.toString(notation), c.run);
}

// Dash entries and the offset are lengths, scaled by the size of the scale:
// a negative scale mirrors the drawing but cannot make a dash negative.
TEST(PaintStyle, DashesScaleBySizeOfScale) {
    // The dash field holds all that must follow the stroke colour, so an empty string means that
    // neither the pattern nor the offset was written. At scale 80 the entries 0.1 and 0.05 become
    // 8 and 4, and the offset 0.025 becomes 2. At -80 the results are the same. An offset of
    // -0.025 gives -2 at scale -80, because its sign comes from the caller and not from the scale.
    struct Case {
        double scale;
        std::vector<double> lengths;
        double offset;
        std::string dash;
    } const cases[] = {
        {80, {0.1, 0.05}, 0.025, "stroke-dasharray=\"8,4\" stroke-dashoffset=\"2\" "},
        {-80, {0.1, 0.05}, 0.025, "stroke-dasharray=\"8,4\" stroke-dashoffset=\"2\" "},
        {-80, {0.1, 0.05}, -0.025, "stroke-dasharray=\"8,4\" stroke-dashoffset=\"-2\" "},
        {2, {3}, 1, "stroke-dasharray=\"6\" stroke-dashoffset=\"2\" "},
        {-0.5, {3, 5, 7}, 4, "stroke-dasharray=\"1.5,2.5,3.5\" stroke-dashoffset=\"2\" "},
        // A scale of zero makes every entry zero: solid, so nothing is written.
        {0, {3, 5}, 4, ""},
        // An entry that the scale takes past the largest double drops the pattern.
        {80, {1e308, 1}, 4, ""},
    };
    // In the overflow row 1e308 times 80 is infinite, and that one entry takes the whole pattern
    // and the offset with it, although the other entry would scale to a plain 80. The checks on
    // entries therefore have to look at the scaled values, not just the stored ones.
    for (auto const& c : cases) {
        Stroke const stroke = Stroke(1, Color(Color::Black)).withDash(c.lengths, c.offset);
        std::string const run = stroke.toString(scaled(c.scale));
        std::string const colour = "stroke=\"rgb(0,0,0)\" ";
        // The width in front of the colour changes with the scale, so the comparison starts after
        // the colour and leaves the width to the separate check at the end.
        std::string::size_type const colour_at = run.find(colour);
        // This has to stop the test, not just record a failure: npos plus the length of the colour
        // would wrap round to a small index, and substr would compare some unrelated part of the
        // run.
        ASSERT_NE(colour_at, std::string::npos) << run;
        EXPECT_EQ(run.substr(colour_at + colour.size()), c.dash) << "scale " << c.scale;
    }
    // The width, a length too, takes the size of the scale as the dashes do.
    EXPECT_EQ(Stroke(1, Color(Color::Black)).withDash({0.1, 0.05}).toString(scaled(-80)),
              "stroke-width=\"80\" stroke=\"rgb(0,0,0)\" stroke-dasharray=\"8,4\" ");
}

// Every value that SVG would refuse: left out, or clamped where it is an
// opacity, never written as it is.
TEST(PaintStyle, RejectedAndClampedValues) {
    // Three outcomes are told apart below. An opacity outside 0 to 1 is moved to the nearer end,
    // infinities included, but NaN has no nearer end and is left out. A bad dash entry drops the
    // whole pattern with its offset, while a bad offset drops only itself. A miter limit below 1,
    // or one that is not finite, is left out and never raised to 1.
    Color const black_colour(Color::Black);
    // Gives no offset at all, which is not the same as an offset of zero: the row with a negative
    // zero offset expects stroke-dashoffset="0", while rows built here expect no such attribute.
    auto dashed = [&](std::vector<double> lengths) { return Stroke(1, black_colour).withDash(std::move(lengths)); };
    // Passes an offset along with the lengths, so that the rows can show which of the two survives
    // when the other is refused.
    auto offset = [&](std::vector<double> lengths, double by) {
        return Stroke(1, black_colour).withDash(std::move(lengths), by);
    };
    // Many rows expect the same plain run, so the label in what is the only thing that tells a
    // failing one from its neighbours.
    struct Case {
        char const* what;
        Stroke stroke;
        std::string run;
    } const strokes[] = {
        {"opacity 1.7", Stroke(1, black_colour).withOpacity(1.7), black + "stroke-opacity=\"1\" "},
        {"opacity -0.2", Stroke(1, black_colour).withOpacity(-0.2), black + "stroke-opacity=\"0\" "},
        {"opacity NaN", Stroke(1, black_colour).withOpacity(nan), black},
        {"opacity -NaN", Stroke(1, black_colour).withOpacity(negative_nan), black},
        {"opacity inf", Stroke(1, black_colour).withOpacity(inf), black + "stroke-opacity=\"1\" "},
        {"opacity -inf", Stroke(1, black_colour).withOpacity(minus_inf), black + "stroke-opacity=\"0\" "},
        {"opacity -0", Stroke(1, black_colour).withOpacity(minus_zero), black + "stroke-opacity=\"0\" "},
        {"a negative entry", dashed({5, -1, 3}), black},
        {"a NaN entry", dashed({5, nan}), black},
        {"an infinite entry", dashed({inf, 5}), black},
        {"a -inf entry", dashed({5, minus_inf}), black},
        {"all zero", dashed({0, 0, 0}), black},
        {"one zero", dashed({0}), black},
        {"zeros, one negative", dashed({0, minus_zero}), black},
        {"empty", dashed({}), black},
        {"empty with an offset", offset({}, 3), black},
        {"rejected lengths take the offset with them", offset({-1, 2}, 3), black},
        {"an odd count, as given", dashed({5, 3, 1}), black + "stroke-dasharray=\"5,3,1\" "},
        {"a negative zero entry", dashed({minus_zero, 4}), black + "stroke-dasharray=\"0,4\" "},
        {"a negative offset", offset({5, 3}, -2), black + "stroke-dasharray=\"5,3\" stroke-dashoffset=\"-2\" "},
        {"a negative zero offset", offset({5, 3}, minus_zero),
         black + "stroke-dasharray=\"5,3\" stroke-dashoffset=\"0\" "},
        {"a NaN offset", offset({5, 3}, nan), black + "stroke-dasharray=\"5,3\" "},
        {"an infinite offset", offset({5, 3}, minus_inf), black + "stroke-dasharray=\"5,3\" "},
        {"miter limit 0.5", Stroke(1, black_colour).withMiterLimit(0.5), black},
        {"miter limit just below 1", Stroke(1, black_colour).withMiterLimit(0.9999999999), black},
        {"miter limit 0", Stroke(1, black_colour).withMiterLimit(0), black},
        {"miter limit -0", Stroke(1, black_colour).withMiterLimit(minus_zero), black},
        {"miter limit -2", Stroke(1, black_colour).withMiterLimit(-2), black},
        {"miter limit NaN", Stroke(1, black_colour).withMiterLimit(nan), black},
        {"miter limit inf", Stroke(1, black_colour).withMiterLimit(inf), black},
        {"a cap outside the enumeration", Stroke(1, black_colour).withCap(static_cast<Cap>(3)), black},
        {"a join outside the enumeration", Stroke(1, black_colour).withJoin(static_cast<Join>(-1)), black},
        {"a negative width writes no style",
         Stroke(-1, black_colour).withOpacity(0.5).withDash({5, 3}, 1).withCap(Cap::Round).withJoin(Join::Round)
             .withMiterLimit(4),
         ""},
        {"-inf width", Stroke(minus_inf, black_colour).withOpacity(0.5).withDash({5, 3}), ""},
    };
    // The limit 0.9999999999 would print as "1" at six digits and look valid, so the row shows
    // that the value is judged before it is rounded for writing. Negative zero counts as zero: it
    // is written without its sign as an opacity, an entry or an offset, and {0, -0} is an all-zero
    // pattern that is dropped. A negative width goes first of all and suppresses every style set
    // on the stroke.
    for (auto const& c : strokes) EXPECT_EQ(c.stroke.toString(notation), c.run) << c.what;

    // The fill needs its own table because it has its own type, but its opacity follows the same
    // clamping as the stroke's.
    struct FillCase {
        char const* what;
        Fill fill;
        std::string run;
    } const fills[] = {
        {"opacity 1.7", Fill(Color::Red).withOpacity(1.7), red + "fill-opacity=\"1\" "},
        {"opacity -0.2", Fill(Color::Red).withOpacity(-0.2), red + "fill-opacity=\"0\" "},
        {"opacity NaN", Fill(Color::Red).withOpacity(nan), red},
        {"opacity inf", Fill(Color::Red).withOpacity(inf), red + "fill-opacity=\"1\" "},
        {"opacity -inf", Fill(Color::Red).withOpacity(minus_inf), red + "fill-opacity=\"0\" "},
        {"opacity -0", Fill(Color::Red).withOpacity(minus_zero), red + "fill-opacity=\"0\" "},
        {"opacity just above 1", Fill(Color::Red).withOpacity(1.0000000001), red + "fill-opacity=\"1\" "},
        {"the smallest opacity", Fill(Color::Red).withOpacity(fromBits(1)), red + "fill-opacity=\"4.94066e-324\" "},
        {"NaN opacity, a rule kept", Fill(Color::Red).withOpacity(nan).withRule(FillRule::EvenOdd),
         red + "fill-rule=\"evenodd\" "},
        {"a rule outside the enumeration", Fill(Color::Red).withRule(static_cast<FillRule>(2)), red},
    };
    // The smallest opacity is the double with only its lowest bit set. It is above zero, so it
    // must be written as 4.94066e-324 and not be taken for 0. In the row with a NaN opacity,
    // refusing one style must leave the other in place.
    for (auto const& c : fills) EXPECT_EQ(c.fill.toString(notation), c.run) << c.what;
}

// The same rows through every shape: each chooses the styled path when any
// style is set, and writes the same element line around it.
TEST(PaintStyle, EveryShapeWritesItsStyle) {
    // Two fill styles and a partly styled stroke: the stroke's opacity, cap and miter limit stay
    // unset, so the expected runs also show that a shape adds nothing that was not asked for.
    Fill const fill = Fill(Color::Red).withOpacity(0.5).withRule(FillRule::EvenOdd);
    Stroke const stroke = Stroke(2, Color(Color::Black)).withDash({1, 2}, 3).withJoin(Join::Round);
    // Written out by hand and not taken from toString, so a mistake in the paint's own writing
    // cannot hide by appearing on both sides of the comparison.
    std::string const fill_run = "fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\" fill-rule=\"evenodd\" ";
    std::string const stroke_run =
        "stroke-width=\"2\" stroke=\"rgb(0,0,0)\" stroke-dasharray=\"1,2\" stroke-dashoffset=\"3\" "
        "stroke-linejoin=\"round\" ";
    // The same colours and width without any style, for the two shapes below that have a style on
    // one paint only.
    std::string const plain_fill = "fill=\"rgb(255,0,0)\" ";
    std::string const plain_stroke = "stroke-width=\"2\" stroke=\"rgb(0,0,0)\" ";
    // Polylines, polygons and paths get their points after construction, so they are built here
    // and copied into the table.
    Polyline polyline(fill, stroke);
    polyline << Point(1, 2) << Point(3, 4);
    Polygon polygon(fill, stroke);
    polygon << Point(1, 2) << Point(3, 4);
    Path path(Point(1, 2), fill, stroke);
    path << Point(3, 4);
    // Only the stroke is styled, and in fill_only below only the fill. A shape that looked at just
    // one of its paints when choosing how to write itself would lose the style in one of these two
    // rows.
    Polyline stroke_only(Fill(Color::Red), stroke);
    stroke_only << Point(1, 2);
    Polyline fill_only(fill, Stroke(2, Color(Color::Black)));
    fill_only << Point(1, 2);
    // The expected lines differ in the geometry in front of the runs. The rectangle's y is 494
    // because SVG measures from the top edge: 500 - (2 + 4). The line always has fill="none" in
    // place of a fill run. Text puts its font attributes after both paints, and its last row has a
    // negative stroke width, so the fill run is followed directly by the font.
    struct Case {
        std::shared_ptr<Shape const> shape;
        std::string line;
    } const cases[] = {
        {std::make_shared<Circle>(Point(1, 2), 3, fill, stroke),
         "\t<circle cx=\"1\" cy=\"498\" r=\"3\" " + fill_run + stroke_run + "/>\n"},
        {std::make_shared<Ellipse>(Point(1, 2), 3, 4, fill, stroke),
         "\t<ellipse cx=\"1\" cy=\"498\" rx=\"3\" ry=\"4\" " + fill_run + stroke_run + "/>\n"},
        {std::make_shared<Rectangle>(Point(1, 2), 3, 4, fill, stroke),
         "\t<rect x=\"1\" y=\"494\" width=\"3\" height=\"4\" " + fill_run + stroke_run + "/>\n"},
        {std::make_shared<Line>(Point(1, 2), Point(3, 4), stroke),
         "\t<line x1=\"1\" y1=\"498\" x2=\"3\" y2=\"496\" fill=\"none\" " + stroke_run + "/>\n"},
        {std::make_shared<Polyline>(polyline),
         "\t<polyline points=\"1,498 3,496 \" " + fill_run + stroke_run + "/>\n"},
        {std::make_shared<Polygon>(polygon), "\t<polygon points=\"1,498 3,496 \" " + fill_run + stroke_run + "/>\n"},
        {std::make_shared<Path>(path), "\t<path d=\"M1,498 L3,496 \" " + fill_run + stroke_run + "/>\n"},
        {std::make_shared<Polyline>(stroke_only), "\t<polyline points=\"1,498 \" " + plain_fill + stroke_run + "/>\n"},
        {std::make_shared<Polyline>(fill_only), "\t<polyline points=\"1,498 \" " + fill_run + plain_stroke + "/>\n"},
        {std::make_shared<Text>(Point(1, 2), "a", fill, Font(10, "Verdana"), stroke),
         "\t<text x=\"1\" y=\"498\" " + fill_run + stroke_run + "font-size=\"10\" font-family=\"Verdana\" >a</text>\n"},
        {std::make_shared<Text>(Point(1, 2), "a", fill, Font(10, "Verdana"), Stroke(-1, Color(Color::Black))),
         "\t<text x=\"1\" y=\"498\" " + fill_run + "font-size=\"10\" font-family=\"Verdana\" >a</text>\n"},
    };
    // Each shape is written alone and then through a document of its own, and both ways must give
    // the same line. The document wraps more text around it, so there the line is only searched
    // for.
    for (auto const& c : cases) {
        EXPECT_EQ(c.shape->toString(notation), c.line);
        Document document("unused.svg", notation);
        // The insertion goes through the base class, so the document has to keep the derived shape
        // together with its styled paints.
        document << *c.shape;
        EXPECT_NE(document.toString().find(c.line), std::string::npos) << c.line;
    }
}

TEST(PaintStyle, AnOffsetAloneWritesNothing) {
    // Nothing to offset: the run and the line are today's.
    Stroke stroke(1, Color(Color::Black));
    // Set on the field directly, because withDash would need lengths with it. An offset without
    // lengths has no pattern to shift, so the stroke must count as plain, both alone and inside a
    // shape.
    stroke.dash.offset = 4;
    EXPECT_EQ(stroke.toString(notation), black);
    EXPECT_EQ(Circle(Point(1, 2), 3, Fill(Color::Red), stroke).toString(notation),
              "\t<circle cx=\"1\" cy=\"498\" r=\"3\" " + red + black + "/>\n");
}

// Covers two copies: one of a stroke, and the one that a document makes of a shape put into it.
// The dash lengths are a list that can grow, so a shared list would let a later change reach the
// copy.
TEST(PaintStyle, CopiesAreIndependent) {
    Stroke stroke = Stroke(1, Color(Color::Black)).withDash({1, 2}).withOpacity(0.5);
    Stroke const copy(stroke);
    // Changes the original in three ways after the copy was taken: a longer list, an opacity
    // removed and a cap added. Each would be visible in the copy's run if the two shared anything.
    stroke.dash.lengths.push_back(3);
    stroke.opacity.reset();
    stroke.cap = Cap::Round;
    EXPECT_EQ(copy.toString(notation), black + "stroke-opacity=\"0.5\" stroke-dasharray=\"1,2\" ");
    Circle circle(Point(1, 2), 3, Fill(Color::Red), copy);
    Document document("unused.svg", notation);
    document << circle;
    // The circle is already in the document, so clearing its dashes now must not change what the
    // document writes.
    circle.stroke.dash.lengths.clear();
    circle.fill.opacity = 0.5;
    // The closing "/>" belongs to the search text: it shows that nothing follows the dashes, so
    // the cap set on the first stroke has not leaked in.
    EXPECT_NE(document.toString().find(black + "stroke-opacity=\"0.5\" stroke-dasharray=\"1,2\" />"),
              std::string::npos);
}

// Styled shapes with their longest numbers and keywords, at every place across
// the ends of the document's first chunks: a shape that makes less room than it
// writes runs past a chunk (the sanitizer build catches it) or garbles the text.
TEST(PaintStyle, StyledShapesWriteWithinTheRoomTheyMake) {
    // The origin is at the top left so that the coordinates keep their digits. Measured from the
    // bottom, a y this tiny would become 500 - y, which rounds to a plain 500 and takes up far
    // less room.
    Layout const layout(Dimensions(500, 500), Layout::TopLeft, 1, Point(0, 0));
    // With a sign, six digits and a three-digit exponent this prints as -1.23457e-300, which is 13
    // characters.
    double const longest = -1.23456789e-300;
    // A dash entry may not be negative, so this positive value is used for the entries. It prints
    // as 1.23457e+300, one character shorter, and stays finite at scale 1, so the pattern is not
    // dropped.
    double const large = 1.23456789e+300;
    Point const far(longest, longest);
    Color widest(Color::Black);
    // Components are written unclamped, so each one takes the 11 characters of -2147483648 instead
    // of the three of an ordinary colour.
    widest.assign(INT_MIN, INT_MIN, INT_MIN);
    // Negated, the value lies just above 0, so it passes as an opacity without being clamped and
    // keeps its long form. The negative one would be clamped to a single "0".
    Fill const fill = Fill(widest).withOpacity(-longest).withRule(FillRule::EvenOdd);
    // The width is negated for a like reason: a negative width would write no stroke run at all.
    // Forty entries make the dash list far longer than the rest of the run, so room reckoned for a
    // fixed number of entries would not do. The offset may be negative and so takes its sign too.
    Stroke const stroke = Stroke(-longest, widest)
                              .withOpacity(-longest)
                              .withDash(std::vector<double>(40, large), -large)
                              .withCap(Cap::Square)
                              .withJoin(Join::Round)
                              .withMiterLimit(large);
    Font const font = Font(longest, "f").withWeight(Weight::Lighter).withStyle(FontStyle::Oblique)
                          .withDecoration(Decoration::LineThrough);
    Polygon polygon(fill, stroke);
    polygon << far << far;
    Path path(far, fill, stroke);
    // A cubic curve writes three points in one command, the most coordinates that one step takes
    // in these tests.
    path.cubicTo(far, far, far).close();
    // The last text repeats the one before it with plain paints, so that the way of writing
    // without styles is held to its room as well.
    std::unique_ptr<Shape> const shapes[] = {
        std::make_unique<Circle>(far, longest, fill, stroke),
        std::make_unique<Rectangle>(far, longest, longest, fill, stroke),
        std::make_unique<Line>(far, far, stroke),
        std::make_unique<Polygon>(polygon),
        std::make_unique<Path>(path),
        std::make_unique<Text>(Text(far, "t", fill, font, stroke).withAnchor(Anchor::Middle).withRotation(longest)),
        std::make_unique<Text>(Text(far, "t", Fill(widest), font, Stroke(-longest, widest))
                                   .withAnchor(Anchor::Middle)
                                   .withRotation(longest)),
    };
    test_support::expectEachWritesWithinItsRoom(shapes, layout);
}

}  // namespace
