// The streaming document: the text it writes is a document's for the same
// additions, through sinks and open groups and links too, and at any size,
// in pieces of at most a megabyte; it refuses what a document refuses, and
// any call while a sink is open, writing nothing; a failure sticks; and a
// file target gets the drawing only at finish().
#include <svg_writer/svg.hpp>

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace svg;
using test_support::entriesOf;
using test_support::readFile;
using test_support::TempDir;

Stroke const pen(1, Color(Color::Black));
// A negative width stands for no stroke: the shapes that take it write no stroke attributes. It is
// a value rather than an absent argument, so it can be passed wherever a constructor wants a
// stroke.
Stroke const none(-1, Color(Color::Black));

// A megabyte, the most a piece may hold, and what one reserve may add to it.
std::size_t const megabyte = std::size_t{1} << 20;
// Serves in two ways below: as the upper bound on each piece, and as the divisor for the least
// number of pieces. If no piece is larger than this, a text of n bytes needs at least n /
// largest_piece of them, rounded down.
std::size_t const largest_piece = megabyte + 4096;

// Scale 1, no offset and the origin at the top left, so coordinates come out as they were given.
// Tests about rules and failures use it, where the mapping does not matter.
Layout const plain_layout(Dimensions(200, 100), Layout::TopLeft, 1, Point(0, 0));

// ---- What a streaming document hands its function ----

// The text a streaming document wrote through its function, and the size of
// each piece it came in.
struct Output {
    std::string text;
    std::vector<std::size_t> pieces;

    // The function captures this, so the Output has to stay where it is for as long as the
    // document may write. The tests declare it before the document, which makes it outlive the
    // document when both go out of scope.
    std::function<bool(std::string_view)> writer() {
        return [this](std::string_view piece) {
            text.append(piece);
            pieces.push_back(piece.size());
            return true;
        };
    }

    std::size_t largestPiece() const {
        // The empty case is handled apart because max_element returns the end iterator for an
        // empty range, which must not be dereferenced.
        return pieces.empty() ? 0 : *std::max_element(pieces.begin(), pieces.end());
    }
};

// The frame a document needs to write a streaming document's text: the
// streaming root declares the xlink namespace unless the frame refuses it.
Frame documentFrame(Frame frame) {
    // The condition asks whether the frame has an xlink setting at all, not what the setting is. A
    // frame that refuses xlink passes through unchanged; one that says nothing gets the
    // declaration, which a streaming root writes before it can know whether a link will follow.
    if (!frame.xlink) frame.withXlink(true);
    return frame;
}

template <typename Draw>
std::string documentText(Layout const& layout, Frame const& frame, Draw&& draw) {
    // The name is never used for a file here, since the text is taken with toString() and save()
    // is not called. The frame is adjusted inside this function, so callers hand the same frame to
    // both sides of a comparison.
    Document document("unused.svg", layout, documentFrame(frame));
    draw(document);
    return document.toString();
}

// The finished text of a streaming document that draw builds.
template <typename Draw>
std::string streamedText(Layout const& layout, Frame const& frame, Draw&& draw) {
    Output output;
    StreamingDocument document(output.writer(), layout, frame);
    draw(document);
    // The text is complete only after finish(), which hands over the last piece and closes the
    // root element, so it must run before output.text is returned. These are EXPECT checks because
    // a fatal ASSERT needs a function that returns void.
    EXPECT_TRUE(document.finish());
    EXPECT_EQ(document.error().value(), 0);
    return output.text;
}

// Where two long texts first differ, with a little of each around it; empty
// when they are equal. A failure's message then stays short for megabytes.
std::string differenceOf(std::string const& expected, std::string const& streamed) {
    if (expected == streamed) return std::string();
    std::size_t const common = std::min(expected.size(), streamed.size());
    // Walks up to the shorter length, so when one text is the start of the other, the position
    // reported is the end of the shorter one.
    std::size_t at = 0;
    while (at < common && expected[at] == streamed[at]) ++at;
    // Testing at < 60 first keeps the unsigned subtraction from wrapping round. For a difference
    // at 1000 the excerpts start at 940 and show 60 characters before it and 60 from it on. Since
    // from is not greater than common, substr() cannot throw for either text.
    std::size_t const from = at < 60 ? 0 : at - 60;
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(streamed.size()) +
           ", first difference at " + std::to_string(at) + "\n  expected: " + expected.substr(from, 120) +
           "\n  streamed: " + streamed.substr(from, 120);
}

// A drawing made once as a generic callback, draw(Target&), for a Document and
// a StreamingDocument alike.
struct Drawing {
    std::string what;
    // True when the drawing holds something that needs the xlink namespace, such as a link, a use
    // or an image. Such a drawing cannot be tried under a frame that refuses xlink, as the
    // document would throw.
    bool needs_xlink;
    std::function<void(Document&)> onDocument;
    std::function<void(StreamingDocument&)> onStream;
};

template <typename Draw>
Drawing drawing(std::string what, bool needs_xlink, Draw draw) {
    // The same generic callable is copied into both fields, and each std::function instantiates it
    // for its own target type. A drawing therefore has to compile for both documents, and for that
    // it may use only what the two have in common, unless it branches on the type.
    return Drawing{std::move(what), needs_xlink, draw, draw};
}

// What an attempt threw, told apart by its exact type.
enum class Refusal { None, Duplicate, Unknown, WrongKind, InvalidArgument, Logic, Other };

std::ostream& operator<<(std::ostream& out, Refusal refusal) {
    // Indexed by the value of the enumerator, so the order must match that of Refusal, and a new
    // enumerator needs its name here at the same place. With this operator a failed comparison
    // prints "DuplicateId" and not a bare number.
    static char const* const names[] = {
        "nothing",          "DuplicateId", "UnknownReference", "WrongReferenceKind",
        "invalid_argument", "logic_error", "another exception"};
    return out << names[static_cast<int>(refusal)];
}

// The order of the handlers decides the answer, since the first that matches wins. The library's
// own types stand ahead of the standard ones, whatever they derive from, and std::invalid_argument
// stands ahead of std::logic_error because it is derived from it. Anything else, a
// std::runtime_error for instance, counts as Other.
Refusal refusalOf(std::function<void()> const& attempt) {
    try {
        attempt();
    } catch (DuplicateId const&) {
        return Refusal::Duplicate;
    } catch (UnknownReference const&) {
        return Refusal::Unknown;
    } catch (WrongReferenceKind const&) {
        return Refusal::WrongKind;
    } catch (std::invalid_argument const&) {
        return Refusal::InvalidArgument;
    } catch (std::logic_error const&) {
        return Refusal::Logic;
    } catch (...) {
        return Refusal::Other;
    }
    return Refusal::None;
}

// ---- Fixtures ----

struct NamedLayout {
    char const* what;
    Layout layout;
};

// The four origins, scales other than 1, and offsets.
std::vector<NamedLayout> const layouts = {
    {"top left, doubled, offset", Layout(Dimensions(300, 200), Layout::TopLeft, 2, Point(5, 10))},
    {"bottom left", Layout(Dimensions(300, 200), Layout::BottomLeft, 1, Point(0, 0))},
    {"top right, halved, offset", Layout(Dimensions(300, 200), Layout::TopRight, 0.5, Point(-3, 7))},
    {"bottom right, scaled, offset",
     Layout(Dimensions(250.5, 120), Layout::BottomRight, 1.5, Point(2.5, -4))},
};

struct NamedFrame {
    char const* what;
    Frame frame;
};

std::vector<NamedFrame> const frames = {
    {"plain frame", Frame()},
    {"view box, title, desc, id prefix",
     Frame().withViewBox().withTitle("A <drawing> & more").withDesc("every \"feature\"").withIdPrefix("p-")},
    {"xlink asked for", Frame().withXlink(true).withIdPrefix("q_")},
};

// The frame for drawings with no link, use or image, on both sides alike.
Frame const without_xlink = Frame().withXlink(false).withTitle("no links").withViewBox();

// A small shape with no id unless one is added, so it can be repeated in a document. Many tests
// put one before or after the element they examine, to show that the text goes on correctly around
// it.
Circle dot(double x = 5, double y = 5) { return Circle(Point(x, y), 1, Fill(Color::Blue), none); }

Polyline polylineOf(std::vector<Point> const& points, Stroke const& stroke = pen) {
    Polyline polyline(stroke);
    for (Point const& point : points) polyline << point;
    return polyline;
}

// The bytes of a small PNG picture: its signature and its header chunk.
std::vector<unsigned char> const png_bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                              'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1};

// Bytes that do not repeat, so that a piece out of place shows; a PNG's
// signature first.
std::vector<unsigned char> noiseBytes(std::size_t count) {
    // The eight signature bytes are there before the loop starts, so a count below eight still
    // gives eight bytes.
    std::vector<unsigned char> bytes(png_bytes.begin(), png_bytes.begin() + 8);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. It must not be
    // zero: shifts and exclusive ors of zero stay zero, and the bytes after the signature would
    // all be equal.
    std::uint32_t state = 2463534242u;
    while (bytes.size() < count) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Takes the top eight bits of the 32-bit state, one byte for each step of the generator.
        bytes.push_back(static_cast<unsigned char>(state >> 24));
    }
    return bytes;
}

// Each call builds a fresh but equal clip path with the id "area". References go by id, so a shape
// can be clipped by one copy while the document was given another. The document must have received
// one before a shape that uses it, and may receive it only once.
ClipPath clipArea() {
    ClipPath area(Id("area"));
    area << Rectangle(Point(0, 0), 80, 60, Fill(Color::Black), none) << dot(90, 70);
    return area;
}

Marker arrow() { return Marker::arrowhead(Id("arrow"), 6, 4, Fill(Color::Black)); }

Symbol glyph() {
    Symbol symbol(Id("glyph"));
    symbol << Rectangle(Point(-1, -1), 2, 2, Fill(Color::Red), none) << dot(0, 0);
    return symbol;
}

template <typename Kind>
Kind withMarkers(Kind shape, Markers const& markers) {
    shape.markers = markers;
    return shape;
}

// ---- Drawings of every shape and feature ----

