// The path's "d" value: its start, then every command in order, each letter
// directly followed by its points, each point and each "Z" by one blank.
#include <svg_writer/document.hpp>
#include <svg_writer/path.hpp>

#include <gtest/gtest.h>

#include <limits>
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

    Path wave(Point(0, 0), black);
    wave.arcTo(50, 25, 30, false, true, Point(100, 0)).smoothCubicTo(Point(150, 50), Point(200, 0));
    wave.smoothQuadTo(Point(300, 0));
    EXPECT_EQ(wave.toString(demo_layout), pathLine("M0,500 A50,25 -30 0 0 100,500 S150,450 200,500 T300,500 "));
}

TEST(Path, EveryOperationReturnsThePathItself) {
    Path path(Point(0, 0), black);
    EXPECT_EQ(&path.moveTo(Point(1, 1)), &path);
    EXPECT_EQ(&path.lineTo(Point(1, 1)), &path);
    EXPECT_EQ(&(path << Point(1, 1)), &path);
    EXPECT_EQ(&path.quadTo(Point(1, 1), Point(2, 2)), &path);
    EXPECT_EQ(&path.cubicTo(Point(1, 1), Point(2, 2), Point(3, 3)), &path);
    EXPECT_EQ(&path.smoothCubicTo(Point(1, 1), Point(2, 2)), &path);
    EXPECT_EQ(&path.smoothQuadTo(Point(1, 1)), &path);
    EXPECT_EQ(&path.arcTo(1, 1, 0, false, false, Point(2, 2)), &path);
    EXPECT_EQ(&path.close(), &path);
}

// An arc, a smooth cubic and a smooth quadratic curve, then an arc of the
// other flags, whose negative radius loses its sign and whose turn of 0 is
// never written "-0".
Path arcsAndSmoothCurves() {
    Path path(Point(10, 20), black);
    path.arcTo(30, 15, 20, false, true, Point(50, 40))
        .smoothCubicTo(Point(60, 50), Point(70, 40))
        .smoothQuadTo(Point(80, 30))
        .arcTo(-8, 4, 0, true, false, Point(90, 20));
    return path;
}

// Where the layout mirrors one axis (bottom left, top right) the turn is
// negated and the sweep flag inverted, so the arc stays on the side it was
// drawn; a negative scale mirrors both axes and changes neither. The radii
// take the size of the scale; the large-arc flag never changes.
TEST(Path, ArcsAndSmoothCurvesUnderEveryOriginAndScale) {
    struct Case {
        Layout::Origin origin;
        double scale;
        char const* d;
    } const cases[] = {
        {Layout::TopLeft, 1, "M10,20 A30,15 20 0 1 50,40 S60,50 70,40 T80,30 A8,4 0 1 0 90,20 "},
        {Layout::TopLeft, 2.5, "M25,50 A75,37.5 20 0 1 125,100 S150,125 175,100 T200,75 A20,10 0 1 0 225,50 "},
        {Layout::TopLeft, -1, "M-10,-20 A30,15 20 0 1 -50,-40 S-60,-50 -70,-40 T-80,-30 A8,4 0 1 0 -90,-20 "},
        {Layout::BottomLeft, 1, "M10,80 A30,15 -20 0 0 50,60 S60,50 70,60 T80,70 A8,4 0 1 1 90,80 "},
        {Layout::BottomLeft, 2.5, "M25,50 A75,37.5 -20 0 0 125,0 S150,-25 175,0 T200,25 A20,10 0 1 1 225,50 "},
        {Layout::BottomLeft, -1, "M-10,120 A30,15 -20 0 0 -50,140 S-60,150 -70,140 T-80,130 A8,4 0 1 1 -90,120 "},
        {Layout::TopRight, 1, "M190,20 A30,15 -20 0 0 150,40 S140,50 130,40 T120,30 A8,4 0 1 1 110,20 "},
        {Layout::TopRight, 2.5, "M175,50 A75,37.5 -20 0 0 75,100 S50,125 25,100 T0,75 A20,10 0 1 1 -25,50 "},
        {Layout::TopRight, -1, "M210,-20 A30,15 -20 0 0 250,-40 S260,-50 270,-40 T280,-30 A8,4 0 1 1 290,-20 "},
        {Layout::BottomRight, 1, "M190,80 A30,15 20 0 1 150,60 S140,50 130,60 T120,70 A8,4 0 1 0 110,80 "},
        {Layout::BottomRight, 2.5, "M175,50 A75,37.5 20 0 1 75,0 S50,-25 25,0 T0,25 A20,10 0 1 0 -25,50 "},
        {Layout::BottomRight, -1, "M210,120 A30,15 20 0 1 250,140 S260,150 270,140 T280,130 A8,4 0 1 0 290,120 "},
    };
    Path const path = arcsAndSmoothCurves();
    for (Case const& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + ", scale " + std::to_string(c.scale));
        Layout const layout(Dimensions(200, 100), c.origin, c.scale, Point(0, 0));
        std::string const width = c.scale == 2.5 ? "2.5" : "1";
        EXPECT_EQ(path.toString(layout), "\t<path d=\"" + std::string(c.d) + "\" fill=\"none\" stroke-width=\"" +
                                             width + "\" stroke=\"rgb(0,0,0)\" />\n");
    }
}

