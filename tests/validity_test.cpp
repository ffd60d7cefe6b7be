// The files validate against the SVG 1.1 DTD, which the system's XML catalog
// resolves: xmllint runs with --nonet, so nothing can be fetched instead.
#include <svg_writer/svg.hpp>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace svg;
using test_support::runProgram;
using test_support::TempDir;

test_support::ProgramRun validate(TempDir const& dir, std::string const& file_name) {
    return runProgram(dir.path(), {SVG_XMLLINT_PATH, "--noout", "--valid", "--nonet", file_name});
}

// Every shape and paint of the library, under a layout that flips and scales:
// each palette entry (and one outside it) as fill and stroke, strokes written
// and left out, both constructors of the shapes that have two, a path with
// every command, fonts and labels with awkward text.
Document everyShapeAndPaint(std::string const& path) {
    Document document(path, Layout(Dimensions(640, 480), Layout::BottomRight, 1.5, Point(2, 3)),
                      Frame().withViewBox().withTitle("a < b & c").withDesc("every shape").withIdPrefix("v-"));
    for (std::int32_t value = -1; value <= 15; ++value) {
        auto const palette = static_cast<Color::Defaults>(value);
        Polyline both(Fill(palette), Stroke(value * 0.25, Color(palette)));
        both << Point(value, 0) << Point(value, 100) << Point(value + 50, 50);
        Polyline stroke_only(Stroke(1, Color(palette)));
        stroke_only << Point(0, value);
        document << both << stroke_only;
        document << Text(Point(value, value), "label " + std::to_string(value), Fill(palette), Font(value, "Verdana"),
                         Stroke(value % 2 == 0 ? -1 : 0.5, Color(palette)));
        Stroke const outline(value % 2 == 0 ? -1 : 0.5, Color(palette));
        document << Circle(Point(value, value), value, Fill(palette), outline)
                 << Ellipse(Point(value, 0), value, 2 * value, Fill(palette), outline)
                 << Rectangle(Point(value, value), -value, value, Fill(palette), outline)
                 << Line(Point(0, 0), Point(value, value), outline);
        Polygon polygon(Fill(palette), outline);
        polygon << Point(0, 0) << Point(value, 0) << Point(0, value);
        Path path(Point(value, value), Fill(palette), outline);
        path.lineTo(Point(0, 0)).quadTo(Point(1, 2), Point(3, 4)).cubicTo(Point(5, 6), Point(7, 8), Point(9, 0));
        path.moveTo(Point(20, 20)).close();
        document << polygon << Polygon(outline) << path << Path(Point(1, 1), outline);
    }
    Color custom(Color::Black);
    custom.assign(-5, 300, 0);
    document << Polyline(Fill(Color::Red), Stroke(std::numeric_limits<double>::quiet_NaN(), custom));
    document << Polyline(Stroke(-1, Color(Color::Black)));
    struct Label {
        char const* content;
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
    Weight const weights[] = {Weight::Normal, Weight::Bold, Weight::Bolder, Weight::Lighter, Weight(100),
                              Weight(900), Weight(450)};
    FontStyle const styles[] = {FontStyle::Normal, FontStyle::Italic, FontStyle::Oblique};
    Decoration const decorations[] = {Decoration::None, Decoration::Underline, Decoration::Overline,
                                      Decoration::LineThrough};
    Anchor const anchors[] = {Anchor::Start, Anchor::Middle, Anchor::End};
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const opacities[] = {0.5, 1.7, -0.2, nan, 0, 1, -0.0};
    for (std::size_t i = 0; i < 7; ++i) {
        Fill const fill = Fill(i == 3 ? Color::Transparent : Color::Orange).withOpacity(opacities[i]).withRule(rules[i % 2]);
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
        document << Text(Point(20, 250), "styled", fill, font, stroke)
                        .withAnchor(anchors[i % 3])
                        .withRotation(i == 3 ? nan : 30 * static_cast<double>(i));
    }

    // Ids, classes, the element's opacity, titles and descriptions on every kind of shape.
    Stroke const pen(1, Color(Color::Black));
    std::string const awkward = "a < b & \"c\" \xC3\xA9";
    double const element_opacities[] = {0.5, 1.7, -0.2, nan};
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
    return document;
}

TEST(Validity, TheDemosFile) {
    TempDir dir;
    ASSERT_EQ(runProgram(dir.path(), {SVG_DEMO_PATH}).exit_status, 0);
    auto const run = validate(dir, "my_svg.svg");
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

TEST(Validity, EveryShapeAndPaint) {
    TempDir dir;
    ASSERT_TRUE(everyShapeAndPaint(dir / "every.svg").save());
    auto const run = validate(dir, "every.svg");
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

// A shape of a program's own that writes an attribute the DTD does not declare.
class UndeclaredAttribute : public Shape {
public:
    UndeclaredAttribute() : Shape(Fill(Color::Transparent), Stroke(-1, Color(Color::Black))) {}
    std::string toString(Layout const&) const override {
        return elemStart("polyline") + attribute("points", "") + attribute("bogus", 1) + emptyElemEnd();
    }
    void offset(Point const&) override {}
};

TEST(Validity, AnUndeclaredAttributeFails) {
    // Shows that the DTD is really read: a well-formed file that breaks it is refused.
    TempDir dir;
    Document document(dir / "invalid.svg", Layout(Dimensions(10, 10), Layout::TopLeft, 1, Point(0, 0)));
    document << UndeclaredAttribute();
    ASSERT_TRUE(document.save());
    auto const run = validate(dir, "invalid.svg");
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.output.find("No declaration for attribute bogus"), std::string::npos) << run.output;
}

/// A shape of a program's own that writes its id by hand, unchecked.
class HandWrittenId : public Shape {
public:
    explicit HandWrittenId(std::string name)
        : Shape(Fill(Color::Transparent), Stroke(-1, Color(Color::Black))), name_(std::move(name)) {}
    std::string toString(Layout const&) const override {
        return elemStart("circle") + attribute("id", name_) + attribute("r", 1) + emptyElemEnd();
    }
    void offset(Point const&) override {}

private:
    std::string name_;
};

TEST(Validity, IdsTheLibraryRefusesFailByHand) {
    // Shows that the DTD checks what Id and the document refuse: an id that is
    // not a name, and an id given twice.
    struct Case {
        char const* what;
        std::vector<std::string> ids;
        std::string message;
    } const cases[] = {
        {"an id starting with a digit", {"1part"}, "Syntax of value for attribute id of circle is not valid"},
        {"an id given twice", {"dot-1", "dot-1"}, "ID dot-1 already defined"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Document document(dir / "ids.svg", Layout(Dimensions(10, 10), Layout::TopLeft, 1, Point(0, 0)));
        for (std::string const& id : c.ids) document << HandWrittenId(id);
        ASSERT_TRUE(document.save());
        auto const run = validate(dir, "ids.svg");
        EXPECT_NE(run.exit_status, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // Distinct names written the same way pass: the failures above are the ids'.
    TempDir dir;
    Document document(dir / "ids.svg", Layout(Dimensions(10, 10), Layout::TopLeft, 1, Point(0, 0)));
    document << HandWrittenId("part1") << HandWrittenId("dot-1");
    ASSERT_TRUE(document.save());
    auto const run = validate(dir, "ids.svg");
    EXPECT_EQ(run.exit_status, 0) << run.output;
}

}  // namespace