std::vector<Drawing> everyDrawing() {
    // Each drawing is written into a document of its own, so ids such as "fade" or "route" may
    // come back in several of them. Within one drawing an id must be unique, and whatever is
    // referred to must be added before its user.
    std::vector<Drawing> drawings;
    drawings.push_back(drawing("every shape", false, [](auto& target) {
        Polyline zigzag(Fill(Color::Transparent), Stroke(2, Color(Color::Green)));
        zigzag << Point(0, 0) << Point(10, 20) << Point(20, 0) << Point(30.25, 20.5);
        Polygon triangle(Fill(Color::Yellow), pen);
        triangle << Point(50, 50) << Point(70, 50) << Point(60, 65.5);
        Path curve(Point(1, 1), Fill(Color::Cyan), pen);
        // The curve has a second part: moveTo() starts it at (40, 40), << adds a line, and the
        // close that follows belongs to that part. The text at the end of the chain holds the five
        // characters that have escapes in XML.
        curve.lineTo(Point(10, 1))
            .quadTo(Point(15, 5), Point(20, 1))
            .cubicTo(Point(25, 10), Point(30, -5), Point(35, 1));
        curve.moveTo(Point(40, 40)) << Point(45, 45);
        curve.close();
        target << Circle(Point(10, 20), 5, Fill(Color::Red), pen)
               << Ellipse(Point(30, 40), 6, 3.5, Fill(Color::Blue), none)
               << Rectangle(Point(1, 2), 30, 40, Fill(Color::Green), Stroke(2, Color(Color::Orange)))
               << Line(Point(0, 0), Point(100, 50), pen) << zigzag << triangle << curve
               << Text(Point(5, 6), "a < b & \"c\" > 'd'", Fill(Color::Black), Font(12, "Verdana"), none);
    }));
    drawings.push_back(drawing("paint", false, [](auto& target) {
        // Two opacities here lie outside the range 0 to 1, the fill with 2 and the stroke with -1.
        // The comparison holds the streaming document to whatever the plain document makes of
        // them.
        target << Rectangle(Point(1, 2), 30, 40,
                            Fill(Color::Red).withOpacity(0.5).withRule(FillRule::EvenOdd),
                            Stroke(3, Color(Color::Blue))
                                .withOpacity(0.25)
                                .withDash({4, 2, 1}, 1.5)
                                .withCap(Cap::Round)
                                .withJoin(Join::Bevel)
                                .withMiterLimit(4))
               << Line(Point(0, 0), Point(50, 50),
                       Stroke(2, Color(Color::Purple))
                           .withCap(Cap::Square)
                           .withJoin(Join::Miter)
                           .withDash({3, 3}))
               << polylineOf({Point(0, 0), Point(5, 9), Point(9, 0)},
                             Stroke(1.5, Color(Color::Brown)).withCap(Cap::Butt).withJoin(Join::Round))
               << Circle(Point(20, 20), 4, Fill(Color::Transparent).withOpacity(2),
                         Stroke(1, Color(Color::Lime)).withOpacity(-1))
               << Ellipse(Point(60, 30), 5, 2, Fill(Color::Silver).withRule(FillRule::NonZero), none);
    }));
    drawings.push_back(drawing("font styles", false, [](auto& target) {
        Fill const ink(Color::Black);
        target << Text(Point(10, 10), "bold italic underlined", ink,
                       Font(10, "Georgia, \"Times\" serif")
                           .withWeight(Weight::Bold)
                           .withStyle(FontStyle::Italic)
                           .withDecoration(Decoration::Underline),
                       none)
                      .withAnchor(Anchor::Middle)
                      .withRotation(30)
               << Text(Point(10, 30), "700 oblique struck", ink,
                       Font(14, "Courier")
                           .withWeight(Weight(700))
                           .withStyle(FontStyle::Oblique)
                           .withDecoration(Decoration::LineThrough),
                       pen)
                      .withAnchor(Anchor::End)
               << Text(Point(10, 50), "lighter overlined", Fill(Color::Red).withOpacity(0.5),
                       Font(8, "Arial")
                           .withWeight(Weight::Lighter)
                           .withStyle(FontStyle::Normal)
                           .withDecoration(Decoration::Overline),
                       none)
                      .withAnchor(Anchor::Start)
               << Text(Point(10, 70), "bolder, plain", ink,
                       Font(9, "Arial").withWeight(Weight::Bolder).withDecoration(Decoration::None), none);
    }));
    drawings.push_back(drawing("ids, classes, titles and descriptions", false, [](auto& target) {
        // Text that needs escaping stands in each place where it may occur: the title, the
        // description and the classes. The layer and the rectangle inside it both have ids, so the
        // nested element must be written and registered as well.
        Group layer(Transform().translate(3, 4));
        layer.withId(Id("layer")).withClasses("layer top").withTitle("Layer <1>").withDesc("holds & groups");
        layer << Rectangle(Point(1, 1), 5, 5, Fill(Color::Red), none).withId(Id("inner")).withTitle("inside");
        target
            << dot().withId(Id("dot")).withClasses("hot \"one\"").withTitle("A dot").withDesc("where it <is>")
            << layer
            << Text(Point(1, 2), "label", Fill(Color::Black), Font(10, "Verdana"), none)
                   .withId(Id("label"))
                   .withClasses("caption")
                   .withTitle("a title")
            << Line(Point(0, 0), Point(1, 1), pen).withDesc("desc alone");
    }));
    drawings.push_back(drawing("groups and transforms", false, [](auto& target) {
        // Built from the inside out: deepest goes into inner and inner into outer, each one filled
        // before it is added. The chain below also takes a group with nothing but a transform, and
        // one with nothing at all.
        Group inner(Transform().skewX(10).translate(1, 2));
        inner.withOpacity(0.75);
        inner << Ellipse(Point(5, 5), 2, 1, Fill(Color::Blue), none);
        Group deepest(Transform().matrix(1, 0.5, -0.5, 1, 5, 5));
        deepest << dot(1, 1);
        inner << deepest;
        Group outer(Transform().rotate(30, Point(50, 50)).scale(2, 1.5));
        outer << Circle(Point(50, 50), 10, Fill(Color::Green), pen) << inner;
        target
            << outer << Group(Transform().scale(0.5, Point(10, 10)).skewY(-15)) << Group()
            << Text(Point(20, 20), "turned", Fill(Color::Black), Font(10, "Verdana"), none).withRotation(45);
    }));
    drawings.push_back(drawing("links", true, [](auto& target) {
        // The address holds an ampersand and quotes, which have to be escaped inside an attribute.
        // The second link sits in a group, so a link is met both directly in the document and as
        // the content of something else.
        Link link(Url("https://example.org/?a=1&b=\"2\""));
        link.withTarget("_blank").withTitle("Example").withDesc("a link").withId(Id("go"));
        link.withTransform(Transform().translate(1, 1)).withClasses("nav").withOpacity(0.9);
        Group inside;
        inside << Rectangle(Point(2, 2), 4, 4, Fill(Color::Red), none);
        link << dot() << inside;
        Group holding;
        holding << Link(Url("#go")).withTarget("_self");
        target << link << holding;
    }));
    drawings.push_back(drawing("definitions and what refers to them", true, [](auto& target) {
        // Gradients come in two forms, placed by Point in the units of the drawing or by BoxPoint
        // in the box of the shape that is painted. Both are included for the linear and the radial
        // kind, because the layout can matter for the first.
        LinearGradient fade(Id("fade"), Point(0, 0), Point(100, 0));
        fade << Stop(0, Color(Color::Red)) << Stop(0.5, Color(Color::Transparent))
             << Stop(1, Color(Color::Blue), 0.5);
        fade.withSpread(Spread::Reflect);
        LinearGradient box(Id("box"), BoxPoint(0, 0), BoxPoint(1, 1));
        box << Stop(0, Color(Color::White)) << Stop(1, Color(Color::Black));
        RadialGradient glow(Id("glow"), Point(50, 50), 20);
        glow.withFocus(Point(45, 45)).withSpread(Spread::Repeat);
        glow << Stop(0, Color(Color::Yellow)) << Stop(1, Color(Color::Orange), 0.25);
        RadialGradient boxed_glow(Id("boxed-glow"), BoxPoint(0.5, 0.5), 0.5);
        boxed_glow.withFocus(BoxPoint(0.25, 0.75));
        Pattern hatch(Id("hatch"), Point(0, 0), 4, 4);
        hatch.withTransform(Transform().rotate(45));
        hatch << Line(Point(0, 0), Point(4, 4), pen) << dot(2, 2);
        Marker spot(Id("spot"), 2, 2);
        spot << Circle(Point(0, 1), 1, Fill(Color::Blue), none);
        target << fade << box << glow << boxed_glow << hatch << clipArea() << arrow() << spot << glyph()
               << Marker::arrowhead(Id("back"), 6, 4, Fill(Color::Red), true);
        // New objects equal to those added just above. The references made from them work because
        // the document looks for the id and the kind, not for the object itself.
        ClipPath const area = clipArea();
        Marker const head = arrow();
        Marker const back = Marker::arrowhead(Id("back"), 6, 4, Fill(Color::Red), true);
        Symbol const mark = glyph();
        Path bent(Point(0, 0), pen);
        bent << Point(10, 0) << Point(10, 10);
        target
            << Rectangle(Point(1, 2), 30, 20, Fill(fade), Stroke(2, hatch, Color(Color::Red))).withClip(area)
            << Circle(Point(40, 40), 10, Fill(glow, Color(Color::Blue)), Stroke(1, box)).withOpacity(0.5)
            << Ellipse(Point(60, 40), 5, 3, Fill(boxed_glow), none)
            << withMarkers(Line(Point(0, 0), Point(50, 10), pen),
                           Markers().withStart(back).withMid(spot).withEnd(head))
            << withMarkers(polylineOf({Point(0, 0), Point(5, 5), Point(10, 0)}), Markers().withMid(spot))
            << withMarkers(bent, Markers().withEnd(head)).withClip(area)
            << Use(mark, Point(10, 10)).withRotation(30).withClip(area)
            << Use(mark, Point(20, 20))
                   .withTransform(Transform().scale(2))
                   .withOpacity(0.5)
                   .withId(Id("used"))
            << Group(Transform().translate(1, 1)).withClip(area).withOpacity(0.5)
            << Text(Point(5, 5), "clipped", Fill(hatch), Font(10, "Verdana"), none).withClip(area);
    }));
    drawings.push_back(drawing("images", true, [](auto& target) {
        // The image in the turned group goes through the code for a group's content, the others
        // through that for a direct addition. Between them they are embedded as a picture,
        // embedded as SVG text, and linked by an address that holds a space and quotes.
        Group framed(Transform().rotate(10));
        framed << Image(Point(5, 5), 10, 10, ImageData::png(png_bytes)).withFit(Fit::Slice) << dot();
        target
            << Image(Point(1, 2), 30, 20, ImageData(png_bytes, "image/png"))
            << Image(Point(40, 2), 30, 20, ImageData(png_bytes, "image/png"))
                   .withFit(Fit::Meet)
                   .withSmooth(false)
                   .withOpacity(0.5)
                   .withId(Id("picture"))
                   .withTitle("a picture")
            << Image::linked(Point(1, 40), 10, 10, Url("pictures/a b.png?x=1&y=\"2\"")).withFit(Fit::Stretch)
            << Image(Point(1, 60), 8, 8, ImageData::svg("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"))
            << framed;
    }));
    drawings.push_back(drawing("text in runs, on lines and along a path", true, [](auto& target) {
        LinearGradient fade(Id("fade"), Point(0, 0), Point(100, 0));
        Path route(Point(0, 0), pen);
        // The path needs its id and has to be added before the text that runs along it, since the
        // reference is looked up when the text is written.
        route.cubicTo(Point(20, 40), Point(60, 40), Point(90, 0)).withId(Id("route"));
        target << fade << route
               << (Text(Point(5, 5), "v", Fill(Color::Black), Font(10, "Verdana"))
                   << Span("max").withBaselineShift(BaselineShift::Sub).withFill(Fill(fade)).withDy({1, 2}))
               << Text::lines(Point(5, 50), {"one", "two"}, 12, Fill(Color::Black), Font(10, "Verdana"))
               << (Group() << Text(Point(0, 0), "along", Fill(Color::Blue), Font(8, "serif"))
                                  .alongPath(Ref(Id("route")))
                                  .withStartOffset(Length::percent(10)));
    }));
    drawings.push_back(drawing("filters and masks", false, [](auto& target) {
        LinearGradient fade(Id("fade"), BoxPoint(0, 0), BoxPoint(1, 0));
        fade << Stop(0, Color(Color::White)) << Stop(1, Color(Color::Black));
        // This mask is filled with the gradient, so fade is added first in the chain, then the
        // masks and the filter, then the shapes that use them. The order cannot be changed without
        // a refusal for an unknown reference.
        Mask faded(Id("faded"));
        faded.withRegion(Point(0, 0), 50, 40) << Rectangle(Point(0, 0), 50, 40, Fill(fade), none);
        Mask spot(Id("spot"));
        spot.withContentUnits(Units::ObjectBox).withRegion(BoxPoint(0, 0), 1, 1)
            << Circle(Point(0.75, 0.75), 0.25, Fill(Color::White), none);
        Filter const shadow = Filter::dropShadow(Id("shadow"), 2, -2, 1.5, Color(Color::Black), 0.5);
        target << fade << faded << spot << shadow
               << Rectangle(Point(1, 2), 30, 20, Fill(Color::Red), none).withFilter(shadow).withMask(spot)
               << (Group().withMask(faded) << dot(10, 10))
               << Text(Point(5, 5), "soft", Fill(Color::Black), Font(10, "Verdana")).withMask(Ref(Id("faded")));
    }));
    drawings.push_back(drawing("animations", true, [](auto& target) {
        Path route(Point(0, 0), pen);
        route.cubicTo(Point(20, 40), Point(60, 40), Point(90, 0)).withId(Id("route"));
        // The route and the button are added first because later animations refer to them by id:
        // one moves along the route, the other begins with a click on the button.
        target << route << dot(3, 3).withId(Id("button"))
               << dot(10, 10)
                      .withAnimation(Animation::move({Point(0, 0), Point(5, -5)}).withDuration(2).withRepeatForever())
                      .withAnimation(Animation::fade(1, 0).withBegin(Event::click(Ref(Id("button")))).withFreeze())
               << (Group().withAnimation(Animation::turn(0, 90, Point(5, 5)).withDuration(1)) << dot())
               << Text(Point(5, 5), "hue", Fill(Color::Black), Font(10, "Verdana"))
                      .withAnimation(Animation::paint(Paint::Fill, {Color::Red, Color::Blue}).withDuration(1))
               << dot(0, 0).withAnimation(Animation::alongPath(Ref(Id("route"))).withDuration(3));
    }));
    drawings.push_back(drawing("style sheet and classes", false, [](auto& target) {
        // The sheet holds "]]>", "&" and "<", which XML gives a meaning of its own, and an empty
        // sheet follows after a shape. Both writers must treat them in the same way and at the
        // same place in the text.
        target << Style(".hot { fill: red; } g > .cold { stroke: blue } /* ]]> & < */")
               << dot().withClasses("hot") << Style("") << Group().withClasses("cold warm");
    }));
    drawings.push_back(drawing("a clip on a group of definitions' users", false, [](auto& target) {
        LinearGradient fade(Id("fade"), BoxPoint(0, 0), BoxPoint(1, 0));
        target << fade << clipArea();
        Group group(Transform().translate(2, 3));
        group.withClip(clipArea()).withId(Id("clipped-group")).withTitle("clipped");
        group << Rectangle(Point(0, 0), 10, 10, Fill(fade), none);
        target << group;
    }));
    return drawings;
}

// ---- Same text ----

TEST(StreamingSameText, EveryDrawingUnderEveryLayoutAndFrame) {
    // Runs 188 comparisons: eight drawings that do without xlink under four layouts and four
    // frames, and five that need it under four layouts and three frames. The trace names the
    // combination, since all of them fail at the same line.
    for (Drawing const& d : everyDrawing()) {
        for (NamedLayout const& l : layouts) {
            std::vector<NamedFrame> tried = frames;
            // The frame that refuses xlink joins only for drawings that can be written without it.
            // The list is copied for each layout, so the extra entry does not pile up.
            if (!d.needs_xlink) tried.push_back({"xlink refused on both sides", without_xlink});
            for (NamedFrame const& f : tried) {
                SCOPED_TRACE(d.what + ", " + l.what + ", " + f.what);
                EXPECT_EQ(streamedText(l.layout, f.frame, d.onStream),
                          documentText(l.layout, f.frame, d.onDocument));
            }
        }
    }
}

