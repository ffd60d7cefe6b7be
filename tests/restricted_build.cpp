// A program built without exceptions, and once more without run-time type
// information, as some consumers build theirs: the library must compile there
// and write the same bytes. Run by ctest with the path of a file it may
// write; it exits non-zero on the first text that differs.
#include <svg_writer/svg.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace svg;

// Nothing here reports a failure. A file that cannot be opened gives an empty string, so callers
// notice it only when the size or the comparison turns out wrong. Binary mode and the unformatted
// stream iterators keep each byte, line ends and spaces included, as the byte-for-byte comparisons
// need.
std::string readFile(std::string const& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Compares whole texts and leaves the verdict to the caller: main() returns 1 as soon as one
// comparison gives false. The sizes are printed as well because %s stops at a null byte, so two
// texts may look alike on the screen and still differ in length.
bool same(char const* what, std::string const& got, std::string const& expected) {
    if (got == expected) return true;
    std::fprintf(stderr, "%s differs.\n--- got (%zu bytes):\n%s\n--- expected (%zu bytes):\n%s\n", what,
                 got.size(), got.c_str(), expected.size(), expected.c_str());
    return false;
}

/// The demo's drawing, built as demo/main_1.0.0.cpp builds it.
Document demoDrawing(std::string const& path) {
    // With scale 1, no offset and the origin at the bottom left, only y changes: the text at (5,
    // 77) lands at 500 - 77 = 423.
    Document document(path, Layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0)));
    Polyline first(Fill(Color::Transparent), Stroke(3, Color(Color::Black)));
    Polyline second(Stroke(0.5, Color(Color::Black)));
    first << Point(0, 0) << Point(100, 0) << Point(0, 100);
    second = first;
    second.offset(Point(10, 10));
    // Both lines go in only after second was assigned from first and then moved, so points shared
    // between the two would show as a shift in first as well.
    document << first << second;
    document << Text(Point(5, 77), "Kavrel SVG", Fill(Color::Silver), Font(10, "Verdana"),
                     Stroke(-1, Color(Color::Transparent)));
    return document;
}

/// A shape of the caller's own, reached through the base class only.
class Mark : public Shape {
public:
    // A shape must hand the base class a fill and a stroke, though toString() below writes neither
    // of them.
    explicit Mark(Point const& at)
        : Shape(Fill(Color::Transparent), Stroke(-1, Color::Transparent)), where(at) {}
    std::string toString(Layout const& layout) const override {
        // Only x is written, mapped by the layout that the document passes in. For the mark at
        // (10, 5) in everyShape() that is 2 (10 + 1) = 22, hence the element with x="22" in the
        // expected text.
        return elemStart("g") + attribute("x", translateX(where.x, layout)) + emptyElemEnd();
    }
    void offset(Point const& displacement) override {
        where.x += displacement.x;
        where.y += displacement.y;
    }

private:
    Point where;
};

