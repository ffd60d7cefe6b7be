// The path's "d" value: its start, then every command in order, each letter
// directly followed by its points, each point and each "Z" by one blank.
#include <svg_writer/document.hpp>
#include <svg_writer/path.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace svg;

Layout const demo_layout(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
Stroke const black(1, Color(Color::Black));

std::string pathLine(std::string const& d) {
    return "\t<path d=\"" + d + "\" fill=\"none\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" />\n";
}

TEST(Path, EveryCommand) {
    Path curve(Point(0, 0), black);
    curve.lineTo(Point(100, 0)).cubicTo(Point(1, 2), Point(3, 4), Point(5, 6)).close();
    EXPECT_EQ(curve.toString(demo_layout), pathLine("M0,500 L100,500 C1,498 3,496 5,494 Z "));

    EXPECT_EQ(Path(Point(2.5, 1), black).toString(demo_layout), pathLine("M2.5,499 "));

    Path chained(Point(0, 0), black);
    chained << Point(1, 1) << Point(2, 0);
    chained.quadTo(Point(3, 3), Point(4, 0)).moveTo(Point(10, 10)).lineTo(Point(20, 10)).close().close();
    EXPECT_EQ(chained.toString(demo_layout),
              pathLine("M0,500 L1,499 L2,500 Q3,497 4,500 M10,490 L20,490 Z Z "));
}

TEST(Path, EveryOperationReturnsThePathItself) {
    Path path(Point(0, 0), black);
    EXPECT_EQ(&path.moveTo(Point(1, 1)), &path);
    EXPECT_EQ(&path.lineTo(Point(1, 1)), &path);
    EXPECT_EQ(&(path << Point(1, 1)), &path);
    EXPECT_EQ(&path.quadTo(Point(1, 1), Point(2, 2)), &path);
    EXPECT_EQ(&path.cubicTo(Point(1, 1), Point(2, 2), Point(3, 3)), &path);
    EXPECT_EQ(&path.close(), &path);
}

TEST(Path, PaintAndLayout) {
    Path filled(Point(0, 0), Fill(Color::Green), Stroke(-1, Color(Color::Black)));
    filled.lineTo(Point(10, 0)).lineTo(Point(0, 10)).close();
    Layout const flipped(Dimensions(100, 50), Layout::TopRight, 2, Point(1, 1));
    EXPECT_EQ(filled.toString(flipped), "\t<path d=\"M98,2 L78,2 L98,22 Z \" fill=\"rgb(0,128,0)\" />\n");
}

TEST(Path, ADocumentKeepsThePathAsItWasWhenAdded) {
    Path path(Point(0, 0), black);
    path.lineTo(Point(1, 1));
    Document document("unused.svg", demo_layout);
    document << path;
    path.lineTo(Point(2, 2));
    path.offset(Point(5, 5));
    std::string const text = document.toString();
    EXPECT_NE(text.find(pathLine("M0,500 L1,499 ")), std::string::npos) << text;
    EXPECT_EQ(text.find("L2,"), std::string::npos) << text;
}

}  // namespace
