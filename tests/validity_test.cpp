// The files validate against the SVG 1.1 DTD, which the system's XML catalog
// resolves: xmllint runs with --nonet, so nothing can be fetched instead.
#include <svg_writer/svg.hpp>

#include "support/length_attributes.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_parse.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace svg;
using test_support::parseXml;
using test_support::readFile;
using test_support::runProgram;
using test_support::TempDir;

// The program is started in the temporary directory, so file_name is relative to it. With --noout
// the parsed document is not printed and only diagnostics are left, which is why callers expect an
// empty output besides exit status 0: a mere warning fails a test too.
test_support::ProgramRun validate(TempDir const& dir, std::string const& file_name) {
    return runProgram(dir.path(), {SVG_XMLLINT_PATH, "--noout", "--valid", "--nonet", file_name});
}

/// What two readers make of one file: xmllint validating it against the DTD,
/// and libxml2 parsing it without loading the DTD, as a browser reads it. The
/// second knows nothing of the DTD's defaults, so a prefix that the root does
/// not declare is an error there; any message at all fails it.
struct Reading {
    // Exit status and diagnostics of xmllint. Both are compared by the tests, the status for
    // errors and the output for anything milder that leaves the status at 0.
    test_support::ProgramRun validation;
    // The verdict and messages of the parse without the DTD, together with the elements it met.
    // The tests count elements from this list rather than by searching the text, so a name inside
    // a comment, a style sheet or a label cannot be counted by mistake.
    test_support::ParsedXml parse;
};

// The file must already be saved. xmllint opens it by name while parseXml gets its bytes, so the
// two readings judge the same content but share no parser state, and one can fail while the other
// passes.
Reading readBoth(TempDir const& dir, std::string const& file_name) {
    return {validate(dir, file_name), parseXml(readFile(dir.path() / file_name))};
}

/// Expects both readers to take the file, and counts its elements by name.
std::map<std::string, int> validElementCounts(TempDir const& dir, std::string const& file_name) {
    // The expectations below are of the kind that lets a test go on, so a refused file still
    // yields its counts and the caller's own checks report what is missing as well.
    auto const reading = readBoth(dir, file_name);
    EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
    EXPECT_EQ(reading.validation.output, "");
    EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;
    std::map<std::string, int> seen;
    // A map entry starts at 0 when it is first named. Callers rely on the same rule when they ask
    // for an element that never occurred: seen["mask"] then gives 0 and the comparison fails with
    // a readable message instead of throwing.
    for (auto const& element : reading.parse.elements) ++seen[element.name];
    return seen;
}

// Everything the library writes, under a layout that flips and scales: each
// palette entry (and one outside it) as fill and stroke, strokes written and
// left out, both constructors of the shapes that have two, a path with every
// command, fonts and labels with awkward text, every paint and text style,
// the element properties, groups, links and transforms, in a framed document.
Document everyFeature(std::string const& path, double scale = 1.5) {
    // Nothing is saved in here; callers choose save() or toString(). The id prefix matters to them
    // and to the rest of this function: Id("outer") comes out as p-outer, so text that goes past
    // the document's own id handling, such as the target of a Url, has to spell the prefix out.
    Document document(
        path, Layout(Dimensions(640, 480), Layout::BottomRight, scale, Point(2, 3)),
        Frame().withViewBox().withTitle("a < b & c").withDesc("every shape").withIdPrefix("p-"));
    // The loop counter serves as palette index, coordinate, radius and font size at once. Its 17
    // passes therefore also bring a negative size at -1 and a zero size at 0 to every shape that
    // takes a size, cases that a drawing with sensible numbers would never reach.
    for (std::int32_t value = -1; value <= 15; ++value) {
        auto const palette = static_cast<Color::Defaults>(value);
        // Widths run from -0.25 through 0 to 3.75, so the first pass gives a negative width, the
        // second a zero one, and the others are drawn normally.
        Polyline both(Fill(palette), Stroke(value * 0.25, Color(palette)));
        both << Point(value, 0) << Point(value, 100) << Point(value + 50, 50);
        Polyline stroke_only(Stroke(1, Color(palette)));
        stroke_only << Point(0, value);
        document << both << stroke_only;
        // A negative width makes the library leave the stroke out, so even values write none and
        // odd values write one of 0.5. The test for evenness holds for -1 too: -1 % 2 is -1 in
        // C++, not 0, so the first pass takes the 0.5 branch.
        document << Text(Point(value, value), "label " + std::to_string(value), Fill(palette), Font(value, "Verdana"),
                         Stroke(value % 2 == 0 ? -1 : 0.5, Color(palette)));
        Stroke const outline(value % 2 == 0 ? -1 : 0.5, Color(palette));
        // The rectangle's width has the opposite sign of its height. At value 5 it is -5 by 5 and
        // at value -1 it is 1 by -1, so both a negative width and a negative height are written in
        // the course of the loop.
        document << Circle(Point(value, value), value, Fill(palette), outline)
                 << Ellipse(Point(value, 0), value, 2 * value, Fill(palette), outline)
                 << Rectangle(Point(value, value), -value, value, Fill(palette), outline)
                 << Line(Point(0, 0), Point(value, value), outline);
        Polygon polygon(Fill(palette), outline);
        polygon << Point(0, 0) << Point(value, 0) << Point(0, value);
        Path path(Point(value, value), Fill(palette), outline);
        path.lineTo(Point(0, 0)).quadTo(Point(1, 2), Point(3, 4)).cubicTo(Point(5, 6), Point(7, 8), Point(9, 0));
        path.moveTo(Point(20, 20)).close();
        // The two flags come from different remainders so that the loop meets all four
        // combinations: 0 sets both, 1 sets neither, 2 sets the first alone and 3 the second
        // alone. The radii have opposite signs, which puts a negative one into every pass but the
        // one for 0.
        path.arcTo(value, -value, 30, value % 2 == 0, value % 3 == 0, Point(5, 5));
        // The smooth commands take their first control point from the command before them, so they
        // stand last in a chain instead of opening a path. The pair also covers a smooth quadratic
        // that follows a cubic, not a quadratic.
        path.smoothCubicTo(Point(1, 1), Point(2, 0)).smoothQuadTo(Point(value, 0));
        // Polygon(outline) has no points and the last path nothing but its starting point. Both go
        // through the constructors without a fill, and show that an almost empty shape still
        // yields attributes the DTD takes.
        document << polygon << Polygon(outline) << path << Path(Point(1, 1), outline);
    }
    Color custom(Color::Black);
    // One channel lies below 0 and one above 255, the range of an rgb() component. The colour is
    // used again for the labels' strokes further down.
    custom.assign(-5, 300, 0);
    // NaN compares false with everything, so a check such as width < 0 does not catch it. The
    // polyline carries no points, which leaves the width and the colour as the things under test
    // here.
    document << Polyline(Fill(Color::Red), Stroke(std::numeric_limits<double>::quiet_NaN(), custom));
    document << Polyline(Stroke(-1, Color(Color::Black)));
    struct Label {
        // Written as element content, where a bare < or & would break the markup. The rows add an
        // empty text, line breaks and tabs, a lone Latin-1 byte that is no valid UTF-8, and
        // U+FFFF, a code point that XML 1.0 does not allow even when it is correctly encoded.
        char const* content;
        // Written as an attribute value, where the double quote matters too: unescaped, the last
        // row would close the attribute and start an onload attribute of its own. The four-byte
        // character checks that code points beyond U+FFFF survive, and the tab and newline that
        // white space in an attribute is dealt with.
        char const* family;
    } const labels[] = {
        {"a<b & c", "\"Times New Roman\", serif"},
        {"", ""},
        {"two\nlines\r\n\tand a tab", "A&B <Sans>"},
        {"caf\xC3\xA9 caf\xE9 \xEF\xBF\xBF", "\xF0\x9F\x98\x80\tfamily\n"},
        {"</text><script>alert(1)</script>", "x\" onload=\"alert(1)"},
    };
    for (Label const& label : labels)
        document << Text(Point(10, 10), label.content, Fill(Color::Silver), Font(12, label.family),
                         Stroke(2, custom));

    // Every paint and text style, each keyword's every value, on every kind of
    // shape; the values left out or clamped among them.
    Cap const caps[] = {Cap::Butt, Cap::Round, Cap::Square};
    Join const joins[] = {Join::Miter, Join::Round, Join::Bevel};
    FillRule const rules[] = {FillRule::NonZero, FillRule::EvenOdd};
    // Seven weights, as many as there are opacities below, since the loop indexes both arrays with
    // i directly. The other arrays are shorter and are indexed with a remainder.
    Weight const weights[] = {Weight::Normal, Weight::Bold, Weight::Bolder, Weight::Lighter, Weight(100),
                              Weight(900), Weight(450)};
    FontStyle const styles[] = {FontStyle::Normal, FontStyle::Italic, FontStyle::Oblique};
    Decoration const decorations[] = {Decoration::None, Decoration::Underline, Decoration::Overline,
                                      Decoration::LineThrough};
    Anchor const anchors[] = {Anchor::Start, Anchor::Middle, Anchor::End};
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // NaN sits in the middle on purpose: fills read this array forwards and strokes backwards, so
    // at i = 3 both get NaN, while elsewhere the two differ. At i = 1, for instance, the fill gets
    // 1.7 and the stroke 1. The last entry is negative zero, which must not end up as an
    // odd-looking number.
    double const opacities[] = {0.5, 1.7, -0.2, nan, 0, 1, -0.0};
    // The bound is the length of weights and of opacities, written out by hand. Whoever lengthens
    // or shortens one of them has to change the other, this 7 and the 6 - i below together, or the
    // loop reads past an array or skips entries.
    for (std::size_t i = 0; i < 7; ++i) {
        Fill const fill = Fill(i == 3 ? Color::Transparent : Color::Orange).withOpacity(opacities[i]).withRule(rules[i % 2]);
        // Each setting leaves its usual range somewhere in the loop. The width is 0 at i = 0 and
        // -1 at i = 6; the dash list has a negative entry at i = 2 and otherwise three entries, an
        // odd count; the dash offset falls from 1 to -5; the miter limit starts at 0.5, below the
        // 1 that SVG asks for. The join runs one step ahead of the cap so that equal positions are
        // not paired.
        Stroke const stroke = Stroke(i == 6 ? -1 : 0.5 * static_cast<double>(i), Color(Color::Blue))
                                  .withOpacity(opacities[6 - i])
                                  .withDash(i == 2 ? std::vector<double>{5, -1} : std::vector<double>{5, 3, static_cast<double>(i)},
                                            1 - static_cast<double>(i))
                                  .withCap(caps[i % 3])
                                  .withJoin(joins[(i + 1) % 3])
                                  .withMiterLimit(0.5 + static_cast<double>(i));
        Polyline polyline(fill, stroke);
        polyline << Point(0, 0) << Point(50, 80) << Point(100, 0);
        Polygon polygon(fill, stroke);
        polygon << Point(0, 0) << Point(50, 80) << Point(100, 0);
        // Two closed triangles in one path, the second inside the first and drawn in the same
        // direction. That is the figure on which the rules differ: NonZero fills the inner
        // triangle, EvenOdd leaves it as a hole. The moveTo after close() is what starts the
        // second outline.
        Path ring(Point(300, 100), fill, stroke);
        ring << Point(400, 100) << Point(400, 200);
        ring.close().moveTo(Point(320, 120)) << Point(380, 120) << Point(380, 180);
        ring.close();
        document << Circle(Point(100, 100), 40, fill, stroke) << Ellipse(Point(300, 100), 80, 30, fill, stroke)
                 << Rectangle(Point(10, 20), 100, 50, fill, stroke) << Line(Point(0, 0), Point(100, 50), stroke)
                 << polyline << polygon << ring;
        Font const font = Font(16, "Verdana")
                              .withWeight(weights[i])
                              .withStyle(styles[i % 3])
                              .withDecoration(decorations[i % 4]);
        // Angles go up in steps of 30 from 0 to 180, except at i = 3, where NaN takes the place of
        // 90. Member calls bind tighter than <<, so the text is fully styled before the document
        // receives it.
        document << Text(Point(20, 250), "styled", fill, font, stroke)
                        .withAnchor(anchors[i % 3])
                        .withRotation(i == 3 ? nan : 30 * static_cast<double>(i));
    }

    // Ids, classes, the element's opacity, titles and descriptions on every kind of shape.
    Stroke const pen(1, Color(Color::Black));
    // Used for titles, descriptions, classes and text, hence both as element content and inside a
    // quoted attribute. The é is given as its two UTF-8 bytes, so the source file's own encoding
    // does not matter.
    std::string const awkward = "a < b & \"c\" \xC3\xA9";
    double const element_opacities[] = {0.5, 1.7, -0.2, nan};
    // The counter goes into the ids because a document refuses an id it already holds with
    // DuplicateId. The names also spread over the punctuation an XML name may contain: hyphen, dot
    // and leading underscore. The ellipse's text has a blank and a '#', which no XML name may
    // hold, so it goes through Id::sanitized. OneChangeByHandFailsAReading searches for p-circle-0
    // and p-circle-1, so renaming the circles breaks that test.
    for (std::size_t i = 0; i < 4; ++i) {
        std::string const n = std::to_string(i);
        Polyline polyline(pen);
        polyline << Point(0, 0) << Point(5, 5);
        Polygon polygon(Fill(Color::Red), pen);
        polygon << Point(0, 0) << Point(5, 5) << Point(5, 0);
        Path line_path(Point(0, 0), pen);
        line_path.lineTo(Point(9, 9));
        document << Circle(Point(10, 10), 5, Fill(Color::Red), pen)
                        .withId(Id("circle-" + n))
                        .withClasses(awkward)
                        .withOpacity(element_opacities[i])
                        .withTitle(awkward)
                        .withDesc(awkward)
                 << Ellipse(Point(10, 10), 5, 3, Fill(Color::Red), pen).withId(Id::sanitized("ellipse #" + n))
                 << Rectangle(Point(1, 1), 5, 5, Fill(Color::Red), pen).withClasses("r " + n).withTitle("t")
                 << Line(Point(0, 0), Point(5, 5), pen).withDesc("d").withOpacity(element_opacities[i])
                 << polyline.withId(Id("polyline." + n)).withTitle(awkward)
                 << polygon.withClasses("p").withOpacity(0.5)
                 << line_path.withId(Id("_path" + n)).withDesc(awkward)
                 << Text(Point(20, 20), awkward, Fill(Color::Black), Font(12, "Verdana"), pen)
                        .withAnchor(anchors[i % 3])
                        .withRotation(45)
                        .withId(Id("text-" + n))
                        .withClasses(awkward)
                        .withOpacity(element_opacities[i])
                        .withTitle(awkward)
                        .withDesc(awkward);
    }

    // Every kind of shape with all five element properties at once.
    auto const described = [](auto shape, std::string const& name) {
        // The parameter is taken by value, so the properties go onto a copy and the caller's shape
        // stays bare. The code below depends on that: polygon is described here as all-polygon and
        // later put into the group named held. Taken by reference, it would carry the same id into
        // the document twice and be refused.
        return shape.withId(Id(name))
            .withClasses("all " + name)
            .withOpacity(0.25)
            .withTitle(name + " title")
            .withDesc(name + " desc");
    };
    Polyline polyline(pen);
    polyline << Point(0, 0) << Point(5, 5);
    Polygon polygon(Fill(Color::Red), pen);
    polygon << Point(0, 0) << Point(5, 5) << Point(5, 0);
    Path closed_path(Point(0, 0), Fill(Color::Red), pen);
    closed_path.lineTo(Point(9, 9)).close();
    document << described(Circle(Point(10, 10), 5, Fill(Color::Red), pen), "all-circle")
             << described(Ellipse(Point(10, 10), 5, 3, Fill(Color::Red), pen), "all-ellipse")
             << described(Rectangle(Point(1, 1), 5, 5, Fill(Color::Red), pen), "all-rectangle")
             << described(Line(Point(0, 0), Point(5, 5), pen), "all-line")
             << described(polyline, "all-polyline") << described(polygon, "all-polygon")
             << described(closed_path, "all-path")
             << described(Text(Point(20, 20), "all", Fill(Color::Black), Font(12, "Verdana"), pen),
                          "all-text");

    // Groups and links: one transform with every operation, groups nested with
    // ids, titles and descriptions, a link inside a group, and a link with a
    // target, a title and a transform around a group.
    Group inner(Transform().rotate(-45, Point(10, 10)));
    // The inner groups are given their properties and children first and are then put into the
    // outer one, so the drawing is built from the inside out.
    inner.withId(Id("inner")).withTitle("inner group").withDesc("a group in a group");
    inner << Circle(Point(10, 10), 4, Fill(Color::Green), pen)
          << Text(Point(10, 10), "in a group", Fill(Color::Black), Font(10, "Verdana"), pen)
                 .withTitle("grouped");
    // The target is written with the prefix because a Url keeps its text as given, while the
    // group's id is prefixed by the document. It points at the very group that will enclose this
    // link.
    Link link_in_group(Url("#p-outer"));
    link_in_group.withId(Id("link-in-group")).withTitle("back to the group");
    link_in_group << Rectangle(Point(0, 0), 8, 4, Fill(Color::Blue), pen);
    // Operations that can take a centre appear both with and without one: scale once about a point
    // and once without, skewX about a point, skewY without. The EveryFeature test looks for every
    // operation's name in the saved text, so dropping one from this chain fails there.
    Group outer(Transform()
                    .translate(12.5, -7)
                    .rotate(30, Point(40, 50))
                    .scale(1.5, 0.75, Point(10, 20))
                    .scale(2)
                    .skewX(15, Point(5, 5))
                    .skewY(-10)
                    .matrix(1, 0.2, -0.3, 0.9, 4, -6));
    outer.withId(Id("outer"))
        .withClasses("outer")
        .withOpacity(0.8)
        .withTitle("outer group")
        .withDesc("every operation");
    outer << inner << link_in_group << Ellipse(Point(30, 30), 6, 3, Fill(Color::Yellow), pen);
    document << outer;

    Group held;
    held.withId(Id("held")).withTitle("held by a link").withDesc("a group in a link");
    // The polygon's second appearance; it has no id of its own, as described() worked on a copy.
    held << Line(Point(0, 0), Point(20, 10), pen) << polygon;
    // The ampersand is legal in the address but must be escaped in the attribute, so this link
    // fails both readings if the Url is written raw.
    Link link(Url("https://example.org/?q=a&b"));
    link.withTarget("_blank").withTransform(Transform().translate(-3, 4.25).skewX(20, Point(1, 2)));
    link.withId(Id("link")).withClasses("out").withOpacity(0.9).withTitle("a link").withDesc("leads out");
    link << held
         << Text(Point(5, 5), "linked", Fill(Color::Black), Font(9, "Verdana"), pen)
                .withTitle("a linked text");
    document << link;
    return document;
}