// The points A = (10, 5), B = (30, 15) and C = (0, 0) under a 200 by 100
// layout from the bottom left at scale 2 with offset (1, 3), mapped by hand:
// x' = 2 (x + 1) and y' = 100 - 2 (y + 3) give A' = (22, 84), B' = (62, 64)
// and C' = (2, 94). Every length is doubled too.
std::string everyShapeExpected() {
    // The pen's width of 0.5 is doubled by the layout to 1. The string also closes the element and
    // its line, so it must come last in each shape that uses it.
    std::string const pen = "stroke-width=\"1\" stroke=\"rgb(0,0,0)\" />\n";
    // Radii and the font size double as well: 4 gives r="8", 3 and 1.5 give 6 and 3, and font size
    // 6 gives 12. The rectangle's y is its upper edge, 84 - 20 = 64. A double quote is escaped
    // inside the attribute but left as it is in the text, where only the less-than sign and the
    // ampersand are. A stroke of width -1 adds no stroke attributes to the text element.
    return "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
           "<svg width=\"200px\" height=\"100px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" >\n"
           "\t<circle cx=\"22\" cy=\"84\" r=\"8\" fill=\"rgb(255,0,0)\" " +
           pen + "\t<ellipse cx=\"62\" cy=\"64\" rx=\"6\" ry=\"3\" fill=\"rgb(1,2,3)\" " + pen +
           "\t<rect x=\"22\" y=\"64\" width=\"40\" height=\"20\" fill=\"none\" " + pen +
           "\t<line x1=\"22\" y1=\"84\" x2=\"2\" y2=\"94\" fill=\"none\" " + pen +
           "\t<polygon points=\"22,84 62,64 2,94 \" fill=\"rgb(255,255,0)\" " + pen +
           "\t<path d=\"M2,94 Q22,84 62,64 Z L22,84 \" fill=\"none\" " + pen +
           "\t<text x=\"62\" y=\"64\" fill=\"rgb(0,0,0)\" font-size=\"12\" font-family=\"Ver&quot;dana\" >"
           "a &lt; b &amp; \"c\"</text>\n"
           "\t<g x=\"22\" />\n"
           "</svg>\n";
}

Document everyShape(std::string const& path) {
    Point const a(10, 5), b(30, 15), c(0, 0);
    Document document(path, Layout(Dimensions(200, 100), Layout::BottomLeft, 2, Point(1, 3)));
    Stroke const pen(0.5, Color(Color::Black));
    Color custom(Color::White);
    // Replaces white by 1, 2, 3, which the ellipse must then show as its fill.
    custom.assign(1, 2, 3);
    Polygon triangle(Fill(Color::Yellow), pen);
    triangle << a << b << c;
    Path curve(c, pen);
    // The line to a follows the close, so the expected path data goes on with an L after the Z.
    curve.quadTo(a, b).close() << a;
    Mark const mark(a);
    // Put into the document through this reference, the mark offers only its base type, and its
    // text can come only from the virtual toString(), also in the build without run-time type
    // information.
    Shape const& mark_as_shape = mark;
    document << Circle(a, 4, Fill(Color::Red), pen) << Ellipse(b, 3, 1.5, Fill(custom), pen)
             << Rectangle(a, 20, 10, Fill(Color::Transparent), pen) << Line(a, c, pen) << triangle << curve
             << Text(b, "a < b & \"c\"", Fill(Color::Black), Font(6, "Ver\"dana"), Stroke(-1, Color::Black))
             << mark_as_shape;
    return document;
}

/// Ids, classes, the element's opacity, a title, a group in a link and the
/// frame, with an id prefix.
std::string elementsExpected() {
    // At scale 1 a point's y becomes 50 - y, so 1 gives 49 and 10 gives 40. Turning the y axis
    // over also reverses the sense of rotation: 90 degrees is written as -90. The xlink namespace
    // is declared here and in definitionsExpected(), which hold xlink:href, but not in
    // everyShapeExpected(), which has none.
    return "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
           "<svg width=\"100px\" height=\"50px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 100 50\" >\n"
           "\t<title>a &amp; b</title>\n"
           "\t<circle id=\"p-dot\" class=\"k\" cx=\"1\" cy=\"49\" r=\"2\" fill=\"rgb(255,0,0)\" "
           "opacity=\"0.5\" ><title>x &lt; 5</title></circle>\n"
           "\t<text id=\"p-Part__3\" x=\"1\" y=\"49\" fill=\"rgb(0,0,0)\" font-size=\"3\" "
           "font-family=\"a\" ><desc>d</desc>t</text>\n"
           "\t<a xlink:href=\"https://example.org/?a&amp;b\" >\n"
           "\t<g id=\"p-turned\" transform=\"rotate(-90 10 40)\" >\n"
           "\t<title>g</title>\n"
           "\t<circle cx=\"10\" cy=\"40\" r=\"1\" fill=\"rgb(255,0,0)\" />\n"
           "\t</g>\n"
           "\t</a>\n"
           "</svg>\n";
}

