// A negative scale mirrors the drawing through the page's corner and keeps
// every length as the positive scale writes it: radii, stroke widths, font
// sizes, the sizes of markers, patterns and pictures. Coordinates keep their sign.
#include <svg_writer/svg.hpp>

#include "support/length_attributes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace svg;

Fill const red(Color::Red);
Stroke const pen(2, Color(Color::Black));
// A width below zero makes the writers leave out all stroke attributes, so shapes with this stroke
// show their other lengths alone.
Stroke const no_stroke(-1, Color(Color::Black));

// Every element and definition that writes a length, one kind a case, each
// in its own small drawing; the given lengths are positive in all but the
// last case, which holds the negative ones a caller may pass on purpose.
struct Drawing {
    // Names the drawing in the trace of a failure.
    char const* what;
    // Called for a new document each time, 12 times over the scales, signs and origins, so it has
    // to build its shapes anew and keep no state between calls.
    std::function<void(Document&)> draw;
    // Handed to lengthDifferences, so that it knows whether a length below zero can come from the
    // drawing itself.
    bool given_lengths_positive;
};

std::vector<Drawing> const drawings = {
    {"circle", [](Document& d) { d << Circle(Point(30, 20), 10, red, pen); }, true},
    {"circle with an id and a clip",
     [](Document& d) {
         // The clip path's circle has a radius of its own, 12 beside the clipped circle's 10, so
         // lengths inside a definition are compared as well as those of the shape that uses it.
         ClipPath window(Id("window"));
         window << Circle(Point(30, 20), 12, red, pen);
         d << window << Circle(Point(30, 20), 10, red, pen).withId(Id("c")).withClip(window);
     },
     true},
    {"ellipse", [](Document& d) { d << Ellipse(Point(30, 20), 12, 5, red, pen); }, true},
    {"rectangle", [](Document& d) { d << Rectangle(Point(5, 6), 20, 10, red, pen); }, true},
    {"dashed line",
     [](Document& d) {
         // Dashes and dash offset are lengths like the width: at scale 2.5 or -2.5 the width 1.5
         // becomes 3.75, the dashes 7.5 and 2.5, and the offset 2.5.
         d << Line(Point(0, 0), Point(40, 10), Stroke(1.5, Color(Color::Blue)).withDash({3, 1}, 1));
     },
     true},
    {"polyline, polygon and path with styled strokes",
     [](Document& d) {
         // Constant, and copied for the path below before a join is added, so the polyline's
         // stroke stays without one.
         Stroke const styled = Stroke(3, Color(Color::Black)).withOpacity(0.5).withCap(Cap::Round);
         Polyline polyline(styled);
         polyline << Point(0, 0) << Point(10, 5) << Point(20, 0);
         Polygon polygon(red, pen);
         polygon << Point(0, 0) << Point(10, 5) << Point(20, 0);
         Path path(Point(1, 1), red, Stroke(styled).withJoin(Join::Bevel));
         path.lineTo(Point(9, 9)).close();
         d << polyline << polygon << path;
     },
     true},
    {"stroke and fill from gradients",
     [](Document& d) {
         // The radius, 15, is a length, while the linear gradient has nothing but end points. The
         // rectangle then takes its fill from one and its stroke from the other.
         RadialGradient glow(Id("glow"), Point(30, 20), 15);
         glow << Stop(0, Color(Color::Yellow)) << Stop(1, Color(Color::Red));
         LinearGradient sky(Id("sky"), Point(0, 0), Point(0, 30));
         sky << Stop(0, Color(Color::Blue));
         d << glow << sky << Rectangle(Point(0, 0), 30, 20, Fill(glow), Stroke(4, sky, Color(Color::Black)));
     },
     true},
    {"labels",
     [](Document& d) {
         // Three ways a label is written: plain, with styled font and stroke, and with an id. The
         // last has no stroke, which leaves the font size as its one length. The rotation of 30 is
         // an angle and has no part in the scaling.
         d << Text(Point(10, 20), "plain", red, Font(12, "Verdana"), pen)
           << Text(Point(10, 40), "styled", red, Font(14, "Verdana").withWeight(Weight::Bold),
                   Stroke(0.5, Color(Color::Black)).withDash({2, 1}))
                  .withAnchor(Anchor::Middle)
                  .withRotation(30)
           << Text(Point(10, 60), "named", red, Font(9, "Verdana"), no_stroke).withId(Id("t"));
     },
     true},
    {"markers and arrowheads",
     [](Document& d) {
         // ring is filled by hand, with a radius and a stroke width inside it, and arrow comes
         // ready from arrowhead(), so both ways of making a marker are drawn.
         Marker ring(Id("ring"), 4, 3);
         ring << Circle(Point(0, 0), 1.5, Fill(Color::White), Stroke(0.5, Color(Color::Black)));
         Marker const arrow = Marker::arrowhead(Id("arrow"), 6, 4, red);
         Line line(Point(0, 0), Point(40, 20), pen);
         line.markers = Markers().withMid(ring).withEnd(arrow);
         Polyline polyline(pen);
         polyline << Point(0, 0) << Point(10, 10) << Point(20, 0);
         polyline.markers = Markers().withStart(ring).withMid(ring);
         d << ring << arrow << line << polyline;
     },
     true},
    {"symbol and use",
     [](Document& d) {
         // A Use gives a position and at most an angle; the lengths are all in the symbol's
         // content, here two radii of an ellipse, one of a circle, a font size and stroke widths.
         Symbol dot(Id("dot"));
         dot << Circle(Point(0, 0), 3, red, pen) << Ellipse(Point(1, 1), 2, 1, red, pen)
             << Text(Point(0, 0), "s", red, Font(6, "Verdana"), pen);
         d << dot << Use(dot, Point(20, 10)) << Use(dot, Point(30, 10)).withRotation(45);
     },
     true},
    {"pattern",
     [](Document& d) {
         // The tile's width and height, 10 and 8, are lengths besides those of the shapes in it.
         // The pattern paints both the fill and the stroke of the rectangle.
         Pattern hatch(Id("hatch"), Point(2, 3), 10, 8);
         hatch << Circle(Point(5, 4), 2, red, pen) << Line(Point(0, 0), Point(10, 8), pen);
         d << hatch << Rectangle(Point(0, 0), 40, 30, Fill(hatch), Stroke(1, hatch));
     },
     true},
    {"pictures",
     [](Document& d) {
         // The PNG signature alone is enough, since the comparison looks at the size of the
         // element and not at pixels. The second picture is linked and so carries no bytes.
         std::vector<unsigned char> const png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
         d << Image(Point(5, 6), 20, 10, ImageData::png(png))
           << Image::linked(Point(1, 2), 8, 4, Url("a.png"));
     },
     true},
    {"group and link",
     [](Document& d) {
         // This scale of 2 belongs to the group's own transform and is the same in both documents;
         // it is not the layout's scale, whose sign the test changes.
         Group group(Transform().scale(2).translate(3, 4));
         group << Circle(Point(5, 5), 4, red, pen) << Text(Point(1, 1), "g", red, Font(10, "Verdana"), pen);
         Link link(Url("https://example.org/"));
         link << Ellipse(Point(5, 5), 3, 2, red, pen);
         d << group << link;
     },
     true},
    {"negative lengths given",
     [](Document& d) {
         // The minus signs here are the caller's and have to come through as under the positive
         // scale: a radius of -3 stays negative. A negative width still suppresses the stroke,
         // whether its paint is a colour or a reference. The last line has a width of -0.0, which
         // a plain multiplication by a negative scale would turn into +0.
         d << Circle(Point(30, 20), -3, red, Stroke(-1, Color(Color::Black)))
           << Ellipse(Point(30, 20), -2, 4, red, Stroke(-0.5, Color(Color::Black)).withDash({1, 2}))
           << Rectangle(Point(5, 6), -20, 10, red, Stroke(-1, Ref::unchecked(Id("none"))))
           << Text(Point(10, 20), "t", red, Font(-4, "Verdana"),
                   Stroke(-2, Color(Color::Black)).withOpacity(1))
           << Line(Point(0, 0), Point(5, 5), Stroke(-0.0, Color(Color::Black)));
     },
     false},
};