// Every definition the library writes, each referenced from where it may
// stand, under the same flipping, scaling layout with an id prefix: both
// gradients in user units and in fractions of the box, with a focus and each
// spread, a pattern turned and holding shapes and a use, a clip path, a
// marker of its own and arrowheads both ways, a symbol, uses turned and
// clipped, pictures embedded and linked with each fit, and a style sheet.
Document everyDefinition(std::string const& path, double scale = 1.5) {
    // The same corner, scale and offset as in everyFeature. The order of the insertions below is
    // part of the function: a reference to something not yet in the document throws
    // UnknownReference, so a definition has to go in before whatever uses it.
    Document document(path, Layout(Dimensions(640, 480), Layout::BottomRight, scale, Point(2, 3)),
                      Frame().withViewBox().withTitle("definitions").withIdPrefix("p-"));
    Stroke const pen(1, Color(Color::Black));
    // A width of -1 means that no stroke is written at all, which keeps the shapes inside
    // definitions short.
    Stroke const none(-1, Color(Color::Black));
    // The text holds the sequence that ends a CDATA section. Copied as it stands, it would close
    // the section early and turn the rest of the style sheet into markup, so the writer has to
    // break it up. The bare < and & need the section in the first place.
    document << Style(".warm { fill: orange } a > b { x: \"]]>\" } /* < & */");

    LinearGradient sky(Id("sky"), Point(0, 200), Point(0, 300));
    sky << Stop(0, Color(Color::Blue)) << Stop(0.5, Color(Color::Transparent))
        << Stop(1, Color(Color::White), 0.5);
    // End points as fractions of the painted shape's box. The stops lie outside the range on both
    // sides, offsets -1 and 2 and an opacity of 2, where offsets and opacities belong between 0
    // and 1. withSpread hands back the gradient itself, so the stops that follow are added to bar
    // and not to a temporary.
    LinearGradient bar(Id("bar"), BoxPoint(0, 0), BoxPoint(0.25, 1));
    bar.withSpread(Spread::Reflect) << Stop(-1, Color(Color::Red)) << Stop(2, Color(Color::Green), 2);
    // The focus lies about 14 units from the centre, well within the radius of 40, so this is an
    // ordinary off-centre gradient. The spread is the third kind, after Reflect above; Pad follows
    // with spot.
    RadialGradient glow(Id("glow"), Point(100, 100), 40);
    glow.withFocus(Point(90, 110)).withSpread(Spread::Repeat)
        << Stop(0, Color(Color::Yellow)) << Stop(1, Color(Color::Brown));
    RadialGradient spot(Id("spot"), BoxPoint(0.5, 0.5), 0.5);
    spot.withFocus(BoxPoint(0.25, 0.75)).withSpread(Spread::Pad) << Stop(0.3, Color(Color::Fuchsia), 0.8);
    RadialGradient plain(Id("plain"), Point(0, 0), 10);  // no stop at all
    document << sky << bar << glow << spot << plain;

    Symbol dot(Id("dot"));
    dot << Rectangle(Point(-2, -2), 4, 4, Fill(Color::Purple), none);
    Polygon tri(Fill(Color::Cyan), pen);
    tri << Point(0, 3) << Point(3, -2) << Point(-3, -2);
    dot << tri;
    // The symbol must go in before the pattern hatch, whose content uses it. References within a
    // definition's content are checked as well, so in the opposite order adding hatch would throw.
    document << dot;

    // A pattern with a transform of two operations whose content is two shapes and a use. The use
    // inside it is one of the eight that the test for this drawing counts.
    Pattern hatch(Id("hatch"), Point(0, 0), 10, 10);
    hatch.withTransform(Transform().rotate(30).scale(2))
        << Line(Point(0, 0), Point(10, 10), Stroke(1, Color(Color::Black)))
        << Circle(Point(5, 5), 2, Fill(Color::Red), none) << Use(dot, Point(2, 8));
    Pattern checks(Id("checks"), Point(5, 5), -8, 6);  // a tile on the other side of its corner
    checks << Rectangle(Point(0, 0), 4, 3, Fill(Color::Silver), none);
    document << hatch << checks;

    // The window is clipped with by a shape, a group, a use and an image further down. Text is
    // among its shapes because a clip path may hold text as well as geometry.
    ClipPath window(Id("window"));
    window << Rectangle(Point(10, 10), 200, 100, Fill(Color::Black), none)
           << Circle(Point(300, 200), 50, Fill(Color::Black), none)
           << Text(Point(20, 20), "clip", Fill(Color::Black), Font(12, "Verdana"), none);
    document << window;

    // A marker built by hand, in contrast to the two ready arrowheads below. Its group holds a
    // linked picture, which puts an image, and with it an xlink:href, deep inside a definition.
    Marker ring(Id("ring"), 4, 4);
    ring << Circle(Point(0, 0), 1.5, Fill(Color::White), Stroke(0.5, Color(Color::Black)));
    Group ring_mark;
    ring_mark << Image::linked(Point(-1, -1), 2, 2, Url("ring.png")).withOpacity(0.5);
    ring << ring_mark;
    Marker const arrow = Marker::arrowhead(Id("arrow"), 6, 4, Fill(Color::Black));
    // The last argument separates this arrowhead from the one above; Markers uses it at the start
    // of a line and the other at the end.
    Marker const back = Marker::arrowhead(Id("back"), 6, 4, Fill(Color::Magenta), true);
    document << ring << arrow << back;

    // Paint from every kind of server, with and without a fallback colour,
    // and one reference written unchecked to markup of the page's own.
    document << Rectangle(Point(0, 200), 100, 100, Fill(sky), Stroke(2, glow))
             << Rectangle(Point(120, 0), 50, 80, Fill(bar, Color(Color::Red)),
                          Stroke(3, hatch, Color(Color::Blue)))
             << Circle(Point(100, 100), 40, Fill(glow).withOpacity(0.5).withRule(FillRule::EvenOdd),
                       Stroke(2, spot, Color(Color::Black)).withDash({4, 2}, 1).withCap(Cap::Round))
             << Ellipse(Point(300, 100), 50, 20, Fill(hatch, Color(Color::Silver)), Stroke(1, checks))
             << Text(Point(20, 400), "painted", Fill(spot), Font(20, "Verdana"), Stroke(0.5, bar))
             << Rectangle(Point(200, 300), 30, 30, Fill(Ref::unchecked(Id("p-sky"))), none)
             << Polygon(Fill(plain), none);

    // Clips on a shape, a group, a use and an image.
    document << Circle(Point(50, 50), 60, Fill(Color::Green), pen).withClip(window).withId(Id("clipped"));
    Group clipped_group;
    clipped_group.withClip(window).withOpacity(0.7);
    clipped_group << Rectangle(Point(0, 0), 300, 300, Fill(Color::Aqua), pen) << Use(dot, Point(20, 30));
    document << clipped_group;
    document << Use(dot, Point(40, 40)).withClip(window).withId(Id("used")).withTitle("a use");

    // Markers at the start, the middle and the end of each line-like shape.
    Markers const all = Markers().withStart(back).withMid(ring).withEnd(arrow);
    Line line(Point(10, 10), Point(200, 60), pen);
    line.markers = all;
    Polyline polyline(pen);
    polyline << Point(0, 0) << Point(50, 80) << Point(100, 0);
    polyline.markers = all;
    Polygon polygon(Fill(Color::Lime), pen);
    polygon << Point(0, 0) << Point(50, 80) << Point(100, 0);
    polygon.markers = Markers().withMid(ring);
    Path curve(Point(300, 100), pen);
    // The path is closed and still asks for start and end markers, so the attributes are written
    // whether or not the outline is open.
    curve.lineTo(Point(350, 150)).quadTo(Point(360, 170), Point(380, 160)).close();
    curve.markers = Markers().withEnd(arrow).withStart(arrow);
    document << line << polyline << polygon << curve.withId(Id("marked"));

    // Uses turned, moved and turned about their own point, in a group and in a link.
    document << Use(dot, Point(100, 300)).withRotation(45)
             << Use(dot, Point(120, 300)).withTransform(Transform().translate(5, 5)).withRotation(-30)
             << Use(Ref::unchecked(Id("p-dot")), Point(140, 300));
    Link link(Url("https://example.org/?a=1&b=2"));
    // The use sits in a link, and the link in a turned group, so a reference to a symbol is
    // checked two levels down. This link also brings the one a element that the test for this
    // drawing looks for.
    link << Use(dot, Point(160, 300));
    Group turned(Transform().rotate(10, Point(200, 200)));
    turned << Use(dot, Point(200, 200)) << link;
    document << turned;

    // Pictures: every kind of data, every fit, unsmoothed, linked, clipped.
    std::vector<unsigned char> const png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A,
                                            '\n', 0,   0,   0,   13,   'I',  'H'};
    document
        << Image(Point(400, 300), 40, 30, ImageData::png(png)).withFit(Fit::Stretch).withSmooth(false)
        << Image(Point(450, 300), 40, 30, ImageData::jpeg({0xFF, 0xD8, 0xFF, 0xE0, 1})).withFit(Fit::Slice)
        << Image(Point(500, 300), 40, 30, ImageData::svg("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"))
               .withFit(Fit::Meet)
               .withClip(window)
               .withId(Id("picture"))
        << Image(Point(550, 300), -40, -30, ImageData({'G', 'I', 'F', '8'}, "image/gif")).withOpacity(0.5)
        << Image::linked(Point(400, 350), 40, 30, Url("pictures/a b.png?x=1&y=<2>")).withTitle("linked");
    // A linked picture as the sole child of a plain group, the seventh image of this drawing.
    Group pictures;
    pictures << Image::linked(Point(0, 0), 10, 10, Url("https://example.org/p.png"));
    document << pictures;
    return document;
}