// Shows that nothing carries over from one element to the next, such as paint, indentation or an
// open element. Drawings with ids cannot take part, because the second round would be refused for
// duplicates.
TEST(StreamingSameText, DrawingsOneAfterAnotherInOneDocument) {
    // Those without ids of their own, twice over: one text of every kind after another.
    std::vector<std::string> const chosen = {"every shape", "paint", "font styles", "groups and transforms",
                                             "style sheet and classes"};
    std::vector<Drawing> drawings;
    for (Drawing const& d : everyDrawing())
        if (std::find(chosen.begin(), chosen.end(), d.what) != chosen.end()) drawings.push_back(d);
    // Catches a name in chosen that no longer matches a drawing. Without it a renamed drawing
    // would drop out and the test would compare less without saying so.
    ASSERT_EQ(drawings.size(), chosen.size());
    Frame const frame = Frame().withTitle("all").withDesc("of them").withViewBox();
    for (NamedLayout const& l : layouts) {
        SCOPED_TRACE(l.what);
        std::string const streamed = streamedText(l.layout, frame, [&](StreamingDocument& d) {
            for (int round = 0; round < 2; ++round)
                for (Drawing const& each : drawings) each.onStream(d);
        });
        std::string const whole = documentText(l.layout, frame, [&](Document& d) {
            for (int round = 0; round < 2; ++round)
                for (Drawing const& each : drawings) each.onDocument(d);
        });
        EXPECT_EQ(streamed, whole);
    }
}

// Compares in both directions. A frame that says nothing must give the text of a document that
// asks for xlink, and a frame that refuses must give the text of a document with a default frame
// and no links.
TEST(StreamingSameText, TheRootDeclaresXlinkUnlessTheFrameRefusesIt) {
    std::string const xlink = "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
    auto const shapes = [](auto& target) { target << dot(); };
    std::string const declared = streamedText(plain_layout, Frame(), shapes);
    EXPECT_NE(declared.find(xlink), std::string::npos) << declared;
    EXPECT_EQ(declared, documentText(plain_layout, Frame().withXlink(true), shapes));
    std::string const refused = streamedText(plain_layout, Frame().withXlink(false), shapes);
    EXPECT_EQ(refused.find("xlink"), std::string::npos) << refused;
    Document document("unused.svg", plain_layout);
    shapes(document);
    EXPECT_EQ(refused, document.toString()) << "a document without links declares nothing either";
}

// The text a function pointer receives, for the test below.
std::string pointer_output;

// A plain function cannot capture anything, so it collects into a variable at namespace scope. The
// test has to clear that variable before each run, or the texts of two runs would be joined.
bool appendToPointerOutput(std::string_view piece) {
    pointer_output.append(piece);
    return true;
}

TEST(StreamingWriters, EveryCallableAStdFunctionTakesWritesTheSameText) {
    auto const shapes = [](auto& target) { target << dot(); };
    std::string const expected = streamedText(plain_layout, Frame(), shapes);
    ASSERT_FALSE(expected.empty());
    // Forwards the callable with its own value category, so a function arrives as a function, a
    // named const std::function is copied and a temporary lambda can be moved. It returns what
    // finish() says.
    auto const stream = [&](auto&& write) {
        StreamingDocument document(std::forward<decltype(write)>(write), plain_layout);
        shapes(document);
        return document.finish();
    };

    pointer_output.clear();
    EXPECT_TRUE(stream(appendToPointerOutput));
    EXPECT_EQ(pointer_output, expected) << "a function";
    pointer_output.clear();
    EXPECT_TRUE(stream(&appendToPointerOutput));
    EXPECT_EQ(pointer_output, expected) << "a pointer to a function";

    std::string text;
    std::function<bool(std::string_view)> const named = [&text](std::string_view piece) {
        text.append(piece);
        return true;
    };
    EXPECT_TRUE(stream(named));
    EXPECT_EQ(text, expected) << "a std::function, copied";

    std::string moved_text;
    // A mutable lambda that answers a number: called as std::function calls it, the number taken as a bool.
    EXPECT_TRUE(stream([&moved_text, calls = std::size_t{0}](std::string_view piece) mutable {
        moved_text.append(piece);
        // The count is at least 1 whenever it is returned, so it converts to true and the document
        // goes on. The counter lives in the lambda itself, which is why the lambda must be
        // mutable.
        return ++calls;
    }));
    EXPECT_EQ(moved_text, expected) << "a mutable lambda";

    std::size_t pieces = 0;
    EXPECT_FALSE(stream([&pieces](std::string_view) {
        ++pieces;
        return 0;
    })) << "a function that answers 0 fails the document";
    // The answer 0 converts to false and fails the document at its first piece. The count of one
    // shows that the function is not called again after that.
    EXPECT_EQ(pieces, 1u);

    // A null pointer to a function is no function: the document fails at its first write, and nothing is called.
    bool (*const no_function)(std::string_view) = nullptr;
    EXPECT_FALSE(stream(no_function)) << "a null pointer to a function";

    // Fixed when the test is compiled: an int is no target, and a function that returns void is
    // none either, because there is no answer to take as a bool. A char const* must still be
    // accepted, as the name of a file.
    static_assert(!std::is_constructible_v<StreamingDocument, int, Layout>);
    static_assert(!std::is_constructible_v<StreamingDocument, void (*)(std::string_view), Layout>);
    static_assert(std::is_constructible_v<StreamingDocument, char const*, Layout>);
}

// ---- Sinks ----

// The definitions the prototypes below refer to.
template <typename Target>
void addSinkDefinitions(Target& target) {
    // Must be called once on each side before any prototype with every property is used, because
    // those refer to the clip "area" and the marker "arrow". Calling it twice would be refused as
    // a duplicate.
    target << clipArea() << arrow();
}

// Kind is Polyline or Polygon, which offer the same interface. The second and third prototypes
// have points already, and a sink must write those before the points it is given. Titles and
// descriptions in the third one matter because they come after the points, when the sink ends.
template <typename Kind>
std::vector<std::pair<std::string, Kind>> pointPrototypes() {
    Kind plain(Fill(Color::Red), pen);
    Kind own_points(Fill(Color::Transparent),
                    Stroke(2, Color(Color::Blue)).withDash({2, 1}).withCap(Cap::Round));
    own_points << Point(1, 2) << Point(3.5, -4);
    Kind every_property(Fill(Color::Green).withOpacity(0.5).withRule(FillRule::EvenOdd), pen);
    every_property.withId(Id("shape")).withClasses("a \"b\"").withOpacity(0.75).withClip(clipArea());
    every_property.withTitle("title <t>").withDesc("desc & d");
    every_property.markers = Markers().withStart(arrow()).withMid(arrow()).withEnd(arrow());
    every_property << Point(-1, -2);
    return {{"plain", plain}, {"its own points first", own_points}, {"every property", every_property}};
}

std::vector<std::pair<std::string, std::vector<Point>>> const streamed_points = {
    {"no point", {}},
    {"one point", {Point(7, 8)}},
    {"several", {Point(0, 0), Point(10.5, -3.25), Point(1e-3, 12345.678), Point(-99, 99), Point(0.1, 0.2)}},
};

// Compares each of three prototypes with each of three lists of points under four layouts, 36
// texts for a kind. Open turns a document and a prototype into a sink, which is the one thing that
// differs between polylines and polygons.
template <typename Kind, typename Open>
void expectPointSinksAsShapes(char const* kind, Open open) {
    for (auto const& prototype_entry : pointPrototypes<Kind>()) {
        for (auto const& points_entry : streamed_points) {
            std::string const& prototype_name = prototype_entry.first;
            Kind const& prototype = prototype_entry.second;
            std::string const& points_name = points_entry.first;
            std::vector<Point> const& points = points_entry.second;
            for (NamedLayout const& l : layouts) {
                SCOPED_TRACE(std::string(kind) + ", " + prototype_name + ", " + points_name + ", " + l.what);
                Frame const frame = Frame().withIdPrefix("s-");
                std::string const streamed = streamedText(l.layout, frame, [&](StreamingDocument& d) {
                    addSinkDefinitions(d);
                    d << dot(1, 1);
                    PointSink sink = open(d, prototype);
                    EXPECT_TRUE(sink.isOpen());
                    for (Point const& point : points) sink << point;
                    // The sink must be ended before the next shape is added, as the document
                    // refuses calls while it is open. Ending it writes whatever the element has
                    // after its points, and the second dot shows that the document continues
                    // normally.
                    sink.end();
                    EXPECT_FALSE(sink.isOpen());
                    d << dot(2, 2);
                });
                std::string const whole = documentText(l.layout, frame, [&](Document& d) {
                    addSinkDefinitions(d);
                    // The reference is an ordinary shape: a copy of the prototype with the same
                    // points appended. The prototype's own points therefore come first and the
                    // streamed ones after them, which is the order the sink has to keep.
                    Kind shape = prototype;
                    for (Point const& point : points) shape << point;
                    d << dot(1, 1) << shape << dot(2, 2);
                });
                EXPECT_EQ(streamed, whole);
            }
        }
    }
}

// The lambda returns the sink by value, so the sink passes out of it to the helper while its
// element is open. Nothing may end it or drop it on the way.
TEST(StreamingSinks, APolylinesPointsAsAPolylineHoldingThem) {
    expectPointSinksAsShapes<Polyline>(
        "polyline", [](StreamingDocument& d, Polyline const& prototype) { return d.polyline(prototype); });
}

TEST(StreamingSinks, APolygonsPointsAsAPolygonHoldingThem) {
    expectPointSinksAsShapes<Polygon>(
        "polygon", [](StreamingDocument& d, Polygon const& prototype) { return d.polygon(prototype); });
}

// A path command, for a Path and a PathSink alike; '<' is the << form of a
// line. An arc's points are its radii and its end.
struct Command {
    // Selects the call in applyCommands(). A letter that has no case there ends up as a close,
    // which is how 'Z' works.
    char letter;
    std::vector<Point> points;
    // Read only for an arc, like the two flags below it; the other commands leave them at their
    // defaults.
    double rotation = 0;
    bool large_arc = false, sweep = false;
};

// The points are taken by index without a check, so each list must have as many as its letter
// needs: one for M, L, < and T, two for Q, S and A, three for C, and none for Z.
template <typename Target>
void applyCommands(Target& path, std::vector<Command> const& commands) {
    for (Command const& c : commands) {
        switch (c.letter) {
            case 'M':
                path.moveTo(c.points[0]);
                break;
            case 'L':
                path.lineTo(c.points[0]);
                break;
            case '<':
                path << c.points[0];
                break;
            case 'Q':
                path.quadTo(c.points[0], c.points[1]);
                break;
            case 'C':
                path.cubicTo(c.points[0], c.points[1], c.points[2]);
                break;
            case 'S':
                path.smoothCubicTo(c.points[0], c.points[1]);
                break;
            case 'T':
                path.smoothQuadTo(c.points[0]);
                break;
            case 'A':
                // The first point of an arc is no place on the page but its two radii, so x and y
                // are passed as separate numbers. In {'A', {Point(20, 10), Point(30, 5)}, 35,
                // false, true} the arc has radii 20 and 10, is turned by 35 and ends at (30, 5).
                path.arcTo(c.points[0].x, c.points[0].y, c.rotation, c.large_arc, c.sweep, c.points[1]);
                break;
            default:
                path.close();
        }
    }
}