std::string drawn(Drawing const& drawing, Layout const& layout) {
    // The file name is a formality: the text is read with toString() and this function saves
    // nothing.
    Document document("unused.svg", layout);
    drawing.draw(document);
    return document.toString();
}

// Keeps the page and the offset fixed, so that two layouts with the same origin differ in the
// scale alone.
Layout layoutOf(Layout::Origin origin, double scale) {
    return Layout(Dimensions(200, 100), origin, scale, Point(3, -2));
}

TEST(NegativeScale, EveryLengthIsWrittenAsUnderThePositiveScale) {
    for (Drawing const& drawing : drawings) {
        for (Layout::Origin const origin : {Layout::TopLeft, Layout::BottomRight}) {
            for (double const scale : {1.0, 2.5, 0.75}) {
                SCOPED_TRACE(testing::Message()
                             << drawing.what << ", origin " << origin << ", scale " << scale);
                // The same drawing is written twice with nothing changed but the sign of the
                // scale. A radius of 10 comes to 10, 25 or 7.5 over the three scales, and the
                // negative one must give the same figure.
                std::string const positive = drawn(drawing, layoutOf(origin, scale));
                std::string const negative = drawn(drawing, layoutOf(origin, -scale));
                // The comparison returns a description of the differences, empty when there are
                // none, so a failure shows which length is off, with the whole mirrored document
                // after it.
                EXPECT_EQ(test_support::lengthDifferences(positive, negative, drawing.given_lengths_positive),
                          "")
                    << negative;
            }
        }
    }
}

