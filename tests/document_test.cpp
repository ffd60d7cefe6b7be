/*
 * Checks the text a document writes around and between its shapes: the prolog, the root's start
 * tag, the shape lines and the end tag. Small helpers build layouts, a one-point polyline and the
 * expected tags, and rootWith cuts the root's start tag out of the full text so that the tests of
 * size, view box and aspect compare that tag alone. Later tests change the caller's shapes or
 * layout, or add a shape that throws, and then read the text again, which shows what the document
 * captured and when. Text is read through toString, and the last test destroys a document to show
 * that no file appears without a save.
 */
#include <svg_writer/document.hpp>
#include <svg_writer/polyline.hpp>

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Document;
using svg::Fill;
using svg::Frame;
using svg::Layout;
using svg::Length;
using svg::Point;
using svg::Polyline;
using svg::Stroke;
using test_support::TempDir;

// Written out literally rather than taken from the library, so that a change of a single blank or
// line break in the prolog fails the tests.
std::string const prolog =
    "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";

// Takes the numbers as text already formatted. The caller thus states the expected form, such as
// 1.23457e+06, instead of repeating the library's own conversion.
std::string rootTag(std::string const& width, std::string const& height) {
    return "<svg width=\"" + width + "px\" height=\"" + height +
           "px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" >\n";
}

// With the origin at the bottom left and no offset, a user y becomes height minus y times scale.
// Point (1, 1) on a page 500 high is therefore written as 1,499.
Layout layoutOf(double width, double height, double scale = 1) {
    return Layout(Dimensions(width, height), Layout::BottomLeft, scale, Point(0, 0));
}

// A stroke width of -1 makes the shape write no stroke attributes, which keeps the expected lines
// short; the line in KeepsItsOwnLayout ends right after fill="none".
Polyline pointAt(double x, double y) {
    Polyline polyline(Stroke(-1, Color(Color::Black)));
    polyline << Point(x, y);
    return polyline;
}

// Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06. Negative and
// zero dimensions pass through as they are when the size comes from the layout, unlike the sizes
// given to a frame further down.
TEST(Document, FrameAroundNoShapes) {
    struct Case {
        Layout layout;
        std::string width, height;
    } const cases[] = {
        {layoutOf(500, 500), "500", "500"},
        {layoutOf(500, 500, 2), "500", "500"},  // the root carries the dimensions unscaled
        {layoutOf(210.5, 1234567), "210.5", "1.23457e+06"},
        {layoutOf(-3, 0), "-3", "0"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Document("unused.svg", c.layout).toString(), prolog + rootTag(c.width, c.height) + "</svg>\n");
}

// The root start tag a frame gives, under a layout of its own.
std::string rootWith(Layout const& layout, Frame const& frame) {
    // The file name is never used, because the text is read without saving.
    std::string const text = Document("unused.svg", layout, frame).toString();
    std::size_t const start = text.find("<svg ");
    // The search for the end starts at the tag itself, since the prolog's lines end in the same
    // two characters. Adding 2 keeps the closing bracket and the line break in the result.
    return text.substr(start, text.find(">\n", start) + 2 - start);
}

// Ends in a blank, as each attribute run does, so that the expected pieces can be joined without
// separators.
std::string const namespaces = "xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" ";

// Each length is judged by itself: with a width of -1 cm and a height of 5 mm, the width goes and
// the height stays. The last three cases show that the later of withSize and withoutSize wins.
TEST(Document, RootSizeInEveryUnitOrNone) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* what;
        Frame frame;
        std::string size;  // what stands before the namespaces
    } const cases[] = {
        {"the layout's pixels by default", Frame(), "width=\"500px\" height=\"250.5px\" "},
        {"px", Frame().withSize(Length::px(500), Length::px(250.5)), "width=\"500px\" height=\"250.5px\" "},
        {"cm and mm", Frame().withSize(Length::cm(2.5), Length::mm(10)), "width=\"2.5cm\" height=\"10mm\" "},
        {"in and pt", Frame().withSize(Length::in(8.5), Length::pt(72)), "width=\"8.5in\" height=\"72pt\" "},
        {"pc and em", Frame().withSize(Length::pc(6), Length::em(3)), "width=\"6pc\" height=\"3em\" "},
        {"ex and percent", Frame().withSize(Length::ex(2), Length::percent(100)), "width=\"2ex\" height=\"100%\" "},
        {"the number form", Frame().withSize(Length::cm(1234567), Length::mm(1.0 / 3)),
         "width=\"1.23457e+06cm\" height=\"0.333333mm\" "},
        {"zero, and a negative zero", Frame().withSize(Length::px(0), Length::cm(-0.0)), "width=\"0px\" height=\"0cm\" "},
        // SVG 1.1 refuses these: the attribute is left out, and a viewer takes 100%.
        {"negative", Frame().withSize(Length::cm(-1), Length::mm(5)), "height=\"5mm\" "},
        {"NaN", Frame().withSize(Length::px(3), Length::percent(nan)), "width=\"3px\" "},
        {"infinite", Frame().withSize(Length::in(inf), Length::in(-inf)), ""},
        {"a unit outside the list", Frame().withSize(Length(1, static_cast<Length::Unit>(9)), Length::pt(1)),
         "height=\"1pt\" "},
        {"without size", Frame().withoutSize(), ""},
        {"size after none", Frame().withoutSize().withSize(Length::mm(1), Length::mm(2)),
         "width=\"1mm\" height=\"2mm\" "},
        {"none after a size", Frame().withSize(Length::mm(1), Length::mm(2)).withoutSize(), ""},
    };
    // The scale of 2 would turn a width of 500 into 1000 if the root's size went through the
    // layout's mapping, so it guards the unscaled rule.
    Layout const layout(Dimensions(500, 250.5), Layout::BottomLeft, 2, Point(0, 0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rootWith(layout, c.frame), "<svg " + c.size + namespaces + ">\n");
    }
}

