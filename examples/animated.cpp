// A sine over one period with a point that runs along it for ever, changing
// colour as it goes, a ring that pulses on the curve's maximum, and a button
// that, clicked, shows a label there: writes animated.svg in the current
// directory. Viewers that do not animate draw the drawing as it is at time 0:
// the point at the curve's start, the ring at its smallest, the label hidden.
#include <svg_writer/svg.hpp>

#include <cmath>

int main() {
    using namespace svg;

    double const pi = std::acos(-1.0);
    // 640 by 260 pixels, the origin at the bottom left, one user unit 80 pixels.
    Layout const layout(Dimensions(640, 260), Layout::BottomLeft, 80, Point(0.5, 1.6));
    Document document("animated.svg", layout, Frame().withTitle("A point running along sin x"));

    Stroke const no_stroke(-1, Color(Color::Black));
    Font const font(0.15, "Verdana");
    document << Line(Point(0, 0), Point(2 * pi + 0.3, 0), Stroke(0.0125, Color(Color::Black)));

    // The curve, from (0, 0): 2 pixels wide.
    Path curve(Point(0, 0), Stroke(0.025, Color(Color::Blue)));
    int const samples = 100;
    for (int i = 1; i <= samples; ++i) {
        double const x = 2 * pi * i / samples;
        curve.lineTo(Point(x, std::sin(x)));
    }
    document << curve;

    // A motion moves its element by the points of the path it follows, in
    // SVG's coordinates. So the point follows a copy of the curve moved to
    // start where the layout puts SVG's (0, 0): drawn at the curve's start,
    // it stays there at time 0, and in viewers that do not animate.
    Path track = curve;
    track.offset(userPointAtSvgOrigin(layout));
    Definitions definitions;
    definitions << track.withId(Id("track"));
    document << definitions;

    // The ring on the maximum grows from 8 to 20 pixels and fades out, every
    // 1.5 seconds. An attribute's values are in SVG's units, pixels here:
    // the first is the radius it is drawn with, 0.1 unit, so that the still
    // picture is the ring at time 0.
    Animation const grow = Animation::attribute("r", {"8", "20"}).withDuration(1.5).withRepeatForever();
    Animation const fade = Animation::fade(1, 0).withDuration(1.5).withRepeatForever();
    document << Circle(Point(pi / 2, 1), 0.1, Fill(Color::Transparent), Stroke(0.025, Color(Color::Red)))
                    .withAnimation(grow)
                    .withAnimation(fade);

    // The point runs the curve in 6 seconds, red at its start, orange halfway.
    Animation const run = Animation::alongPath(Ref(Id("track"))).withDuration(6).withRepeatForever();
    Animation const recolour =
        Animation::paint(Paint::Fill, {Color(Color::Red), Color(Color::Orange), Color(Color::Red)})
            .withDuration(6)
            .withRepeatForever();
    document
        << Circle(Point(0, 0), 0.08, Fill(Color::Red), no_stroke).withAnimation(run).withAnimation(recolour);

    // The button: a click on its face or on its text is a click on the group.
    Group button;
    button.withId(Id("button")).withAttribute("cursor", "pointer");
    button << Rectangle(Point(4.2, 0.75), 1.9, 0.4, Fill(Color::Silver), Stroke(0.0125, Color::named("gray")))
                  .withAttribute("rx", "6")
           << Text(Point(5.15, 0.9), "show the maximum", Fill(Color::Black), font, no_stroke)
                  .withAnchor(Anchor::Middle);
    document << button;

    // Hidden until the button, written before it, is clicked; then shown for
    // good: a set with no duration lasts.
    Animation const show = Animation::set("visibility", "visible").withBegin(Event::click(Ref(Id("button"))));
    document << Text(Point(pi / 2, 1.3), "sin x = 1 at x = \xCF\x80/2", Fill(Color::Red), font, no_stroke)
                    .withAnchor(Anchor::Middle)
                    .withAttribute("visibility", "hidden")
                    .withAnimation(show);

    return document.save() ? 0 : 1;
}