TEST(StreamingSinks, APathsCommandsAsAPathHoldingThem) {
    Path plain(Point(1, 2), Fill(Color::Red), pen);
    Path own_commands(Point(0, 0), Stroke(2, Color(Color::Blue)).withJoin(Join::Round));
    // The prototype ends in a close, so the first streamed command comes after a finished part of
    // the path. What the sink writes there has to match what a path holding both would write.
    own_commands.quadTo(Point(1, 1), Point(2, 0)).close();
    Path every_property(Point(-5, 5), Fill(Color::Green).withOpacity(0.25), pen);
    every_property.withId(Id("route")).withClasses("route").withOpacity(0.5).withClip(clipArea());
    every_property.withTitle("route <1>").withDesc("goes & comes");
    every_property.markers = Markers().withStart(arrow()).withEnd(arrow());
    every_property << Point(-4, 4);
    std::pair<char const*, Path> const prototypes[] = {
        {"plain", plain}, {"its own commands first", own_commands}, {"every property", every_property}};
    // The empty list checks that a sink given nothing leaves the prototype as it was. The last arc
    // has an infinite radius, a value that has no ordinary number form; the comparison asks that
    // the sink write the arc just as a path does.
    std::pair<char const*, std::vector<Command>> const command_lists[] = {
        {"no command", {}},
        {"every command",
         {{'L', {Point(10, 0)}},
          {'<', {Point(10, 10)}},
          {'Q', {Point(15, 15), Point(20, 10)}},
          {'C', {Point(25, 5), Point(30, 15.5), Point(35, 10)}},
          {'Z', {}},
          {'M', {Point(50, 50)}},
          {'L', {Point(-60.125, 1e5)}},
          {'Z', {}}}},
        {"arcs and smooth curves",
         {{'A', {Point(20, 10), Point(30, 5)}, 35, false, true},
          {'S', {Point(40, 20), Point(50, 10)}},
          {'T', {Point(60, -5)}},
          {'A', {Point(-7.5, 2), Point(40, 40)}, -90, true, false},
          {'A', {Point(std::numeric_limits<double>::infinity(), 1), Point(45, 45)}, 0, true, true},
          {'Z', {}}}},
    };
    for (auto const& prototype_entry : prototypes) {
        for (auto const& commands_entry : command_lists) {
            char const* const prototype_name = prototype_entry.first;
            Path const& prototype = prototype_entry.second;
            char const* const commands_name = commands_entry.first;
            std::vector<Command> const& commands = commands_entry.second;
            for (NamedLayout const& l : layouts) {
                SCOPED_TRACE(std::string(prototype_name) + ", " + commands_name + ", " + l.what);
                Frame const frame = Frame().withIdPrefix("s-");
                // The sink receives exactly the calls that the whole path receives below, through
                // the same template. A difference in the text can then come only from the two
                // writers.
                std::string const streamed = streamedText(l.layout, frame, [&](StreamingDocument& d) {
                    addSinkDefinitions(d);
                    PathSink sink = d.path(prototype);
                    applyCommands(sink, commands);
                    sink.end();
                    d << dot();
                });
                std::string const whole = documentText(l.layout, frame, [&](Document& d) {
                    addSinkDefinitions(d);
                    Path shape = prototype;
                    applyCommands(shape, commands);
                    d << shape << dot();
                });
                EXPECT_EQ(streamed, whole);
            }
        }
    }
}

// Opening a sink from a fill and a stroke must equal opening it from a shape that has those and no
// points. For a path the start point is given as well, since a path begins with a move.
TEST(StreamingSinks, TheFillAndStrokeFormsAreThoseOfAnEmptyShape) {
    Fill const fill = Fill(Color::Red).withOpacity(0.5);
    Stroke const stroke = Stroke(2, Color(Color::Blue)).withDash({1, 2}, 0.5).withJoin(Join::Bevel);
    std::vector<Point> const points = {Point(1, 2), Point(3, 4), Point(5, 0)};
    for (NamedLayout const& l : layouts) {
        SCOPED_TRACE(l.what);
        std::string const streamed = streamedText(l.layout, Frame(), [&](StreamingDocument& d) {
            PointSink line = d.polyline(fill, stroke);
            for (Point const& p : points) line << p;
            line.end();
            PointSink area = d.polygon(fill, stroke);
            for (Point const& p : points) area << p;
            area.end();
            PathSink path = d.path(Point(9, 9), fill, stroke);
            for (Point const& p : points) path << p;
            // close() draws the path back to the start of its current part and returns the sink,
            // while end() finishes the element. Both are needed: without end() the sink would be
            // dropped while open and fail the document.
            path.close().end();
        });
        std::string const whole = documentText(l.layout, Frame(), [&](Document& d) {
            Polyline line(fill, stroke);
            Polygon area(fill, stroke);
            Path path(Point(9, 9), fill, stroke);
            for (Point const& p : points) {
                line << p;
                area << p;
                path << p;
            }
            path.close();
            d << line << area << path;
        });
        EXPECT_EQ(streamed, whole);
    }
}

// ---- Groups and links left open ----

Group layerGroup() {
    // Has a child of its own besides its title and description. Opening it must write all three
    // and leave the element open, so that later additions follow the child.
    Group layer(Transform().rotate(15, Point(10, 10)).translate(2, 3));
    layer.withId(Id("layer")).withClasses("layer").withOpacity(0.5).withTitle("Layer").withDesc("left open");
    layer << Rectangle(Point(1, 1), 4, 4, Fill(Color::Red), none).withId(Id("first"));
    return layer;
}

Link exampleLink() {
    Link link(Url("https://example.org/?q=a&b"));
    link.withTarget("_blank").withTitle("Example").withId(Id("example"));
    link << dot(3, 3);
    return link;
}

struct ContainerCase {
    char const* what;
    // Two separate callbacks are needed here, unlike in Drawing, because a plain document has no
    // open() and close(). The second one builds in memory the container that the first one writes
    // bit by bit.
    std::function<void(StreamingDocument&)> stream;
    std::function<void(Document&)> whole;
};

// Checks that a container opened, filled and closed in steps reads the same as one added whole,
// including the indentation and the place of its own children. The shapes a, b and c are shared by
// the cases and are not changed by them.
TEST(StreamingContainers, OpenAndCloseAsAContainerHoldingWhatCameBetween) {
    Circle const a = Circle(Point(20, 20), 2, Fill(Color::Green), pen);
    Text const b = Text(Point(5, 40), "between", Fill(Color::Black), Font(10, "Verdana"), none);
    Ellipse const c = Ellipse(Point(50, 50), 3, 2, Fill(Color::Blue), none);
    ContainerCase const cases[] = {
        {"a group",
         [&](StreamingDocument& d) {
             d.open(layerGroup());
             d << a << b;
             d.close();
             d << c;
         },
         [&](Document& d) {
             Group all = layerGroup();
             all << a << b;
             d << all << c;
         }},
        {"a link",
         [&](StreamingDocument& d) {
             d.open(exampleLink());
             d << a;
             d.close();
             d << c;
         },
         [&](Document& d) {
             Link all = exampleLink();
             all << a;
             d << all << c;
         }},
        {"an empty group, opened and closed",
         [&](StreamingDocument& d) {
             d.open(Group());
             d.close();
         },
         [&](Document& d) { d << Group(); }},
        {"nested groups",
         [&](StreamingDocument& d) {
             d.open(layerGroup());
             d << a;
             // A second container opens inside the first. The first close() below ends this inner
             // group, so c lands in the layer again, and the second one ends the layer.
             d.open(Group(Transform().scale(2)).withId(Id("inner")));
             d << b;
             d.close();
             d << c;
             d.close();
         },
         [&](Document& d) {
             Group inner(Transform().scale(2));
             inner.withId(Id("inner"));
             inner << b;
             Group all = layerGroup();
             all << a << inner << c;
             d << all;
         }},
        {"a link in an open group",
         [&](StreamingDocument& d) {
             d.open(layerGroup());
             d.open(exampleLink());
             d << b;
             d.close();
             d.close();
         },
         [&](Document& d) {
             Link link = exampleLink();
             link << b;
             Group all = layerGroup();
             all << link;
             d << all;
         }},
        {"a group in an open link",
         [&](StreamingDocument& d) {
             d.open(exampleLink());
             d.open(layerGroup());
             d << a;
             d.close();
             d.close();
         },
         [&](Document& d) {
             Group group = layerGroup();
             group << a;
             Link all = exampleLink();
             all << group;
             d << all;
         }},
        {"a group holding an image and a definition's user",
         [&](StreamingDocument& d) {
             // The clip path has to be in the document before the group is opened, because the
             // reference is checked when the opening tag is written. The whole document adds it at
             // the same place.
             d << clipArea();
             Group group = layerGroup();
             group << Image(Point(1, 1), 4, 4, ImageData::png(png_bytes));
             group.withClip(clipArea());
             d.open(group);
             d << a;
             d.close();
         },
         [&](Document& d) {
             d << clipArea();
             Group group = layerGroup();
             group << Image(Point(1, 1), 4, 4, ImageData::png(png_bytes));
             group.withClip(clipArea());
             group << a;
             d << group;
         }},
        {"sinks in an open group",
         [&](StreamingDocument& d) {
             d.open(layerGroup());
             PointSink line = d.polyline(Fill(Color::Transparent), pen);
             line << Point(1, 2) << Point(3, 4);
             line.end();
             PathSink path = d.path(Point(0, 0), Fill(Color::Red), none);
             path.lineTo(Point(5, 5)).close();
             path.end();
             d.close();
         },
         [&](Document& d) {
             Path path(Point(0, 0), Fill(Color::Red), none);
             path.lineTo(Point(5, 5)).close();
             Group all = layerGroup();
             all << polylineOf({Point(1, 2), Point(3, 4)}) << path;
             d << all;
         }},
        {"finish() closes what is left open",
         [&](StreamingDocument& d) {
             // Leaves three containers open, a group, a link and a group again. finish() must
             // close them from the innermost outwards to give the same text as the nested
             // containers below.
             d.open(layerGroup());
             d << a;
             d.open(exampleLink());
             d.open(Group().withId(Id("innermost")));
             d << b;
         },
         [&](Document& d) {
             Group innermost;
             innermost.withId(Id("innermost"));
             innermost << b;
             Link link = exampleLink();
             link << innermost;
             Group all = layerGroup();
             all << a << link;
             d << all;
         }},
    };
    for (ContainerCase const& c : cases) {
        for (NamedLayout const& l : layouts) {
            SCOPED_TRACE(std::string(c.what) + ", " + l.what);
            Frame const frame = Frame().withIdPrefix("o-").withTitle("open");
            EXPECT_EQ(streamedText(l.layout, frame, c.stream), documentText(l.layout, frame, c.whole));
        }
    }
}

// The ids of the group and of its child count from the moment it is opened, not from its close,
// and they remain taken afterwards. Each refusal leaves the document able to finish.
TEST(StreamingContainers, AnOpenGroupsIdsAreTakenForWhatFollows) {
    Output output;
    StreamingDocument document(output.writer(), plain_layout);
    document.open(layerGroup());
    EXPECT_EQ(refusalOf([&] { document << dot().withId(Id("layer")); }), Refusal::Duplicate);
    EXPECT_EQ(refusalOf([&] { document << dot().withId(Id("first")); }), Refusal::Duplicate);
    document.close();
    EXPECT_EQ(refusalOf([&] { static_cast<void>(document.polyline(Polyline(pen).withId(Id("layer")))); }),
              Refusal::Duplicate);
    EXPECT_TRUE(document.finish());
}

// ---- Large drawings ----

TEST(StreamingLarge, MillionsOfPointsThroughASinkComeInPiecesOfAtMostAMegabyte) {
    std::size_t const count = 3'000'000;
    // Lays the points out in rows of a thousand, using integer division for the row. Point 2345678
    // has x = 678 * 0.5 = 339 and y = 2345 + 0.25. The last row is at 2999.25, within the height
    // of 4000.
    auto const pointAt = [](std::size_t i) {
        return Point(static_cast<double>(i % 1000) * 0.5, static_cast<double>(i / 1000) + 0.25);
    };
    Layout const layout(Dimensions(600, 4000), Layout::BottomLeft, 1, Point(0, 0));
    Output output;
    std::size_t before_finish = 0;
    {
        StreamingDocument document(output.writer(), layout);
        PointSink sink = document.polyline(Fill(Color::Transparent), pen);
        for (std::size_t i = 0; i < count; ++i) sink << pointAt(i);
        sink.end();
        // Noted before finish() so that the check at the end can tell a document that streams from
        // one that keeps everything until then.
        before_finish = output.text.size();
        EXPECT_TRUE(document.finish());
    }
    // Built directly and not through documentText(), so the xlink declaration that the streaming
    // root writes has to be asked for here.
    Document whole("unused.svg", layout, Frame().withXlink(true));
    {
        Polyline polyline(Fill(Color::Transparent), pen);
        polyline.points.reserve(count);
        for (std::size_t i = 0; i < count; ++i) polyline << pointAt(i);
        whole << polyline;
    }
    std::string const expected = whole.toString();
    ASSERT_GT(expected.size(), 30 * megabyte);
    EXPECT_EQ(output.text.size(), expected.size());
    // Comparing through differenceOf() keeps a failure readable. A plain comparison of the two
    // texts would print tens of megabytes.
    EXPECT_EQ(differenceOf(expected, output.text), "");
    EXPECT_LE(output.largestPiece(), largest_piece);
    // The text is longer than 30 megabytes, 31457280 bytes, and 31457280 / 1052672 gives at least
    // 29 pieces. One large piece would fail both this check and the one above it.
    EXPECT_GE(output.pieces.size(), expected.size() / largest_piece);
    // What is still to come at finish() must be less than one largest piece. If the document had
    // kept the points back, before_finish would be near zero and the sum far too small.
    EXPECT_GT(before_finish + largest_piece, expected.size())
        << "all but the last piece came before finish()";
}

