// Compiled, never run, by the strict_warnings tests: a consumer's strictest
// warnings, as errors, must not trip over the library. A template warns only
// where it is instantiated, so every shape, attribute object and kind of
// attribute value is used once here.
#include <svg_writer/svg.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Builds one large drawing through the library's public interface and reduces it to a string that
// main turns into an exit status. Two documents collect the results: document takes the plain and
// styled shapes, framed the containers, definitions and references. Values made early, such as
// custom, pen, veiled, dashed, heavy, turned and flipped, are reused to the end of drawing(), so
// changing one alters many later calls. The ifs between the stages consume results and leave with
// an empty string, which main reports as 1. Streamed and Trail stand in for types a caller would
// supply.
struct Streamed {
    int value;
};

// Writes the bare number, so Streamed{6} comes out as 6. It must stay in the same namespace as
// Streamed: library templates defined before this operator find it only through argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& stream, Streamed const& streamed) { return stream << streamed.value; }

// A shape of the caller's own, with an append of its own: the library's writer
// of a shape must not be hidden by it, which clang warns of.
class Trail final : public svg::Shape {
public:
    // Gives the fill its colour as a bare enumerator and the stroke as a full Color, so both ways
    // of passing a colour are compiled.
    Trail() : Shape(svg::Fill(svg::Color::Black), svg::Stroke(1, svg::Color(svg::Color::Black))) {}
    void append(svg::Point const& point) { last_ = point; }
    // The layout is unnamed because the body does not read it; a named one would set off an
    // unused-parameter warning in this file itself.
    std::string toString(svg::Layout const&) const override { return "\t<trail />\n"; }
    // Has to be here even though it does nothing with the point; a final class must override
    // whatever its base leaves pure if it is to be instantiated.
    void offset(svg::Point const&) override {}

private:
    svg::Point last_ = svg::Point(0, 0);
};