// The demo program writes my_svg.svg into its working directory, hence the temporary directory for
// both runs. If the demo itself fails there is no file to judge, so that check ends the test at
// once. Only the validation is asked for here, not the parse without the DTD.
TEST(Validity, TheDemosFile) {
    TempDir dir;
    ASSERT_EQ(runProgram(dir.path(), {SVG_DEMO_PATH}).exit_status, 0);
    auto const run = validate(dir, "my_svg.svg");
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

// Saving comes first and stops the test on failure, since both readers work from the file on disk.
// After the two verdicts the test looks at the content, because an empty document would also be
// valid.
TEST(Validity, EveryFeatureIsValidAndNamespaceWellFormed) {
    TempDir dir;
    ASSERT_TRUE(everyFeature(dir / "every.svg").save());
    auto const reading = readBoth(dir, "every.svg");
    EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
    EXPECT_EQ(reading.validation.output, "");
    EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;

    // The document holds what it should: every kind of element, a link's
    // target, each transform operation, and the root's xlink declaration,
    // which the links alone made the document write.
    std::string const text = readFile(dir.path() / "every.svg");
    std::map<std::string, int> seen;
    for (auto const& element : reading.parse.elements) ++seen[element.name];
    for (char const* name : {"svg", "title", "desc", "circle", "ellipse", "rect", "line", "polyline",
                             "polygon", "path", "text", "g", "a"})
        EXPECT_GT(seen[name], 0) << name;
    // An exact count: one is the link inside the outer group, the other the link around the group
    // named held. Adding a link to everyFeature means changing this number.
    EXPECT_EQ(seen["a"], 2);
    for (char const* piece :
         {"target=\"_blank\"", "translate(", "rotate(", "scale(", "skewX(", "skewY(", "matrix("})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    // Cuts out the root's start tag, from its name up to the first '>'. Searching the whole text
    // instead would also accept a declaration placed on some inner element. The blank after the
    // closing quote is part of the search because the writer ends every root attribute with one.
    std::size_t const root_at = text.find("<svg ");
    std::string const root = text.substr(root_at, text.find('>', root_at) - root_at);
    EXPECT_NE(root.find(" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "), std::string::npos) << root;
}

// Checks the definitions drawing in the same way as the feature drawing, with exact counts where a
// missing or doubled wrapper would otherwise go unnoticed.
TEST(Validity, EveryDefinitionIsValidAndNamespaceWellFormed) {
    TempDir dir;
    ASSERT_TRUE(everyDefinition(dir / "definitions.svg").save());
    auto const reading = readBoth(dir, "definitions.svg");
    EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
    EXPECT_EQ(reading.validation.output, "");
    EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;

    // Every definition in defs of its own, and every way of referring to one.
    std::string const text = readFile(dir.path() / "definitions.svg");
    std::map<std::string, int> seen;
    for (auto const& element : reading.parse.elements) ++seen[element.name];
    for (char const* name : {"style", "linearGradient", "radialGradient", "stop", "pattern", "clipPath",
                             "marker", "symbol", "use", "image", "a"})
        EXPECT_GT(seen[name], 0) << name;
    // Each definition gets a defs element of its own: five gradients, one symbol, two patterns,
    // one clip path and three markers make 12. The style sheet is not wrapped in one.
    EXPECT_EQ(seen["defs"], 12);
    // One use in the pattern, one in the clipped group, one clipped by itself, three turned, moved
    // or unchecked, and two in the turned group, one of them through the link.
    EXPECT_EQ(seen["use"], 8);
    // One in the marker's group, four embedded ones, one linked with a title and one in the last
    // group.
    EXPECT_EQ(seen["image"], 7);
    // These are the spellings that make a reference work. The prefix must appear in the reference
    // as it does on the id, and a fallback colour follows the url() after a blank. The CDATA
    // opening shows how the style sheet was written.
    for (char const* piece :
         {"spreadMethod=\"pad\"", "spreadMethod=\"reflect\"", "spreadMethod=\"repeat\"", " fx=\"",
          "patternTransform=\"", "fill=\"url(#p-bar) rgb(255,0,0)\"", "stroke=\"url(#p-hatch) rgb(0,0,255)\"",
          "fill=\"url(#p-sky)\"", "clip-path=\"url(#p-window)\"", "marker-start=\"url(#p-back)\"",
          "marker-mid=\"url(#p-ring)\"", "marker-end=\"url(#p-arrow)\"", "xlink:href=\"#p-dot\"",
          "xlink:href=\"data:image/png;base64,", "preserveAspectRatio=\"none\"",
          "image-rendering=\"optimizeSpeed\"", "<![CDATA["})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    std::size_t const root_at = text.find("<svg ");
    std::string const root = text.substr(root_at, text.find('>', root_at) - root_at);
    EXPECT_NE(root.find(" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "), std::string::npos) << root;
}

// The root's size in every unit, or none, its view box over a region and its
// aspect; the view boxes, aspects, refs and orients of symbols and markers,
// and the transforms of gradients: each file valid and namespace-well-formed.
TEST(Validity, SizesViewBoxesAspectsOrientsAndGradientTransforms) {
    Stroke const pen(1, Color(Color::Black));
    Stroke const none(-1, Color(Color::Black));
    // The scale is negative and the corner differs from that of the two big drawings, so view
    // boxes, reference points and transforms are put through another combination of flips.
    Layout const layout(Dimensions(640, 480), Layout::TopRight, -1.5, Point(2, 3));
    struct Case {
        char const* what;
        // The one thing that changes between the rounds; the drawing below is the same for each
        // frame. One frame gives a negative length among the sizes, to be refused without spoiling
        // the file.
        Frame frame;
    } const cases[] = {
        {"a region in cm", Frame().withSize(Length::cm(12), Length::mm(90)).withViewBox(Point(10, 20), 300, 200)
                               .withAspect(Align::XMaxYMin, Scaling::Slice)},
        {"no size", Frame().withoutSize().withViewBox().withAspect(Align::None, Scaling::Meet)},
        {"the other units, one refused",
         Frame().withSize(Length::percent(100), Length::in(-2)).withAspect(Align::XMidYMax)},
        {"in pt", Frame().withSize(Length::pt(72), Length::pc(6))},
        {"in em", Frame().withSize(Length::em(40), Length::ex(30))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for every round, so a file left by the previous frame cannot be read by
        // mistake if saving fails.
        TempDir dir;
        Document document(dir / "framed.svg", layout, c.frame);
        Symbol glyph(Id("glyph"));
        glyph.withViewBox(Point(-2, -2), 4, 4).withAspect(Align::XMinYMid, Scaling::Meet)
            << Rectangle(Point(-2, -2), 4, 4, Fill(Color::Purple), none);
        Symbol stretched(Id("stretched"));
        // Align::None comes with Slice to show that the scaling word is dropped: the search below
        // wants the closing quote directly after none. No id prefix is set in this test, so the
        // ids are found as they are given here.
        stretched.withViewBox(Point(0, 0), 2, 1).withAspect(Align::None, Scaling::Slice)
            << Circle(Point(1, 0.5), 0.5, Fill(Color::Green), none);
        Marker tip(Id("tip"), 6, 4);
        // The reference point is expected back as refX 1 and refY 0, in the marker's own view box
        // and untouched by the layout's scale of -1.5.
        tip.withViewBox(Point(0, -1), 3, 2).withRef(Point(1, 0)).withOrient(30)
            << Rectangle(Point(0, 0), 3, 1, Fill(Color::Red), none);
        Marker along(Id("along"), 2, 2);
        along.withRef(Point(0.5, 0.5)) << Circle(Point(0, 0), 1, Fill(Color::Blue), none);
        LinearGradient sky(Id("sky"), Point(0, 0), Point(0, 100));
        // The first operation decides what the search below finds. SVG's rotate takes a centre of
        // its own, so this attribute begins with rotate(.
        sky.withTransform(Transform().rotate(30, Point(5, 5)).scale(2)) << Stop(0, Color(Color::Blue));
        RadialGradient spot(Id("spot"), BoxPoint(0.5, 0.5), 0.5);
        // SVG's skewX has no centre, so skewing about a point is written as a move there, the skew
        // and a move back. That is why the search below expects an attribute that begins with
        // translate(.
        spot.withSpread(Spread::Reflect).withTransform(Transform().skewX(10, Point(0.5, 0.5)))
            << Stop(1, Color(Color::White));
        // All six definitions go in before the line, the uses and the rectangle that refer to
        // them.
        document << glyph << stretched << tip << along << sky << spot;
        Line line(Point(0, 0), Point(100, 50), pen);
        line.markers = Markers().withStart(along).withEnd(tip);
        document << line << Use(glyph, Point(10, 10)) << Use(stretched, Point(20, 20))
                 << Rectangle(Point(0, 0), 50, 50, Fill(sky), Stroke(2, spot));
        ASSERT_TRUE(document.save());
        auto const reading = readBoth(dir, "framed.svg");
        EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
        EXPECT_EQ(reading.validation.output, "");
        EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;
        std::string const text = readFile(dir.path() / "framed.svg");
        for (char const* piece : {"<symbol id=\"glyph\" viewBox=\"", "preserveAspectRatio=\"none\" overflow",
                                  "refX=\"1\" refY=\"0\" orient=\"", "gradientTransform=\"rotate(",
                                  "gradientTransform=\"translate("})
            EXPECT_NE(text.find(piece), std::string::npos) << piece;
    }
}

// Elements the library does not model, built by name, and defs: valid, and
// namespace-well-formed without the DTD, whatever the DTD let through.
TEST(Validity, NodesAndDefinitionsAreValidAndNamespaceWellFormed) {
    TempDir dir;
    Document document(dir / "nodes.svg", Layout(Dimensions(200, 100), Layout::BottomLeft, 2, Point(1, 1)));
    Stroke const pen(1, Color(Color::Black));
    // Node writes an element by its name, so the library has no say in whether it suits its place.
    // The names, attributes and nesting below follow the DTD by hand, and a slip in them shows up
    // as a validation error.
    Node filter("filter");
    filter.withId(Id("glow")).withAttribute("filterUnits", "userSpaceOnUse");
    filter << Node("feGaussianBlur").withAttribute("in", "SourceGraphic").withAttribute("stdDeviation", "2");
    // The brackets decide the nesting. << groups from the left, so without them feFuncR and
    // feFuncA would become children of the filter rather than of feComponentTransfer.
    filter << (Node("feComponentTransfer") << Node("feFuncR").withAttribute("type", "linear")
                                           << Node("feFuncA").withAttribute("type", "table"));
    filter << (Node("feDiffuseLighting").withAttribute("result", "lit")
               << Node("fePointLight").withAttribute("x", "1") << Node("animate").withAttribute("attributeName", "x"));
    Node gradient("linearGradient");
    gradient.withId(Id("fade"));
    gradient << Node("stop").withAttribute("offset", "0").withAttribute("stop-color", "red")
             << Node("stop").withAttribute("offset", "1").withClasses("end");
    // One defs element for several things at once, two nodes and a shape. The circle is not drawn
    // where it stands, but its id is registered, and the use by Ref(Id("dot")) further down draws
    // it.
    Definitions definitions;
    definitions.withTitle("kept for later");
    definitions << filter << gradient << Circle(Point(1, 2), 3, Fill(Color::Red), pen).withId(Id("dot"));
    document << definitions;
    Node text("text");
    // The text ends in a blank that separates it from the bold part following it. xml:space keeps
    // that blank, and the tspan and the link are mixed in with the text.
    text.withAttribute("x", "10").withAttribute("y", "20").withAttribute("xml:space", "preserve").withText("a < b ");
    text << Node("tspan").withAttribute("font-weight", "bold").withText("& c");
    text << Node("a").withAttribute("xlink:href", "https://example.org/").withText("link");
    document << text.withTitle("a text");
    Node choice("switch");
    // The rectangle names its filter in a plain attribute. That works without further care since
    // the document has no id prefix; with one, the text would have to contain it.
    choice << Circle(Point(5, 5), 2, Fill(Color::Blue), pen).withTitle("dot")
           << (Group() << Node("rect").withAttribute("width", "4").withAttribute("height", "4").withAttribute(
                   "filter", "url(#glow)"));
    document << choice;
    document << (Group() << (Node("rect").withAttribute("width", "1").withAttribute("height", "1").withOpacity(0.5)
                             << Node("set").withAttribute("attributeName", "width").withAttribute("to", "2")));
    document << (Node("a").withAttribute("xlink:href", "#dot").withAttribute("target", "_blank")
                 << Node("ellipse").withAttribute("rx", "1").withAttribute("ry", "2").withDesc("round"));
    // Attributes by name on the elements the library models, and paint from the parent.
    Symbol swatch(Id("swatch"));
    // The symbol's rectangle takes its fill from whoever uses it, while its stroke is switched off
    // outright. Inheriting and switching off are two different things to write.
    swatch.withAttribute("class", "swatch") << Rectangle(Point(0, 0), 2, 2, Fill::inherited(), Stroke::none());
    document << swatch << LinearGradient(Id("more"), Point(0, 0), Point(1, 0)).withAttribute("xlink:href", "#fade");
    // The empty family means that only the size is written, so the text below inherits 10 as its
    // size and the family from further out.
    document << (Group().withFill(Fill(Color::Red)).withFont(Font(10, "")).withAttribute("filter", "url(#glow)")
                 << Text(Point(1, 1), "t", Fill::inherited(), Font::inherited()).withAttribute("textLength", "9")
                 << Use(swatch, Point(3, 3)).withSize(4, 4).withAttribute("style", "cursor: pointer")
                 << Use(Ref(Id("dot")), Point(1, 1)).withStroke(Stroke::inherited().withDash({1, 1})));
    document << Path(Point(0, 0), pen).withAttribute("pointer-events", "none");
    ASSERT_TRUE(document.save());
    std::map<std::string, int> seen = validElementCounts(dir, "nodes.svg");
    for (char const* name : {"defs", "filter", "feGaussianBlur", "feComponentTransfer", "feFuncR", "fePointLight",
                             "linearGradient", "stop", "text", "tspan", "a", "switch", "set", "ellipse", "rect"})
        EXPECT_GT(seen[name], 0) << name;
}

// Text in its richer forms: runs with their own style, several lines, and text along a path, both
// as drawn and as kept in defs. The counts at the end are exact because a lost or doubled tspan
// would still be valid.
TEST(Validity, TextInRunsOnLinesAndAlongPathsIsValidAndNamespaceWellFormed) {
    TempDir dir;
    Document document(dir / "runs.svg", Layout(Dimensions(200, 100), Layout::TopRight, 2.5, Point(1, 1)),
                      Frame().withIdPrefix("r-"));
    LinearGradient const fade(Id("fade"), Point(0, 0), Point(10, 0));
    Path curve(Point(0, 0), Stroke(1, Color(Color::Black)));
    curve.arcTo(20, 10, 0, false, true, Point(40, 0)).withId(Id("curve"));
    // The path is defined but not drawn, and has neither fill nor stroke. Text can still run along
    // it, as the last text does from inside a group.
    Definitions hidden;
    hidden << Path(Point(0, 50), Fill::none(), Stroke::none()).lineTo(Point(80, 60)).withId(Id("hidden"));
    // Gradient and paths first: the texts below refer to them by id, and a reference to an id the
    // document lacks is refused.
    document << fade << curve << hidden;
    // The brackets gather the spans into the text. Without them << would offer the spans to the
    // document. The five spans cover shifts by keyword and by number, lists of offsets and angles,
    // a position of its own, and a lone Latin-1 byte beside markup characters.
    document << (Text(Point(5, 5), "E = mc", Fill(Color::Black), Font(10, "serif"))
                 << Span("2").withBaselineShift(BaselineShift::Super).withFill(Fill(fade))
                 << Span(" (J)").withFill(Fill(Color::Silver)).withFont(Font(8, "sans-serif").withStyle(FontStyle::Italic))
                 << Span("x").withBaselineShift(-2).withDx({1, 2}).withDy({-1}).withRotate({10, 20, 30})
                 << Span("<&>\xE9").withPosition(Point(9, 9)).withStroke(Stroke(0.5, Color(Color::Red)))
                 << Span("u").withDecoration(Decoration::LineThrough).withWeight(Weight(700)));
    document << Text::lines(Point(10, 80), {"first", "", "third"}, 12, Fill(Color::Black), Font(10, "serif"))
                    .withAnchor(Anchor::End)
                    .withBaseline(Baseline::Hanging)
                    .withRotation(15)
                    .withId(Id("lines"))
                    .withTitle("three lines");
    document << Text(Point(0, 0), "on the curve", Fill(Color::Blue), Font(6, "serif"))
                    .alongPath(Ref(Id("curve")))
                    .withStartOffset(Length::percent(50))
                    .withAnchor(Anchor::Middle)
                    .withLetterSpacing(0.5)
                    .withWordSpacing(2)
                << (Group() << (Text(Point(0, 0), "hidden ", Fill(fade), Font(6, "serif"))
                                    .alongPath(Ref(Id("hidden")))
                                    .withStartOffset(3)
                                << Span("way").withFill(Fill(Color::Red))));
    ASSERT_TRUE(document.save());
    std::map<std::string, int> seen = validElementCounts(dir, "runs.svg");
    // Five spans in the first text, three lines and the span inside the second path text. The
    // empty middle line counts too: it keeps its tspan, so the line after it stays in its place.
    EXPECT_EQ(seen["tspan"], 9);
    EXPECT_EQ(seen["textPath"], 2);
}

// A negative scale turns both drawings by half a turn: still valid, and every
// radius, width and size is written as under the positive scale.
TEST(Validity, UnderANegativeScaleBothDrawingsAreValidAndKeepTheirLengths) {
    struct Case {
        char const* file;
        // Both functions have a default scale, but a default is lost when a function is called
        // through this type. The scale is therefore passed in each call below.
        std::function<Document(std::string const&, double)> drawing;
    } const cases[] = {{"every.svg", everyFeature}, {"definitions.svg", everyDefinition}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        ASSERT_TRUE(c.drawing(dir / c.file, -1.5).save());
        auto const reading = readBoth(dir, c.file);
        EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
        EXPECT_EQ(reading.validation.output, "");
        EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;
        // The version under the positive scale is only turned into text, so the file saved under
        // -1.5 is still the one being read. lengthDifferences answers with a description of what
        // differs, and an empty one means that the two agree.
        EXPECT_EQ(test_support::lengthDifferences(c.drawing(dir / c.file, 1.5).toString(),
                                                  readFile(dir.path() / c.file), false),
                  "");
    }
}

TEST(Validity, OneChangeByHandFailsAReading) {
    // Each case is a valid file above with one edit, and each but the last
    // two fails one of the two readings: so both readings really check, and each check is
    // shown to catch what it should. An attribute the DTD does not declare
    // (ARIA ones among them), a plain href where SVG 1.1 has xlink:href, and
    // ids that Id and the document refuse (written here by hand) fail only
    // the validation: a parse without the DTD knows no attribute lists and no
    // ID type. The xlink prefix left undeclared is the other way round: the
    // DTD gives the root xmlns:xlink as a fixed default, so only the parse
    // without the DTD, as a browser's, sees that the prefix is unbound. A
    // reference to an id that no element has fails neither: the DTD types
    // url(#…) and xlink:href as plain text, never as IDREF, so xmllint never
    // looks the id up. That is why the document checks its references itself.
    TempDir dir;
    // Both drawings are saved once and read back as text; the cases edit copies of that text, so
    // no case sees another's change.
    ASSERT_TRUE(everyFeature(dir / "every.svg").save());
    ASSERT_TRUE(everyDefinition(dir / "definitions.svg").save());
    std::string const valid = readFile(dir.path() / "every.svg");
    std::string const valid_definitions = readFile(dir.path() / "definitions.svg");
    struct Case {
        char const* what;
        std::string from;
        std::string to;
        char const* validation_error;  // nullptr: the validation passes
        char const* parse_error;       // nullptr: the parse without the DTD passes
        bool in_definitions = false;   // an edit of everyDefinition's file, not everyFeature's
    } const cases[] = {
        {"a role attribute", "<svg ", "<svg role=\"img\" ",
         "No declaration for attribute role of element svg", nullptr},
        {"an aria-label attribute", "<circle id=\"p-circle-0\" ",
         "<circle id=\"p-circle-0\" aria-label=\"dot\" ",
         "No declaration for attribute aria-label of element circle", nullptr},
        {"an attribute of no standard", "<g id=\"p-outer\" ", "<g id=\"p-outer\" bogus=\"1\" ",
         "No declaration for attribute bogus of element g", nullptr},
        {"a plain href on a link", "<a id=\"p-link\" class=\"out\" xlink:href=",
         "<a id=\"p-link\" class=\"out\" href=", "No declaration for attribute href of element a", nullptr},
        {"a duplicate id", "id=\"p-circle-1\"", "id=\"p-circle-0\"", "ID p-circle-0 already defined",
         nullptr},
        {"an id starting with a digit", "id=\"p-circle-0\"", "id=\"1part\"",
         "Syntax of value for attribute id of circle is not valid", nullptr},
        {"xlink:href without the root's declaration", "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ", "",
         nullptr, "Namespace prefix xlink for href on a is not defined"},
        {"a use without the root's xlink declaration", "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ", "",
         nullptr, "Namespace prefix xlink for href on use is not defined", true},
        {"an image without the root's xlink declaration", "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ", "",
         nullptr, "Namespace prefix xlink for href on image is not defined", true},
        {"a definition's id given twice", "<radialGradient id=\"p-glow\" ", "<radialGradient id=\"p-sky\" ",
         "ID p-sky already defined", nullptr, true},
        {"a definition's id on a shape", "<circle id=\"p-clipped\" ", "<circle id=\"p-window\" ",
         "ID p-window already defined", nullptr, true},
        {"a paint that names no element", "fill=\"url(#p-sky)\"", "fill=\"url(#p-missing)\"", nullptr,
         nullptr, true},
        {"a use that names no element", "<use xlink:href=\"#p-dot\" x=\"487\" ",
         "<use xlink:href=\"#p-missing\" x=\"487\" ", nullptr, nullptr, true},
    };
    // Every edit has to match the written text exactly, attribute order and trailing blank
    // included. The 487 in the last case is a position under the layout: the use at x = 100 comes
    // out at 640 - (100 + 2) * 1.5 = 487. Another default scale, offset or width in
    // everyDefinition changes that number.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = c.in_definitions ? valid_definitions : valid;
        std::size_t const at = changed.find(c.from);
        // Without this check an edit that no longer matches would go wrong quietly: the last two
        // cases expect both readings to pass, and an unedited file does that as well. It stops the
        // whole test, as the position is used right after it.
        ASSERT_NE(at, std::string::npos);
        // Replaces the first match and no other. Where the same text occurs again, as a fill may,
        // the remaining places stay valid.
        changed.replace(at, c.from.size(), c.to);
        test_support::writeFile(dir.path() / "changed.svg", changed);
        auto const reading = readBoth(dir, "changed.svg");
        if (c.validation_error == nullptr) {
            EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
            EXPECT_EQ(reading.validation.output, "");
        } else {
            // A failure alone is not enough. The message must be the expected one too, or a file
            // broken in some other way by the edit would count as proof that the check works.
            EXPECT_NE(reading.validation.exit_status, 0);
            EXPECT_NE(reading.validation.output.find(c.validation_error), std::string::npos)
                << reading.validation.output;
        }
        if (c.parse_error == nullptr) {
            EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;
        } else {
            EXPECT_FALSE(reading.parse.accepted);
            EXPECT_NE(reading.parse.messages.find(c.parse_error), std::string::npos)
                << reading.parse.messages;
        }
    }
}

// What neither reading can see, the document refuses itself: an id given
// twice, and a reference to no definition or to one of the wrong kind. Each
// refusal throws its own error and leaves the valid text byte for byte as it
// was, and an id that the refused item carried stays free for the next.
TEST(Validity, ARefusedDefinitionOrReferenceLeavesTheTextAsItWas) {
    Stroke const pen(1, Color(Color::Black));
    // References are resolved by id, so this separate object stands for the gradient that
    // everyDefinition has already added. It lets the cases name a known definition without
    // reaching into the drawing.
    LinearGradient const sky(Id("sky"), Point(0, 0), Point(0, 1));  // the same id as the one added
    LinearGradient const never(Id("never"), Point(0, 0), Point(0, 1));
    // everyDefinition gives this id to a circle. The gradient itself is never added, so painting
    // with it leads to an id that exists but does not belong to a paint.
    LinearGradient const on_a_shape(Id("clipped"), Point(0, 0), Point(0, 1));  // a circle's id
    Symbol const dot(Id("dot"));
    Symbol const lost(Id("lost"));
    ClipPath const window(Id("window"));
    Marker const arrow(Id("arrow"), 6, 4);
    // Added to another document only.
    LinearGradient const elsewhere(Id("elsewhere"), Point(0, 0), Point(0, 1));
    Document other("other.svg", Layout(Dimensions(10, 10), Layout::TopLeft, 1, Point(0, 0)));
    // Makes the gradient known to this document alone. The case that strokes with it shows that
    // each document keeps its own register of ids.
    other << elsewhere;

    enum class Error { Duplicate, Unknown, WrongKind };
    struct Case {
        char const* what;
        // Runs against a drawing made afresh for the case. The shapes are put together inside the
        // function and the refusal is expected from the insertion into the document.
        std::function<void(Document&)> add;
        Error error;
        char const* freed_id;  // an id the refused item carried, or nullptr
    } const cases[] = {
        {"a definition's id again",
         [&](Document& d) { d << LinearGradient(Id("sky"), Point(0, 0), Point(1, 1)); }, Error::Duplicate,
         nullptr},
        {"a shape's id on a definition", [&](Document& d) { d << ClipPath(Id("clipped")); }, Error::Duplicate,
         nullptr},
        {"a definition's id on a shape",
         [&](Document& d) { d << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("hatch")); },
         Error::Duplicate, nullptr},
        {"an id inside a symbol taken",
         [&](Document& d) {
             // The symbol's own id is free, but the rectangle in it repeats the id of a use in the
             // drawing. The refusal comes from the inside, and fresh must be available again
             // afterwards although nothing was wrong with it.
             Symbol symbol(Id("fresh"));
             symbol << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), pen).withId(Id("used"));
             d << symbol;
         },
         Error::Duplicate, "fresh"},
        {"a fill from a gradient never added",
         [&](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(never, Color(Color::Red)), pen); },
         Error::Unknown, nullptr},
        {"a stroke from another document's gradient",
         [&](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), Stroke(1, elsewhere)); },
         Error::Unknown, nullptr},
        {"a use of a symbol never added", [&](Document& d) { d << Use(lost, Point(0, 0)).withId(Id("u")); },
         Error::Unknown, "u"},
        {"an end marker never added",
         [&](Document& d) {
             // The marker is assigned directly to one end and exists nowhere else, so the
             // reference is to an id the document has never seen.
             Line line(Point(0, 0), Point(1, 1), pen);
             line.markers.end = Marker(Id("nowhere"), 1, 1);
             d << line;
         },
         Error::Unknown, nullptr},
        {"a clip never added on a group, after a child",
         [&](Document& d) {
             // The failing reference is in the second child. By then the first child and its id
             // may already have been dealt with, which is why in-g is the id checked for being
             // free again: undoing has to reach back over earlier siblings.
             Group group;
             group.withId(Id("g"));
             group << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("in-g"))
                   << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), pen).withClip(ClipPath(Id("nowhere")));
             d << group;
         },
         Error::Unknown, "in-g"},
        {"a pattern whose content uses a symbol never added",
         [&](Document& d) {
             Pattern pattern(Id("tile"), Point(0, 0), 4, 4);
             pattern << Circle(Point(1, 1), 1, Fill(Color::Red), pen) << Use(lost, Point(2, 2));
             d << pattern;
         },
         Error::Unknown, "tile"},
        {"a clip path as paint", [&](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(window), pen); },
         Error::WrongKind, nullptr},
        {"a gradient as a clip",
         [&](Document& d) { d << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withClip(sky); },
         Error::WrongKind, nullptr},
        {"a marker as a symbol", [&](Document& d) { d << Use(arrow, Point(0, 0)); }, Error::WrongKind,
         nullptr},
        {"a symbol as a marker",
         [&](Document& d) {
             Polyline polyline(pen);
             polyline << Point(0, 0) << Point(1, 1);
             polyline.markers.start = dot;
             d << polyline;
         },
         Error::WrongKind, nullptr},
        {"a shape's id as paint",
         [&](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(on_a_shape), pen); }, Error::WrongKind,
         nullptr},
        {"a gradient inside a pattern",
         [&](Document& d) {
             // The gradient is in the document and paints shapes there without trouble. It is its
             // use from within a pattern's content that is refused, as the wrong kind of reference
             // and not as an unknown one.
             Pattern pattern(Id("tile"), Point(0, 0), 4, 4);
             pattern << Rectangle(Point(0, 0), 2, 2, Fill(sky), pen);
             d << pattern;
         },
         Error::WrongKind, "tile"},
        {"a clip inside a marker",
         [&](Document& d) {
             Marker marker(Id("mark"), 2, 2);
             marker << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withClip(window);
             d << marker;
         },
         Error::WrongKind, "mark"},
        {"a pattern inside a symbol's group",
         [&](Document& d) {
             // The pattern is known by its id too, and the reference sits one level further down,
             // in a group in the symbol. The check has to follow nested groups to find it.
             Group group;
             group << Rectangle(Point(0, 0), 2, 2, Fill(Color::Red),
                                Stroke(1, Pattern(Id("hatch"), Point(0, 0), 1, 1)));
             Symbol symbol(Id("glyph"));
             symbol << group;
             d << symbol;
         },
         Error::WrongKind, "glyph"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for every case, because the last step of a case may add a circle and so
        // change it. It is never saved; the comparison is between two texts in memory.
        Document document = everyDefinition("definitions.svg");
        std::string const before = document.toString();
        // The exception type has to be known when the macro is compiled, so the case holds an
        // enumerator and this switch turns it into the type.
        switch (c.error) {
            case Error::Duplicate:
                EXPECT_THROW(c.add(document), DuplicateId);
                break;
            case Error::Unknown:
                EXPECT_THROW(c.add(document), UnknownReference);
                break;
            case Error::WrongKind:
                EXPECT_THROW(c.add(document), WrongReferenceKind);
                break;
        }
        EXPECT_EQ(document.toString(), before);
        if (c.freed_id != nullptr) {
            // Had the refused item's id stayed in the register, this insertion would throw
            // DuplicateId.
            EXPECT_NO_THROW(document << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id(c.freed_id)));
        }
    }
}