// A prototype with this many points fills more than one chunk by itself, so its text is partly
// gone before the sink takes over. Both sides get the title, clip or marker as well, to check what
// surrounds the points.
TEST(StreamingLarge, APrototypeOfMoreThanAMegabyteKeepsItsPointsFirst) {
    // The prototype's element is written whole, then cut back where its points
    // end: across chunks here, some of them handed over before the cut.
    Polyline line(Fill(Color::Transparent), pen);
    Path path(Point(0, 0), Fill(Color::Red), pen);
    for (int i = 0; i < 300000; ++i) {
        line << Point(i, i % 7);
        path.lineTo(Point(i % 11, i));
    }
    line.withId(Id("line")).withTitle("long").withClip(clipArea());
    path.withId(Id("path")).withDesc("long");
    path.markers = Markers().withEnd(arrow());
    Drawing const cases[] = {
        drawing("a polyline", false,
                [&](auto& target) {
                    addSinkDefinitions(target);
                    // One generic lambda serves both documents, but only the streaming one has
                    // polyline(). With if constexpr the branch for the other type is not
                    // instantiated; an ordinary if would not compile. The decay removes the
                    // reference that auto& leaves on the type.
                    if constexpr (std::is_same_v<std::decay_t<decltype(target)>, StreamingDocument>) {
                        PointSink sink = target.polyline(line);
                        for (int i = 0; i < 1000; ++i) sink << Point(-i, i);
                        sink.end();
                    } else {
                        Polyline whole = line;
                        for (int i = 0; i < 1000; ++i) whole << Point(-i, i);
                        target << whole;
                    }
                    target << dot();
                }),
        drawing("a path", false,
                [&](auto& target) {
                    addSinkDefinitions(target);
                    if constexpr (std::is_same_v<std::decay_t<decltype(target)>, StreamingDocument>) {
                        PathSink sink = target.path(path);
                        for (int i = 0; i < 1000; ++i) sink.quadTo(Point(i, 1), Point(-i, i));
                        // Closes the path after the streamed curves and then ends the element. The
                        // other branch does the same with close() on its copy of the path, which
                        // needs no end().
                        sink.close().end();
                    } else {
                        Path whole = path;
                        for (int i = 0; i < 1000; ++i) whole.quadTo(Point(i, 1), Point(-i, i));
                        whole.close();
                        target << whole;
                    }
                    target << dot();
                }),
    };
    for (Drawing const& c : cases) {
        SCOPED_TRACE(c.what);
        Output output;
        {
            StreamingDocument document(output.writer(), plain_layout);
            c.onStream(document);
            EXPECT_TRUE(document.finish());
        }
        std::string const expected = documentText(plain_layout, Frame(), c.onDocument);
        ASSERT_GT(expected.size(), 2 * megabyte);
        EXPECT_EQ(differenceOf(expected, output.text), "");
        EXPECT_LE(output.largestPiece(), largest_piece);
    }
}

// The picture is one element much larger than a piece, so it has to be divided while it is being
// written. The three cases reach that code by different ways: a direct addition, the content of a
// group and the content of a definition.
TEST(StreamingLarge, ALargeImageComesInPiecesOfAtMostAMegabyte) {
    std::vector<unsigned char> const bytes = noiseBytes(5 * 1000 * 1000);
    Image const picture = Image(Point(0, 0), 100, 100, ImageData(bytes, "image/png")).withId(Id("photo"));
    Drawing const cases[] = {
        drawing("alone", true, [&](auto& target) { target << dot() << picture << dot(); }),
        drawing("in a group", true,
                [&](auto& target) {
                    Group group(Transform().translate(1, 1));
                    group << dot() << picture;
                    target << group << dot();
                }),
        drawing("in a pattern", true,
                [&](auto& target) {
                    Pattern tile(Id("tile"), Point(0, 0), 10, 10);
                    // The pattern holds the picture, and the rectangle below refers to the pattern
                    // by id. The large text therefore lies inside a definition, ahead of the
                    // element that needs it.
                    tile << picture;
                    target << tile << Rectangle(Point(0, 0), 50, 50, Fill(tile), none);
                }),
    };
    for (Drawing const& c : cases) {
        SCOPED_TRACE(c.what);
        Output output;
        {
            StreamingDocument document(output.writer(), plain_layout);
            c.onStream(document);
            EXPECT_TRUE(document.finish());
        }
        std::string const expected = documentText(plain_layout, Frame(), c.onDocument);
        // Makes sure that the case is large enough to mean something: 5000000 bytes of picture
        // must give more than 6291456 characters of text. The least number of pieces that follows
        // from this is five.
        ASSERT_GT(expected.size(), 6 * megabyte);
        EXPECT_EQ(differenceOf(expected, output.text), "");
        EXPECT_LE(output.largestPiece(), largest_piece);
        EXPECT_GE(output.pieces.size(), expected.size() / largest_piece);
    }
}

TEST(StreamingLarge, ManySmallAdditionsAcrossChunkEnds) {
    // Elements of many lengths, so that chunk ends fall inside every kind of element.
    auto const draw = [](auto& target) {
        target << clipArea();
        ClipPath const area = clipArea();
        // The divisors differ, so the lengths of neighbouring elements do not settle into a short
        // pattern. Each circle has an id made from i, which adds the registering of 30000 ids to
        // the test.
        for (int i = 0; i < 30000; ++i) {
            double const x = i % 97;
            target << Circle(Point(x, i % 89), 1 + i % 5, Fill(Color::Red), pen)
                          .withId(Id("c" + std::to_string(i)));
            // The text has i % 61 copies of one letter. For i = 100 that is 39 times 'w', as 100 %
            // 26 is 22; for i = 61 it is empty.
            target << Text(Point(x, 1),
                           std::string(static_cast<std::size_t>(i % 61), 'a' + static_cast<char>(i % 26)),
                           Fill(Color::Black), Font(10, "Verdana"), none);
            if (i % 7 == 0) {
                Group group(Transform().translate(x, 1));
                group.withClip(area);
                group << dot(x, 2);
                target << group;
            }
        }
    };
    Output output;
    {
        StreamingDocument document(output.writer(), plain_layout, Frame().withIdPrefix("m-"));
        draw(document);
        EXPECT_TRUE(document.finish());
    }
    std::string const expected = documentText(plain_layout, Frame().withIdPrefix("m-"), draw);
    ASSERT_GT(expected.size(), 4 * megabyte);
    EXPECT_EQ(differenceOf(expected, output.text), "");
    EXPECT_LE(output.largestPiece(), largest_piece);
    EXPECT_GE(output.pieces.size(), expected.size() / largest_piece);
}

// ---- Errors of structure ----

struct StructureCase {
    char const* what;
    Frame frame;
    // Runs in both documents of the comparison, so it must succeed by itself. Only what refused
    // does may throw.
    std::function<void(StreamingDocument&)> before;  // what is there when the refused call comes
    std::function<void(StreamingDocument&)> refused;
    Refusal refusal;
};

// What every case starts with: definitions and a shape with the id "taken".
void basics(StreamingDocument& d) {
    // The gradient has no stops, which is enough to register its id. The cases need the ids
    // "area", "arrow", "fade" and "taken", each of a different kind, to ask for duplicates and for
    // references of the wrong kind.
    d << clipArea() << arrow() << LinearGradient(Id("fade"), Point(0, 0), Point(1, 0))
      << dot().withId(Id("taken"));
}

void basicsInALink(StreamingDocument& d) {
    basics(d);
    d.open(Link(Url("https://example.org/")));
    d << dot(2, 2);
}

// Puts the link two groups deep, so a check that looks only at direct children would miss it.
Group holdingALink() {
    Group group;
    group << Link(Url("#taken"));
    Group outer;
    outer << group;
    return outer;
}

// A symbol holding a link, added before the link is opened, and one holding
// it through a use.
void symbolsHoldingLinks(StreamingDocument& d) {
    basics(d);
    d << (Symbol(Id("linked")) << Link(Url("#taken")));
    // The Use is given an empty symbol with the same id as the one added above. That it leads to a
    // link can be known only from what the document remembers about "linked", which has to be
    // there first.
    d << (Symbol(Id("through")) << Use(Symbol(Id("linked")), Point(1, 1)));
}

void symbolsHoldingLinksInALink(StreamingDocument& d) {
    symbolsHoldingLinks(d);
    d.open(Link(Url("https://example.org/")));
    d << dot(2, 2);
}

// The symbol built here is empty and carries just the id, so the refusals that rest on this helper
// have to come from the document's own record of that symbol.
Use useOf(char const* symbol) { return Use(Symbol(Id(symbol)), Point(3, 3)); }