// Returns the collected text on the full path and an empty string from each early exit, so
// emptiness is the one failure signal. A new check should follow the same pattern.
std::string drawing() {
    using namespace svg;
    Document document("strict.svg", Layout(Dimensions(100, 50), Layout::BottomRight, 2, Point(1, 2)));
    Color custom(Color::Black);
    // Comes before pen is built, so pen is made from the colour 1, 2, 3 and not from the black
    // that custom started with.
    custom.assign(1, 2, 3);
    Stroke const pen(1, custom);

    Polyline polyline(Fill(custom), pen);
    polyline << Point(0, 0) << Point(1, 1);
    Polygon polygon(pen);
    polygon << Point(2, 2);
    Point const corners[] = {Point(3, 3), Point(4, 4)};
    // Streams a polygon's own points back into it, then a plain array, so the operator is
    // instantiated for the library's point container as well as for a built-in array type.
    polygon << polygon.points << corners;
    Color const teal = Color::rgb(0, 128, 128), azure = Color::hex("#87ceeb"), plum = Color::named("plum");
    // Reads single channels back out of colours as coordinates: teal.red is the 0 given to rgb,
    // and azure.green is the hex pair ce, 206. This passes the channel type through Point's
    // parameters, where a conversion warning could arise.
    polyline << Point(teal.red, azure.green) << Point(plum.blue, 0);
    Path path(Point(0, 0), Fill(Color::Red), pen);
    path.lineTo(Point(1, 0)).quadTo(Point(1, 1), Point(2, 2)).cubicTo(Point(3, 3), Point(4, 4), Point(5, 5));
    path.moveTo(Point(6, 6)).close() << Point(7, 7);
    path.smoothCubicTo(Point(8, 8), Point(9, 9)).smoothQuadTo(Point(10, 10)).arcTo(3, 2, 30, true, false, Point(0, 1));
    path.offset(Point(1, 1));
    Circle circle(Point(1, 1), 3, Color::Blue, pen);
    circle.offset(Point(1, 1));
    Trail trail;
    trail.append(Point(1, 1));
    document << trail;
    // The text holds a < character, which XML does not allow unescaped in character data, so this
    // content needs the escaping path and not just a plain copy.
    document << polyline << polygon << path << circle << Ellipse(Point(2, 2), 3, 4, Color::Green, pen)
             << Rectangle(Point(0, 0), 5, 6, Color::Lime, pen) << Line(Point(0, 0), Point(9, 9), pen)
             << Text(Point(1, 2), "a < b", Color::Black, Font(10, "Verdana"), Stroke(-1, Color::Transparent));
    // The paint and text styles, through every path that writes them.
    Fill const veiled = Fill(custom).withOpacity(0.5).withRule(FillRule::EvenOdd);
    Stroke const dashed = Stroke(1, custom)
                              .withOpacity(0.25)
                              .withDash({5, 3}, 2)
                              .withCap(Cap::Round)
                              .withJoin(Join::Bevel)
                              .withMiterLimit(4);
    Polyline styled(veiled, dashed);
    styled << Point(0, 0);
    // The weight is set twice on purpose: once from a named enumerator and once from a number, as
    // each is a different way to make the argument.
    Font const heavy = Font(10, "Verdana")
                           .withWeight(Weight::Bold)
                           .withWeight(Weight(700))
                           .withStyle(FontStyle::Italic)
                           .withDecoration(Decoration::LineThrough);
    document << styled << Circle(Point(1, 1), 3, veiled, dashed) << Line(Point(0, 0), Point(1, 1), dashed)
             << Text(Point(1, 2), "b", veiled, heavy, dashed).withAnchor(Anchor::End).withRotation(90)
             << Text(Point(1, 2), "c", Color::Black, heavy, pen).withAnchor(Anchor::Start);
    // The three layouts differ in origin corner and in the sign of the scale, -2 for the middle
    // one. Joining the results gives the check below one value to test.
    std::string const style_runs = veiled.toString(Layout(Dimensions(1, 1), Layout::TopLeft, 1, Point(0, 0))) +
                                   dashed.toString(Layout(Dimensions(1, 1), Layout::TopRight, -2, Point(0, 0))) +
                                   heavy.toString(Layout(Dimensions(1, 1), Layout::TopLeft, 1, Point(0, 0)));
    if (style_runs.empty() || translateLength(-1, Layout(Dimensions(1, 1), Layout::TopLeft, -2, Point(0, 0))) > 0)
        return std::string();
    // A transform with every operation, and the attribute writer a container uses.
    Transform const turned = Transform()
                                 .translate(1, 2)
                                 .rotate(30, Point(1, 1))
                                 .scale(2)
                                 .scale(1, -1, Point(2, 2))
                                 .skewX(10)
                                 .skewY(-10, Point(3, 3))
                                 .matrix(1, 0, 0, 1, 2, 3);
    Layout const flipped(Dimensions(10, 10), Layout::BottomLeft, 2, Point(1, 1));
    // Produces the transform both ways: as a string from toString, and through a callback that
    // textOf hands a buffer to write into. The lambda captures by reference, which is fine while
    // turned and flipped are locals that outlive the call.
    std::string const transform_run = turned.toString(flipped) + detail::textOf([&](detail::TextBuffer& out) {
                                          detail::appendTransformAttribute(out, turned, flipped);
                                      });
    if (turned.empty() || transform_run.empty()) return std::string();
    // Ids, classes, the element's opacity, titles and the frame, on every path that writes them.
    Document framed("framed.svg", flipped, Frame().withViewBox().withTitle("t").withDesc("d").withIdPrefix("p-"));
    Document sized("sized.svg", flipped,
                   Frame()
                       .withSize(Length::cm(2.5), Length::percent(100))
                       .withViewBox(Point(1, 2), 3, 4)
                       .withAspect(Align::XMidYMax, Scaling::Slice));
    // Passes withViewBox a bool, where framed calls it with nothing and sized with a point and two
    // lengths, so the three call forms are each compiled.
    Document unsized("unsized.svg", flipped, Frame().withoutSize().withViewBox(true).withAspect(Align::None));
    if (sized.toString().empty() || unsized.toString().empty()) return std::string();
    Polyline marked(pen);
    marked << Point(0, 0);
    marked.withId(Id("a")).withClasses("k").withOpacity(0.5).withTitle("t").withDesc("d");
    // Each with... call binds tighter than <<, so it applies to the temporary shape before that
    // shape is streamed. The temporaries live until the end of the whole statement.
    framed << marked << Circle(Point(1, 1), 3, veiled, dashed).withId(Id::sanitized("1 b")).withTitle("t")
           << Path(Point(0, 0), pen).withOpacity(0.5) << Rectangle(Point(0, 0), 1, 1, custom, pen).withClasses("r")
           << Text(Point(1, 2), "e", veiled, heavy, dashed).withRotation(9).withOpacity(0.5).withDesc("d");
    // The second test compares two emptiness answers: a default Id and Id("c") must disagree,
    // otherwise the function gives up here.
    if (framed.toString().empty() || Id().empty() == Id("c").empty()) return std::string();
    // Groups and links, nested, with every kind of child.
    Group inner(turned);
    inner.withId(Id("g")).withOpacity(0.5).withTitle("t");
    inner << polygon << Text(Point(1, 2), "f", Color::Black, heavy, pen) << Circle(Point(1, 1), 3, veiled, dashed);
    Link link(Url("https://example.org/?a&b"));
    link.withTarget("_blank").withTransform(turned).withDesc("d");
    link << inner << polyline;
    Group outer;
    // Adds inner a second time, directly beside the link that already contains it, so outer has
    // both a nested and a direct group child.
    outer << link << inner;
    framed << outer << Link(Url::unchecked("#top")).withId(Id("l"));
    // Paint handed down, and uses of an element moved and of a symbol sized.
    Group painted;
    painted.withFill(Fill::inherited().withOpacity(0.5)).withStroke(Stroke::none()).withFont(Font::inherited());
    painted << Text(Point(1, 2), "h", Fill::none(), Font(0, "")) << Circle(Point(1, 1), 3, veiled, Stroke::inherited());
    // Refers by name to the id g that inner was given above. The parentheses around the Link on
    // the next line matter: << groups from the left, so without them polyline would go to framed
    // and not into the link.
    framed << painted << Use(Ref(Id("g")), Point(1, 1)).withFill(custom).withStroke(pen).withFont(heavy)
           << (Link(Url("#top")).withFill(veiled).withAttribute("xlink:title", "t") << polyline)
           << Circle(Point(1, 1), 3, veiled, pen).withAttribute("style", "a")
           << Symbol(Id("named")).withAttribute("class", "c");
    // outer received link directly, so holdsLink() has to be true for the function to go on.
    if (!outer.holdsLink() || outer.toString(flipped).empty()) return std::string();
    // Every definition, and every kind of reference to them.
    LinearGradient sky(Id("sky"), Point(0, 0), Point(0, 1));
    sky << Stop(0, custom) << Stop(1, Color(Color::Transparent), 0.5);
    // Uses BoxPoint where sky uses Point, which picks the other constructor; the two radial
    // gradients below are paired in the same way.
    LinearGradient bar(Id("bar"), BoxPoint(0, 0), BoxPoint(0, 1));
    bar.withSpread(Spread::Reflect).withTransform(turned);
    RadialGradient glow(Id("glow"), Point(1, 1), 2);
    glow.withFocus(Point(1, 2)).withSpread(Spread::Repeat).withTransform(turned);
    RadialGradient box_glow(Id("box-glow"), BoxPoint(0.5, 0.5), 0.5);
    box_glow.withFocus(BoxPoint(0.25, 0.25));
    Pattern hatch(Id("hatch"), Point(0, 0), -4, 4);
    // Both children go into hatch, because withTransform is called first and << then works on what
    // it returns.
    hatch.withTransform(turned) << Line(Point(0, 0), Point(4, 4), pen) << inner;
    ClipPath area(Id("area"));
    area << Rectangle(Point(0, 0), 5, 5, custom, pen) << Text(Point(1, 2), "g", Color::Black, heavy, pen);
    Marker const arrow = Marker::arrowhead(Id("arrow"), 6, 4, Fill(custom), true);
    Marker dot(Id("dot"), 2, 2);
    dot.withViewBox(Point(-1, -1), 2, 2).withRef(Point(0.5, 0.5)).withOrient(45)
        << Circle(Point(0, 0), 1, custom, pen);
    Symbol cross(Id("cross"));
    cross.withViewBox(Point(-1, -1), 2, 2).withAspect(Align::XMinYMin, Scaling::Meet);
    cross << Line(Point(-1, 0), Point(1, 0), pen) << Use(Ref::unchecked(Id("outside")), Point(0, 0));
    framed << sky << bar << glow << box_glow << hatch << area << arrow << dot << cross << Style("a { }");
    // Names its paint through an explicit Ref, while traced below passes the gradient and pattern
    // objects themselves, so both forms of reference are compiled.
    Line arrowed(Point(0, 0), Point(1, 1), Stroke(1, Ref(sky), custom));
    arrowed.markers.withStart(arrow).withMid(dot).withEnd(arrow);
    Polyline traced(Fill(glow, custom), Stroke(2, hatch));
    traced << Point(0, 0) << Point(1, 1);
    // Assigns the marker member directly, the alternative to the chained withStart, withMid and
    // withEnd calls used for arrowed.
    traced.markers.end = dot;
    Group clipped;
    clipped.withClip(area) << Use(cross, Point(1, 1)).withRotation(30).withClip(area)
                           << Image(Point(0, 0), 1, 1, ImageData::jpeg({0xFF, 0xD8, 0xFF})).withFit(Fit::Slice)
                           << Image::linked(Point(0, 0), 1, 1, Url("a.png")).withSmooth(false);
    framed << arrowed << traced << clipped << Rectangle(Point(0, 0), 1, 1, Fill(bar), pen).withClip(area)
           << Image(Point(0, 0), 1, 1, ImageData::svg("<svg/>")) << Use(cross, Point(2, 2)).withSize(2, 2)
           << Image(Point(0, 0), 1, 1, ImageData({1, 2}, "image/x-raw"));
    if (sky.toString(flipped).empty() || hatch.toString(flipped).empty() || Ref(area).name().empty())
        return std::string();
    // Elements by name, with every kind of child, and defs.
    Node lit("feDiffuseLighting");
    // The attribute lands on the fePointLight child, not on lit, since the member call is
    // evaluated on the right-hand operand before it is streamed.
    lit << Node("fePointLight").withAttribute("x", "1");
    Node blur("filter");
    blur.withId(Id("blur")).withAttribute("filterUnits", "userSpaceOnUse").withTitle("t") << lit;
    Node label("text");
    label.withAttribute("x", "1").withText("a") << Node("tspan").withText("b");
    Node choice("switch");
    // Mixes typed shapes, containers and named nodes under one parent. The parentheses around the
    // last child keep Definitions inside that g element; without them it would be added to choice
    // itself.
    choice << circle << inner << link << Use(cross, Point(0, 0)) << Image::linked(Point(0, 0), 1, 1, Url("b.png"))
           << label << (Node("g") << Definitions());
    Definitions kept;
    kept.withAttribute("style", "x") << blur << choice << path;
    framed << kept << Node("rect").withAttribute("width", "1");
    // choice holds a link, a use and a linked image, and the function goes on only if it reports
    // that it needs the xlink namespace.
    if (kept.toString(flipped).empty() || !choice.needsXlink()) return std::string();
    if (!document.save()) return std::string();

    // An array of five characters, counting the terminating null, kept apart from the pointer
    // below because a template taking its argument by reference deduces a different type for each.
    char const characters[] = "text";
    char const* const pointer = "pointer";
    std::string text =
        document.toString() + circle.toString(Layout(Dimensions(1, 1), Layout::TopLeft, 1, Point(0, 0)));
    text += attribute("a", characters) + attribute("b", pointer) + attribute("c", std::string("string"));
    // char, signed char and unsigned char are three distinct types in C++, so each needs a call of
    // its own, and bool is a fourth.
    text += attribute("d", 'x') + attribute("e", static_cast<signed char>('y')) +
            attribute("f", static_cast<unsigned char>('z')) + attribute("g", true);
    // Covers signed and unsigned integers of several widths. Each one instantiates the template
    // separately, and sign or width conversions are where strict flags tend to complain.
    text += attribute("h", 1) + attribute("i", 2u) + attribute("j", std::int64_t{-3}) +
            attribute("k", std::uint64_t{4}) + attribute("l", static_cast<short>(5));
    // Takes the three floating-point types in turn; the last call also passes a unit, which the
    // others leave out.
    text += attribute("m", 0.5f) + attribute("n", 0.25) + attribute("o", 0.125L, "px");
    // Streamed is a class with no conversion to text or number, so this relies on the operator<<
    // defined at the top.
    text += attribute("p", Streamed{6});
    text += elemStart("g") + emptyElemEnd() + elemEnd("g");
    Url const checked("https://example.org/?q=a&b");
    text += checked.text() + Url::unchecked("data:,x").text();
    // Writes the checked address straight into a buffer, the route beside the text() call above.
    // The capture names checked alone, so using another local inside needs it added to the list.
    text += detail::textOf(
        [&checked](detail::TextBuffer& out) { detail::appendUrlAttribute(out, "xlink:href", checked); });
    return text;
}

}  // namespace

// Turns an empty result into status 1 and any text into 0. Calling drawing() also keeps it used,
// as an uncalled function in an unnamed namespace draws a warning of its own.
int main() { return drawing().empty() ? 1 : 0; }