// Each flag alone, in both states, under a layout that keeps the turning
// direction and under one that reverses it.
TEST(Path, EachArcFlagIsWrittenAsItsOwnDigit) {
    Layout const kept(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    struct Case {
        bool large_arc, sweep;
        char const* kept;
        char const* reversed;
    } const cases[] = {
        {false, false, "A5,5 0 0 0 10,0 ", "A5,5 0 0 1 10,500 "},
        {false, true, "A5,5 0 0 1 10,0 ", "A5,5 0 0 0 10,500 "},
        {true, false, "A5,5 0 1 0 10,0 ", "A5,5 0 1 1 10,500 "},
        {true, true, "A5,5 0 1 1 10,0 ", "A5,5 0 1 0 10,500 "},
    };
    for (Case const& c : cases) {
        Path path(Point(0, 0), black);
        path.arcTo(5, 5, 0, c.large_arc, c.sweep, Point(10, 0));
        EXPECT_EQ(path.toString(kept), pathLine("M0,0 " + std::string(c.kept)));
        EXPECT_EQ(path.toString(demo_layout), pathLine("M0,500 " + std::string(c.reversed)));
    }
}

// SVG draws no arc of an infinite or NaN radius: the arc is written as the
// straight segment to its end, as SVG draws an arc of radius 0, so what
// follows still starts there. A radius that overflows once scaled is one of
// them. A turn that is not finite is written 0; a negative zero, "0".
TEST(Path, ArcsThatSvgCannotDrawAreWrittenAsItDrawsThem) {
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    Layout const unit(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    Layout const grown(Dimensions(100, 100), Layout::TopLeft, 2.5, Point(0, 0));
    struct Case {
        double rx, ry, rotation;
        Layout const& layout;
        char const* arc;
    } const cases[] = {
        {inf, 5, 0, unit, "L10,20 "},
        {5, -inf, 0, unit, "L10,20 "},
        {nan, 5, 0, unit, "L10,20 "},
        {5, -nan, 30, unit, "L10,20 "},
        {1e308, 5, 0, grown, "L25,50 "},
        {5, 1e308, 0, unit, "A5,1e+308 0 0 1 10,20 "},
        {0, 5, 30, unit, "A0,5 30 0 1 10,20 "},
        {-0.0, -0.0, -0.0, unit, "A0,0 0 0 1 10,20 "},
        {5, 5, inf, unit, "A5,5 0 0 1 10,20 "},
        {5, 5, nan, unit, "A5,5 0 0 1 10,20 "},
        {5, 5, -nan, demo_layout, "A5,5 0 0 0 10,480 "},
        {5, 5, -0.0, demo_layout, "A5,5 0 0 0 10,480 "},
        {5, 5, 1e-300, demo_layout, "A5,5 -1e-300 0 0 10,480 "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.arc);
        Path path(Point(0, 0), black);
        path.arcTo(c.rx, c.ry, c.rotation, false, true, Point(10, 20)).lineTo(Point(1, 1));
        std::string const d = path.toString(c.layout);
        std::string const start = &c.layout == &demo_layout ? "M0,500 " : "M0,0 ";
        std::string const next = &c.layout == &demo_layout ? "L1,499 " : &c.layout == &grown ? "L2.5,2.5 " : "L1,1 ";
        EXPECT_NE(d.find("d=\"" + start + c.arc + next + "\""), std::string::npos) << d;
    }
}

// An offset moves the arcs' ends and the smooth curves' points, never the
// radii or the turn.
TEST(Path, AnOffsetMovesTheEndsOfArcsButNotTheirRadiiOrTurn) {
    Layout const unit(Dimensions(200, 100), Layout::TopLeft, 1, Point(0, 0));
    Path path = arcsAndSmoothCurves();
    path.moveTo(Point(1, 2)).lineTo(Point(3, 4)).quadTo(Point(5, 6), Point(7, 8));
    path.cubicTo(Point(9, 10), Point(11, 12), Point(13, 14)).close();
    path.offset(Point(5, -10));
    EXPECT_EQ(path.toString(unit), pathLine("M15,10 A30,15 20 0 1 55,30 S65,40 75,30 T85,20 A8,4 0 1 0 95,10 "
                                            "M6,-8 L8,-6 Q10,-4 12,-2 C14,0 16,2 18,4 Z "));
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