TEST(StreamingRules, ErrorsOfStructureThrowAndWriteNothing) {
    // Three million bytes are more than two pieces, so writing this image hands text over at once.
    // A check that came after it would be too late, and the size of the output would show it.
    Image const large_image(Point(0, 0), 10, 10, ImageData(noiseBytes(3 * 1000 * 1000), "image/png"));
    ClipPath const unknown_clip(Id("nowhere"));
    LinearGradient const unknown_gradient(Id("unknown"), Point(0, 0), Point(1, 1));
    Marker const unknown_marker(Id("lost"), 1, 1);
    Symbol const unknown_symbol(Id("missing"));
    Frame const refusing = Frame().withXlink(false);
    StructureCase const cases[] = {
        {"a duplicate id", Frame(), basics, [](StreamingDocument& d) { d << dot().withId(Id("taken")); },
         Refusal::Duplicate},
        {"a duplicate id under the frame's prefix", Frame().withIdPrefix("x-"), basics,
         [](StreamingDocument& d) { d << Line(Point(0, 0), Point(1, 1), pen).withId(Id("taken")); },
         Refusal::Duplicate},
        {"a duplicate id deep in a group", Frame(), basics,
         [](StreamingDocument& d) {
             Group inner;
             // The id "fresh" is new and comes before the one that is refused. It must be given
             // back with the refusal, because the steps run afterwards use "fresh" themselves.
             inner << dot().withId(Id("fresh")) << dot().withId(Id("taken"));
             Group outer;
             outer << inner;
             d << outer;
         },
         Refusal::Duplicate},
        {"a duplicate id twice in one group", Frame(), basics,
         [](StreamingDocument& d) {
             Group group;
             group << dot().withId(Id("fresh")) << dot().withId(Id("fresh"));
             d << group;
         },
         Refusal::Duplicate},
        {"a duplicate id in a sink's prototype", Frame(), basics,
         [](StreamingDocument& d) { static_cast<void>(d.polygon(Polygon(pen).withId(Id("taken")))); },
         Refusal::Duplicate},
        {"a duplicate id in a group opened", Frame(), basics,
         [](StreamingDocument& d) {
             // The same demand on open(): the group's own id is new, its child's is taken. The
             // refusal has to come before the opening tag is written, and the group must not count
             // as open afterwards.
             Group group;
             group.withId(Id("fresh"));
             group << dot().withId(Id("taken"));
             d.open(group);
         },
         Refusal::Duplicate},
        {"a duplicate definition", Frame(), basics,
         [](StreamingDocument& d) { d << LinearGradient(Id("fade"), Point(0, 0), Point(1, 0)); },
         Refusal::Duplicate},
        {"an unknown gradient", Frame(), basics,
         [&](StreamingDocument& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(unknown_gradient), none); },
         Refusal::Unknown},
        {"an unknown clip on a large embedded image", Frame(), basics,
         [&](StreamingDocument& d) {
             // Works on a copy, since the image is shared by many cases and is const. The clip
             // belongs to the image itself, so its reference must be checked before the first byte
             // of the picture.
             Image clipped = large_image;
             clipped.withClip(unknown_clip);
             d << clipped;
         },
         Refusal::Unknown},
        {"an unknown reference after a large image in a group", Frame(), basics,
         [&](StreamingDocument& d) {
             Group group;
             group << large_image << Rectangle(Point(0, 0), 1, 1, Fill(unknown_gradient), none);
             d << group;
         },
         Refusal::Unknown},
        {"an unknown reference after a large image in an opened group", Frame(), basics,
         [&](StreamingDocument& d) {
             Group group;
             group << large_image << Rectangle(Point(0, 0), 1, 1, Fill(unknown_gradient), none);
             d.open(group);
         },
         Refusal::Unknown},
        // What follows a large image is checked before the image is written,
        // since the image is handed over as it is written: each reference a
        // shape, a use or a definition's content writes.
        {"an unknown stroke gradient after a large image in a group", Frame(), basics,
         [&](StreamingDocument& d) {
             Group group;
             group << large_image
                   << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), Stroke(1, unknown_gradient));
             d << group;
         },
         Refusal::Unknown},
        {"an unknown middle marker after a large image in a group", Frame(), basics,
         [&](StreamingDocument& d) {
             Group group;
             group << large_image
                   << withMarkers(Polyline(pen) << Point(0, 0) << Point(1, 1),
                                  Markers().withMid(unknown_marker));
             d << group;
         },
         Refusal::Unknown},
        {"an unknown clip on a text after a large image in a group", Frame(), basics,
         [&](StreamingDocument& d) {
             Group group;
             group << large_image
                   << Text(Point(0, 0), "label", Fill(Color::Black), Font(10, "Verdana"), none)
                          .withClip(unknown_clip);
             d << group;
         },
         Refusal::Unknown},
        {"an unknown clip on a group holding a large image", Frame(), basics,
         [&](StreamingDocument& d) {
             Group group;
             group.withClip(unknown_clip);
             group << large_image;
             d << group;
         },
         Refusal::Unknown},
        {"a gradient in a pattern's content after a large image", Frame(), basics,
         [&](StreamingDocument& d) {
             // The id "fade" is known to the document here, so the answer must be the wrong kind
             // and not an unknown reference. The large image before it asks that this too be found
             // out ahead of writing.
             d << (Pattern(Id("fresh"), Point(0, 0), 4, 4)
                   << large_image
                   << Rectangle(Point(0, 0), 1, 1, Fill(LinearGradient(Id("fade"), Point(0, 0), Point(1, 0))),
                                none));
         },
         Refusal::WrongKind},
        {"a use of a symbol in a marker's content after a large image", Frame(),
         [](StreamingDocument& d) {
             // Adds the symbol first, so that the use in the marker's content names a known id.
             // What remains to be refused is the use at that place.
             basics(d);
             d << glyph();
         },
         [&](StreamingDocument& d) {
             d << (Marker(Id("fresh"), 2, 2) << large_image << Use(glyph(), Point(0, 0)));
         },
         Refusal::WrongKind},
        {"an unknown symbol after a large image in a link", Frame(), basics,
         [&](StreamingDocument& d) {
             Link link(Url("#taken"));
             link << large_image << Use(unknown_symbol, Point(1, 1));
             d << link;
         },
         Refusal::Unknown},
        {"an invalid target set directly on a link holding a large image", Frame(), basics,
         [&](StreamingDocument& d) {
             Link link(Url("#taken"));
             // Sets the field directly and so goes round withTarget(). The value is then checked
             // when the link is opened, which must happen before the image inside it is written.
             link.target = "no blanks";
             link << large_image;
             d.open(link);
         },
         Refusal::InvalidArgument},
        {"an unknown marker in a path sink's prototype", Frame(), basics,
         [&](StreamingDocument& d) {
             static_cast<void>(
                 d.path(withMarkers(Path(Point(0, 0), pen), Markers().withEnd(unknown_marker))));
         },
         Refusal::Unknown},
        {"an unknown clip in a polyline sink's prototype", Frame(), basics,
         [&](StreamingDocument& d) { static_cast<void>(d.polyline(Polyline(pen).withClip(unknown_clip))); },
         Refusal::Unknown},
        {"an unknown symbol", Frame(), basics,
         [&](StreamingDocument& d) { d << Use(unknown_symbol, Point(1, 1)); }, Refusal::Unknown},
        {"a clip path as paint", Frame(), basics,
         [](StreamingDocument& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(clipArea()), none); },
         Refusal::WrongKind},
        {"a gradient as a clip", Frame(), basics,
         [](StreamingDocument& d) {
             d << dot().withClip(LinearGradient(Id("fade"), Point(0, 0), Point(1, 0)));
         },
         Refusal::WrongKind},
        {"a marker used as a symbol", Frame(), basics,
         [](StreamingDocument& d) { d << Use(arrow(), Point(1, 1)); }, Refusal::WrongKind},
        {"a clip path as paint in a link opened", Frame(), basics,
         [](StreamingDocument& d) {
             Link link(Url("#"));
             link << Rectangle(Point(0, 0), 1, 1, Fill(clipArea()), none);
             d.open(link);
         },
         Refusal::WrongKind},
        {"a link, xlink refused", refusing, basics, [](StreamingDocument& d) { d << exampleLink(); },
         Refusal::Logic},
        {"an image, xlink refused", refusing, basics,
         [](StreamingDocument& d) { d << Image::linked(Point(0, 0), 1, 1, Url("a.png")); }, Refusal::Logic},
        {"a use, xlink refused", refusing,
         [](StreamingDocument& d) {
             basics(d);
             d << glyph();
         },
         [](StreamingDocument& d) { d << Use(glyph(), Point(1, 1)); }, Refusal::Logic},
        {"a text along a streamed path, xlink refused", refusing,
         [](StreamingDocument& d) {
             basics(d);
             // A path written through a sink registers its id as a path, in the same way as one
             // added whole. The text that follows finds its route, and the refusal can only be
             // about xlink.
             d.path(Path(Point(0, 0), pen).withId(Id("route"))).lineTo(Point(5, 5)).end();
         },
         [](StreamingDocument& d) {
             d << Text(Point(0, 0), "on", Fill(Color::Black), Font(3, "serif")).alongPath(Ref(Id("route")));
         },
         Refusal::Logic},
        {"a text along a shape that is not a path", Frame(), basics,
         [](StreamingDocument& d) {
             d << Text(Point(0, 0), "on", Fill(Color::Black), Font(3, "serif")).alongPath(Ref(Id("taken")));
         },
         Refusal::WrongKind},
        {"opening a link, xlink refused", refusing, basics,
         [](StreamingDocument& d) { d.open(exampleLink()); }, Refusal::Logic},
        {"opening a group holding an image, xlink refused", refusing, basics,
         [](StreamingDocument& d) {
             Group group;
             group << Image(Point(0, 0), 1, 1, ImageData::png(png_bytes));
             d.open(group);
         },
         Refusal::Logic},
        {"a link in an open link", Frame(), basicsInALink,
         [](StreamingDocument& d) { d << Link(Url("#taken")); }, Refusal::InvalidArgument},
        {"a group holding a link in an open link", Frame(), basicsInALink,
         [](StreamingDocument& d) { d << holdingALink(); }, Refusal::InvalidArgument},
        {"opening a link in an open link", Frame(), basicsInALink,
         [](StreamingDocument& d) { d.open(Link(Url("#taken"))); }, Refusal::InvalidArgument},
        {"opening a group holding a link in an open link", Frame(), basicsInALink,
         [](StreamingDocument& d) { d.open(holdingALink()); }, Refusal::InvalidArgument},
        {"a link in a group open in a link", Frame(),
         [](StreamingDocument& d) {
             basicsInALink(d);
             // Puts a group between the open link and the refused one. The document has to look
             // through all open containers, not just at the innermost.
             d.open(Group().withId(Id("between")));
         },
         [](StreamingDocument& d) { d << Link(Url("#taken")); }, Refusal::InvalidArgument},
        {"a symbol holding a link in an open link", Frame(), basicsInALink,
         [](StreamingDocument& d) { d << (Symbol(Id("fresh")) << Link(Url("#taken"))); }, Refusal::InvalidArgument},
        {"a pattern holding a link deep in a group, in an open link", Frame(), basicsInALink,
         [](StreamingDocument& d) { d << (Pattern(Id("fresh"), Point(0, 0), 4, 4) << holdingALink()); },
         Refusal::InvalidArgument},
        {"a marker holding a link, in a group open in a link", Frame(),
         [](StreamingDocument& d) {
             basicsInALink(d);
             d.open(Group().withId(Id("between")));
         },
         [](StreamingDocument& d) { d << (Marker(Id("fresh"), 2, 2) << Link(Url("#taken"))); },
         Refusal::InvalidArgument},
        {"a use of a symbol holding a link, in an open link", Frame(), symbolsHoldingLinksInALink,
         [](StreamingDocument& d) { d << useOf("linked"); }, Refusal::InvalidArgument},
        {"a use of a symbol holding one through a use, in an open link", Frame(), symbolsHoldingLinksInALink,
         [](StreamingDocument& d) { d << useOf("through"); }, Refusal::InvalidArgument},
        {"such a use after a large image in a group, in an open link", Frame(), symbolsHoldingLinksInALink,
         [&](StreamingDocument& d) {
             Group group;
             // Combines both conditions: the link is reached only through a symbol, and a large
             // image stands before the use. The search through the symbol must be finished before
             // the image is handed over.
             group << large_image << useOf("linked");
             d << group;
         },
         Refusal::InvalidArgument},
        {"opening a group holding such a use, in an open link", Frame(), symbolsHoldingLinksInALink,
         [&](StreamingDocument& d) {
             Group group;
             group.withId(Id("fresh"));
             group << large_image << useOf("through");
             d.open(group);
         },
         Refusal::InvalidArgument},
        {"a symbol holding such a use, in an open link", Frame(), symbolsHoldingLinksInALink,
         [](StreamingDocument& d) { d << (Symbol(Id("fresh")) << useOf("linked")); }, Refusal::InvalidArgument},
        {"opening a link holding such a use in a group", Frame(), symbolsHoldingLinks,
         [](StreamingDocument& d) {
             // No link is open in this case. The refusal comes from the content of the link
             // itself, which leads to another link through a group and a use.
             Group group;
             group << useOf("linked");
             Link link(Url("#taken"));
             link << group;
             d.open(link);
         },
         Refusal::InvalidArgument},
    };
    // After the refusal: the ids of what was refused are free, and the document goes on.
    auto const after = [](StreamingDocument& d) {
        d << dot(7, 7).withId(Id("fresh")) << Rectangle(Point(1, 1), 2, 2, Fill(Color::Red), none);
        PointSink sink = d.polyline(Polyline(pen).withId(Id("between-points")));
        sink << Point(1, 1) << Point(2, 2);
        sink.end();
    };
    for (StructureCase const& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text comes from a run that never makes the refused call. Comparing whole
        // texts finds traces a count of bytes could miss, such as a changed indentation.
        std::string const untouched = streamedText(plain_layout, c.frame, [&](StreamingDocument& d) {
            c.before(d);
            after(d);
        });
        Output output;
        StreamingDocument document(output.writer(), plain_layout, c.frame);
        c.before(document);
        std::size_t const written_before = output.text.size();
        EXPECT_EQ(refusalOf([&] { c.refused(document); }), c.refusal);
        // Shows that no piece went out during the refused call. Text still waiting in the
        // document's own chunk would not appear here; the comparison of the finished texts below
        // covers that.
        EXPECT_EQ(output.text.size(), written_before) << "nothing of it was handed over";
        EXPECT_TRUE(document.good());
        after(document);
        EXPECT_TRUE(document.finish());
        EXPECT_EQ(output.text, untouched);
    }
}

// A caller's own shape: it writes what its toString gives, which no document
// checks, and throws there when asked to.
class OwnShape : public Shape {
public:
    OwnShape(Fill paint, bool throws) : Shape(std::move(paint), none), throws_(throws) {}

    std::string toString(Layout const&) const override {
        // A std::runtime_error is none of the types that refusalOf() names, so it is reported as
        // Other. That tells the caller's exception apart from a refusal by the document.
        if (throws_) throw std::runtime_error("the caller's shape fails");
        return "\t<circle r=\"1\" />\n";
    }

    // Does nothing, since the text above is fixed and holds no position that could move.
    void offset(Point const&) override {}

private:
    bool throws_;
};

// A reference that writing does not check, because it is not written or is
// written by the caller's own text, is not checked ahead of a large image either.
TEST(StreamingRules, WhatWritingLeavesUncheckedIsNotCheckedAhead) {
    Image const large_image(Point(0, 0), 10, 10, ImageData(noiseBytes(3 * 1000 * 1000), "image/png"));
    LinearGradient const unknown_gradient(Id("unknown"), Point(0, 0), Point(1, 1));
    struct Case {
        char const* what;
        std::function<void(Group&)> fill;
    };
    Case const cases[] = {
        {"a caller's own shape whose fill names no definition",
         [&](Group& group) { group << OwnShape(Fill(unknown_gradient), false); }},
        {"a stroke without a width whose paint names no definition",
         [&](Group& group) {
             // A width of -1 means that the stroke is not written, and its reference to the
             // unknown gradient is not written either. A check made ahead of the image must not
             // refuse what the writing itself would accept.
             group << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), Stroke(-1, unknown_gradient));
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const draw = [&](auto& target) {
            Group group;
            group << large_image;
            c.fill(group);
            target << group << dot();
        };
        std::string const expected = documentText(plain_layout, Frame(), draw);
        // The drawing must be taken by both documents and give the same text. If the streaming one
        // checked too much ahead, it would throw here and the test would fail with that exception.
        EXPECT_EQ(differenceOf(expected, streamedText(plain_layout, Frame(), draw)), "");
    }
}

// Once the large image has been handed over, the caller's own shape after it
// can only fail the document.
TEST(StreamingFailures, ACallersShapeThatThrowsAfterALargeImageFailsTheDocument) {
    Image const large_image(Point(0, 0), 10, 10, ImageData(noiseBytes(3 * 1000 * 1000), "image/png"));
    Output output;
    StreamingDocument document(output.writer(), plain_layout);
    Group group;
    group << large_image << OwnShape(Fill(Color::Red), true);
    // The caller's exception comes out as it was thrown, not wrapped in one of the library's
    // types.
    EXPECT_EQ(refusalOf([&] { document << group; }), Refusal::Other);
    // More than a megabyte has left the document and cannot be called back. That is the difference
    // from the refusals above, after which the document goes on; here it has to stay failed.
    EXPECT_GT(output.text.size(), megabyte) << "the image was handed over as it was written";
    EXPECT_FALSE(document.good());
    EXPECT_EQ(document.error().value(), ECANCELED);
    EXPECT_FALSE(document.finish());
}

TEST(StreamingRules, AnInvalidIdPrefixThrowsBeforeAnythingIsWritten) {
    TempDir dir;
    // Each prefix breaks the rule in its own way: a digit first, a space inside, a dash first, a
    // colon, and a quote that would end the attribute.
    for (char const* prefix : {"1p", "p q", "-p", "p:", "p\""}) {
        SCOPED_TRACE(prefix);
        std::size_t calls = 0;
        auto const counting = [&calls](std::string_view) {
            ++calls;
            return true;
        };
        EXPECT_EQ(refusalOf([&] { StreamingDocument(counting, plain_layout, Frame().withIdPrefix(prefix)); }),
                  Refusal::InvalidArgument);
        EXPECT_EQ(calls, 0u);
        // With a file as the target the constructor must throw before it makes anything in the
        // directory, neither the file itself nor a temporary one. The empty listing below shows
        // it.
        EXPECT_EQ(refusalOf([&] {
                      StreamingDocument(dir / "new.svg", plain_layout, Frame().withIdPrefix(prefix));
                  }),
                  Refusal::InvalidArgument);
        EXPECT_TRUE(entriesOf(dir.path()).empty());
    }
}

