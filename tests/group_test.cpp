// Groups and links: their lines under every origin, the copies they keep, the
// ids inside them, links inside links, and the xlink declaration.
#include <svg_writer/svg.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace svg;

// With the origin at the bottom left, a height of 500 and a scale of 1, x is written unchanged and
// a point's y becomes 500 - y. The expected strings built on L follow from that rule.
Layout const L(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
Stroke const pen(1, Color(Color::Black));
// The negative width stands for no stroke: shapes drawn with it are expected without stroke-width
// or stroke attributes, as in blue_dot.
Stroke const none(-1, Color(Color::Black));

// prolog, one of the two root lines, the children's lines and "</svg>\n", joined in that order,
// make the whole text of a document. A change to the header the library writes has to be made in
// these constants too.
std::string const prolog =
    "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
std::string const root =
    "<svg width=\"500px\" height=\"500px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" >\n";
// Same root as above plus the xlink namespace, placed after version. Documents that hold a link
// are compared with this one.
std::string const root_with_xlink =
    "<svg width=\"500px\" height=\"500px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" >\n";

// The rectangle is given by its bottom-left corner, but SVG wants the top edge, so the height is
// subtracted as well: y = 500 - 100 - 20 = 380.
std::string const green_rect =
    "\t<rect x=\"100\" y=\"380\" width=\"50\" height=\"20\" fill=\"rgb(0,128,0)\" stroke-width=\"1\" "
    "stroke=\"rgb(0,0,0)\" />\n";
// A circle is placed by its centre, so only the flip applies: cy = 500 - 50 = 450.
std::string const blue_dot = "\t<circle cx=\"450\" cy=\"450\" r=\"10\" fill=\"rgb(0,0,255)\" />\n";

Rectangle greenRect() { return Rectangle(Point(100, 100), 50, 20, Fill(Color::Green), pen); }
Circle blueDot() { return Circle(Point(450, 50), 10, Fill(Color::Blue), none); }

Link exampleLink() {
    // The ampersand in the address is there to be escaped: the tests expect it written as &amp; in
    // xlink:href.
    Link link(Url("https://example.org/?q=a&b"));
    link.title = "Example";
    link.target = "_blank";
    link << blueDot();
    return link;
}

// ---- Lines ----

TEST(Group, WritesTheExampleLines) {
    // Flipping y reverses the sense of a rotation and moves its centre, so 30 degrees about (100,
    // 100) is written as -30 about (100, 400). The steps keep the order in which they were
    // chained, and the zero y shift is written as 0, not -0.
    Group part(Transform().rotate(30, Point(100, 100)).translate(10, 0));
    part.id = Id("part");
    part << greenRect();
    EXPECT_EQ(part.toString(L),
              "\t<g id=\"part\" transform=\"rotate(-30 100 400) translate(10 0)\" >\n" + green_rect + "\t</g>\n");

    // A scale about a point is written as three steps: move the centre to the origin, scale, and
    // move back. The centre (250, 0) becomes (250, 500) under L. The line inside keeps its own x
    // values, 300 and 350, because the mirroring is left to the transform attribute.
    Group mirror(Transform().scale(-1, 1, Point(250, 0)));
    mirror << Line(Point(300, 100), Point(350, 100), Stroke(1, Color(Color::Blue)));
    EXPECT_EQ(mirror.toString(L),
              "\t<g transform=\"translate(250 500) scale(-1 1) translate(-250 -500)\" >\n"
              "\t<line x1=\"300\" y1=\"400\" x2=\"350\" y2=\"400\" fill=\"none\" stroke-width=\"1\" "
              "stroke=\"rgb(0,0,255)\" />\n"
              "\t</g>\n");
}

TEST(Group, WritesItsAttributesInOrderAndItsTitleFirst) {
    struct Case {
        char const* what;
        Group group;
        std::string text;
    };
    // The attribute order is id, class, opacity, transform, and title comes before desc whatever
    // was set. An opacity of 7 is clamped to 1, while NaN drops the attribute. A zero scale draws
    // nothing but is still written, so it is not mistaken for a missing transform.
    Case const cases[] = {
        {"empty", Group(), "\t<g >\n\t</g>\n"},
        {"every property",
         Group(Transform().translate(1, 2))
             .withId(Id("g1"))
             .withClasses("layer \"a\"")
             .withOpacity(0.5)
             .withTitle("x < y")
             .withDesc("d & e"),
         "\t<g id=\"g1\" class=\"layer &quot;a&quot;\" opacity=\"0.5\" transform=\"translate(1 -2)\" >\n"
         "\t<title>x &lt; y</title>\n\t<desc>d &amp; e</desc>\n\t</g>\n"},
        {"opacity clamped", Group().withOpacity(7), "\t<g opacity=\"1\" >\n\t</g>\n"},
        {"NaN opacity omitted", Group().withOpacity(std::nan("")), "\t<g >\n\t</g>\n"},
        {"desc alone", Group().withDesc("only"), "\t<g >\n\t<desc>only</desc>\n\t</g>\n"},
        {"zero scale written", Group(Transform().scale(0)),
         "\t<g transform=\"translate(0 500) scale(0 0) translate(0 -500)\" >\n\t</g>\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.group.toString(L), c.text);
    }
}

TEST(Group, MapsItsTransformUnderEveryOrigin) {
    struct Case {
        Layout::Origin origin;
        // One flipped axis reverses the angle, and two flips restore it: -30 for BottomLeft and
        // TopRight, 30 for TopLeft and BottomRight. The translation changes sign along each
        // flipped axis. A right-hand origin also mirrors the rectangle by its far edge: x = 500 -
        // 100 - 50 = 350.
        std::string transform, rect;
    } const cases[] = {
        {Layout::BottomLeft, "rotate(-30 100 400) translate(10 -20)", "x=\"100\" y=\"380\""},
        {Layout::TopLeft, "rotate(30 100 100) translate(10 20)", "x=\"100\" y=\"100\""},
        {Layout::TopRight, "rotate(-30 400 100) translate(-10 20)", "x=\"350\" y=\"100\""},
        {Layout::BottomRight, "rotate(30 400 400) translate(-10 -20)", "x=\"350\" y=\"380\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.transform);
        Layout const layout(Dimensions(500, 500), c.origin, 1, Point(0, 0));
        Group group(Transform().rotate(30, Point(100, 100)).translate(10, 20));
        group << greenRect();
        std::string const text = group.toString(layout);
        // Compares the opening tag alone, up to the first line break, so that the child's line can
        // be checked separately below.
        EXPECT_EQ(text.substr(0, text.find('\n')), "\t<g transform=\"" + c.transform + "\" >");
        EXPECT_NE(text.find("<rect " + c.rect + " width=\"50\" height=\"20\" "), std::string::npos) << text;
    }
}

TEST(Group, NestsWithOneTabALineAndEveryKindOfChild) {
    // The scale has no centre of its own, so it is taken about the user origin (0, 0), which L
    // maps to (0, 500).
    Group inner(Transform().scale(2));
    inner << Text(Point(1, 2), "a&b", Fill(Color::Black), Font(10, "Verdana"), none);
    Group outer;
    outer << greenRect() << inner << exampleLink();
    std::string const text = outer.toString(L);
    // Lines inside nested groups get the same single tab as the outer ones, so depth adds no
    // indentation. The inner group's scale of 2 leaves its text at font size 10, since that
    // scaling belongs to the transform attribute and not to the child's own numbers.
    EXPECT_EQ(text, "\t<g >\n" + green_rect +
                        "\t<g transform=\"translate(0 500) scale(2 2) translate(0 -500)\" >\n"
                        "\t<text x=\"1\" y=\"498\" fill=\"rgb(0,0,0)\" font-size=\"10\" font-family=\"Verdana\" "
                        ">a&amp;b</text>\n"
                        "\t</g>\n"
                        "\t<a xlink:href=\"https://example.org/?q=a&amp;b\" target=\"_blank\" >\n"
                        "\t<title>Example</title>\n" +
                        blue_dot + "\t</a>\n\t</g>\n");
    // The link is a direct child of outer, added after inner, so outer reports it and inner does
    // not.
    EXPECT_TRUE(outer.holdsLink());
    EXPECT_FALSE(inner.holdsLink());
}

// A shape of the caller's own, which writes what its toString writes under
// the layout it is given.
class Mark : public Shape {
public:
    Mark() : Shape(Fill(Color::Red), pen) {}
    std::string toString(Layout const& layout) const override {
        // Writing the layout's height into the line shows which layout reached the shape. If a
        // container passed on anything other than the 500 high L, the text would differ.
        return "\t<mark h=\"" + std::to_string(static_cast<int>(layout.dimensions.height)) + "\"/>\n";
    }
    // A mark has no position, so there is nothing to move.
    void offset(Point const&) override {}
};

TEST(Group, HoldsACallersOwnShape) {
    std::string const mark = "\t<mark h=\"500\"/>\n";
    Group group;
    // The Mark is a temporary that is gone after this statement, so the group has to keep one of
    // its own, with its overridden toString intact, for the later toString calls to print it.
    group << Mark();
    Link link(Url("https://example.org/"));
    link << Mark() << group;
    Document document("unused.svg", L);
    // The link makes the document declare xlink, which is why the expected text uses
    // root_with_xlink although marks and plain groups need no such declaration.
    document << Mark() << group << link;
    std::string const group_lines = "\t<g >\n" + mark + "\t</g>\n";
    std::string const link_lines =
        "\t<a xlink:href=\"https://example.org/\" >\n" + mark + group_lines + "\t</a>\n";
    struct Case {
        char const* where;
        std::string written, expected;
    } const cases[] = {
        {"alone", Mark().toString(L), mark},
        {"in a group", group.toString(L), group_lines},
        {"in a link, and in a group in it", link.toString(L), link_lines},
        {"in a document", document.toString(),
         prolog + root_with_xlink + mark + group_lines + link_lines + "</svg>\n"},
    };
    for (Case const& test : cases) EXPECT_EQ(test.written, test.expected) << test.where;
}

// ---- Copies ----

TEST(Group, KeepsItsChildrenAsTheyWereWhenAdded) {
    Rectangle rect = greenRect();
    Group inner;
    inner << rect;
    // Changed between the two insertions on purpose: inner already holds the green rectangle 50
    // wide, while group below receives the red one 999 wide.
    rect.width = 999;
    rect.fill = Fill(Color::Red);
    Group group;
    group << inner << rect;
    inner << blueDot();  // after the copy: reaches neither group nor document
    // The nested group shows the rectangle as it was first added, followed by the changed one. The
    // blue dot is absent because it joined inner after group had taken its copy.
    std::string const expected = "\t<g >\n\t<g >\n" + green_rect +
                                 "\t</g>\n\t<rect x=\"100\" y=\"380\" width=\"999\" height=\"20\" "
                                 "fill=\"rgb(255,0,0)\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" />\n\t</g>\n";
    EXPECT_EQ(group.toString(L), expected);

    Document document("unused.svg", L);
    document << group;
    // Children, transform and title are all changed after the document took the group, and none of
    // these changes may show up in the document's text.
    group << blueDot();
    group.transform.translate(5, 5);
    group.title = "later";
    EXPECT_EQ(document.toString(), prolog + root + expected + "</svg>\n");

    Group const copy = group;  // copies share the children, which never change
    EXPECT_EQ(copy.toString(L), group.toString(L));
}

// ---- Ids ----

TEST(GroupIds, ArePrefixedAtEveryDepth) {
    // Containers copy what they are given, so each one gets its id and children before it is added
    // to the next. The result is four levels: link, outer, inner and rectangle.
    Group inner;
    inner.id = Id("inner");
    inner << greenRect().withId(Id("r"));
    Link link(Url("#top"));
    link.id = Id("l");
    Group outer;
    outer.id = Id("outer");
    outer << inner;
    link << outer;
    Document document("unused.svg", L, Frame().withIdPrefix("p-"));
    // The prefix belongs to the document's frame, so it is applied to the link and to everything
    // nested in it when the document writes them.
    document << link;
    std::string const text = document.toString();
    for (char const* id : {"id=\"p-l\" ", "id=\"p-outer\" ", "id=\"p-inner\" ", "id=\"p-r\" "})
        EXPECT_NE(text.find(id), std::string::npos) << id;
    EXPECT_EQ(link.toString(L).find("p-"), std::string::npos);  // alone: no document, no prefix
}

TEST(GroupIds, ADuplicateAnywhereThrowsAndChangesNothing) {
    auto groupWith = [](char const* group_id, char const* child_id) {
        Group group;
        // An empty group_id leaves the group without an id, so that a case can clash through the
        // child alone.
        if (*group_id != '\0') group.id = Id(group_id);
        group << greenRect().withId(Id(child_id));
        return group;
    };
    // Wrapping the insertion in a function delays it until the loop has a new document to add to
    // and EXPECT_THROW is there to catch the exception.
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
    };
    // Some cases clash with the id "a" that the loop writes first. Others carry the same id twice
    // within themselves, so comparing new ids with those already in the document would not be
    // enough to catch them.
    std::vector<Case> const cases = {
        {"group id written before", [&](Document& d) { d << groupWith("a", "fresh"); }},
        {"child id written before", [&](Document& d) { d << groupWith("", "a"); }},
        {"twice in one group", [&](Document& d) { d << groupWith("fresh", "fresh"); }},
        {"group and its nested child",
         [&](Document& d) {
             Group outer;
             outer.id = Id("x");
             outer << groupWith("", "x");
             d << outer;
         }},
        {"across two nested groups",
         [&](Document& d) {
             Group outer;
             outer << groupWith("", "y") << groupWith("", "y");
             d << outer;
         }},
        {"inside a link",
         [&](Document& d) {
             // The "#a" in the address is a reference and not an id. The clash comes from the
             // rectangle inside, whose id is "a".
             Link link(Url("#a"));
             link << groupWith("", "a");
             d << link;
         }},
        {"a link's own id", [&](Document& d) { d << Link(Url("#")).withId(Id("a")); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", L);
        document << blueDot().withId(Id("a"));
        std::string const before = document.toString();
        EXPECT_THROW(c.add(document), DuplicateId);
        // Comparing the whole text shows that no part of the refused group was written, even where
        // the clash lies deep inside it.
        EXPECT_EQ(document.toString(), before);
        // The ids of the refused group stay free.
        EXPECT_NO_THROW(document << blueDot().withId(Id("fresh")) << blueDot().withId(Id("x")));
    }
}

TEST(GroupIds, AShapeAfterAGroupSeesTheGroupsIds) {
    Group group;
    group << greenRect().withId(Id("inside"));
    Document document("unused.svg", L);
    document << group;
    // Ids of nested children are recorded in the document along with the group, so a later
    // top-level shape clashes with them too.
    EXPECT_THROW(document << blueDot().withId(Id("inside")), DuplicateId);
}

// ---- Links ----

TEST(Link, WritesItsAttributesInOrder) {
    EXPECT_EQ(exampleLink().toString(L), "\t<a xlink:href=\"https://example.org/?q=a&amp;b\" target=\"_blank\" >\n"
                                         "\t<title>Example</title>\n" +
                                             blue_dot + "\t</a>\n");
    // The setters are called in a different order from the one written: xlink:href and target come
    // after class and before opacity. The opacity of -1 is clamped to 0, and the rotation without
    // a centre turns about the user origin, written as (0, 500).
    Link full(Url("a\"b<c"));
    full.withId(Id("k")).withClasses("c").withOpacity(-1).withTitle("t").withDesc("d");
    full.withTarget("new-tab:2").withTransform(Transform().rotate(90));
    EXPECT_EQ(full.toString(L),
              "\t<a id=\"k\" class=\"c\" xlink:href=\"a&quot;b&lt;c\" target=\"new-tab:2\" opacity=\"0\" "
              "transform=\"rotate(-90 0 500)\" >\n\t<title>t</title>\n\t<desc>d</desc>\n\t</a>\n");
}

// The document type takes a target only as a name token.
TEST(Link, TakesATargetOnlyWhenItIsANameToken) {
    // A name token may begin with a digit, as in "2nd", and may hold dots, colons, hyphens and
    // underscores.
    for (char const* target : {"_blank", "_self", "_parent", "_top", "results", "frame-2", "a.b", "x:y", "2nd"}) {
        SCOPED_TRACE(target);
        Link link(Url("#top"));
        EXPECT_NO_THROW(link.withTarget(target));
        EXPECT_NE(link.toString(L).find(std::string(" target=\"") + target + "\" "), std::string::npos);
    }
    // Spaces, slashes, quotes, markup characters and a tab are refused, and so is the non-ASCII
    // letter given here as two UTF-8 bytes. The hex escape ends at the n that follows, which is
    // not a hex digit.
    for (char const* target : {"my window", "a&b", "x/y", "\"q\"", "tab\t", "f\xc3\xaanetre", "<", "#top"}) {
        SCOPED_TRACE(target);
        Link link(Url("#top"));
        // A valid target is set first so that the check after the failed call can tell an
        // untouched value from one that was cleared or overwritten.
        link.withTarget("_blank");
        EXPECT_THROW(link.withTarget(target), std::invalid_argument);
        EXPECT_EQ(link.target, "_blank");

        // Set directly, it is refused where it would be written, and the document stays as it was.
        link.target = target;
        Document document("unused.svg", L);
        std::string const before = document.toString();
        EXPECT_THROW(document << link, std::invalid_argument);
        // The cast to void marks the unused text as deliberate, since the exception is what
        // matters here.
        EXPECT_THROW(static_cast<void>(link.toString(L)), std::invalid_argument);
        EXPECT_EQ(document.toString(), before);
    }
}

TEST(Link, RefusesALinkInsideAtAnyDepth) {
    Link outer(Url("https://example.org/"));
    outer << greenRect();
    std::string const before = outer.toString(L);

    // The link is hidden one and two groups deep. Adding such a group to outer has to fail at
    // once, at the insertion, rather than later when the text is written.
    Group holding;
    holding << exampleLink();
    Group deeper;
    deeper << holding;
    EXPECT_THROW(outer << exampleLink(), std::invalid_argument);
    EXPECT_THROW(outer << holding, std::invalid_argument);
    EXPECT_THROW(outer << deeper, std::invalid_argument);
    EXPECT_EQ(outer.toString(L), before);

    // Shows that it is the nested link that is refused and not groups as such.
    Group plain;
    plain << blueDot();
    EXPECT_NO_THROW(outer << plain);
}

// A use holds only its symbol's name: the document, which knows the symbol,
// refuses a use inside a link of one that holds a link, itself, in a group
// or through a use of its own, at any depth.
TEST(Link, RefusesALinkThroughAUseOfASymbol) {
    // The empty Symbol made here lends its id and nothing more. What the use draws depends on the
    // symbol of that name in the document it is added to.
    auto const use = [](char const* symbol) { return Use(Symbol(Id(symbol)), Point(1, 1)); };
    // The fixed id "fresh" lets the loop below check that a refused link gives its id back.
    auto const link = [](auto const& child) {
        Link made(Url("#top"));
        made.withId(Id("fresh"));
        made << child;
        return made;
    };
    auto const group = [](auto const& child) {
        Group made;
        made << child;
        return made;
    };
    auto const symbols = [&](Document& d) {
        // Gives the clipped use in the cases below a clip path that the document knows.
        ClipPath area(Id("area"));
        area << greenRect();
        d << area;
        // Builds a chain of symbols: "twice" uses "through", which uses "direct", which holds the
        // link, with groups in between in places. Finding the link from "twice" takes two further
        // steps through uses. "plain" is the counterpart without a link.
        d << (Symbol(Id("direct")) << exampleLink()) << (Symbol(Id("grouped")) << group(group(exampleLink())))
          << (Symbol(Id("through")) << group(use("direct"))) << (Symbol(Id("twice")) << use("through"))
          << (Symbol(Id("plain")) << greenRect());
        // Elements drawn again by id: one that holds a link, one that is one, one plain.
        Group holder;
        // withId returns the group itself, so the link is added to holder and not to a copy.
        holder.withId(Id("holder")) << exampleLink();
        Link linked(Url("#top"));
        linked.withId(Id("linked")) << greenRect();
        d << holder << linked << blueDot().withId(Id("dot"));
    };
    // Refers to an element by its id instead of naming a symbol, so the search for links has to
    // look into ordinary groups and links as well.
    auto const again = [](char const* element) { return Use(Ref(Id(element)), Point(1, 1)); };
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
    };
    // These cases vary how the use reaches a link and where the enclosing link sits: at the top,
    // inside groups, in a symbol or in a pattern. The last two draw an ordinary element again,
    // once a group that holds a link and once a link itself.
    Case const refused[] = {
        {"a use of a symbol holding a link", [&](Document& d) { d << link(use("direct")); }},
        {"one holding it in a group", [&](Document& d) { d << link(use("grouped")); }},
        {"one holding it through a use", [&](Document& d) { d << link(use("through")); }},
        {"one holding it through two uses", [&](Document& d) { d << link(use("twice")); }},
        {"a clipped use", [&](Document& d) { d << link(use("direct").withClip(ClipPath(Id("area")))); }},
        {"a use deep in groups in a link", [&](Document& d) { d << link(group(group(use("direct")))); }},
        {"a link in a group", [&](Document& d) { d << group(group(link(use("twice")))); }},
        {"in a symbol's link", [&](Document& d) { d << (Symbol(Id("fresh-symbol")) << link(use("direct"))); }},
        {"in a pattern's link",
         [&](Document& d) { d << (Pattern(Id("fresh-pattern"), Point(0, 0), 5, 5) << link(use("grouped"))); }},
        {"a use of a group holding a link", [&](Document& d) { d << link(again("holder")); }},
        {"a use of a link", [&](Document& d) { d << link(group(again("linked"))); }},
    };
    for (Case const& c : refused) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", L);
        // A new document gets all the definitions for each case, so one case cannot influence the
        // next.
        symbols(document);
        std::string const before = document.toString();
        EXPECT_THROW(c.add(document), std::invalid_argument);
        EXPECT_EQ(document.toString(), before);
        // What was refused left no id and no definition behind.
        EXPECT_NO_THROW(document << blueDot().withId(Id("fresh")) << Symbol(Id("fresh-symbol"))
                                 << Pattern(Id("fresh-pattern"), Point(0, 0), 5, 5));
    }
    // The counterparts of the refused cases: a use that leads to a link is fine as long as no link
    // encloses it, and a link may hold a use that leads to none.
    Case const accepted[] = {
        {"a use of a plain symbol in a link", [&](Document& d) { d << link(use("plain")); }},
        {"a use of a symbol holding a link, outside any", [&](Document& d) { d << group(use("twice")); }},
        {"in a pattern outside a link",
         [&](Document& d) { d << (Pattern(Id("fresh-pattern"), Point(0, 0), 5, 5) << use("direct")); }},
        {"in a symbol used outside a link",
         [&](Document& d) { d << (Symbol(Id("fresh-symbol")) << use("direct")) << use("fresh-symbol"); }},
        {"a use of a plain element in a link", [&](Document& d) { d << link(again("dot")); }},
        {"a use of a link outside any", [&](Document& d) { d << group(again("linked")) << again("holder"); }},
    };
    for (Case const& c : accepted) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", L);
        symbols(document);
        std::string const before = document.toString();
        EXPECT_NO_THROW(c.add(document));
        // Guards against an insertion that succeeds without writing anything.
        EXPECT_NE(document.toString(), before);
    }
}

// A group, a use and a link write the paint they hand down as a shape writes
// its own: widths, dashes and sizes scaled by the size of the scale, the same
// under every origin, after their own attributes.
TEST(PaintForChildren, IsWrittenOnGroupsUsesAndLinksUnderEveryLayout) {
    // run is the stretch of attributes expected at that scale. At 2.5 the width 2 becomes 5, the
    // dashes 3,1 become 7.5,2.5 and the font size 10 becomes 25. At -1 the numbers equal those at
    // 1, because a negative width or size would make no sense.
    struct Scaled {
        double scale;
        std::string run;
    } const scales[] = {
        {1, "fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\" stroke-width=\"2\" stroke=\"rgb(0,0,255)\" "
            "stroke-dasharray=\"3,1\" font-size=\"10\" font-family=\"Verdana\" font-weight=\"bold\" "},
        {2.5, "fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\" stroke-width=\"5\" stroke=\"rgb(0,0,255)\" "
              "stroke-dasharray=\"7.5,2.5\" font-size=\"25\" font-family=\"Verdana\" font-weight=\"bold\" "},
        {-1, "fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\" stroke-width=\"2\" stroke=\"rgb(0,0,255)\" "
             "stroke-dasharray=\"3,1\" font-size=\"10\" font-family=\"Verdana\" font-weight=\"bold\" "},
    };
    // Takes its argument by value, so the caller's object stays unpainted, and serves groups,
    // links and uses alike because they share these setters.
    auto const paint = [](auto made) {
        made.withFill(Fill(Color::Red).withOpacity(0.5))
            .withStroke(Stroke(2, Color(Color::Blue)).withDash({3, 1}))
            .withFont(Font(10, "Verdana").withWeight(Weight::Bold));
        return made;
    };
    for (Layout::Origin const origin :
         {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight}) {
        for (Scaled const& s : scales) {
            SCOPED_TRACE(std::to_string(origin) + " at scale " + std::to_string(s.scale));
            Layout const layout(Dimensions(100, 100), origin, s.scale, Point(0, 0));
            // Opacity is set before the paint but expected after it, so the written order does not
            // depend on the order of the calls.
            EXPECT_EQ(paint(Group().withOpacity(0.5)).toString(layout),
                      "\t<g " + s.run + "opacity=\"0.5\" >\n\t</g>\n");
            Link link(Url("#top"));
            link.withTarget("_top");
            EXPECT_EQ(paint(link).toString(layout),
                      "\t<a xlink:href=\"#top\" target=\"_top\" " + s.run + ">\n\t</a>\n");
            // The use's position differs from origin to origin, so the text up to the end of its y
            // attribute is cut away. The inner find locates y, the outer one finds the closing
            // quote and space after it, and adding 2 steps over those two characters.
            std::string const use = paint(Use(Symbol(Id("s")), Point(0, 0))).toString(layout);
            EXPECT_EQ(use.substr(use.find("\" ", use.find(" y=")) + 2), s.run + "/>\n");
        }
    }
    // Left unset, nothing is written: the lines of today.
    EXPECT_EQ(Group().toString(L), "\t<g >\n\t</g>\n");
}

// The paint servers a container names are checked as a shape's: an unknown
// one, or one in the user space inside a symbol, is refused and leaves the
// document as it was.
TEST(PaintForChildren, ChecksThePaintServersItNames) {
    // sky is the one paint server the document knows. Both kinds of refusal below are measured
    // against the text taken right after it was added.
    Document document("unused.svg", L);
    LinearGradient const sky(Id("sky"), Point(0, 0), Point(1, 0));
    document << sky;
    std::string const before = document.toString();
    EXPECT_THROW(document << Group().withFill(Fill(Ref(Id("nowhere")))), UnknownReference);
    EXPECT_THROW(document << Use(Symbol(Id("s")), Point(0, 0)).withStroke(Stroke(1, Ref(Id("nowhere")))),
                 UnknownReference);
    Symbol mark(Id("mark"));
    mark << (Group().withFill(Fill(sky)) << blueDot());
    // The document knows sky, so this is a different error from an unknown name: the gradient's
    // points lie in the user space, which does not fit inside a symbol. The same fill is accepted
    // on the link further down, outside any symbol.
    EXPECT_THROW(document << mark, WrongReferenceKind);
    EXPECT_EQ(document.toString(), before);
    // Inherited paint names no server, whatever it holds.
    Fill inherited = Fill::inherited();
    inherited.server = Ref(Id("nowhere"));
    EXPECT_NO_THROW(document << Group().withFill(inherited));
    document << (Link(Url("#top")).withFill(Fill(sky)) << blueDot());
    EXPECT_NE(document.toString().find("<a xlink:href=\"#top\" fill=\"url(#sky)\" >"), std::string::npos);
}

TEST(Link, RefusesAScriptUrlBeforeItExists) {
    // The scheme is recognised whatever its letter case, after a leading space, and with a tab or
    // line break inside it, since browsers ignore those characters when they read an address.
    for (char const* url : {"javascript:alert(1)", " JavaScript:x", "java\tscript:x", "jav\nascript:x",
                            "vbscript:x", "data:text/html,x"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(Link{Url(url)}, std::invalid_argument);
    }
    // unchecked is the deliberate way past this check, for callers who vouch for the address
    // themselves.
    EXPECT_NO_THROW(Link{Url::unchecked("javascript:void(0)")});
}

// ---- The xlink declaration ----

TEST(Xlink, IsDeclaredExactlyWhenALinkIsWritten) {
    Document plain("unused.svg", L);
    Group group;
    group << greenRect();
    plain << group << greenRect();
    EXPECT_EQ(plain.toString().find("xmlns:xlink"), std::string::npos);

    Document linked("unused.svg", L);
    Group holding;
    holding << exampleLink();
    linked << holding;
    // Cuts out just the root line, which follows the prolog. The link sits inside a group here, so
    // the declaration depends on nested content and not on direct children alone.
    EXPECT_EQ(linked.toString().substr(prolog.size(), root_with_xlink.size()), root_with_xlink);

    // Asking for xlink in the frame declares it even though the document holds no link, and
    // viewBox follows it in the root line.
    Document forced("unused.svg", L, Frame().withXlink(true).withViewBox());
    EXPECT_EQ(forced.toString(), prolog +
                                     "<svg width=\"500px\" height=\"500px\" xmlns=\"http://www.w3.org/2000/svg\" "
                                     "version=\"1.1\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                     "viewBox=\"0 0 500 500\" >\n</svg>\n");
}

TEST(Xlink, RefusedByTheFrameThrowsAndChangesNothing) {
    // With the declaration switched off, a link would use a prefix that the root never declares,
    // so the document refuses it, directly or inside a group, and still takes content without
    // links.
    Document document("unused.svg", L, Frame().withXlink(false));
    document << greenRect();
    std::string const before = document.toString();
    Group holding;
    holding << exampleLink();
    EXPECT_THROW(document << exampleLink(), std::logic_error);
    EXPECT_THROW(document << holding, std::logic_error);
    EXPECT_EQ(document.toString(), before);
    Group plain;
    plain << greenRect();
    EXPECT_NO_THROW(document << plain);
}

// What a container holds, and the setters keep the container's type.
static_assert(detail::is_container_child<Circle>);
// A caller's own class qualifies by deriving from Shape, with nothing further to register.
static_assert(detail::is_container_child<Mark>);
static_assert(detail::is_container_child<Group>);
static_assert(detail::is_container_child<Link>);
// Fill and Transform describe how something is drawn and are not elements, so adding one to a
// container is ruled out at compile time.
static_assert(!detail::is_container_child<Fill>);
static_assert(!detail::is_container_child<Transform>);
// If a setter returned a reference to a shared base, a chain such as Group().withFill(f) << shape
// would lose the container's own type along the way.
static_assert(std::is_same_v<decltype(Group().withId(Id("a"))), Group&>);
static_assert(std::is_same_v<decltype(Link(Url("#")).withOpacity(1)), Link&>);

}  // namespace