// The lines that the guide's sections on text in runs, on several lines and
// along a path, on masks and on animation show, each row the section's code
// and the lines it writes there, without their tab: each is what a document
// under the guide's layout writes, stands in the guide word for word after
// "// ", and all of them in one file are valid and namespace-well-formed.
TEST(Validity, TheGuidesTextRunsLinesPathsMasksAndAnimationsAreWrittenAndValid) {
    // Scale 1 and no offset make the numbers easy to follow by hand: x stays and y becomes 500 -
    // y, so a text at (10, 20) is written at y 480.
    Layout const layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    Stroke const none(-1, Color(Color::Black));
    struct Row {
        // Draws one section's example into the document it is given. It is run twice, on a
        // document of its own and on the one that collects all rows, so it must bring along every
        // definition it needs, and its ids must not occur in another row.
        std::function<void(Document&)> code;
        std::vector<std::string> lines;
    } const rows[] = {
        {[](Document& document) {
             document << (Text(Point(10, 20), "Speed ", Fill(Color::Black), Font(12, "sans-serif"))
                          << Span("(km/h)").withFill(Fill(Color::Blue)));
         },
         {R"l(<text x="10" y="480" fill="rgb(0,0,0)" font-size="12" font-family="sans-serif" >Speed <tspan fill="rgb(0,0,255)" >(km/h)</tspan></text>)l"}},
        {[](Document& document) {
             document << (Text(Point(10, 60), "E = mc", Fill(Color::Black), Font(16, "Verdana"))
                          << Span("2").withBaselineShift(BaselineShift::Super));
         },
         {R"l(<text x="10" y="440" fill="rgb(0,0,0)" font-size="16" font-family="Verdana" >E = mc<tspan baseline-shift="super" >2</tspan></text>)l"}},
        {[](Document& document) {
             document << (Text(Point(10, 100), "H", Fill(Color::Black), Font(16, "Verdana"))
                          << Span("2").withBaselineShift(BaselineShift::Sub).withFont(Font(11, "")) << Span("O"));
         },
         {R"l(<text x="10" y="400" fill="rgb(0,0,0)" font-size="16" font-family="Verdana" >H<tspan font-size="11" baseline-shift="sub" >2</tspan><tspan >O</tspan></text>)l"}},
        {[](Document& document) {
             document << (Text(Point(10, 120), "a ", Fill(Color::Black), Font(16, "Verdana"))
                          << Span("bold").withWeight(Weight::Bold).withStyle(FontStyle::Italic));
         },
         {R"l(<text x="10" y="380" fill="rgb(0,0,0)" font-size="16" font-family="Verdana" >a <tspan font-weight="bold" font-style="italic" >bold</tspan></text>)l"}},
        {[](Document& document) {
             Span serif = Span("bold serif").withWeight(Weight::Bold);
             serif.withFont(Font(12, "serif"));  // keeps the weight
             document << (Text(Point(10, 220), "", Fill::inherited(), Font::inherited()) << serif);
         },
         {R"l(<text x="10" y="280" ><tspan font-size="12" font-family="serif" font-weight="bold" >bold serif</tspan></text>)l"}},
        {[](Document& document) {
             // The layout flips y, so vertical offsets and angles change sign: {5, -5} becomes -5
             // 5 and 30 becomes -30. The baseline shift of -3 is written as given, since it is
             // measured from the baseline and not along the drawing's y axis. The span's own point
             // goes from (200, 140) to (200, 360).
             document << (Text(Point(10, 140), "a", Fill(Color::Black), Font(16, "Verdana"))
                          << Span("bc").withDx({4}).withDy({5, -5}).withRotate({30})
                          << Span("d").withPosition(Point(200, 140)).withBaselineShift(-3));
         },
         {R"l(<text x="10" y="360" fill="rgb(0,0,0)" font-size="16" font-family="Verdana" >a<tspan dx="4" dy="-5 5" rotate="-30" >bc</tspan><tspan x="200" y="360" baseline-shift="-3" >d</tspan></text>)l"}},
        {[](Document& document) {
             double const nan = std::numeric_limits<double>::quiet_NaN();
             // One bad number drops the whole list, not just its own entry. Leaving out the NaN
             // alone would keep the 5, but shift any later offsets onto the wrong characters.
             document << (Text(Point(10, 160), "a", Fill(Color::Black), Font(16, "Verdana"))
                          << Span("b").withDy({5, nan}));
         },
         {R"l(<text x="10" y="340" fill="rgb(0,0,0)" font-size="16" font-family="Verdana" >a<tspan >b</tspan></text>)l"}},
        {[](Document& document) {
             // The first line stands at 500 - 490 = 10 and the others follow 14 further down each,
             // at 24 and 38. Each line repeats x, which brings it back to the left edge.
             document << Text::lines(Point(10, 490), {"one", "two", "three"}, 14, Fill(Color::Black),
                                     Font(12, "Verdana"));
         },
         {R"l(<text x="10" y="10" fill="rgb(0,0,0)" font-size="12" font-family="Verdana" ><tspan x="10" y="10" >one</tspan><tspan x="10" y="24" >two</tspan><tspan x="10" y="38" >three</tspan></text>)l"}},
        {[](Document& document) {
             Path arc(Point(100, 300), Stroke(1, Color(Color::Silver)));
             arc.quadTo(Point(200, 400), Point(300, 300));
             document << arc.withId(Id("arc"));
             // Along a path the text's own point has no effect and is not written, so neither
             // expected text line has x or y. The path gives the position and the start offset
             // moves the text along it.
             document << Text(Point(0, 0), "along the arc", Fill(Color::Black), Font(14, "Verdana"))
                             .alongPath(Ref(Id("arc")))
                             .withStartOffset(Length::percent(50))
                             .withAnchor(Anchor::Middle);
             document << Text(Point(0, 0), "20 in", Fill(Color::Black), Font(14, "Verdana"))
                             .alongPath(Ref(Id("arc")))
                             .withStartOffset(20)
                             .withRotation(90);  // not written
         },
         {R"l(<path id="arc" d="M100,200 Q200,100 300,200 " fill="none" stroke-width="1" stroke="rgb(192,192,192)" />)l",
          R"l(<text fill="rgb(0,0,0)" font-size="14" font-family="Verdana" text-anchor="middle" ><textPath xlink:href="#arc" startOffset="50%" >along the arc</textPath></text>)l",
          R"l(<text fill="rgb(0,0,0)" font-size="14" font-family="Verdana" ><textPath xlink:href="#arc" startOffset="20" >20 in</textPath></text>)l"}},
        {[](Document& document) {
             document << Text(Point(10, 200), "middle", Fill(Color::Black), Font(14, "Verdana"))
                             .withBaseline(Baseline::Middle)
                             .withLetterSpacing(2)
                             .withWordSpacing(-1);
         },
         {R"l(<text x="10" y="300" fill="rgb(0,0,0)" font-size="14" font-family="Verdana" dominant-baseline="middle" letter-spacing="2" word-spacing="-1" >middle</text>)l"}},
        {[&](Document& document) {
             LinearGradient ramp(Id("ramp"), Point(300, 0), Point(400, 0));
             ramp << Stop(0, Color(Color::White)) << Stop(1, Color(Color::Black));
             Mask fade(Id("fade"));
             fade << Rectangle(Point(300, 0), 100, 50, Fill(ramp), none);
             // The gradient goes in before the mask that is painted with it, and the mask before
             // the rectangle that uses it. Each of the two gets its own defs, hence the two pairs
             // among the expected lines.
             document << ramp << fade;
             document << Rectangle(Point(300, 0), 100, 50, Fill(Color::Blue), none).withMask(fade);
         },
         {R"l(<defs>)l",
          R"l(<linearGradient id="ramp" gradientUnits="userSpaceOnUse" x1="300" y1="500" x2="400" y2="500" >)l",
          R"l(<stop offset="0" stop-color="rgb(255,255,255)" />)l", R"l(<stop offset="1" stop-color="rgb(0,0,0)" />)l",
          R"l(</linearGradient>)l", R"l(</defs>)l", R"l(<defs>)l", R"l(<mask id="fade" >)l",
          R"l(<rect x="300" y="450" width="100" height="50" fill="url(#ramp)" />)l", R"l(</mask>)l", R"l(</defs>)l",
          R"l(<rect x="300" y="450" width="100" height="50" fill="rgb(0,0,255)" mask="url(#fade)" />)l"}},
        {[&](Document& document) {
             Mask spot(Id("spot"));
             // Fractions of the box are flipped too, with 1 - y in place of 500 - y. The circle's
             // centre at 0.6 is written as 0.4. The region starts at 0.5 and is 0.5 high, so its
             // upper edge is at 1 in the user's terms and at 0 in the file.
             spot.withContentUnits(Units::ObjectBox).withRegion(BoxPoint(0, 0.5), 1, 0.5)
                 << Circle(Point(0.75, 0.6), 0.25, Fill(Color::White), none);
             document << spot;
             document << Rectangle(Point(300, 100), 100, 100, Fill(Color::Red), none).withMask(spot);
         },
         {R"l(<defs>)l", R"l(<mask id="spot" x="0" y="0" width="1" height="0.5" maskContentUnits="objectBoundingBox" >)l",
          R"l(<circle cx="0.75" cy="0.4" r="0.25" fill="rgb(255,255,255)" />)l", R"l(</mask>)l", R"l(</defs>)l",
          R"l(<rect x="300" y="300" width="100" height="100" fill="rgb(255,0,0)" mask="url(#spot)" />)l"}},
        // The section on animation.
        {[](Document& document) {
             // The points of a move are displacements, not places. (100, 50) therefore becomes
             // 100,-50: the sign of y changes, but the height of 500 is not added.
             document << Rectangle(Point(10, 10), 40, 20, Fill(Color::Blue), Stroke::none())
                             .withAnimation(Animation::move({Point(0, 0), Point(100, 50)}).withDuration(2).withFreeze());
         },
         {R"l(<rect x="10" y="470" width="40" height="20" fill="rgb(0,0,255)" stroke="none" ><animateTransform attributeName="transform" type="translate" values="0,0;100,-50" dur="2s" fill="freeze" additive="sum" /></rect>)l"}},
        {[](Document& document) {
             // A turn mixes both rules. The centre is a place and goes from (120, 110) to 120 390,
             // while the angle only changes its sign, from 90 to -90. The centre is the middle of
             // the rectangle, so it turns on the spot.
             document << Rectangle(Point(100, 100), 40, 20, Fill(Color::Blue), Stroke::none())
                             .withAnimation(Animation::turn(0, 90, Point(120, 110)).withDuration(3).withRepeatForever());
         },
         {R"l(<rect x="100" y="380" width="40" height="20" fill="rgb(0,0,255)" stroke="none" ><animateTransform attributeName="transform" type="rotate" from="0 120 390" to="-90 120 390" dur="3s" repeatCount="indefinite" additive="sum" /></rect>)l"}},
        {[](Document& document) {
             document << Circle(Point(200, 100), 20, Fill(Color::Red), Stroke::none())
                             .withAnimation(Animation::fade(1, 0).withBegin(1).withDuration(0.5));
         },
         {R"l(<circle cx="200" cy="400" r="20" fill="rgb(255,0,0)" stroke="none" ><animate attributeName="opacity" from="1" to="0" begin="1s" dur="0.5s" /></circle>)l"}},
        {[](Document& document) {
             document << Circle(Point(250, 100), 20, Fill(Color::Red), Stroke::none())
                             .withAnimation(Animation::paint(Paint::Fill, {Color(Color::Red), Color(Color::Orange), Color(Color::Red)})
                                                .withDuration(2)
                                                .withRepeatForever());
         },
         {R"l(<circle cx="250" cy="400" r="20" fill="rgb(255,0,0)" stroke="none" ><animate attributeName="fill" values="rgb(255,0,0);rgb(255,165,0);rgb(255,0,0)" dur="2s" repeatCount="indefinite" /></circle>)l"}},
        {[](Document& document) {
             // Values for an attribute given by name are passed on as text. They are in the file's
             // own units and are not converted by the layout, which matters for positions such as
             // cx in the next row.
             document << Circle(Point(300, 100), 20, Fill(Color::Red), Stroke::none())
                             .withAnimation(Animation::attribute("r", {"20", "30", "20"}).withDuration(1).withRepeat(3));
         },
         {R"l(<circle cx="300" cy="400" r="20" fill="rgb(255,0,0)" stroke="none" ><animate attributeName="r" values="20;30;20" dur="1s" repeatCount="3" /></circle>)l"}},
        {[](Document& document) {
             // The lists have to fit each other: two values need two key times, from 0 to 1, and
             // one spline for the single interval between them.
             document << Circle(Point(300, 200), 20, Fill(Color::Red), Stroke::none())
                             .withAnimation(Animation::attribute("cx", {"300", "400"})
                                                .withDuration(2)
                                                .withCalcMode(CalcMode::Spline)
                                                .withKeyTimes({0, 1})
                                                .withKeySplines({{0.42, 0, 0.58, 1}}));
         },
         {R"l(<circle cx="300" cy="300" r="20" fill="rgb(255,0,0)" stroke="none" ><animate attributeName="cx" values="300;400" dur="2s" calcMode="spline" keyTimes="0;1" keySplines="0.42 0 0.58 1" /></circle>)l"}},
        {[](Document& document) {
             document << Rectangle(Point(10, 460), 80, 30, Fill(Color::Silver), Stroke::none()).withId(Id("button"));
             // The click refers to the rectangle by id, so the rectangle is added first. The text
             // starts hidden through a plain attribute, and the animation changes that same
             // attribute.
             document << Text(Point(100, 470), "shown", Fill(Color::Black), Font(14, "Verdana"))
                             .withAttribute("visibility", "hidden")
                             .withAnimation(Animation::set("visibility", "visible").withBegin(Event::click(Ref(Id("button")))));
         },
         {R"l(<rect id="button" x="10" y="10" width="80" height="30" fill="rgb(192,192,192)" stroke="none" />)l",
          R"l(<text x="100" y="30" fill="rgb(0,0,0)" font-size="14" font-family="Verdana" visibility="hidden" ><set attributeName="visibility" to="visible" begin="button.click" />shown</text>)l"}},
        {[&](Document& document) {
             Path route(Point(50, 50), Stroke(1, Color(Color::Silver)));
             route.lineTo(Point(450, 50)).withId(Id("route"));
             document << route;
             // Motion along a path adds the path's coordinates to the place where the element
             // already is. A circle at the file's origin, here the user's point (0, 500), thus
             // runs exactly on the route; drawn anywhere else it would run beside it by that
             // distance.
             document << Circle(userPointAtSvgOrigin(layout), 5, Fill(Color::Red), Stroke::none())
                             .withAnimation(Animation::alongPath(Ref(Id("route"))).withDuration(4).withRepeatForever());
         },
         {R"l(<path id="route" d="M50,450 L450,450 " fill="none" stroke-width="1" stroke="rgb(192,192,192)" />)l",
          R"l(<circle cx="0" cy="0" r="5" fill="rgb(255,0,0)" stroke="none" ><animateMotion dur="4s" repeatCount="indefinite" ><mpath xlink:href="#route" /></animateMotion></circle>)l"}},
    };
    std::string const guide = readFile(SVG_DOCS_DIR "/guide.md");
    TempDir dir;
    // Collects all rows in one file for the two readers. That is why no id may be used by two
    // rows, though each would pass in a document of its own.
    Document all(dir / "runs.svg", layout);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.lines.front());
        Document one("one.svg", layout);
        row.code(one);
        row.code(all);
        std::string const text = one.toString();
        // The start of the line after the root's start tag. Together with the search for the last
        // </svg> below, this cuts out exactly what the row has written. It counts on the root's
        // tag being on a single line.
        std::size_t const body = text.find('\n', text.find("<svg ")) + 1;
        std::string expected;
        for (std::string const& line : row.lines) {
            expected += '\t' + line + '\n';
            // The newline belongs to the search, so a line in the guide that merely begins like
            // the expected one is not accepted. A change in the writer's output thus has to be
            // made in the guide as well as in the row.
            EXPECT_NE(guide.find("// " + line + '\n'), std::string::npos) << "the guide shows another line";
        }
        EXPECT_EQ(text.substr(body, text.rfind("</svg>") - body), expected);
    }
    ASSERT_TRUE(all.save());
    auto const reading = readBoth(dir, "runs.svg");
    EXPECT_EQ(reading.validation.exit_status, 0) << reading.validation.output;
    EXPECT_EQ(reading.validation.output, "");
    EXPECT_TRUE(reading.parse.accepted) << reading.parse.messages;

    // What the section says is refused: a path never added, an id that is not
    // a path's, and a path inside a symbol, whose coordinates are the
    // symbol's; each before anything is written.
    Stroke const pen(1, Color(Color::Black));
    // Gives a new text for every id, so the three refusals differ in nothing but the path they
    // name.
    auto const along = [](char const* id) {
        return Text(Point(0, 0), "x", Fill(Color::Black), Font(14, "Verdana")).alongPath(Ref(Id(id)));
    };
    Document document("refused.svg", layout);
    Path inside(Point(0, 0), pen);
    inside.lineTo(Point(10, 10));
    Symbol symbol(Id("mark"));
    symbol << inside.withId(Id("inside"));
    document << symbol << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("dot"));
    std::string const before = document.toString();
    // Other documents in this test contain an arc, this one does not, and ids are looked up in the
    // document at hand.
    EXPECT_THROW(document << along("arc"), UnknownReference);
    EXPECT_THROW(document << along("dot"), WrongReferenceKind);
    EXPECT_THROW(document << along("inside"), WrongReferenceKind);
    // Compared once after three refusals: had one of them written anything, the difference would
    // still be there.
    EXPECT_EQ(document.toString(), before);
}

// Every primitive with every attribute it writes, nodes beside them, both
// kinds of region and the ready filters, under layouts that flip each axis
// and scale: each file valid, and namespace-well-formed with the xlink
// namespace that a feImage node needs.
TEST(Validity, EveryFilterPrimitiveAndTheReadyFiltersAreValidAndNamespaceWellFormed) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    TempDir dir;
    for (Layout::Origin origin : {Layout::BottomLeft, Layout::TopRight}) {
        // The two files share one directory, so each layout needs a name of its own.
        std::string const name = origin == Layout::BottomLeft ? "filters_bl.svg" : "filters_tr.svg";
        Document document(dir / name, Layout(Dimensions(300, 200), origin, -2.5, Point(1, 2)),
                          Frame().withIdPrefix("p-"));
        Filter every(Id("every"));
        every.withRegion(Point(-10, -10), 120, 80).withAttribute("color-interpolation-filters", "linearRGB");
        // Names given with result() are used only by primitives that come later: blur feeds moved,
        // moved goes into cut, and cut into the merge and the blends. Keep that order when
        // inserting. Awkward values are spread among them: a NaN opacity, a NaN coefficient and a
        // negative radius. The matrix has its full 20 numbers, and the kernel of 3 by 2 its six.
        every << Node("title").withText("every primitive")
              << GaussianBlur(2, 3).withInput(In::SourceAlpha).result("blur")
              << Offset(3, -4).withInput("blur").result("moved")
              << Flood(Color(Color::Red), 0.5).result("red") << Flood(Color(Color::Transparent), nan)
              << Composite(CompositeOperator::Out, "red", "moved").result("cut")
              << Composite(CompositeOperator::Xor, "cut", In::SourceGraphic).arithmetic(1, 0.5, nan, 0)
              << Merge{"cut", In::BackgroundImage, In::BackgroundAlpha, In::FillPaint, In::StrokePaint}
              << ColorMatrix::matrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})
              << ColorMatrix::saturate(0.5) << ColorMatrix::hueRotate(30) << ColorMatrix::luminanceToAlpha()
              << Blend(BlendMode::Darken, "cut", "blur") << Blend(BlendMode::Lighten, "cut", "blur")
              << Morphology(MorphologyOperator::Erode, 1) << Morphology(MorphologyOperator::Dilate, -1)
              << Turbulence(0.05, 0.1)
                     .withOctaves(2)
                     .withSeed(4)
                     .withType(Turbulence::Type::FractalNoise)
                     .withStitchTiles(true)
                     .result("noise")
              << (ComponentTransfer()
                      .withRed(TransferFunction::identity())
                      .withGreen(TransferFunction::table({0, 1}))
                      .withBlue(TransferFunction::discrete({0, 0.5, 1}))
                      .withAlpha(TransferFunction::gamma(1, 2, 0)))
              << ComponentTransfer().withAlpha(TransferFunction::linear(0.5, 0))
              << DisplacementMap(In::SourceGraphic, "noise", 8, Channel::R, Channel::A)
              << Tile().withInput("cut")
              << ConvolveMatrix(3, 2, {1, 2, 1, -1, -2, -1})
                     .withDivisor(2)
                     .withBias(0.1)
                     .withTarget(1, 1)
                     .withEdgeMode(EdgeMode::None)
                     .withPreserveAlpha(false)
              << DiffuseLighting(DistantLight(90, 45))
                     .withSurfaceScale(2)
                     .withDiffuseConstant(1)
                     .withColor(Color(Color::White))
                     .result("lit")
              << DiffuseLighting(PointLight(Point(10, 20), 30))
              << SpecularLighting(SpotLight(Point(1, 2), 50, Point(40, 30), 0, 4, 25))
                     .withSurfaceScale(1)
                     .withSpecularConstant(0.5)
                     .withSpecularExponent(20)
                     .withColor(Color(Color::Yellow))
              << Node("feImage").withAttribute("xlink:href", "#p-dot").withAttribute("result", "image");
        Filter boxed(Id("boxed"));
        boxed.withRegion(BoxPoint(0.1, 0.2), 0.5, 0.6) << Offset(1, 1);
        // The circle named dot goes first because the feImage node points at it. That node's
        // address is plain text with the prefix written in by hand. The last filter has no
        // primitives at all.
        document << Circle(Point(5, 5), 2, Fill(Color::Blue), Stroke(-1, Color(Color::Black))).withId(Id("dot"))
                 << every << boxed << Filter::blur(Id("soft"), 2)
                 << Filter::dropShadow(Id("shadow"), 2, -2, 1.5, Color(Color::Black), 0.4)
                 << Filter::glow(Id("halo"), 3, Color(Color::Green)) << Filter(Id("empty"));
        ASSERT_TRUE(document.save());
        std::map<std::string, int> seen = validElementCounts(dir, name);
        // The two built above, the three ready ones for blur, shadow and glow, and the empty one.
        EXPECT_EQ(seen["filter"], 6);
        for (char const* element :
             {"feGaussianBlur", "feOffset", "feFlood", "feComposite", "feMerge", "feMergeNode", "feColorMatrix",
              "feBlend", "feMorphology", "feTurbulence", "feComponentTransfer", "feFuncR", "feFuncG", "feFuncB",
              "feFuncA", "feDisplacementMap", "feTile", "feConvolveMatrix", "feDiffuseLighting",
              "feSpecularLighting", "feDistantLight", "fePointLight", "feSpotLight", "feImage", "title"})
            EXPECT_GT(seen[element], 0) << element;
    }
}

// Filters and masks seen from the side of the elements that use them. Shapes, groups, a use, text,
// a picture and a link each take one or both, given either as the definition itself or as a Ref to
// its id.
TEST(Validity, ElementsDrawnThroughFiltersAndMasksAreValidAndNamespaceWellFormed) {
    TempDir dir;
    Document document(dir / "filtered.svg", Layout(Dimensions(100, 100), Layout::BottomRight, -2, Point(-50, -50)));
    Filter const shadow = Filter::dropShadow(Id("shadow"), 2, -2, 1, Color(Color::Black), 0.5);
    Symbol mark(Id("mark"));
    mark << Circle(Point(0, 0), 2, Fill(Color::Red), Stroke::none());
    LinearGradient ramp(Id("ramp"), Point(0, 0), Point(1, 0));
    ramp << Stop(0, Color(Color::White)) << Stop(1, Color(Color::Black));
    Mask fade(Id("fade"));
    // The mask's content refers to the ramp and, inside a half-transparent group, to the symbol
    // mark. Both must be in the document before the mask is, which the order of the insertion
    // below sees to.
    fade.withRegion(Point(0, 0), 40, 40) << Rectangle(Point(0, 0), 40, 40, Fill(ramp), Stroke::none())
                                         << (Group().withOpacity(0.5) << Use(mark, Point(5, 5)));
    Mask spot(Id("spot"));
    spot.withContentUnits(Units::ObjectBox).withRegion(BoxPoint(0, 0), 1, 1)
        << Circle(Point(0.5, 0.5), 0.5, Fill(Color::White), Stroke::none());
    document << shadow << mark << Filter::glow(Id("halo"), 2, Color(Color::Yellow)) << ramp << fade << spot;
    document << Rectangle(Point(1, 2), 10, 5, Fill(Color::Blue), Stroke::none()).withFilter(shadow).withMask(spot)
             << (Group().withFilter(Ref(Id("halo"))).withOpacity(0.5) << Line(Point(0, 0), Point(9, 9), Stroke(1, Color(Color::Black))))
             << (Group().withMask(fade) << Circle(Point(20, 20), 10, Fill(Color::Green), Stroke::none()))
             << Use(mark, Point(20, 20)).withFilter(shadow).withMask(fade)
             << Text(Point(5, 30), "shadowed", Fill(Color::Black), Font(6, "serif")).withFilter(shadow).withMask(spot)
             << Image::linked(Point(30, 30), 5, 5, Url("a.png")).withFilter(shadow).withMask(spot)
             << (Link(Url("a.html")).withMask(spot) << Rectangle(Point(1, 2), 3, 4, Fill(Color::Red), Stroke::none()));
    ASSERT_TRUE(document.save());
    std::map<std::string, int> seen = validElementCounts(dir, "filtered.svg");
    // The definitions are counted, not the places that use them: shadow and halo here, fade and
    // spot below.
    EXPECT_EQ(seen["filter"], 2);
    EXPECT_EQ(seen["mask"], 2);
}

// Every animation on every element that takes one, timed, paced and begun
// by a click, under a layout that flips an axis, with a prefix.
TEST(Validity, EveryAnimationOnEveryElementIsValidAndNamespaceWellFormed) {
    TempDir dir;
    Layout const layout(Dimensions(100, 100), Layout::BottomRight, 2.5, Point(-5, -5));
    Document document(dir / "animated.svg", layout, Frame().withIdPrefix("p-"));
    Path route(Point(0, 0), Stroke(1, Color(Color::Black)));
    route.cubicTo(Point(10, 0), Point(20, 10), Point(30, 30)).withId(Id("route"));
    Symbol mark(Id("mark"));
    mark << Circle(Point(0, 0), 2, Fill(Color::Red), Stroke::none());
    // The route and the button come before anything animated, since one animation follows the path
    // and another waits for a click on the rectangle.
    document << route << mark << Rectangle(Point(0, 0), 5, 5, Fill(Color::Blue), Stroke::none()).withId(Id("button"));
    // Seven animations: two write animateTransform, three animate, one set and one animateMotion.
    // Key times match the number of values in each list. The discrete one may stop at 0.5, as a
    // discrete animation just holds its last value from there, while the spline one has to run
    // from 0 to 1.
    Animation const every[] = {
        Animation::move({Point(0, 0), Point(5, 5), Point(0, 0)}).withDuration(2).withRepeatForever(),
        Animation::turn(0, 360, Point(10, 10)).withDuration(1.5).withRepeat(2.5).withBegin(-0.5),
        Animation::fade(1, 0.2).withDuration(1).withFreeze().withBegin(Event::click(Ref(Id("button")))),
        Animation::paint(Paint::Fill, {Color::Red, Color::rgb(0, 128, 255), Color::Transparent})
            .withDuration(3)
            .withCalcMode(CalcMode::Discrete)
            .withKeyTimes({0, 0.25, 0.5}),
        Animation::paint(Paint::Stroke, {Color::Black, Color::White})
            .withDuration(2)
            .withCalcMode(CalcMode::Spline)
            .withKeyTimes({0, 1})
            .withKeySplines({{0.42, 0, 0.58, 1}}),
        Animation::set("visibility", "hidden").withBegin(4).withDuration(1),
        Animation::alongPath(Ref(Id("route"))).withDuration(4).withCalcMode(CalcMode::Paced),
    };
    // Works on a copy of the element and returns it with every animation of the list.
    // withAnimation adds to what is there and replaces nothing, so two elements below can be given
    // one more afterwards.
    auto const animated = [&](auto element) {
        for (Animation const& animation : every) element.withAnimation(animation);
        return element;
    };
    document << animated(Circle(Point(5, 5), 2, Fill(Color::Red), Stroke(1, Color(Color::Black))).withTitle("dot"))
             << animated(Rectangle(Point(10, 10), 4, 4, Fill(Color::Green), Stroke::none()))
                    .withAnimation(Animation::attribute("width", {"4", "8"}).withDuration(1))
             << (animated(Group().withTitle("g")) << Line(Point(0, 0), Point(9, 9), Stroke(1, Color(Color::Black))))
             << (animated(Link(Url("#top"))) << Ellipse(Point(3, 3), 2, 1, Fill(Color::Red), Stroke::none()))
             << animated(Text(Point(5, 30), "moving", Fill(Color::Black), Font(6, "serif")))
                    .withAnimation(Animation::attribute("font-size", {"6", "12"}).withDuration(1))
             << animated(Use(mark, Point(20, 20)))
             << animated(Image::linked(Point(30, 30), 5, 5, Url("a.png")))
             << animated(Polyline(Stroke(1, Color(Color::Black))) << Point(0, 0) << Point(5, 5));
    ASSERT_TRUE(document.save());
    std::map<std::string, int> seen = validElementCounts(dir, "animated.svg");
    // Eight elements are animated: circle, rectangle, group, link, text, use, image and polyline.
    // Each has one motion, and each motion its mpath.
    EXPECT_EQ(seen["animateMotion"], 8);
    EXPECT_EQ(seen["mpath"], 8);
    // The move and the turn on each of the eight elements.
    EXPECT_EQ(seen["animateTransform"], 16);
    // The fade and the two paints on each element, plus the rectangle's width and the text's font
    // size. A new animation in the list or a new animated element changes these totals.
    EXPECT_EQ(seen["animate"], 8 * 3 + 2);
    EXPECT_EQ(seen["set"], 8);
}

}  // namespace