// ---- Calls while a sink is open, and after finish() ----

struct Call {
    char const* what;
    std::function<void(StreamingDocument&)> call;
};

// Every call to the document but finish().
std::vector<Call> documentCalls() {
    // Shared by the test with an open sink and the test after finish(), both of which expect a
    // logic error from each entry. A new call on the document has to be added here to be covered.
    // The sinks are discarded explicitly, and none comes into being when the call is refused.
    return {
        {"<< a shape", [](StreamingDocument& d) { d << dot(); }},
        {"<< a group", [](StreamingDocument& d) { d << Group(); }},
        {"<< a link", [](StreamingDocument& d) { d << exampleLink(); }},
        {"<< a definition",
         [](StreamingDocument& d) { d << LinearGradient(Id("late"), Point(0, 0), Point(1, 0)); }},
        {"<< a style sheet", [](StreamingDocument& d) { d << Style(".a {}"); }},
        {"polyline", [](StreamingDocument& d) { static_cast<void>(d.polyline(Fill(Color::Red), pen)); }},
        {"polyline of a prototype",
         [](StreamingDocument& d) { static_cast<void>(d.polyline(polylineOf({Point(1, 1)}))); }},
        {"polygon", [](StreamingDocument& d) { static_cast<void>(d.polygon(Fill(Color::Red), pen)); }},
        {"polygon of a prototype", [](StreamingDocument& d) { static_cast<void>(d.polygon(Polygon(pen))); }},
        {"path", [](StreamingDocument& d) { static_cast<void>(d.path(Point(0, 0), Fill(Color::Red), pen)); }},
        {"path of a prototype",
         [](StreamingDocument& d) { static_cast<void>(d.path(Path(Point(0, 0), pen))); }},
        {"open a group", [](StreamingDocument& d) { d.open(Group()); }},
        {"open a link", [](StreamingDocument& d) { d.open(exampleLink()); }},
        {"close", [](StreamingDocument& d) { d.close(); }},
    };
}

// A drawing with a sink left open part-way, in an open group; call, when
// given, is made while the sink is open.
void drawAroundAnOpenSink(StreamingDocument& d, bool path_sink,
                          std::function<void(StreamingDocument&)> const* call) {
    d << arrow();
    d.open(layerGroup());
    if (path_sink) {
        PathSink sink = d.path(Point(0, 0), Fill(Color::Red), pen);
        sink.lineTo(Point(1, 2));
        // A null pointer gives the reference run, with the same drawing and no extra call. With a
        // call, the refusal is checked here, and the drawing then goes on as if nothing had
        // happened.
        if (call != nullptr) {
            EXPECT_EQ(refusalOf([&] { (*call)(d); }), Refusal::Logic);
        }
        sink.quadTo(Point(3, 4), Point(5, 6)).close();
        sink.end();
    } else {
        PointSink sink = d.polyline(Fill(Color::Red), pen);
        sink << Point(1, 2);
        if (call != nullptr) {
            EXPECT_EQ(refusalOf([&] { (*call)(d); }), Refusal::Logic);
        }
        sink << Point(3, 4);
        // The sink ends before the group is closed, since close() is among the calls refused while
        // it is open.
        sink.end();
    }
    d << dot();
    d.close();
    d << dot(8, 8);
}

TEST(StreamingRules, EveryCallWhileASinkIsOpenIsRefusedAndWritesNothing) {
    std::vector<Call> calls = documentCalls();
    // Added here and not in documentCalls(), because finish() is refused only while a sink is
    // open. After the end of the document it may be called again and repeats its answer.
    calls.push_back({"finish", [](StreamingDocument& d) { static_cast<void>(d.finish()); }});
    for (bool const path_sink : {false, true}) {
        std::string const untouched = streamedText(plain_layout, Frame(), [&](StreamingDocument& d) {
            drawAroundAnOpenSink(d, path_sink, nullptr);
        });
        for (Call const& c : calls) {
            SCOPED_TRACE(std::string(path_sink ? "path sink, " : "point sink, ") + c.what);
            std::string const text = streamedText(plain_layout, Frame(), [&](StreamingDocument& d) {
                drawAroundAnOpenSink(d, path_sink, &c.call);
                // A refused call is a mistake of the caller and not a failure of the document, so
                // good() stays true and the drawing can be completed.
                EXPECT_TRUE(d.good());
            });
            EXPECT_EQ(text, untouched);
        }
    }
}

TEST(StreamingRules, ARefusalWhileASinkIsOpenSaysToEndItFirst) {
    Output output;
    StreamingDocument document(output.writer(), plain_layout);
    PointSink sink = document.polyline(Fill(Color::Red), pen);
    for (Call const& c : {Call{"<< a shape", [](StreamingDocument& d) { d << dot(); }},
                          Call{"finish", [](StreamingDocument& d) { static_cast<void>(d.finish()); }}}) {
        SCOPED_TRACE(c.what);
        // Written out by hand because refusalOf() keeps only the type of the exception, and this
        // test needs its message. If nothing is thrown, the line after the call reports it.
        try {
            c.call(document);
            ADD_FAILURE() << "the call was taken";
        } catch (std::logic_error const& refusal) {
            EXPECT_NE(std::string(refusal.what()).find("while a sink is open: call the sink's end() first"),
                      std::string::npos)
                << refusal.what();
        }
    }
    sink.end();
    EXPECT_TRUE(document.finish());
}

TEST(StreamingRules, CallsAfterFinishAreRefused) {
    for (bool const failed : {false, true}) {
        for (Call const& c : documentCalls()) {
            SCOPED_TRACE(std::string(failed ? "after a failed finish, " : "after finish, ") + c.what);
            Output output;
            // Both branches of the conditional need one type, so the lambda is wrapped in a
            // std::function, the type that writer() returns. The failing function refuses the
            // first piece it is offered.
            StreamingDocument document(
                failed ? std::function<bool(std::string_view)>([](std::string_view) { return false; })
                       : output.writer(),
                plain_layout);
            document << dot();
            document.open(Group());
            // The drawing is far smaller than a piece, so nothing is offered to the function
            // before finish(). The failure therefore appears here, and not at one of the
            // additions. finish() also closes the group left open above.
            EXPECT_EQ(document.finish(), !failed);
            std::string const finished = output.text;
            std::size_t const pieces = output.pieces.size();
            // After finish() a call is refused even if the document had failed. Before finish() it
            // is different: a failed document takes calls and does nothing with them, as the tests
            // of failures show.
            EXPECT_EQ(refusalOf([&] { c.call(document); }), Refusal::Logic);
            EXPECT_EQ(output.text, finished);
            EXPECT_EQ(output.pieces.size(), pieces);
            EXPECT_EQ(document.finish(), !failed);
        }
    }
}

TEST(StreamingRules, FinishTwiceGivesTheSameAnswer) {
    Output output;
    StreamingDocument good(output.writer(), plain_layout);
    good << dot();
    EXPECT_TRUE(good.finish());
    std::size_t const pieces = output.pieces.size();
    EXPECT_TRUE(good.finish());
    EXPECT_EQ(output.pieces.size(), pieces) << "nothing is written again";
    EXPECT_EQ(output.text, documentText(plain_layout, Frame(), [](auto& d) { d << dot(); }));

    std::size_t calls = 0;
    StreamingDocument failing(
        [&calls](std::string_view) {
            ++calls;
            // The function gives its reason through errno, and the document keeps that value as
            // its error. It must be set before returning false.
            errno = ENOSPC;
            return false;
        },
        plain_layout);
    failing << dot();
    EXPECT_FALSE(failing.finish());
    EXPECT_FALSE(failing.finish());
    // The second finish() does not try the write again; it repeats the first answer without
    // calling the function.
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(failing.error().value(), ENOSPC);
}

TEST(StreamingRules, CloseWithNothingOpenIsRefused) {
    // Draws the same thing with and without the calls that must be refused, so the two texts can
    // be compared. The second refusal comes after a group was opened and closed, to show that the
    // close() was counted off properly.
    auto const drawn = [](StreamingDocument& d, bool extra_close) {
        d << dot();
        if (extra_close) {
            EXPECT_EQ(refusalOf([&] { d.close(); }), Refusal::Logic);
        }
        d.open(Group());
        d << dot(2, 2);
        d.close();
        if (extra_close) {
            EXPECT_EQ(refusalOf([&] { d.close(); }), Refusal::Logic);
        }
        EXPECT_TRUE(d.good());
        d << dot(3, 3);
    };
    EXPECT_EQ(streamedText(plain_layout, Frame(), [&](StreamingDocument& d) { drawn(d, true); }),
              streamedText(plain_layout, Frame(), [&](StreamingDocument& d) { drawn(d, false); }));
}

TEST(StreamingRules, ASinkEndsOnceAndTakesNothingAfterItsEnd) {
    // Functions on the sink, so that one loop can try them on a sink that has ended. They include
    // end() itself, as ending twice is refused like adding.
    std::function<void(PathSink&)> const path_calls[] = {
        [](PathSink& s) { s.moveTo(Point(1, 1)); },
        [](PathSink& s) { s.lineTo(Point(1, 1)); },
        [](PathSink& s) { s << Point(1, 1); },
        [](PathSink& s) { s.quadTo(Point(1, 1), Point(2, 2)); },
        [](PathSink& s) { s.cubicTo(Point(1, 1), Point(2, 2), Point(3, 3)); },
        [](PathSink& s) { s.close(); },
        [](PathSink& s) { s.end(); },
    };
    std::function<void(PointSink&)> const point_calls[] = {
        [](PointSink& s) { s << Point(1, 1); },
        [](PointSink& s) { s.end(); },
    };
    auto const expected = streamedText(plain_layout, Frame(), [](StreamingDocument& d) {
        PointSink line = d.polyline(Fill(Color::Red), pen);
        line << Point(0, 0);
        line.end();
        PathSink path = d.path(Point(0, 0), Fill(Color::Red), pen);
        path << Point(5, 5);
        path.end();
        d << dot();
    });
    std::string const text = streamedText(plain_layout, Frame(), [&](StreamingDocument& d) {
        PointSink line = d.polyline(Fill(Color::Red), pen);
        line << Point(0, 0);
        line.end();
        for (std::size_t i = 0; i < std::size(point_calls); ++i) {
            SCOPED_TRACE("point sink call " + std::to_string(i));
            // The refusal must leave the document untouched: the sink stays closed, good() stays
            // true below, and the finished text equals that of a run without these calls.
            EXPECT_EQ(refusalOf([&] { point_calls[i](line); }), Refusal::Logic);
            EXPECT_FALSE(line.isOpen());
        }
        PathSink path = d.path(Point(0, 0), Fill(Color::Red), pen);
        path << Point(5, 5);
        path.end();
        for (std::size_t i = 0; i < std::size(path_calls); ++i) {
            SCOPED_TRACE("path sink call " + std::to_string(i));
            EXPECT_EQ(refusalOf([&] { path_calls[i](path); }), Refusal::Logic);
            EXPECT_FALSE(path.isOpen());
        }
        EXPECT_TRUE(d.good());
        d << dot();
    });
    EXPECT_EQ(text, expected);
}

TEST(StreamingRules, AMovedSinkIsEndedThroughItsNewOwner) {
    std::string const text = streamedText(plain_layout, Frame(), [](StreamingDocument& d) {
        PointSink first = d.polyline(Fill(Color::Red), pen);
        first << Point(1, 1);
        // The element now belongs to moved. When first is destroyed it must not count as a dropped
        // sink, or finish() in the helper would report a failure.
        PointSink moved = std::move(first);
        EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move): what a move leaves is the point
        EXPECT_TRUE(moved.isOpen());
        moved << Point(2, 2);
        moved.end();
    });
    EXPECT_EQ(text, documentText(plain_layout, Frame(), [](Document& d) {
                  Polyline whole(Fill(Color::Red), pen);
                  whole << Point(1, 1) << Point(2, 2);
                  d << whole;
              }));
}

TEST(StreamingRules, ASinkThatOutlivesItsDocumentIsLeftWithNothingToWriteInto) {
    // Moved about, then kept past the document's end: destroying it must
    // not reach the document that is gone (the sanitizer build sees it).
    std::optional<PointSink> kept;
    std::size_t calls = 0;
    {
        StreamingDocument document(
            [&calls](std::string_view) {
                ++calls;
                return true;
            },
            plain_layout);
        kept.emplace(document.polyline(Fill(Color::Red), pen));
        *kept << Point(1, 1);
        PointSink moved = std::move(*kept);
        moved << Point(2, 2);
        // Destroys the sink that was moved from and puts the open one in its place. The document
        // has to follow its sink through each of these moves to be able to reach it at the end.
        kept.emplace(std::move(moved));
        EXPECT_TRUE(kept->isOpen());
    }
    // The document has told its sink that it is gone. The sink then counts as closed, refuses
    // points as an ended one does, and can be destroyed without touching the document.
    EXPECT_FALSE(kept->isOpen());
    EXPECT_THROW(*kept << Point(3, 3), std::logic_error);
    kept.reset();
    // Two points do not fill a chunk, and the document was destroyed without finish(), so the
    // function was not called even once.
    EXPECT_EQ(calls, 0u) << "nothing of an unfinished drawing was handed over";
}