// A view box in user units names the same region of the drawing whatever
// the layout: the box from (10, 20), 100 by 50, on a 500 by 400 page, its
// corners mapped by hand and written as their smallest x and y and the size.
TEST(Document, RootViewBoxUnderEveryOriginAndScale) {
    // Worked for the bottom left at scale 2.5: y 20 and 70 map to 400 - 50 = 350 and 400 - 175 =
    // 225. The smaller one, 225, is written with the height 125. A negative scale swaps which
    // corner is smaller, so the minimum has to be taken after mapping, not before.
    struct Case {
        Layout::Origin origin;
        double scale;
        std::string box;
    } const cases[] = {
        {Layout::TopLeft, 1, "10 20 100 50"},         {Layout::BottomLeft, 1, "10 330 100 50"},
        {Layout::TopRight, 1, "390 20 100 50"},       {Layout::BottomRight, 1, "390 330 100 50"},
        {Layout::TopLeft, 2.5, "25 50 250 125"},      {Layout::BottomLeft, 2.5, "25 225 250 125"},
        {Layout::TopRight, 2.5, "225 50 250 125"},    {Layout::BottomRight, 2.5, "225 225 250 125"},
        {Layout::TopLeft, -1, "-110 -70 100 50"},     {Layout::BottomLeft, -1, "-110 420 100 50"},
        {Layout::TopRight, -1, "510 -70 100 50"},     {Layout::BottomRight, -1, "510 420 100 50"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin) + " at scale " + std::to_string(c.scale));
        Layout const layout(Dimensions(500, 400), c.origin, c.scale, Point(0, 0));
        EXPECT_EQ(rootWith(layout, Frame().withViewBox(Point(10, 20), 100, 50)),
                  "<svg width=\"500px\" height=\"400px\" " + namespaces + "viewBox=\"" + c.box + "\" >\n");
    }
}