// The points of a streamed polyline and path go through sinks, their paint
// through the prototype: the same lengths as a document's.
TEST(NegativeScale, StreamedShapesKeepTheirLengths) {
    auto streamed = [](double scale) {
        // Declared before the stream, whose callback refers to it, so that it outlives the stream.
        // The text arrives in pieces and is whole once finish() has returned.
        std::string text;
        StreamingDocument stream(
            [&text](std::string_view piece) {
                text.append(piece);
                return true;
            },
            layoutOf(Layout::TopLeft, scale));
        PointSink points = stream.polyline(red, Stroke(3, Color(Color::Black)).withDash({2, 1}));
        points << Point(0, 0) << Point(10, 5);
        // The points have to be closed off before the path begins, because both sinks write into
        // the same stream.
        points.end();
        PathSink segments = stream.path(Point(1, 1), red, pen);
        segments.lineTo(Point(4, 4));
        segments.end();
        stream << Circle(Point(5, 5), 2, red, pen);
        // An EXPECT and not an ASSERT, because an ASSERT returns without a value and this lambda
        // has to return a string.
        EXPECT_TRUE(stream.finish());
        return text;
    };
    // At 2 and at -2 alike the polyline's stroke is 6 wide with dashes 4 and 2, and the circle's
    // radius is 4.
    EXPECT_EQ(test_support::lengthDifferences(streamed(2), streamed(-2), true), "");
}