// ---- Failures ----

TEST(StreamingFailures, ASinkDroppedBeforeItsEndFailsTheDocument) {
    // In each entry the sink is a local variable and is destroyed at the end of the lambda,
    // without end(). Its element is then incomplete, and the document can no longer give a whole
    // drawing.
    Call const drops[] = {
        {"a polyline's sink",
         [](StreamingDocument& d) {
             PointSink sink = d.polyline(Fill(Color::Red), pen);
             sink << Point(1, 2);
         }},
        {"a polygon's sink, no point given",
         [](StreamingDocument& d) { PointSink sink = d.polygon(Polygon(pen)); }},
        {"a path's sink",
         [](StreamingDocument& d) {
             PathSink sink = d.path(Point(0, 0), Fill(Color::Red), pen);
             sink.cubicTo(Point(1, 1), Point(2, 2), Point(3, 3));
         }},
        {"a sink in an open group",
         [](StreamingDocument& d) {
             d.open(Group());
             PointSink sink = d.polyline(Fill(Color::Red), pen);
         }},
        {"a sink with more than a megabyte of points",
         [](StreamingDocument& d) {
             PointSink sink = d.polyline(Fill(Color::Red), pen);
             // Enough points to fill more than one piece, so part of the unfinished element has
             // already been handed over when the sink is dropped.
             for (int i = 0; i < 200000; ++i) sink << Point(i, i);
         }},
    };
    for (Call const& c : drops) {
        SCOPED_TRACE(c.what);
        Output output;
        StreamingDocument document(output.writer(), plain_layout);
        document << dot();
        c.call(document);
        EXPECT_FALSE(document.good());
        EXPECT_EQ(document.error().value(), ECANCELED);
        std::size_t const pieces = output.pieces.size();
        // The document takes calls again, and they do nothing.
        EXPECT_EQ(refusalOf([&] {
                      // Once it has failed, the document accepts additions, containers and new
                      // sinks without an exception, so a caller need not check after each one. The
                      // pair of open() and close() must balance even though nothing is written.
                      document << dot() << Group();
                      document.open(Group());
                      document.close();
                      PointSink more = document.polyline(Fill(Color::Red), pen);
                      more << Point(1, 1);
                      more.end();
                  }),
                  Refusal::None);
        EXPECT_FALSE(document.finish());
        EXPECT_EQ(document.error().value(), ECANCELED);
        EXPECT_EQ(output.pieces.size(), pieces) << "nothing more was written";
    }
}

TEST(StreamingFailures, AWriteFailureSticksAndNothingIsWrittenAfterIt) {
    struct Case {
        char const* what;
        std::size_t failing_call;  // from 1
        int errno_set;             // by the function, or 0 for none
        int error;                 // what the document tells
        bool during_drawing;       // or at finish()
    } const cases[] = {
        {"the first piece, no room", 1, ENOSPC, ENOSPC, true},
        {"a later piece, the pipe closed", 3, EPIPE, EPIPE, true},
        {"no reason given", 2, 0, EIO, true},
        {"the last piece, at finish()", 1, ENOSPC, ENOSPC, false},
        {"the last piece, no reason given", 1, 0, EIO, false},
    };
    // A hundred thousand characters fill a piece of a megabyte after about eleven texts. The third
    // piece is thus reached in fewer than forty rounds, well below the limit of a thousand in the
    // loop.
    std::string const block(100 * 1000, 'x');
    Text const long_text(Point(1, 2), block, Fill(Color::Black), Font(10, "Verdana"), none);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t calls = 0;
        StreamingDocument document(
            [&](std::string_view) {
                ++calls;
                if (calls != c.failing_call) return true;
                // A case with 0 leaves errno alone, and the document is then expected to report
                // EIO, the general error for input and output.
                if (c.errno_set != 0) errno = c.errno_set;
                return false;
            },
            plain_layout);
        document << dot();
        if (c.during_drawing) {
            // Stops at the first addition after which the document has failed. If the function's
            // answer were ignored, the loop would end at its limit and the assertion below would
            // fail.
            for (int i = 0; i < 1000 && document.good(); ++i) document << long_text;
            ASSERT_FALSE(document.good());
            EXPECT_EQ(calls, c.failing_call);
            EXPECT_EQ(document.error().value(), c.error);
            // Later additions of every kind do nothing, and nothing more is written.
            EXPECT_EQ(refusalOf([&] {
                          // Thirty of these texts come to three million characters, more than two
                          // pieces. If the document still wrote, the function would be called
                          // again and the count below would change.
                          for (int i = 0; i < 30; ++i) document << long_text;
                          document << dot().withId(Id("a")) << clipArea() << exampleLink();
                          document.open(layerGroup());
                          PointSink line = document.polyline(Fill(Color::Red), pen);
                          for (int i = 0; i < 200000; ++i) line << Point(i, i);
                          line.end();
                          PathSink path = document.path(Path(Point(0, 0), pen));
                          for (int i = 0; i < 100000; ++i) path.lineTo(Point(i, -i));
                          path.end();
                          document.close();
                      }),
                      Refusal::None);
            EXPECT_EQ(calls, c.failing_call);
        }
        // For a failure during the drawing finish() must report it without another attempt. For
        // the last two cases this is where the first piece is offered and refused, so the count is
        // one in both.
        EXPECT_FALSE(document.finish());
        EXPECT_FALSE(document.good());
        EXPECT_EQ(document.error().value(), c.error);
        EXPECT_EQ(calls, c.failing_call);
        EXPECT_FALSE(document.finish());
    }
}

// ---- A file target ----

// Whether new files in dir can be made without a name. Elsewhere a streaming
// document's new file has a hidden name beside the target until finish().
bool makesUnnamedFiles(std::filesystem::path const& dir) {
#ifdef O_TMPFILE
    // With O_TMPFILE the call makes a file without a name in dir, which vanishes when it is
    // closed, so the probe leaves nothing behind. An error is taken to mean that the file system
    // does not offer it.
    int const file = ::open(dir.c_str(), O_WRONLY | O_TMPFILE, 0600);
    if (file >= 0) {
        ::close(file);
        return true;
    }
#endif
    return false;
}

// The entries of dir, but the hidden name of a file being streamed to target
// where the system makes no unnamed files.
std::vector<std::string> entriesButTheNewFile(std::filesystem::path const& dir, std::string const& target) {
    std::vector<std::string> names = entriesOf(dir);
    // Where files can be made without a name, the list is returned complete, so a hidden file
    // would show up as an extra entry and fail the test.
    if (makesUnnamedFiles(dir)) return names;
    std::string const start = "." + target + ".";
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](std::string const& name) {
                                   // A name must be longer than its fixed start and end together,
                                   // so at least one character stands between them. For
                                   // "drawing.svg" the start ".drawing.svg." has 13 characters,
                                   // and with ".tmp" the name needs more than 17.
                                   return name.size() > start.size() + 4 &&
                                          name.compare(0, start.size(), start) == 0 &&
                                          name.compare(name.size() - 4, 4, ".tmp") == 0;
                               }),
                names.end());
    return names;
}

// A drawing of more than a megabyte, so that pieces reach the new file
// before finish(): points through a sink, and the polyline that holds them.
Drawing const file_drawing{"a file's drawing", true,
                           [](Document& d) {
                               Polyline line(Fill(Color::Transparent), pen);
                               // Integer division gives rows of 500 points, 600 of them. The
                               // streamed side runs the same loop, so both hold the same points in
                               // the same order.
                               for (int i = 0; i < 300000; ++i) line << Point(i % 500, i / 500);
                               d << clipArea() << line.withClip(clipArea()) << exampleLink();
                           },
                           [](StreamingDocument& d) {
                               d << clipArea();
                               PointSink sink =
                                   d.polyline(Polyline(Fill(Color::Transparent), pen).withClip(clipArea()));
                               for (int i = 0; i < 300000; ++i) sink << Point(i % 500, i / 500);
                               sink.end();
                               d << exampleLink();
                           }};

Frame const file_frame = Frame().withTitle("to a file");

// The text Document::save writes for the file drawing.
std::string savedText() {
    TempDir dir;
    // Saves in a directory of its own, which is removed when the function returns, so the file
    // does not mix with those a test lists. The frame gets the xlink declaration that a streamed
    // file has.
    Document document(dir / "drawing.svg", plain_layout, documentFrame(file_frame));
    file_drawing.onDocument(document);
    EXPECT_TRUE(document.save());
    return readFile(dir / "drawing.svg");
}

// The drawing is larger than two megabytes, so pieces have been written to the new file long
// before finish(). The target must show none of that: no entry if it did not exist, the old text
// if it did.
TEST(StreamingFile, TheFileChangesOnlyAtFinishAndThenHoldsWhatSaveWrites) {
    std::string const saved = savedText();
    ASSERT_GT(saved.size(), 2 * megabyte);
    for (bool const exists : {false, true}) {
        SCOPED_TRACE(exists ? "replacing a file" : "a new file");
        TempDir dir;
        std::string const target = dir / "drawing.svg";
        std::vector<std::string> const entries_before =
            exists ? std::vector<std::string>{"drawing.svg"} : std::vector<std::string>{};
        if (exists) {
            test_support::writeFile(target, "old text");
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        }
        // A reader of the old file keeps reading the old text: the new file takes its name, whole.
        std::ifstream old_reader(target, std::ios::binary);
        // The old file was opened for reading just above, before the document exists. When there
        // is no old file, that stream simply fails to open and is not read later.
        StreamingDocument document(target, plain_layout, file_frame);
        file_drawing.onStream(document);
        EXPECT_TRUE(document.good());
        EXPECT_EQ(entriesButTheNewFile(dir.path(), "drawing.svg"), entries_before);
        if (exists) {
            EXPECT_EQ(readFile(target), "old text");
        }
        EXPECT_TRUE(document.finish());
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"drawing.svg"});
        EXPECT_EQ(differenceOf(saved, readFile(target)), "");
        if (exists) {
            // The mask keeps the permission bits and drops the type of the file from st_mode. The
            // mode was set to 0640 explicitly, so the result does not depend on the umask of the
            // process.
            EXPECT_EQ(test_support::statusOf(target).st_mode & 07777, 0640u) << "the old file's mode is kept";
            std::string old_text;
            std::getline(old_reader, old_text);
            // The reader still holds the old file after its name has passed to the new one. Had
            // the document written over the old file in place, the new text would appear here.
            EXPECT_EQ(old_text, "old text");
        }
    }
}

TEST(StreamingFile, WithoutASuccessfulFinishTheFileIsLeftAsItWas) {
    Call const endings[] = {
        {"destroyed without finish()", [](StreamingDocument&) {}},
        {"a sink dropped, then finish()",
         [](StreamingDocument& d) {
             { PointSink dropped = d.polyline(Fill(Color::Red), pen); }
             // The inner braces above end the life of the sink without end(), so the document has
             // failed by now and finish() must not put the new file in place.
             EXPECT_FALSE(d.finish());
         }},
    };
    for (Call const& c : endings) {
        for (bool const exists : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (exists ? ", replacing a file" : ", a new file"));
            TempDir dir;
            std::string const target = dir / "drawing.svg";
            if (exists) test_support::writeFile(target, "old text");
            {
                // The document lives in a block of its own, since its destructor has to remove the
                // unfinished file before the directory is listed.
                StreamingDocument document(target, plain_layout, file_frame);
                file_drawing.onStream(document);
                c.call(document);
            }
            std::vector<std::string> const expected =
                exists ? std::vector<std::string>{"drawing.svg"} : std::vector<std::string>{};
            EXPECT_EQ(entriesOf(dir.path()), expected) << "and no stray entry";
            if (exists) {
                EXPECT_EQ(readFile(target), "old text");
            }
        }
    }
}

TEST(StreamingFile, ASymbolicLinkStaysALink) {
    TempDir dir;
    test_support::writeFile(dir / "real.svg", "old text");
    // The link holds a relative name, which counts from the directory of the link. The document
    // has to follow it and replace real.svg, the file that the link leads to.
    std::filesystem::create_symlink("real.svg", dir / "link.svg");
    StreamingDocument document(dir / "link.svg", plain_layout, file_frame);
    file_drawing.onStream(document);
    EXPECT_EQ(readFile(dir / "real.svg"), "old text");
    EXPECT_TRUE(document.finish());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.svg"));
    // The link must be the same as before and the new text must be in the file behind it. Renaming
    // the new file over the path as given would have replaced the link instead.
    EXPECT_EQ(std::filesystem::read_symlink(dir / "link.svg"), "real.svg");
    EXPECT_EQ(differenceOf(savedText(), readFile(dir / "real.svg")), "");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"link.svg", "real.svg"}));
}

}  // namespace