// A view box with a number that is not finite is dropped whole, and so is the aspect when either
// of its enumerators lies outside the list. An alignment of None is written without meet or slice,
// even when a scaling was passed.
TEST(Document, RootViewBoxAspectAndTheirOrder) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    using svg::Align;
    using svg::Scaling;
    struct Case {
        char const* what;
        Frame frame;
        std::string after_namespaces;
    } const cases[] = {
        {"the whole drawing, as before", Frame().withViewBox(Point(10, 20), 100, 50).withViewBox(true),
         "viewBox=\"0 0 500 400\" "},
        {"none", Frame().withViewBox(Point(10, 20), 100, 50).withViewBox(false), ""},
        {"a negative size lies on the other side of the corner", Frame().withViewBox(Point(10, 20), -100, -50),
         "viewBox=\"-90 380 100 50\" "},
        {"zero", Frame().withViewBox(Point(0, 0), 0, 0), "viewBox=\"0 400 0 0\" "},
        {"NaN writes none", Frame().withViewBox(Point(nan, 20), 100, 50), ""},
        {"infinity writes none", Frame().withViewBox(Point(10, 20), 100, inf), ""},
        {"none", Frame().withAspect(Align::None, Scaling::Slice), "preserveAspectRatio=\"none\" "},
        {"x min y min", Frame().withAspect(Align::XMinYMin, Scaling::Meet), "preserveAspectRatio=\"xMinYMin meet\" "},
        {"x mid y min", Frame().withAspect(Align::XMidYMin, Scaling::Slice), "preserveAspectRatio=\"xMidYMin slice\" "},
        {"x max y min", Frame().withAspect(Align::XMaxYMin, Scaling::Meet), "preserveAspectRatio=\"xMaxYMin meet\" "},
        {"x min y mid", Frame().withAspect(Align::XMinYMid, Scaling::Meet), "preserveAspectRatio=\"xMinYMid meet\" "},
        {"x mid y mid", Frame().withAspect(Align::XMidYMid, Scaling::Slice), "preserveAspectRatio=\"xMidYMid slice\" "},
        {"x max y mid", Frame().withAspect(Align::XMaxYMid, Scaling::Meet), "preserveAspectRatio=\"xMaxYMid meet\" "},
        {"x min y max", Frame().withAspect(Align::XMinYMax, Scaling::Slice), "preserveAspectRatio=\"xMinYMax slice\" "},
        {"x mid y max", Frame().withAspect(Align::XMidYMax, Scaling::Meet), "preserveAspectRatio=\"xMidYMax meet\" "},
        {"x max y max", Frame().withAspect(Align::XMaxYMax, Scaling::Slice), "preserveAspectRatio=\"xMaxYMax slice\" "},
        {"meet by default", Frame().withAspect(Align::XMaxYMax), "preserveAspectRatio=\"xMaxYMax meet\" "},
        {"an alignment outside the list", Frame().withAspect(static_cast<Align>(10), Scaling::Meet), ""},
        {"a scaling outside the list", Frame().withAspect(Align::XMinYMin, static_cast<Scaling>(2)), ""},
        {"every part in its place",
         Frame().withAspect(Align::XMidYMax, Scaling::Slice).withXlink(true).withViewBox(Point(0, 0), 250, 100),
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 300 250 100\" "
         "preserveAspectRatio=\"xMidYMax slice\" "},
    };
    // The y axis points up here. The box from (10, 20) with size -100 by -50 covers x from -90 to
    // 10 and y from -30 to 20, so its top edge is at 400 - 20 = 380.
    Layout const layout(Dimensions(500, 400), Layout::BottomLeft, 1, Point(0, 0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rootWith(layout, c.frame),
                  "<svg width=\"500px\" height=\"400px\" " + namespaces + c.after_namespaces + ">\n");
    }
    // The size goes first, the view box after the namespaces, whatever the
    // order of the calls; on a 500 by 500 page, as the guide shows them.
    Layout const square(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
    EXPECT_EQ(rootWith(square, Frame()
                                   .withViewBox(Point(0, 0), 250, 100)
                                   .withAspect(Align::XMinYMin, Scaling::Meet)
                                   .withSize(Length::cm(10), Length::cm(4))),
              "<svg width=\"10cm\" height=\"4cm\" " + namespaces +
                  "viewBox=\"0 400 250 100\" preserveAspectRatio=\"xMinYMin meet\" >\n");
    // Called with no arguments, withViewBox asks for the whole page, and it does not depend on the
    // root having a size.
    EXPECT_EQ(rootWith(square, Frame().withoutSize().withViewBox()),
              "<svg " + namespaces + "viewBox=\"0 0 500 500\" >\n");
}