std::string elements() {
    Layout const layout(Dimensions(100, 50), Layout::BottomLeft, 1, Point(0, 0));
    // The file name is never used for writing, since only toString() is called. The prefix p- must
    // appear before each of the three ids set below.
    Document document("elements.svg", layout, Frame().withViewBox().withTitle("a & b").withIdPrefix("p-"));
    Stroke const none(-1, Color(Color::Black));
    document << Circle(Point(1, 1), 2, Fill(Color::Red), none)
                    .withId(Id("dot"))
                    .withClasses("k")
                    .withOpacity(0.5)
                    .withTitle("x < 5")
             << Text(Point(1, 1), "t", Fill(Color::Black), Font(3, "a"), none)
                    .withId(Id::sanitized("Part #3"))
                    .withDesc("d");
    Group turned(Transform().rotate(90, Point(10, 10)));
    turned.withId(Id("turned")).withTitle("g");
    turned << Circle(Point(10, 10), 1, Fill(Color::Red), none);
    Link link(Url("https://example.org/?a&b"));
    link << turned;
    document << link;
    return document.toString();
}

// Definitions and references under the same 100 by 50 layout as elements(). The definitions stand
// in the order in which they were added, each in a defs element of its own, ahead of the shapes
// that refer to them.
std::string definitionsExpected() {
    return "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
           "<svg width=\"100px\" height=\"50px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" >\n"
           "\t<style type=\"text/css\" ><![CDATA[.a { fill: red; }]]]]><![CDATA[>]]></style>\n"
           "\t<defs>\n"
           "\t<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"50\" x2=\"0\" y2=\"0\" >\n"
           "\t<stop offset=\"0\" stop-color=\"rgb(0,0,255)\" />\n"
           "\t</linearGradient>\n"
           "\t</defs>\n"
           "\t<defs>\n"
           "\t<clipPath id=\"area\" >\n"
           "\t<rect x=\"0\" y=\"40\" width=\"10\" height=\"10\" fill=\"rgb(0,0,0)\" />\n"
           "\t</clipPath>\n"
           "\t</defs>\n"
           "\t<defs>\n"
           "\t<marker id=\"arrow\" markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" "
           "orient=\"auto\" overflow=\"visible\" >\n"
           "\t<path d=\"M1.5,0 L-4.5,-2 L-4.5,2 Z \" fill=\"rgb(0,0,0)\" />\n"
           "\t</marker>\n"
           "\t</defs>\n"
           "\t<defs>\n"
           "\t<symbol id=\"dot\" overflow=\"visible\" >\n"
           "\t<circle cx=\"0\" cy=\"0\" r=\"1\" fill=\"rgb(255,0,0)\" />\n"
           "\t</symbol>\n"
           "\t</defs>\n"
           "\t<rect x=\"0\" y=\"0\" width=\"10\" height=\"50\" fill=\"url(#sky) rgb(0,0,255)\" "
           "clip-path=\"url(#area)\" />\n"
           "\t<line x1=\"0\" y1=\"50\" x2=\"10\" y2=\"40\" fill=\"none\" stroke-width=\"1\" "
           "stroke=\"rgb(0,0,0)\" marker-end=\"url(#arrow)\" />\n"
           "\t<use xlink:href=\"#dot\" x=\"5\" y=\"45\" transform=\"rotate(-90 5 45)\" />\n"
           "\t<image x=\"0\" y=\"48\" width=\"2\" height=\"2\" xlink:href=\"data:image/png;base64,"
           "iVBORw0KGgo=\" />\n"
           "</svg>\n";
}