// The whole line for a few shapes, so that the coordinates are seen to keep
// their sign while the lengths lose it; and a stroke below zero still writes
// nothing on any path, as under a positive scale.
TEST(NegativeScale, LinesUnderScaleMinusOne) {
    // With the top left origin and a zero offset, a coordinate is simply multiplied by the scale:
    // 30 becomes -30 here and -60 under the doubled layout, while a radius of 12 under the latter
    // becomes 24. A dash offset of -1 becomes -2, since its sign was given and only the size of
    // the scale applies.
    Layout const layout(Dimensions(200, 100), Layout::TopLeft, -1, Point(0, 0));
    Layout const doubled(Dimensions(200, 100), Layout::TopLeft, -2, Point(0, 0));
    struct Case {
        std::string line, expected;
    } const cases[] = {
        {Circle(Point(30, 20), 10, red, pen).toString(layout),
         "\t<circle cx=\"-30\" cy=\"-20\" r=\"10\" fill=\"rgb(255,0,0)\" stroke-width=\"2\" "
         "stroke=\"rgb(0,0,0)\" />\n"},
        {Ellipse(Point(30, 20), 12, 5, red, pen).toString(doubled),
         "\t<ellipse cx=\"-60\" cy=\"-40\" rx=\"24\" ry=\"10\" fill=\"rgb(255,0,0)\" stroke-width=\"4\" "
         "stroke=\"rgb(0,0,0)\" />\n"},
        {Text(Point(10, 20), "a", red, Font(14, "Verdana"), pen).toString(layout),
         "\t<text x=\"-10\" y=\"-20\" fill=\"rgb(255,0,0)\" stroke-width=\"2\" stroke=\"rgb(0,0,0)\" "
         "font-size=\"14\" font-family=\"Verdana\" >a</text>\n"},
        {Line(Point(1, 2), Point(3, 4), Stroke(1.5, Color(Color::Black)).withDash({2, 1}, -1))
             .toString(doubled),
         "\t<line x1=\"-2\" y1=\"-4\" x2=\"-6\" y2=\"-8\" fill=\"none\" stroke-width=\"3\" "
         "stroke=\"rgb(0,0,0)\" "
         "stroke-dasharray=\"4,2\" stroke-dashoffset=\"-2\" />\n"},
        // A negative radius given is written as under scale 1.
        {Circle(Point(1, 2), -3, red, no_stroke).toString(layout),
         "\t<circle cx=\"-1\" cy=\"-2\" r=\"-3\" fill=\"rgb(255,0,0)\" />\n"},
        // A width below zero: no stroke attribute, plain or styled, coloured or from a server.
        {Circle(Point(1, 2), 3, red, Stroke(-1, Color(Color::Black)).withDash({1, 1})).toString(layout),
         "\t<circle cx=\"-1\" cy=\"-2\" r=\"3\" fill=\"rgb(255,0,0)\" />\n"},
        {Circle(Point(1, 2), 3, red, Stroke(-1, Ref::unchecked(Id("g")))).toString(doubled),
         "\t<circle cx=\"-2\" cy=\"-4\" r=\"6\" fill=\"rgb(255,0,0)\" />\n"},
        {Text(Point(1, 2), "b", red, Font(8, "Verdana"), Stroke(-1, Color(Color::Black)).withOpacity(0.5))
             .toString(layout),
         "\t<text x=\"-1\" y=\"-2\" fill=\"rgb(255,0,0)\" font-size=\"8\" font-family=\"Verdana\" "
         ">b</text>\n"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.line, c.expected);
}

// A marker's sizes are in stroke widths, not scaled: the same under any scale.
TEST(NegativeScale, MarkerSizesAndArrowheadLines) {
    Marker const arrow = Marker::arrowhead(Id("arrow"), 6, 4, red);
    std::string const expected = arrow.toString(layoutOf(Layout::TopLeft, 2));
    // Makes sure that the sizes are in the text at all, and as 6 and 4 where scaling by 2 would
    // give 12 and 8; without it the comparison below could pass on two texts that both lack them.
    EXPECT_NE(expected.find("markerWidth=\"6\" markerHeight=\"4\" "), std::string::npos) << expected;
    for (double const scale : {-2.0, -1.0, -0.5})
        EXPECT_EQ(arrow.toString(layoutOf(Layout::TopLeft, scale)), expected);
}

}  // namespace