TEST(Document, ShapesAreCapturedInOrderWhenAdded) {
    Document document("unused.svg", layoutOf(500, 500));
    Polyline a = pointAt(1, 1);
    Polyline const b = pointAt(2, 2);
    Polyline const c = pointAt(3, 3);
    // Taken before the polyline is moved and extended below; taken later, it would hold the
    // changed points.
    std::string const a_line = a.toString(layoutOf(500, 500));
    document << a << b << c << a;
    // These changes come after the shape was added twice. Both copies in the document must still
    // show the single point (1, 1).
    a.offset(Point(100, 100));
    a << Point(7, 7);
    std::string const expected = prolog + rootTag("500", "500") + a_line + b.toString(layoutOf(500, 500)) +
                                 c.toString(layoutOf(500, 500)) + a_line + "</svg>\n";
    EXPECT_EQ(document.toString(), expected);
    EXPECT_EQ(document.toString(), expected) << "reading the text changes nothing";
}

// A shape of the caller's own that writes half an element, then fails.
class FailingShape : public svg::Shape {
public:
    // Black and the width -1 only satisfy the base constructor, since the shape never gets as far
    // as writing its paint.
    FailingShape() : Shape(Fill(Color::Black), Stroke(-1, Color(Color::Black))) {}
    std::string toString(Layout const&) const override { throw std::runtime_error("no text"); }
    void offset(Point const&) override {}

protected:
    // Overrides the writing step that receives the document's own buffer. Bytes have already been
    // appended when it throws, so the document has to cut its body back, not merely skip the
    // shape.
    void appendMarkup(svg::detail::TextBuffer& out, Layout const&, svg::detail::WriteContext const&) const override {
        out.append(std::string(5000, '<'));  // across a chunk of the body
        throw std::runtime_error("half written");
    }
};

TEST(Document, AShapeThatFailsLeavesNothingBehind) {
    Document document("unused.svg", layoutOf(500, 500));
    document << pointAt(1, 1);
    std::string const before = document.toString();
    EXPECT_THROW(document << FailingShape(), std::runtime_error);
    EXPECT_EQ(document.toString(), before);
    document << pointAt(2, 2);
    std::string const frame_end = "</svg>\n";
    // The old text without its 7-character end tag must be followed directly by the new shape. A
    // leftover of the 5000 brackets would sit between the two.
    EXPECT_EQ(document.toString(), before.substr(0, before.size() - frame_end.size()) +
                                       pointAt(2, 2).toString(layoutOf(500, 500)) + frame_end)
        << "the next shape follows the last good one";
}

TEST(Document, KeepsItsOwnLayout) {
    Layout layout = layoutOf(500, 500);
    Document document("unused.svg", layout);
    // Changed after the document was built and before a shape is added. If the document held a
    // reference, the root would say width 1 and the point would map with scale 10.
    layout.scale = 10;
    layout.dimensions.width = 1;
    document << pointAt(1, 1);
    EXPECT_EQ(document.toString(), prolog + rootTag("500", "500") + "\t<polyline points=\"1,499 \" fill=\"none\" />\n</svg>\n");
}

TEST(Document, NothingIsWrittenBeforeSave) {
    TempDir dir;
    {
        // The inner scope destroys the document before the directory is checked, so its destructor
        // is shown to write nothing either.
        Document document(dir / "never.svg", layoutOf(10, 10));
        document << pointAt(1, 1);
        EXPECT_FALSE(document.toString().empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