// Draws what definitionsExpected() spells out; the two must be changed together.
std::string definitions() {
    Layout const layout(Dimensions(100, 50), Layout::BottomLeft, 1, Point(0, 0));
    Document document("definitions.svg", layout);
    Stroke const none(-1, Color(Color::Black));
    // The text holds the very characters that end a CDATA section. The expected output therefore
    // splits them, with two brackets at the end of one section and the greater-than sign at the
    // start of the next.
    document << Style(".a { fill: red; }]]>");
    // Runs upwards from y = 0 to y = 50, so it is written from y1="50" to y2="0".
    LinearGradient sky(Id("sky"), Point(0, 0), Point(0, 50));
    sky << Stop(0, Color(Color::Blue));
    ClipPath area(Id("area"));
    area << Rectangle(Point(0, 0), 10, 10, Fill(Color::Black), none);
    // The head is 6 long and 4 wide: its tip is at 1.5 and its back at 1.5 - 6 = -4.5, with
    // corners 2 to either side.
    Marker const arrow = Marker::arrowhead(Id("arrow"), 6, 4, Fill(Color::Black));
    Symbol dot(Id("dot"));
    // The centre stays at (0, 0) in the output instead of moving to y = 50, because a symbol is
    // drawn around its own origin and placed by the use element, here at (5, 45).
    dot << Circle(Point(0, 0), 1, Fill(Color::Red), none);
    document << sky << area << arrow << dot;
    // The colour after the gradient is written behind the url as the fallback.
    document << Rectangle(Point(0, 0), 10, 50, Fill(sky, Color(Color::Blue)), none).withClip(area);
    Line pointer(Point(0, 0), Point(10, 10), Stroke(1, Color(Color::Black)));
    pointer.markers.end = arrow;
    // The image's y is its upper edge, 50 - 2 = 48. Its eight bytes become twelve base64
    // characters, the last of them padding.
    document << pointer << Use(dot, Point(5, 5)).withRotation(90)
             << Image(Point(0, 0), 2, 2, ImageData::png({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    return document.toString();
}

}  // namespace

int main(int argc, char** argv) {
    // Two arguments are needed: the file to write and the demo's drawing to compare with. Wrong
    // usage exits with 2, a failed check with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE-TO-WRITE DEMO-DRAWING\n", argv[0]);
        return 2;
    }
    std::string const path = argv[1];
    std::string const demo_expected = readFile(argv[2]);
    // Also catches a drawing that could not be read, for which readFile() gives an empty string.
    if (demo_expected.size() != 519) {
        std::fprintf(stderr, "%s: not the demo's drawing of 519 bytes\n", argv[2]);
        return 1;
    }

    Document const demo = demoDrawing(path);
    if (!same("the demo's drawing", demo.toString(), demo_expected)) return 1;
    if (!demo.save()) {
        std::fprintf(stderr, "could not save %s\n", path.c_str());
        return 1;
    }
    if (!same("the saved demo drawing", readFile(path), demo_expected)) return 1;

    // Saving again replaces the file, a longer text with a shorter one here.
    Document const shapes = everyShape(path);
    if (!same("the drawing of every shape", shapes.toString(), everyShapeExpected())) return 1;
    // The order matters: the longer text must be saved first, and the demo's last, for the
    // comparison below to hold.
    if (!shapes.save() || !demo.save()) {
        std::fprintf(stderr, "could not save %s again\n", path.c_str());
        return 1;
    }
    if (!same("the demo drawing saved over a longer one", readFile(path), demo_expected)) return 1;

    // A failure is reported by the return value, as with exceptions.
    std::size_t const slash = path.rfind('/');
    // For out/drawing.svg this is out; a bare file name gives the current directory.
    std::string const directory = slash == std::string::npos ? "." : path.substr(0, slash);
    // Here success is the error: a directory cannot be replaced by a drawing, so save() must
    // return false.
    if (everyShape(directory).save()) {
        std::fprintf(stderr, "saving over the directory %s reported success\n", directory.c_str());
        return 1;
    }
    if (!same("the drawing with ids, classes, titles, a group and a link", elements(), elementsExpected())) return 1;
    if (!same("the drawing with definitions and references", definitions(), definitionsExpected())) return 1;
    std::printf("the demo's drawing and every shape written as expected, saved and replaced\n");
    return 0;
}
