#include <svg_writer/document.hpp>
#include <svg_writer/polyline.hpp>

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using svg::Color;
using svg::Dimensions;
using svg::Document;
using svg::Fill;
using svg::Layout;
using svg::Point;
using svg::Polyline;
using svg::Stroke;
using test_support::TempDir;

std::string const prolog =
    "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";

std::string rootTag(std::string const& width, std::string const& height) {
    return "<svg width=\"" + width + "px\" height=\"" + height +
           "px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" >\n";
}

Layout layoutOf(double width, double height, double scale = 1) {
    return Layout(Dimensions(width, height), Layout::BottomLeft, scale, Point(0, 0));
}

Polyline pointAt(double x, double y) {
    Polyline polyline(Stroke(-1, Color(Color::Black)));
    polyline << Point(x, y);
    return polyline;
}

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

TEST(Document, ShapesAreCapturedInOrderWhenAdded) {
    Document document("unused.svg", layoutOf(500, 500));
    Polyline a = pointAt(1, 1);
    Polyline const b = pointAt(2, 2);
    Polyline const c = pointAt(3, 3);
    std::string const a_line = a.toString(layoutOf(500, 500));
    document << a << b << c << a;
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
    FailingShape() : Shape(Fill(Color::Black), Stroke(-1, Color(Color::Black))) {}
    std::string toString(Layout const&) const override { throw std::runtime_error("no text"); }
    void offset(Point const&) override {}

protected:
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
    EXPECT_EQ(document.toString(), before.substr(0, before.size() - frame_end.size()) +
                                       pointAt(2, 2).toString(layoutOf(500, 500)) + frame_end)
        << "the next shape follows the last good one";
}

TEST(Document, KeepsItsOwnLayout) {
    Layout layout = layoutOf(500, 500);
    Document document("unused.svg", layout);
    layout.scale = 10;
    layout.dimensions.width = 1;
    document << pointAt(1, 1);
    EXPECT_EQ(document.toString(), prolog + rootTag("500", "500") + "\t<polyline points=\"1,499 \" fill=\"none\" />\n</svg>\n");
}

TEST(Document, NothingIsWrittenBeforeSave) {
    TempDir dir;
    {
        Document document(dir / "never.svg", layoutOf(10, 10));
        document << pointAt(1, 1);
        EXPECT_FALSE(document.toString().empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
