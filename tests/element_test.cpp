// Ids, classes, the element's opacity, titles and descriptions on every
// shape; the frame's view box, title, description and id prefix; and the
// document's refusal of a second element with the same id.
#include <svg_writer/detail/attribute_list.hpp>
#include <svg_writer/detail/dtd.hpp>
#include <svg_writer/svg.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using namespace svg;

// Shared by most tests below: x stays as it is and y becomes 500 minus y, so a centre at (100,
// 100) is written as cx 100 and cy 400.
Layout const L(Dimensions(500, 500), Layout::BottomLeft, 1, Point(0, 0));
// The visible stroke of the tests. Where a test wants no stroke attributes at all, it uses a width
// of -1 instead.
Stroke const pen(1, Color(Color::Black));
// The trailing blank is part of the run. Expected lines are built by joining such runs, and the
// element's closing "/>" or ">" follows the last blank.
std::string const pen_run = "stroke-width=\"1\" stroke=\"rgb(0,0,0)\" ";
std::string const red_run = "fill=\"rgb(255,0,0)\" ";

std::string const prolog =
    "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
// The root of a document with layout L and a default frame. It must agree with L's dimensions, so
// change the two together.
std::string const root =
    "<svg width=\"500px\" height=\"500px\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" >\n";

// ---- Id ----

TEST(Id, AcceptsAsciiNames) {
    // Covers the two classes of characters: a letter or underscore may come first, while digits,
    // '.' and '-' are taken from the second place on.
    for (char const* name : {"a", "_", "Z", "dot-1", "A9_.-", "_1", "x.y-z_0"}) {
        SCOPED_TRACE(name);
        Id const id(name);
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.name(), name);
    }
    EXPECT_TRUE(Id().empty());
}

TEST(Id, RefusesAnythingElse) {
    // The names fail for different reasons: empty, a wrong first character, a character outside
    // the set, or bytes beyond ASCII. A colon is refused too, although XML names may hold one.
    for (char const* name : {"", "1part", "a b", "-a", ".a", "a:b", "a#b", "caf\xC3\xA9", "\xC3\xA9", "a\"b",
                             "a\nb", "a&b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Id{name}, std::invalid_argument);
    }
    // The explicit length of 3 carries the null byte into the check. Passed as a plain C string,
    // the name would end at "a" and be accepted.
    EXPECT_THROW(Id(std::string_view("a\0b", 3)), std::invalid_argument);
}

// The refusal names the id, says what an id may hold and where to get one.
TEST(Id, ARefusalSaysWhatAnIdMayHold) {
    // Two ways in must give the same message: building an Id, and building a document whose frame
    // carries the text as id prefix. The std::function wrappers give both lambdas one type so the
    // loop can hold them.
    for (auto const& make : {std::function<void()>([] { Id("a b"); }),
                             std::function<void()>([] { Document("f.svg", L, Frame().withIdPrefix("a b")); })}) {
        try {
            make();
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // throwing, so the second way is still tried.
            ADD_FAILURE() << "\"a b\" was taken";
        } catch (std::invalid_argument const& refusal) {
            std::string const message = refusal.what();
            EXPECT_NE(message.find("\"a b\""), std::string::npos) << message;
            EXPECT_NE(message.find("letters, digits, '_', '.' and '-'"), std::string::npos) << message;
            EXPECT_NE(message.find("Id::sanitized"), std::string::npos) << message;
        }
    }
}

// Replacement goes byte by byte, so a two-byte UTF-8 letter becomes two underscores. An underscore
// is put in front only when the result would start with a digit, '-' or '.': "1part" becomes
// "_1part", while " a" becomes "_a" because the replaced blank is already a valid start. An empty
// label still gives an id, "_".
TEST(Id, SanitizedReplacesEveryOtherByte) {
    struct Case {
        std::string label, id;
    } const cases[] = {
        {"Part #3", "Part__3"}, {"ok", "ok"},         {"1part", "_1part"}, {"-x", "_-x"},    {".x", "_.x"},
        {"", "_"},              {" a", "_a"},         {"#", "_"},          {"\xC3\xA9", "__"}, {"a:b", "a_b"},
        {"a.b-c_d", "a.b-c_d"}, {"x = 3 & y", "x___3___y"},
    };
    // Different labels can end up as one id: both "" and "#" give "_". A caller who sanitises
    // labels must therefore still expect DuplicateId when such shapes go into one document.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        Id const id = Id::sanitized(c.label);
        EXPECT_EQ(id.name(), c.id);
        EXPECT_NO_THROW(Id{id.name()});  // always a valid id
    }
}

TEST(Errors, AreInvalidArguments) {
    // Checked at compile time. Callers, and many tests below, catch std::invalid_argument to
    // handle these kinds together, so changing a base class would break them.
    static_assert(std::is_base_of_v<std::invalid_argument, DuplicateId>);
    static_assert(std::is_base_of_v<std::invalid_argument, UnknownReference>);
    static_assert(std::is_base_of_v<std::invalid_argument, WrongReferenceKind>);
    try {
        detail::fail<DuplicateId>("the message");
    } catch (DuplicateId const& error) {
        EXPECT_STREQ(error.what(), "the message");
    }
}

// ---- The element's properties on every shape ----

struct Properties {
    // An empty text stands for a property that is not set. The opacity needs an optional instead,
    // because 0 is a real value that must be written.
    char const* id = "";
    std::string classes;
    std::optional<double> opacity;
    std::string title, desc;
};

// Takes the shape by value, sets the properties on that copy and returns it with its concrete
// type, so toString can be called straight on the result.
template <typename Concrete>
Concrete with(Concrete shape, Properties const& p) {
    // Id refuses an empty name by throwing, so the setter is called only when there is one.
    // Classes, title and description may be set to empty text, which writes nothing.
    if (*p.id != '\0') shape.withId(Id(p.id));
    shape.withClasses(p.classes).withTitle(p.title).withDesc(p.desc);
    if (p.opacity) shape.withOpacity(*p.opacity);
    return shape;
}

// Hides the concrete shape behind one function type, so a single loop can run every property case
// against all the kinds.
struct Kind {
    char const* name;
    // Written for layout L. The write function takes a layout as well, but another one would not
    // match this text.
    std::string geometry_and_paint;  // from the geometry to the stroke run
    std::function<std::string(Properties const&, Layout const&)> write;
};

// Maps to "0,500 10,480 " under L; each point is followed by a blank, the last one too.
Polyline twoPoints() {
    Polyline polyline(pen);
    polyline << Point(0, 0) << Point(10, 20);
    return polyline;
}

// The same two points as twoPoints, with a red fill where the polyline writes fill="none". Nothing
// in the points list repeats the first point, since the element itself closes the outline.
Polygon twoPointsClosed() {
    Polygon polygon(Fill(Color::Red), pen);
    polygon << Point(0, 0) << Point(10, 20);
    return polygon;
}

// The rectangle shows how a corner is chosen: its user corner (10, 20) is the lower left, and SVG
// wants the upper left, so y is 500 - (20 + 40) = 440. For the other kinds the points map one by
// one.
std::vector<Kind> const kinds = {
    {"circle", "cx=\"100\" cy=\"400\" r=\"4\" " + red_run + pen_run,
     [](Properties const& p, Layout const& l) {
         return with(Circle(Point(100, 100), 4, Fill(Color::Red), pen), p).toString(l);
     }},
    {"ellipse", "cx=\"100\" cy=\"400\" rx=\"4\" ry=\"2\" " + red_run + pen_run,
     [](Properties const& p, Layout const& l) {
         return with(Ellipse(Point(100, 100), 4, 2, Fill(Color::Red), pen), p).toString(l);
     }},
    {"rect", "x=\"10\" y=\"440\" width=\"30\" height=\"40\" " + red_run + pen_run,
     [](Properties const& p, Layout const& l) {
         return with(Rectangle(Point(10, 20), 30, 40, Fill(Color::Red), pen), p).toString(l);
     }},
    {"line", "x1=\"0\" y1=\"500\" x2=\"10\" y2=\"480\" fill=\"none\" " + pen_run,
     [](Properties const& p, Layout const& l) {
         return with(Line(Point(0, 0), Point(10, 20), pen), p).toString(l);
     }},
    {"polyline", "points=\"0,500 10,480 \" fill=\"none\" " + pen_run,
     [](Properties const& p, Layout const& l) { return with(twoPoints(), p).toString(l); }},
    {"polygon", "points=\"0,500 10,480 \" " + red_run + pen_run,
     [](Properties const& p, Layout const& l) { return with(twoPointsClosed(), p).toString(l); }},
    {"path", "d=\"M0,500 L10,480 \" fill=\"none\" " + pen_run,
     [](Properties const& p, Layout const& l) {
         // The starting point given to the constructor becomes the M command and lineTo adds the
         // L, which is why the path needs statements of its own instead of one expression.
         Path path(Point(0, 0), pen);
         path.lineTo(Point(10, 20));
         return with(path, p).toString(l);
     }},
};

double const nan = std::numeric_limits<double>::quiet_NaN();
double const inf = std::numeric_limits<double>::infinity();

// Splits an expected element where properties can appear: id and classes before the geometry,
// opacity after the stroke, title and description inside. Each case can then be joined with any
// shape's own text.
struct PropertyCase {
    char const* what;
    Properties properties;
    std::string start;  // after "<NAME "
    std::string tail;   // after the stroke run, up to the end
    std::string inside;  // between ">" and "</NAME>", when the element is not empty
    // Decides between "/>" and a separate end tag. It is true exactly when the inside text is
    // empty, and a new case has to keep the two in step.
    bool empty_element;
};

// Opacity is clamped to [0, 1], infinities included, and a negative zero is written as plain 0; a
// NaN has no nearest bound and writes nothing. The tab in a class list is written as a character
// reference because an XML parser would turn a literal tab in an attribute into a blank.
std::vector<PropertyCase> const property_cases = {
    {"none", {}, "", "", "", true},
    {"id", {"dot-1", "", {}, "", ""}, "id=\"dot-1\" ", "", "", true},
    {"classes", {"", "point series-a", {}, "", ""}, "class=\"point series-a\" ", "", "", true},
    {"classes escaped", {"", "a\"b<c&d>e\tf", {}, "", ""}, "class=\"a&quot;b&lt;c&amp;d&gt;e&#9;f\" ", "", "", true},
    {"id and classes", {"c", "k", {}, "", ""}, "id=\"c\" class=\"k\" ", "", "", true},
    {"opacity", {"", "", 0.8, "", ""}, "", "opacity=\"0.8\" ", "", true},
    {"opacity above one", {"", "", 1.7, "", ""}, "", "opacity=\"1\" ", "", true},
    {"opacity below zero", {"", "", -0.2, "", ""}, "", "opacity=\"0\" ", "", true},
    {"opacity negative zero", {"", "", -0.0, "", ""}, "", "opacity=\"0\" ", "", true},
    {"opacity infinite", {"", "", inf, "", ""}, "", "opacity=\"1\" ", "", true},
    {"opacity minus infinity", {"", "", -inf, "", ""}, "", "opacity=\"0\" ", "", true},
    {"opacity NaN", {"", "", nan, "", ""}, "", "", "", true},
    {"opacity zero", {"", "", 0.0, "", ""}, "", "opacity=\"0\" ", "", true},
    {"title escaped", {"", "", {}, "x = 3 & y < 5", ""}, "", "", "<title>x = 3 &amp; y &lt; 5</title>", false},
    {"desc", {"", "", {}, "", "a > b"}, "", "", "<desc>a &gt; b</desc>", false},
    {"title and desc", {"", "", {}, "T", "D"}, "", "", "<title>T</title><desc>D</desc>", false},
    {"everything",
     {"e_1", "a b", 0.25, "t", "d"},
     "id=\"e_1\" class=\"a b\" ",
     "opacity=\"0.25\" ",
     "<title>t</title><desc>d</desc>",
     false},
};

TEST(Element, PropertiesOnEveryShape) {
    for (Kind const& kind : kinds) {
        for (PropertyCase const& c : property_cases) {
            // Names both the shape and the case, since one failure among the 7 times 17
            // combinations would otherwise be hard to find.
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.what);
            std::string const name = kind.name;
            // The leading tab and the final line break belong to the element's line. Title and
            // description stay on that line, with no break before the end tag.
            std::string const end = c.empty_element ? "/>\n" : ">" + c.inside + "</" + name + ">\n";
            EXPECT_EQ(kind.write(c.properties, L), "\t<" + name + " " + c.start + kind.geometry_and_paint + c.tail + end);
        }
    }
}

// Text is checked apart from the shapes because it has content: it always gets an end tag, so
// empty_element plays no part, and the title and description come before the characters.
TEST(Element, PropertiesOnText) {
    Font const font(10, "Verdana");
    // The width -1 keeps stroke attributes out of the line, so the fill is followed directly by
    // the font.
    Stroke const none(-1, Color(Color::Black));
    for (PropertyCase const& c : property_cases) {
        SCOPED_TRACE(c.what);
        Text const text = with(Text(Point(1, 2), "hi", Fill(Color::Black), font, none), c.properties);
        EXPECT_EQ(text.toString(L), "\t<text " + c.start + "x=\"1\" y=\"498\" fill=\"rgb(0,0,0)\" font-size=\"10\" "
                                    "font-family=\"Verdana\" " + c.tail + ">" + c.inside + "hi</text>\n");
    }
}

TEST(Element, TextOpacityBetweenAnchorAndRotation) {
    Font const font = Font(10, "Verdana").withWeight(Weight::Bold).withStyle(FontStyle::Italic);
    // The setters are called in another order than the one expected in the output, so this pins
    // the attribute order as independent of the calls. The angle changes sign, from 90 to -90,
    // because the y axis is flipped, and the centre of the turn is the mapped position (1, 500 -
    // 2).
    Text const text = Text(Point(1, 2), "a", Fill(Color::Black), font, pen)
                          .withAnchor(Anchor::Middle)
                          .withRotation(90)
                          .withOpacity(0.5)
                          .withId(Id("t"))
                          .withTitle("n");
    EXPECT_EQ(text.toString(L),
              "\t<text id=\"t\" x=\"1\" y=\"498\" fill=\"rgb(0,0,0)\" " + pen_run +
                  "font-size=\"10\" font-family=\"Verdana\" font-weight=\"bold\" font-style=\"italic\" "
                  "text-anchor=\"middle\" opacity=\"0.5\" transform=\"rotate(-90 1 498)\" ><title>n</title>a</text>\n");
}

TEST(Element, OpacityAfterStyledPaint) {
    // The example of all three opacities, and the styled stroke run before the element's opacity.
    EXPECT_EQ(Circle(Point(100, 100), 40, Fill(Color::Red).withOpacity(0.5),
                     Stroke(1, Color(Color::Black)).withOpacity(0.25))
                  .withOpacity(0.8)
                  .toString(L),
              "\t<circle cx=\"100\" cy=\"400\" r=\"40\" fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\" stroke-width=\"1\" "
              "stroke=\"rgb(0,0,0)\" stroke-opacity=\"0.25\" opacity=\"0.8\" />\n");
    // The dash and cap attributes belong to the stroke run, so the element's own opacity must come
    // after them and not directly after the stroke colour.
    Polyline dashed(Stroke(2, Color(Color::Black)).withDash({3, 1}).withCap(Cap::Round));
    dashed << Point(0, 0);
    dashed.withId(Id("d")).withOpacity(0.5);
    EXPECT_EQ(dashed.toString(L), "\t<polyline id=\"d\" points=\"0,500 \" fill=\"none\" stroke-width=\"2\" "
                                  "stroke=\"rgb(0,0,0)\" stroke-dasharray=\"3,1\" stroke-linecap=\"round\" "
                                  "opacity=\"0.5\" />\n");
}

TEST(Element, SettersKeepTheConcreteType) {
    // These fail to compile if a setter returns the base type. Chains such as withId followed by a
    // member of Circle depend on it, and so does inserting the result as a complete shape.
    static_assert(std::is_same_v<decltype(Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("c"))), Circle&>);
    static_assert(std::is_same_v<decltype(Polyline(pen).withTitle("t")), Polyline&>);
    static_assert(std::is_same_v<decltype(Polygon(pen).withClasses("k")), Polygon&>);
    static_assert(std::is_same_v<decltype(Path(Point(0, 0), pen).withDesc("d")), Path&>);
    // The chain ends in a reference to a temporary. Plain auto copies the circle before that
    // temporary dies at the end of the statement; binding with auto& or auto&& would leave a
    // dangling reference.
    auto c = Circle(Point(1, 1), 2, Fill(Color::Red), pen).withId(Id("c")).withOpacity(0.5);
    c.radius = 3;  // still a circle
    EXPECT_EQ(c.id.name(), "c");
    ASSERT_TRUE(c.opacity.has_value());
    EXPECT_EQ(*c.opacity, 0.5);
    // Set through the base, written by the shape.
    Shape& base = c;
    // The properties are members of the base class rather than copies in each shape, so a change
    // through Shape must appear in what the circle writes. The radius of 3 set above shows in the
    // same line.
    base.classes = "k";
    EXPECT_EQ(c.toString(L), "\t<circle id=\"c\" class=\"k\" cx=\"1\" cy=\"499\" r=\"3\" " + red_run + pen_run +
                                 "opacity=\"0.5\" />\n");
}

// ---- In a document ----

TEST(Document, IdAndClassesExample) {
    Document document("chart.svg", L);
    Circle dot(Point(100, 100), 4, Fill(Color::Red), pen);
    // Assigning the members directly has the same effect as the setters used elsewhere in these
    // tests.
    dot.id = Id("dot-1");
    dot.classes = "point series-a";
    document << dot;
    EXPECT_EQ(document.toString(),
              prolog + root +
                  "\t<circle id=\"dot-1\" class=\"point series-a\" cx=\"100\" cy=\"400\" r=\"4\" fill=\"rgb(255,0,0)\" "
                  "stroke-width=\"1\" stroke=\"rgb(0,0,0)\" />\n</svg>\n");
}

TEST(Document, TitleAndDescExample) {
    // The frame's title and description become lines of their own, each with a tab, ahead of the
    // first shape. The title of a shape stays inside the shape's line.
    Document document("chart.svg", L, Frame().withTitle("sin and cos").withDesc("One period of both functions."));
    Circle dot(Point(100, 100), 4, Fill(Color::Red), pen);
    dot.title = "x = 3 & y < 5";
    document << dot;
    EXPECT_EQ(document.toString(),
              prolog + root +
                  "\t<title>sin and cos</title>\n"
                  "\t<desc>One period of both functions.</desc>\n"
                  "\t<circle cx=\"100\" cy=\"400\" r=\"4\" fill=\"rgb(255,0,0)\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" "
                  "><title>x = 3 &amp; y &lt; 5</title></circle>\n</svg>\n");
}

// The layout's scale of 2 must not reach the root: width, height and view box all show 500 and
// 250.5. A prefix by itself adds nothing to the text, since it shows only on ids that are written.
TEST(Document, Frames) {
    std::string const root_start = "<svg width=\"500px\" height=\"250.5px\" xmlns=\"http://www.w3.org/2000/svg\" "
                                   "version=\"1.1\" ";
    // The expected part starts at the end of the root's start tag, so a view box is followed by
    // ">" while a title starts after the line break.
    struct Case {
        char const* what;
        Frame frame;
        std::string after_root_start;
    } const cases[] = {
        {"default", Frame(), ">\n"},
        {"view box", Frame().withViewBox(), "viewBox=\"0 0 500 250.5\" >\n"},
        {"view box off", Frame().withViewBox().withViewBox(false), ">\n"},
        {"title", Frame().withTitle("a < b"), ">\n\t<title>a &lt; b</title>\n"},
        {"desc", Frame().withDesc("d & e"), ">\n\t<desc>d &amp; e</desc>\n"},
        {"everything", Frame().withViewBox().withTitle("t").withDesc("d").withIdPrefix("p"),
         "viewBox=\"0 0 500 250.5\" >\n\t<title>t</title>\n\t<desc>d</desc>\n"},
        {"prefix alone", Frame().withIdPrefix("chart-2."), ">\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Document const document("f.svg", Layout(Dimensions(500, 250.5), Layout::TopLeft, 2, Point(0, 0)), c.frame);
        EXPECT_EQ(document.toString(), prolog + root_start + c.after_root_start + "</svg>\n");
    }
    // The constructor without a frame writes what the default frame writes.
    EXPECT_EQ(Document("f.svg", L).toString(), Document("f.svg", L, Frame()).toString());
}

// The prefix goes in front of ids as they are written and leaves class names alone. The shape
// itself is not changed, so the same circle written by its own toString shows the bare id.
TEST(Document, IdPrefixOnEveryIdWritten) {
    Document document("f.svg", L, Frame().withIdPrefix("chart1-"));
    document << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("dot"))
             << Text(Point(0, 0), "t", Fill(Color::Red), Font(1, "a"), Stroke(-1, Color(Color::Black))).withId(Id("t"))
             << Line(Point(0, 0), Point(1, 1), pen).withClasses("no-id");
    EXPECT_EQ(document.toString(),
              prolog + root + "\t<circle id=\"chart1-dot\" cx=\"0\" cy=\"500\" r=\"1\" " + red_run + pen_run +
                  "/>\n\t<text id=\"chart1-t\" x=\"0\" y=\"500\" " + red_run +
                  "font-size=\"1\" font-family=\"a\" >t</text>\n"
                  "\t<line class=\"no-id\" x1=\"0\" y1=\"500\" x2=\"1\" y2=\"499\" fill=\"none\" " + pen_run +
                  "/>\n</svg>\n");
    // Written alone, the shape has no document and no prefix.
    EXPECT_EQ(Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("dot")).toString(L),
              "\t<circle id=\"dot\" cx=\"0\" cy=\"500\" r=\"1\" " + red_run + pen_run + "/>\n");
}

TEST(Document, InvalidIdPrefixRefused) {
    // The prefix comes first in each id, so it has to satisfy the rule for a first character as
    // well. A "-" alone is refused for that reason, although it is a valid character later in a
    // name.
    for (char const* prefix : {"1x", "a b", "-", "a:", "\xC3\xA9"}) {
        SCOPED_TRACE(prefix);
        EXPECT_THROW(Document("f.svg", L, Frame().withIdPrefix(prefix)), std::invalid_argument);
    }
}

TEST(Document, DuplicateIdRefusedAndNothingWritten) {
    Polyline first(pen);
    first << Point(1, 1);
    first.withId(Id("same"));
    // The cases differ in what repeats the id: the very same shape, another kind of shape, a text,
    // and a path whose title gives it an end tag.
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
    } const cases[] = {
        {"the same shape again", [&](Document& d) { d << first; }},
        {"another kind", [](Document& d) { d << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("same")); }},
        {"a text",
         [](Document& d) {
             d << Text(Point(0, 0), "t", Fill(Color::Red), Font(1, "a"), pen).withId(Id("same"));
         }},
        {"a path", [](Document& d) { d << Path(Point(0, 0), pen).withId(Id("same")).withTitle("t"); }},
    };
    // With a prefix both ids become "p-same", so the outcome must be the same as without one.
    for (char const* prefix : {"", "p-"}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", prefix \"" << prefix << "\"");
            Document document("f.svg", L, Frame().withIdPrefix(prefix));
            document << first << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("other"));
            std::string const before = document.toString();
            // The check concerns the id registered by the first shape; the circle named "other"
            // shows that unrelated ids do not disturb it.
            EXPECT_THROW(c.add(document), DuplicateId);
            EXPECT_EQ(document.toString(), before);
            // The document goes on: a new id is taken, the refused one still refused.
            document << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("third"));
            EXPECT_NE(document.toString(), before);
            // Repeats the refused addition after a successful one. A document that dropped the id
            // "same" while undoing the first refusal would accept it here.
            EXPECT_THROW(c.add(document), DuplicateId);
        }
    }
}

// Ids have to be unique within one document only. Each document keeps its own record, so the same
// shape may go into several.
TEST(Document, SameIdInTwoDocumentsAndWithoutIds) {
    Circle const dot = Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("dot"));
    Document one("a.svg", L);
    Document two("b.svg", L);
    EXPECT_NO_THROW(one << dot);
    EXPECT_NO_THROW(two << dot);
    // Shapes without an id never collide.
    Circle const plain(Point(0, 0), 1, Fill(Color::Red), pen);
    // An empty id must not be registered; otherwise the second plain circle would already count as
    // a duplicate.
    EXPECT_NO_THROW(one << plain << plain << plain);
    // Ids that differ only by case are different ids.
    EXPECT_NO_THROW(one << Circle(dot).withId(Id("Dot")));
}

/// A shape of the caller's own that fails while it writes.
class Failing : public Shape {
public:
    // Leaves the base's writing step alone and overrides toString, so adding the shape to a
    // document ends in the exception thrown there.
    Failing() : Shape(Fill(Color::Transparent), Stroke(-1, Color(Color::Black))) {}
    std::string toString(Layout const&) const override { throw std::runtime_error("no text"); }
    void offset(Point const&) override {}
};

// The id "x" may count as taken only once its shape has been written in full. The three steps show
// it in turn: the failed shape does not hold the id, the circle gets it, and a second circle is
// then refused.
TEST(Document, IdOfAFailedShapeStaysFree) {
    Document document("f.svg", L);
    Failing failing;
    failing.id = Id("x");
    EXPECT_THROW(document << failing, std::runtime_error);
    EXPECT_NO_THROW(document << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("x")));
    EXPECT_THROW(document << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("x")), DuplicateId);
}

// ---- The table of what the SVG 1.1 DTD allows ----

namespace dtd = svg::detail::dtd;

TEST(DtdTable, FindsEveryDeclaredElementAndNothingElse) {
    // Pins the size of the table, so that an element lost or added when the table is regenerated
    // is noticed even if the rest stays consistent.
    EXPECT_EQ(dtd::element_count, 80u);  // SVG 1.1 declares 80 elements
    for (std::size_t i = 0; i < dtd::element_count; ++i) {
        std::string_view const name = dtd::element_entries[i].name;
        SCOPED_TRACE(std::string(name));
        // Names must rise strictly in byte order, which also rules out an element listed twice.
        // The first entry has no predecessor, hence the guard.
        if (i > 0) {
            EXPECT_LT(std::string_view(dtd::element_entries[i - 1].name), name);
        }
        // Compares addresses: the lookup must return the table's own entry and not an equal copy.
        EXPECT_EQ(dtd::findElement(name), &dtd::element_entries[i]);
    }
    for (char const* name : {"circle", "feGaussianBlur", "text", "tspan", "font-face-uri", "svg", "a", "vkern"})
        EXPECT_NE(dtd::findElement(name), nullptr) << name;
    // The misses sit close to real names: other case, one letter more, one letter less, a
    // namespace prefix, and texts that sort before or after the whole table.
    for (char const* name : {"", "Circle", "circles", "circl", "html", "div", "zzz", "0", "svg:circle"})
        EXPECT_EQ(dtd::findElement(name), nullptr) << name;
}

// Several entries can share one attribute name, because elements may declare the same attribute
// with different values. Entries of one name start at the index firstAttributeEntry gives, and an
// unknown name gives attribute_count, one past the end.
TEST(DtdTable, FindsEveryDeclaredAttributeByItsNameAndNothingElse) {
    for (std::size_t i = 0; i < dtd::attribute_count; ++i) {
        std::string_view const name = dtd::nameOf(dtd::attribute_entries[i]);
        SCOPED_TRACE(std::string(name));
        std::size_t const first = dtd::firstAttributeEntry(name);
        // A failed lookup returns attribute_count, which is larger than any i here. Stopping on
        // that keeps the next line from reading beyond the table.
        ASSERT_LE(first, i);
        EXPECT_EQ(dtd::nameOf(dtd::attribute_entries[first]), name);
        // The entry before the found one must carry another name; otherwise a search that landed
        // in the middle of a group would pass.
        if (first > 0) {
            EXPECT_NE(dtd::nameOf(dtd::attribute_entries[first - 1]), name) << "not the first of the name";
        }
    }
    // Each element finds each of its declarations, and no other of the name.
    for (dtd::ElementEntry const& element : dtd::element_entries)
        for (std::size_t i = 0; i < dtd::attribute_count; ++i)
            if (dtd::hasBit(element.attributes, i)) {
                // The element's attributes are a set of bits indexed like attribute_entries. For a
                // name with several entries, findAttribute has to pick the one whose bit this
                // element has set, which the address comparison confirms.
                std::string_view const name = dtd::nameOf(dtd::attribute_entries[i]);
                EXPECT_EQ(dtd::findAttribute(element, name), &dtd::attribute_entries[i])
                    << dtd::nameOf(element) << " " << name;
            }
    // Prefixes of real names, such as "fill-" and "xlink:", must not match, nor may names that
    // only start like a real one.
    for (char const* name : {"", "CX", "cxx", "c", "fill-", "zzzz", "xlink:", "on", "onclickx", "xlink:hre"})
        EXPECT_EQ(dtd::firstAttributeEntry(name), dtd::attribute_count) << name;
}

TEST(DtdTable, AttributesOfTheirElements) {
    // An unknown element or attribute gives a plain false, not an error. The answer depends on the
    // pair: "x" is refused on a circle and on a g, and "use" takes xlink:href but not a bare href.
    struct Case {
        char const* element;
        char const* attribute;
        bool allowed;
    };
    Case const cases[] = {
        {"circle", "cx", true},          {"circle", "r", true},
        {"circle", "onclick", true},     {"circle", "style", true},
        {"circle", "transform", true},   {"circle", "x", false},
        {"circle", "xlink:href", false}, {"circle", "stdDeviation", false},
        {"feGaussianBlur", "stdDeviation", true}, {"feGaussianBlur", "in", true},
        {"use", "xlink:href", true},     {"use", "href", false},
        {"svg", "onload", true},         {"svg", "viewBox", true},
        {"rect", "rx", true},            {"a", "target", true},
        {"text", "textLength", true},    {"g", "x", false},
        {"nosuch", "id", false},         {"circle", "nosuch", false},
        {"circle", "", false},           {"circle", "CX", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute);
        EXPECT_EQ(dtd::allowsAttribute(c.element, c.attribute), c.allowed);
    }
}

// An enumerated value has to match one whole choice. A trailing blank, the part "even" and the
// joined "nonzero|evenodd" all fail, which guards against a mere substring search in a list of
// choices. Attributes without a list take any text, markup characters included, because escaping
// happens when the value is written.
TEST(DtdTable, ValuesOfEnumeratedAndFixedAttributes) {
    struct Case {
        char const* element;
        char const* attribute;
        char const* value;
        bool allowed;
    };
    Case const cases[] = {
        {"circle", "fill-rule", "evenodd", true},    {"circle", "fill-rule", "nonzero", true},
        {"circle", "fill-rule", "even", false},      {"circle", "fill-rule", "", false},
        {"circle", "fill-rule", "evenodd ", false},  {"svg", "version", "1.1", true},
        {"svg", "version", "1.2", false},            {"a", "target", "_blank", true},
        {"a", "target", "two words", false},         {"text", "xml:space", "preserve", true},
        {"text", "xml:space", "keep", false},        {"feTurbulence", "type", "turbulence", true},
        {"feTurbulence", "type", "matrix", false},   {"feColorMatrix", "type", "matrix", true},
        {"animate", "fill", "freeze", true},         {"animate", "fill", "red", false},
        {"circle", "fill", "red", true},             {"circle", "cx", "<&\"", true},
        {"circle", "fill-rule", "nonzero|evenodd", false},  // two choices are no choice
        {"circle", "fill-rule", "evenodd|", false},  {"circle", "fill-rule", "inherit", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + "=" + c.value);
        // The element has to be found first, since one name can mean different lists: "type" takes
        // "matrix" on feColorMatrix but not on feTurbulence, and "fill" takes "red" on a circle
        // but not on animate.
        dtd::ElementEntry const* const element = dtd::findElement(c.element);
        ASSERT_NE(element, nullptr);
        dtd::AttributeEntry const* const attribute = dtd::findAttribute(*element, c.attribute);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(dtd::allowsValue(*attribute, c.value), c.allowed);
    }
}

// The bits the generator works out for each attribute, against the rules
// attribute_list.hpp states for them, computed here by hand.
TEST(DtdTable, AttributeTraitsFollowTheirRules) {
    namespace traits = svg::detail::attribute_traits;
    // These counts show that the loop really met such attributes. Comparing zero with zero for
    // each entry would pass even if the event names were gone from the table.
    int events = 0, urls = 0;
    for (std::size_t i = 0; i < dtd::attribute_count; ++i) {
        std::string_view const name = dtd::nameOf(dtd::attribute_entries[i]);
        SCOPED_TRACE(std::string(name));
        // The bits are independent and can add up: "xlink:href" is expected to carry both the
        // xlink bit and the url bit.
        unsigned wanted = 0;
        // Comparing the first two characters works for shorter names too, since substr simply
        // returns what there is.
        if (name.substr(0, 2) == "on") wanted |= traits::event;
        if (name.substr(0, 6) == "xlink:") wanted |= traits::xlink;
        if (name == "href" || name == "xlink:href" || name == "xml:base") wanted |= traits::url;
        if (name == "to" || name == "from" || name == "by" || name == "values") wanted |= traits::set_values;
        if (name == "class" || name == "opacity" || name == "clip-path") wanted |= traits::property;
        EXPECT_EQ(dtd::attribute_trait_bits[i], wanted);
        // The comparison turns the bit into 0 or 1, so the counter grows by one per attribute
        // whatever the bit's numeric value.
        events += (wanted & traits::event) != 0;
        urls += (wanted & traits::url) != 0;
    }
    EXPECT_GT(events, 10) << "SVG 1.1 declares onclick, onload and many more";
    EXPECT_GE(urls, 2);
}

// Asks about one parent and one child, regardless of order or number; the next test covers whole
// sequences. Names that are not declared give false for either role.
TEST(DtdTable, ChildrenAndText) {
    EXPECT_FALSE(dtd::allowsChild("circle", "rect"));
    EXPECT_TRUE(dtd::allowsChild("circle", "title"));
    EXPECT_TRUE(dtd::allowsChild("circle", "animate"));
    EXPECT_TRUE(dtd::allowsChild("g", "rect"));
    EXPECT_TRUE(dtd::allowsChild("g", "g"));
    EXPECT_TRUE(dtd::allowsChild("text", "tspan"));
    EXPECT_FALSE(dtd::allowsChild("text", "rect"));
    EXPECT_TRUE(dtd::allowsChild("defs", "linearGradient"));
    EXPECT_TRUE(dtd::allowsChild("filter", "feGaussianBlur"));
    EXPECT_FALSE(dtd::allowsChild("g", "feGaussianBlur"));
    EXPECT_FALSE(dtd::allowsChild("g", "nosuch"));
    EXPECT_FALSE(dtd::allowsChild("nosuch", "g"));
    EXPECT_TRUE(dtd::allowsText("text"));
    EXPECT_TRUE(dtd::allowsText("tspan"));
    EXPECT_TRUE(dtd::allowsText("title"));
    EXPECT_TRUE(dtd::allowsText("style"));
    EXPECT_FALSE(dtd::allowsText("circle"));
    EXPECT_FALSE(dtd::allowsText("g"));
    EXPECT_FALSE(dtd::allowsText("nosuch"));
}

// For some elements the set of allowed children is not enough. feComponentTransfer takes its
// functions in the order R, G, B, A, each at most once, so A before R fails. feDiffuseLighting
// needs exactly one light source, ahead of its animations. animateMotion needs exactly one mpath,
// which may stand before, after or between descriptive elements.
TEST(DtdTable, ContentModelsThatOrderOrCountTheirChildren) {
    struct Case {
        char const* element;
        // The views point at string literals, which last for the whole program, so keeping them in
        // the table is fine.
        std::vector<std::string_view> children;
        bool allowed;
    };
    std::vector<Case> const cases = {
        {"g", {}, true},
        {"g", {"rect", "circle", "rect", "title"}, true},
        {"g", {"rect", "feFuncR"}, false},
        {"circle", {"rect"}, false},
        {"feComponentTransfer", {}, true},
        {"feComponentTransfer", {"feFuncR", "feFuncA"}, true},
        {"feComponentTransfer", {"feFuncR", "feFuncG", "feFuncB", "feFuncA"}, true},
        {"feComponentTransfer", {"feFuncA", "feFuncR"}, false},
        {"feComponentTransfer", {"feFuncR", "feFuncR"}, false},
        {"feDiffuseLighting", {}, false},
        {"feDiffuseLighting", {"fePointLight"}, true},
        {"feDiffuseLighting", {"fePointLight", "animate", "set"}, true},
        {"feDiffuseLighting", {"animate", "fePointLight"}, false},
        {"feDiffuseLighting", {"fePointLight", "feSpotLight"}, false},
        {"font-face-src", {}, false},
        {"font-face-src", {"font-face-uri", "font-face-name", "font-face-uri"}, true},
        {"animateMotion", {}, false},  // the DTD asks for an mpath, as xmllint does
        {"animateMotion", {"mpath", "title"}, true},
        {"animateMotion", {"title", "mpath", "desc"}, true},
        {"animateMotion", {"title", "desc"}, false},
        {"animateMotion", {"mpath", "mpath"}, false},
        {"altGlyphDef", {}, false},
        {"altGlyphDef", {"glyphRef", "glyphRef"}, true},
        {"altGlyphDef", {"glyphRef", "altGlyphItem"}, false},
    };
    for (Case const& c : cases) {
        std::string trace = c.element;
        for (std::string_view const child : c.children) trace.append(" ").append(child);
        SCOPED_TRACE(trace);
        dtd::ElementEntry const* const element = dtd::findElement(c.element);
        ASSERT_NE(element, nullptr);
        // Built up child by child and judged once at the end, because a sequence that is still
        // incomplete, such as an empty feDiffuseLighting, would be refused too early.
        dtd::ChildSequence children;
        // The result of findElement is dereferenced unchecked, so a name added to the table above
        // must be a declared element.
        for (std::string_view const child : c.children) dtd::appendChild(children, *dtd::findElement(child));
        EXPECT_EQ(dtd::allowsChildren(*element, children), c.allowed);
    }
}

// ---- Attributes added by name ----

TEST(ExtraAttribute, RefusalsNameTheElementTheAttributeAndWhy) {
    struct Case {
        char const* element;
        char const* name;
        char const* value;
        // The expected text is a distinctive part of the reason, not the whole message, so the
        // wording around it can change without breaking the test.
        char const* why;
    };
    Case const cases[] = {
        {"circle", "onclick", "alert(1)", "event attributes"},
        {"svg", "onload", "", "event attributes"},
        {"g", "onmouseover", "x", "event attributes"},
        {"circle", "only-on", "1", "event attributes"},  // every name that begins with "on"
        {"blink", "x", "1", "no such element"},
        {"circle", "x", "1", "does not allow it there"},
        {"circle", "href", "#a", "does not allow it there"},
        {"circle", "cx", "1", "writes it itself"},
        {"circle", "id", "a", "withId"},
        {"circle", "fill-rule", "odd", "one of: nonzero evenodd inherit"},
        {"svg", "version", "1.2", "takes only 1.1"},
        {"a", "target", "new window", "value \"new window\""},
        {"use", "xlink:href", "javascript:alert(1)", "scheme javascript:"},
        {"a", "xlink:href", " JavaScript:alert(1)", "scheme javascript:"},
        {"image", "xlink:href", "data:image/png;base64,AA", "scheme data:"},
        {"g", "xml:base", "vbscript:x", "scheme vbscript:"},
        {"set", "to", "javascript:alert(1)", "scheme javascript:"},
        {"animate", "values", "#a;#b;javascript:alert(1)", "scheme javascript:"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.name + "=" + c.value);
        try {
            // The last argument lists the attributes the element writes itself. The same three
            // serve every case and matter only for "cx". "id" is refused although it is not among
            // them, with a hint to withId.
            svg::detail::checkExtraAttribute(c.element, c.name, c.value, {"cx", "cy", "r"});
            ADD_FAILURE() << "not refused";
        } catch (std::invalid_argument const& error) {
            // Every refusal, whatever its reason, names the attribute and the element in one fixed
            // form, such as "cx" on <circle>.
            std::string const message = error.what();
            EXPECT_NE(message.find(std::string("\"") + c.name + "\" on <" + c.element + ">"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
        }
    }
}

// The counterpart of the refusals above. A colon counts as the end of a scheme only when no '/'
// comes before it, so "a/javascript:b" is a relative address and passes. In xlink:title the same
// word is plain text, because that attribute holds no URL.
TEST(ExtraAttribute, AcceptsWhatTheDtdTakes) {
    struct Case {
        char const* element;
        char const* name;
        char const* value;
    };
    // Markup characters in a style are no reason to refuse, since they are escaped on writing.
    Case const cases[] = {
        {"circle", "style", "fill: red; <&>"},  {"circle", "fill-rule", "evenodd"},
        {"circle", "cx", "1"},  // not among the modeled ones of a rectangle
        {"use", "xlink:href", "#a"},            {"a", "xlink:href", "https://example.org/a?b=c&d"},
        {"a", "xlink:title", "javascript:"},    {"animate", "values", "1;2;3"},
        {"set", "to", "a/javascript:b"},        {"text", "xml:space", "preserve"},
        {"filter", "filterUnits", "userSpaceOnUse"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.name + "=" + c.value);
        EXPECT_NO_THROW(svg::detail::checkExtraAttribute(c.element, c.name, c.value, {"x", "y", "width"}));
    }
}

TEST(ExtraAttribute, ListKeepsCallOrderWritesEscapedAndTakesANameOnce) {
    svg::detail::AttributeList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(svg::detail::textOf([&](svg::detail::TextBuffer& out) { list.append(out); }), "");
    // The empty last argument says that the element writes none of its attributes itself, so only
    // the DTD's rules apply.
    list.add("a", "target", "_blank", {});
    list.add("a", "style", "font: \"x\" <&>", {});
    // Stays false for ordinary names and turns true with the first "xlink:" name; the root needs
    // the namespace declaration only then.
    EXPECT_FALSE(list.needsXlink());
    list.add("a", "xlink:title", "t", {});
    list.add("a", "target", "_top", {});  // keeps its place, takes the new value
    EXPECT_TRUE(list.needsXlink());
    EXPECT_EQ(svg::detail::textOf([&](svg::detail::TextBuffer& out) { list.append(out); }),
              "target=\"_top\" style=\"font: &quot;x&quot; &lt;&amp;&gt;\" xlink:title=\"t\" ");
    // A refused attribute leaves the list as it was.
    EXPECT_THROW(list.add("a", "onclick", "x", {}), std::invalid_argument);
    // The DTD allows transform on a link, so this refusal comes from the list of modeled names
    // alone.
    EXPECT_THROW(list.add("a", "transform", "scale(2)", {"transform"}), std::invalid_argument);
    EXPECT_EQ(list.text(), "target=\"_top\" style=\"font: &quot;x&quot; &lt;&amp;&gt;\" xlink:title=\"t\" ");
}

// ---- Nodes: elements the library does not model ----

std::string bodyOf(Document const& document) {
    // The text is fetched once and searched twice, which keeps both positions valid for the same
    // string.
    std::string const text = document.toString();
    // The first end of line after "<svg " closes the root's start tag, as the prolog lies before
    // it. Adding 2 skips the bracket and the line break, so the result begins with the first
    // child's tab.
    std::size_t const start = text.find(">\n", text.find("<svg ")) + 2;
    return text.substr(start, text.rfind("</svg>") - start);
}

TEST(Node, WritesItsAttributesTextAndChildren) {
    // A scale of 2 and a flipped y make mapped and unmapped numbers easy to tell apart. The circle
    // at (1, 2) with radius 3 becomes cx 2, cy 100 - 4 = 96, r 6 and stroke width 2.
    Layout const scaled(Dimensions(100, 100), Layout::BottomLeft, 2, Point(0, 0));
    Document document("unused.svg", scaled);
    // A node's numbers are final SVG values: the width of 10 stays 10 although the layout would
    // double it.
    document << Node("rect").withAttribute("width", "10").withAttribute("height", "5");
    document << Node("g");
    // Its own properties first, then its attributes in call order; a name again keeps its place.
    document << Node("ellipse")
                    .withAttribute("rx", "3")
                    .withAttribute("ry", "2")
                    .withId(Id("e"))
                    .withClasses("c d")
                    .withOpacity(0.5)
                    .withAttribute("style", "fill: \"red\" & <blue>")
                    .withAttribute("rx", "4");
    Node text("text");
    // Characters and child elements keep the order of the calls, so the tspan ends up between "a <
    // b " and " c". The title comes first in the output although it is set last.
    text.withAttribute("x", "10").withText("a < b ");
    text << Node("tspan").withAttribute("font-weight", "bold").withText("&");
    text.withText(" c").withTitle("t");
    document << text;
    // Shapes inside are mapped (scale 2, y up); the node's own attributes are not.
    Node group("switch");
    // An element without characters puts each child on a line of its own. The text node above
    // stays in one piece, because added line breaks would become part of what is shown.
    group.withAttribute("transform", "translate(1,2)").withDesc("d");
    // The circle goes through the layout while the rect node beside it, inside a Group, does not.
    // The insertion chains because each step returns the parent.
    group << Circle(Point(1, 2), 3, Fill(Color::Red), pen)
          << (Group() << Node("rect").withAttribute("x", "1").withAttribute("width", "2").withAttribute("height", "2"));
    document << group;
    EXPECT_EQ(bodyOf(document),
              "\t<rect width=\"10\" height=\"5\" />\n"
              "\t<g />\n"
              "\t<ellipse id=\"e\" class=\"c d\" opacity=\"0.5\" rx=\"4\" ry=\"2\" "
              "style=\"fill: &quot;red&quot; &amp; &lt;blue&gt;\" />\n"
              "\t<text x=\"10\" ><title>t</title>a &lt; b <tspan font-weight=\"bold\" >&amp;</tspan> c</text>\n"
              "\t<switch transform=\"translate(1,2)\" >\n"
              "\t<desc>d</desc>\n"
              "\t<circle cx=\"2\" cy=\"96\" r=\"6\" fill=\"rgb(255,0,0)\" stroke-width=\"2\" stroke=\"rgb(0,0,0)\" />\n"
              "\t<g >\n"
              "\t<rect x=\"1\" width=\"2\" height=\"2\" />\n"
              "\t</g>\n"
              "\t</switch>\n");
    // On its own, too, a node without children is closed with "/>" and ignores the layout's scale.
    EXPECT_EQ(Node("circle").withAttribute("r", "1").toString(scaled), "\t<circle r=\"1\" />\n");
    // Spans alone are runs of text too: no blank between them.
    EXPECT_EQ((Node("text") << Node("tspan").withText("a") << Node("tspan") << Node("tspan").withText("b"))
                  .toString(scaled),
              "\t<text ><tspan >a</tspan><tspan /><tspan >b</tspan></text>\n");
    // An xlink: attribute makes the root declare the namespace.
    EXPECT_EQ(document.toString().find("xmlns:xlink"), std::string::npos);
    // The namespace appears in a root that was without it a moment ago, so the start tag is put
    // together when the text is read and not when the document is created.
    document << (Node("a").withAttribute("xlink:href", "https://example.org/?a=1&b=2")
                 << Node("circle").withAttribute("r", "1"));
    EXPECT_NE(document.toString().find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
    EXPECT_NE(document.toString().find("\t<a xlink:href=\"https://example.org/?a=1&amp;b=2\" >\n"
                                       "\t<circle r=\"1\" />\n\t</a>\n"),
              std::string::npos);
}

TEST(Node, DefinitionsHoldWhatIsReferredToAndTheirIdsCount) {
    Document document("unused.svg", L, Frame().withIdPrefix("p-"));
    Definitions definitions;
    Node filter("filter");
    // withId returns the node itself by reference, so the blur goes into the named filter declared
    // above and not into a temporary.
    filter.withId(Id("soft")) << Node("feGaussianBlur").withAttribute("stdDeviation", "2");
    // A modeled shape inside definitions is still mapped: y 2 becomes cy 498, just as it would
    // outside.
    definitions << filter << Circle(Point(1, 2), 3, Fill(Color::Red), pen).withId(Id("dot"));
    document << definitions.withAttribute("style", "x");
    // The prefix reaches ids at any depth, on the filter node as well as on the circle.
    EXPECT_EQ(bodyOf(document),
              "\t<defs style=\"x\" >\n"
              "\t<filter id=\"p-soft\" >\n"
              "\t<feGaussianBlur stdDeviation=\"2\" />\n"
              "\t</filter>\n"
              "\t<circle id=\"p-dot\" cx=\"1\" cy=\"498\" r=\"3\" fill=\"rgb(255,0,0)\" " + pen_run + "/>\n"
              "\t</defs>\n");
    std::string const before = document.toString();
    // An id set by attribute name and one set by withId share one record, so "soft" collides with
    // the filter nested in the definitions. The next case collides from inside another definitions
    // element.
    EXPECT_THROW(document << Node("g").withAttribute("id", "soft"), DuplicateId);
    EXPECT_THROW(document << (Definitions() << Node("g").withId(Id("dot"))), DuplicateId);
    // Here neither id is in the document yet; the clash lies within the single tree being added.
    // The whole tree has to be refused, including the first node that took "x".
    EXPECT_THROW(document << (Node("g") << Node("g").withId(Id("x")) << Node("g").withId(Id("x"))), DuplicateId);
    EXPECT_EQ(document.toString(), before);
    // "free" is taken after three refusals, and it gets the prefix although it was given as an
    // ordinary attribute.
    EXPECT_NO_THROW(document << Node("g").withAttribute("id", "free"));
    EXPECT_NE(document.toString().find("\t<g id=\"p-free\" />\n"), std::string::npos);
}

TEST(Node, RefusesTheAttributesItsPropertiesWriteAndTakesTheirNeighbours) {
    // These three have setters of their own, and an element must not write one attribute twice,
    // which would make the XML ill-formed.
    for (char const* name : {"class", "opacity", "clip-path"}) {
        SCOPED_TRACE(name);
        try {
            Node("circle").withAttribute(name, "1");
            ADD_FAILURE() << "not refused";
        } catch (std::invalid_argument const& error) {
            EXPECT_NE(std::string(error.what()).find("writes it itself"), std::string::npos) << error.what();
        }
    }
    Node node("circle");
    // The names share a part with the refused ones, "fill-opacity" with "opacity" and "clip-rule"
    // with "clip-path", so the refusal has to compare whole names.
    node.withAttribute("r", "1")
        .withAttribute("fill-opacity", "0.5")
        .withAttribute("clip-rule", "evenodd")
        .withAttribute("stroke-opacity", "1");
    // The second value for fill-opacity replaces the first and keeps its place in the order.
    // xml:lang has a prefix too, but it is the built-in xml one, which needs no declaration.
    EXPECT_EQ(node.withAttribute("fill-opacity", "0.25").withAttribute("xml:lang", "en").needsXlink(), false);
    Document document("unused.svg", L);
    document << node;
    EXPECT_EQ(bodyOf(document), "\t<circle r=\"1\" fill-opacity=\"0.25\" clip-rule=\"evenodd\" stroke-opacity=\"1\" "
                                "xml:lang=\"en\" />\n");
}

TEST(Node, ARefusedChildLeavesTheNodeWrittenAsBefore) {
    // A tspan holds text: taken, it would have the link written in one piece.
    Node link("a");
    // The mask gives the link one child on a line of its own, and that layout has to survive the
    // refusal.
    link << Node("mask");
    std::string const before = link.toString(L);
    EXPECT_THROW(link << Node("tspan"), std::invalid_argument);
    // Comparing the written text catches a node that noted "holds text" before it checked the
    // child: the element would then come out on a single line.
    EXPECT_EQ(link.toString(L), before);
    EXPECT_EQ(before, "\t<a >\n\t<mask />\n\t</a>\n");
}

// A refusal can come while the element is being built or when it reaches the document. The cases
// do not distinguish the two; what counts is the type of the exception, a telling message and an
// unchanged document.
TEST(Node, RefusalsLeaveTheDocumentAsItWas) {
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
        char const* message;  // a part of what the refusal says
    };
    // Most cases give the element everything else it needs, so that the stated reason is the one
    // that triggers. The message part is checked for that purpose: a refusal for another reason
    // would not contain it.
    Case const cases[] = {
        {"an element SVG 1.1 does not declare", [](Document& d) { d << Node("blink"); }, "<blink>"},
        {"a script", [](Document& d) { d << Node("script").withText("alert(1)"); }, "<script>"},
        {"an attribute not allowed on its element",
         [](Document& d) { d << Node("circle").withAttribute("x", "1"); }, "\"x\" on <circle>"},
        {"an event attribute", [](Document& d) { d << Node("g").withAttribute("onclick", "alert(1)"); },
         "\"onclick\" on <g>"},
        {"a javascript: link",
         [](Document& d) { d << Node("a").withAttribute("xlink:href", "javascript:alert(1)"); },
         "\"xlink:href\" on <a>"},
        {"an animation that sets a javascript: link",
         [](Document& d) {
             // The link itself is harmless, and the script URL would come in only when the
             // animation runs. The value of "to" is therefore checked on the set element itself.
             d << (Node("a").withAttribute("xlink:href", "#") << Node("set")
                                                                       .withAttribute("attributeName", "xlink:href")
                                                                       .withAttribute("to", "javascript:alert(1)"));
         },
         "\"to\" on <set>"},
        {"a value the attribute does not take",
         [](Document& d) { d << Node("g").withAttribute("fill-rule", "odd"); }, "\"fill-rule\" on <g>"},
        {"an attribute the library writes itself", [](Document& d) { d << Node("g").withAttribute("class", "c"); },
         "\"class\" on <g>"},
        {"a property the element does not take",
         [](Document& d) { d << (Node("linearGradient") << Node("stop").withTitle("t")); }, "<stop>"},
        {"an id that is no name", [](Document& d) { d << Node("g").withAttribute("id", "1 2"); }, "id"},
        {"a child not allowed in its parent", [](Document& d) { d << (Node("circle") << Node("g")); }, "<circle>"},
        {"a shape where it is not allowed",
         [](Document& d) { d << (Node("text") << Circle(Point(0, 0), 1, Fill(Color::Red), pen)); }, "<circle>"},
        {"a node the root may not hold", [](Document& d) { d << Node("stop"); }, "<stop>"},
        {"a node a group may not hold", [](Document& d) { d << (Group() << Node("tspan")); }, "<tspan>"},
        {"a node defs may not hold", [](Document& d) { d << (Definitions() << Node("feFuncR")); }, "<feFuncR>"},
        {"text where the element holds none", [](Document& d) { d << Node("g").withText("x"); }, "<g>"},
        {"children out of the order of the content model",
         [](Document& d) {
             // Each function is allowed in feComponentTransfer and carries its required type, so
             // only the order, A before R, is left to be refused.
             d << (Node("filter") << (Node("feComponentTransfer") << Node("feFuncA").withAttribute("type", "linear")
                                                                   << Node("feFuncR").withAttribute("type", "linear")));
         },
         "<feComponentTransfer>"},
        {"a required child missing",
         [](Document& d) { d << (Node("filter") << Node("feDiffuseLighting")); }, "<feDiffuseLighting>"},
        {"a link inside a link node",
         [](Document& d) { d << (Node("a").withAttribute("xlink:href", "#") << Link(Url("#"))); },
         "link inside a link"},
        {"a link node inside a link",
         [](Document& d) { d << (Link(Url("#")) << (Node("g") << Node("a").withAttribute("xlink:href", "#"))); },
         "link inside a link"},
        {"a duplicate id", [](Document& d) { d << Node("g").withId(Id("taken")); }, "taken"},
        // The attributes that the DTD wants the element to carry, on the node itself or on one inside.
        {"a rect without its height",
         [](Document& d) { d << Node("rect").withAttribute("width", "1"); },
         "<rect> is refused: SVG 1.1 wants it to carry height"},
        {"a use without its xlink:href", [](Document& d) { d << (Group() << Node("use")); }, "carry xlink:href"},
        {"a link node without its xlink:href", [](Document& d) { d << Node("a"); }, "<a> is refused"},
        {"a stop without its offset",
         [](Document& d) { d << (Node("linearGradient") << Node("stop").withAttribute("stop-color", "red")); },
         "<stop> is refused: SVG 1.1 wants it to carry offset"},
        // By name on the elements the library models: what it writes there itself is refused too.
        {"a shape's paint by name",
         [](Document& d) { d << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withAttribute("fill", "red"); },
         "\"fill\" on <circle>"},
        {"a shape's geometry by name",
         [](Document& d) { d << Rectangle(Point(0, 0), 1, 1, Fill(Color::Red), pen).withAttribute("width", "3"); },
         "\"width\" on <rect>"},
        {"a path's marker by name",
         [](Document& d) { d << Path(Point(0, 0), pen).withAttribute("marker-end", "url(#m)"); },
         "\"marker-end\" on <path>"},
        {"an event on a shape",
         [](Document& d) { d << Path(Point(0, 0), pen).withAttribute("onmouseover", "alert(1)"); },
         "\"onmouseover\" on <path>"},
        {"an id by name on a shape",
         [](Document& d) { d << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withAttribute("id", "x"); },
         "\"id\" on <circle>"},
        {"a text's spacing by name, which withLetterSpacing writes",
         [](Document& d) {
             // The spacing has its own setter on Text, so the name counts as modeled even though
             // this text never set it.
             d << Text(Point(0, 0), "t", Fill(Color::Red), Font(10, "Verdana")).withAttribute("letter-spacing", "1");
         },
         "\"letter-spacing\" on <text>"},
        {"a text's baseline by name, which withBaseline writes",
         [](Document& d) {
             d << Text(Point(0, 0), "t", Fill(Color::Red), Font(10, "Verdana"))
                      .withAttribute("dominant-baseline", "middle");
         },
         "\"dominant-baseline\" on <text>"},
        {"an attribute text does not take",
         [](Document& d) {
             // "points" is a real SVG attribute, but the DTD declares it for other elements, so
             // the pair with text is refused.
             d << Text(Point(0, 0), "t", Fill(Color::Red), Font(10, "Verdana")).withAttribute("points", "1");
         },
         "\"points\" on <text>"},
        {"a group's transform by name", [](Document& d) { d << Group().withAttribute("transform", "scale(2)"); },
         "\"transform\" on <g>"},
        {"a use's position by name",
         [](Document& d) { d << Use(Ref(Id("taken")), Point(0, 0)).withAttribute("x", "1"); }, "\"x\" on <use>"},
        {"a link's own link by name",
         [](Document& d) { d << Link(Url("#")).withAttribute("xlink:href", "#elsewhere"); },
         "\"xlink:href\" on <a>"},
        {"a script URL on a gradient",
         [](Document& d) {
             // A gradient does take xlink:href by name, as a later test does with "#base", so it
             // is the scheme that is refused here and not the attribute.
             d << LinearGradient(Id("g"), Point(0, 0), Point(1, 0)).withAttribute("xlink:href", "javascript:alert(1)");
         },
         "\"xlink:href\" on <linearGradient>"},
        {"a symbol's view box by name", [](Document& d) { d << Symbol(Id("s")).withAttribute("viewBox", "0 0 1 1"); },
         "\"viewBox\" on <symbol>"},
        {"the root's size by name", [](Document&) { Frame().withAttribute("width", "1"); }, "\"width\" on <svg>"},
        {"a value a shape's attribute does not take",
         [](Document& d) {
             // The attribute is allowed on a circle, but its value has to be one of the listed
             // words.
             d << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withAttribute("visibility", "invisible");
         },
         "\"visibility\" on <circle>"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", L);
        // Each case gets a fresh document that already holds the id "taken". The duplicate case
        // collides with it and the use refers to it, and the text compared afterwards is not empty
        // of shapes.
        document << Circle(Point(0, 0), 1, Fill(Color::Red), pen).withId(Id("taken"));
        std::string const before = document.toString();
        try {
            c.add(document);
            ADD_FAILURE() << "not refused";
        } catch (std::invalid_argument const& error) {
            // Catching the common base covers DuplicateId as well as the plain refusals.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // Runs after the catch block, so it also applies when a case was wrongly accepted and
        // shows what got in.
        EXPECT_EQ(document.toString(), before);
    }
}

// Attributes by name on the elements the library models: written as given,
// after the element's own and in call order, on every kind, and copied with
// the element. A gradient that names another by xlink:href declares xlink.
TEST(ExtraAttribute, EveryModeledElementWritesThemLast) {
    // Top left at scale 1 writes user coordinates unchanged, so the expected lines show the
    // numbers passed in and only the added attributes need attention.
    Layout const top_left(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    // Both texts are worked out while the table is built. The line differs in length from case to
    // case, as elements that can hold children keep their end tag even when empty.
    struct Case {
        std::string written, line;
    } const cases[] = {
        {Circle(Point(1, 2), 3, Fill(Color::Red), pen)
             .withOpacity(0.5)
             .withAttribute("style", "cursor: pointer")
             .withAttribute("transform", "rotate(3)")
             .toString(top_left),
         "\t<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"rgb(255,0,0)\" stroke-width=\"1\" stroke=\"rgb(0,0,0)\" "
         "opacity=\"0.5\" style=\"cursor: pointer\" transform=\"rotate(3)\" />\n"},
        {Text(Point(1, 2), "t", Fill(Color::Red), Font(10, "Verdana")).withAttribute("textLength", "40").toString(top_left),
         "\t<text x=\"1\" y=\"2\" fill=\"rgb(255,0,0)\" font-size=\"10\" font-family=\"Verdana\" textLength=\"40\" "
         ">t</text>\n"},
        // A rectangle writes no corner radii of its own, nor a marker how its view box fits: both
        // come by name.
        {Rectangle(Point(1, 2), 3, 4, Fill(Color::Red), pen)
             .withAttribute("rx", "1")
             .withAttribute("ry", "2")
             .toString(top_left),
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"rgb(255,0,0)\" " + pen_run +
             "rx=\"1\" ry=\"2\" />\n"},
        {Marker(Id("m"), 6, 6).withAttribute("preserveAspectRatio", "none").toString(top_left),
         "\t<marker id=\"m\" markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"6\" "
         "orient=\"auto\" overflow=\"visible\" preserveAspectRatio=\"none\" >\n\t</marker>\n"},
        {Group().withAttribute("visibility", "hidden").toString(top_left), "\t<g visibility=\"hidden\" >\n\t</g>\n"},
        {Use(Symbol(Id("s")), Point(1, 2)).withAttribute("style", "a").toString(top_left),
         "\t<use xlink:href=\"#s\" x=\"1\" y=\"2\" style=\"a\" />\n"},
        {Link(Url("#top")).withAttribute("xlink:title", "Top").toString(top_left),
         "\t<a xlink:href=\"#top\" xlink:title=\"Top\" >\n\t</a>\n"},
        {Symbol(Id("s")).withAttribute("class", "glyph").toString(top_left),
         "\t<symbol id=\"s\" overflow=\"visible\" class=\"glyph\" >\n\t</symbol>\n"},
        {(Definitions().withAttribute("style", "x") << Node("g")).toString(top_left),
         "\t<defs style=\"x\" >\n\t<g />\n\t</defs>\n"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.written, c.line);

    // The frame's own attribute lands on the root's start tag, after the namespaces.
    Document document("unused.svg", top_left, Frame().withAttribute("style", "background: white"));
    document << LinearGradient(Id("base"), Point(0, 0), Point(1, 0));
    // The gradient named "base" is added first, and the reference to it is a plain attribute
    // value. Its xlink: name is what makes the root declare the namespace.
    document << LinearGradient(Id("more"), Point(0, 0), Point(1, 0)).withAttribute("xlink:href", "#base");
    Circle original(Point(1, 2), 3, Fill(Color::Red), pen);
    original.withAttribute("style", "a");
    Group group;
    // The group copies the circle, attributes included, at this moment. Changing the original on
    // the next line must not reach the copy.
    group << original;
    original.withAttribute("style", "changed");
    document << group;
    std::string const text = document.toString();
    EXPECT_NE(text.find("version=\"1.1\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" style=\"background: white\" >"),
              std::string::npos)
        << text;
    // The added attribute follows the gradient's own coordinates, which is the rule the table
    // checks for the other elements.
    EXPECT_NE(text.find("x2=\"1\" y2=\"0\" xlink:href=\"#base\" >"), std::string::npos) << text;
    EXPECT_NE(text.find("style=\"a\" />"), std::string::npos) << "the group keeps the copy it was given";
}

TEST(Node, AStreamingDocumentTakesNodesAndDefinitionsAsADocumentDoes) {
    std::string streamed;
    // Collects the pieces in the string declared above, which has to outlive the stream because
    // the lambda refers to it. The comma expression appends first and then returns true.
    StreamingDocument stream([&](std::string_view piece) { return streamed.append(piece), true; }, L);
    Document document("unused.svg", L);
    Node const text = Node("text").withAttribute("x", "1").withText("hi");
    Definitions definitions;
    definitions << Node("linearGradient").withId(Id("g"));
    // The same two objects go to both writers, so a difference in the final comparison can only
    // come from the writers.
    stream << text << definitions;
    document << text << definitions;
    // Three additions are refused for different reasons: a child the root may not hold, an id
    // already used inside the definitions, and a circle without its required r. The document never
    // sees them, so the comparison at the end also shows that none of them left bytes in the
    // stream.
    EXPECT_THROW(stream << Node("stop"), std::invalid_argument);
    EXPECT_THROW(stream << Node("g").withId(Id("g")), DuplicateId);
    EXPECT_THROW(stream << Node("circle"), std::invalid_argument);
    // A stream opens a group, writes its children and closes it, while the document receives the
    // finished group. The text must be the same, and close has to come before finish here to end
    // the group.
    stream.open(Group());
    stream << Node("circle").withAttribute("r", "1");
    stream.close();
    document << (Group() << Node("circle").withAttribute("r", "1"));
    ASSERT_TRUE(stream.finish());
    // The streamed text is cut by the same rule as in bodyOf, but it keeps its tail, so the root's
    // end tag is checked as well. The start tags themselves are not compared.
    EXPECT_EQ(streamed.substr(streamed.find(">\n", streamed.find("<svg ")) + 2), bodyOf(document) + "</svg>\n");
}

// ---- Animations ----

// The part of an element's text after its start tag's end: its children and end tag.
std::string afterStartTag(std::string const& text, std::string const& tag_end = "\" >") {
    std::size_t const at = text.find(tag_end);
    return at == std::string::npos ? text : text.substr(at + tag_end.size());
}

// Values that cannot be written are left out and never raise an error here, while the rest of the
// animation stays. One bad point drops the whole values list, as the NaN case shows, but a turn or
// a fade loses only the end that is not finite. Moves and turns carry additive="sum", which adds
// them to a transform the element already has.
TEST(AnimationLines, EachKindWritesItsElementItsValuesAndItsTiming) {
    Layout const top_left(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    // Its start tag ends in stroke="none", which the lambda below uses as the place to cut.
    Circle const dot(Point(10, 20), 5, Fill(Color::Red), Stroke::none());
    auto const on_dot = [&](Animation const& animation) {
        // Works on a copy, so animations do not pile up on the shared circle. Each result ends in
        // the circle's end tag, and that is why joined cases show "</circle>" several times.
        return afterStartTag(Circle(dot).withAnimation(animation).toString(top_left), "stroke=\"none\" >");
    };
    // Some limits differ between the timing values: a duration or repeat count has to be positive
    // and finite, while a begin only has to be finite, so -1 is written as "-1s". Key times must
    // start at 0 and keep rising: {0, 0.6, 0.4} and {0.5, 1} are both dropped. In the move under
    // scale 1e10, 1e300 is finite by itself and overflows only once multiplied, so the check has
    // to follow the mapping.
    struct Case {
        char const* what;
        std::string written, children;
    } const cases[] = {
        {"a move through displacements",
         on_dot(Animation::move({Point(0, 0), Point(10, -5)}).withDuration(2).withRepeatForever()),
         "<animateTransform attributeName=\"transform\" type=\"translate\" values=\"0,0;10,-5\" dur=\"2s\" "
         "repeatCount=\"indefinite\" additive=\"sum\" /></circle>\n"},
        {"a move through none, or through a NaN, writes no values",
         on_dot(Animation::move({Point(1, nan)}).withDuration(1)) + on_dot(Animation::move({})),
         "<animateTransform attributeName=\"transform\" type=\"translate\" dur=\"1s\" additive=\"sum\" /></circle>\n"
         "<animateTransform attributeName=\"transform\" type=\"translate\" additive=\"sum\" /></circle>\n"},
        {"a move that is not finite once mapped writes no values",
         afterStartTag(Circle(dot)
                           .withAnimation(Animation::move({Point(0, 0), Point(1e300, 0)}))
                           .toString(Layout(Dimensions(100, 100), Layout::TopLeft, 1e10, Point(0, 0))),
                       "stroke=\"none\" >"),
         "<animateTransform attributeName=\"transform\" type=\"translate\" additive=\"sum\" /></circle>\n"},
        {"a turn about its centre",
         on_dot(Animation::turn(0, 360, Point(10, 20)).withDuration(1.5).withRepeat(3)),
         "<animateTransform attributeName=\"transform\" type=\"rotate\" from=\"0 10 20\" to=\"360 10 20\" "
         "dur=\"1.5s\" repeatCount=\"3\" additive=\"sum\" /></circle>\n"},
        {"a turn with an angle that is not finite writes no such end",
         on_dot(Animation::turn(inf, 90, Point(0, 0))),
         "<animateTransform attributeName=\"transform\" type=\"rotate\" to=\"90 0 0\" additive=\"sum\" /></circle>\n"},
        {"a fade, clamped to [0, 1], a NaN end left out",
         on_dot(Animation::fade(-1, 2).withFreeze()) + on_dot(Animation::fade(nan, 0.25)),
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" fill=\"freeze\" /></circle>\n"
         "<animate attributeName=\"opacity\" to=\"0.25\" /></circle>\n"},
        {"a fill and a stroke through colours",
         on_dot(Animation::paint(Paint::Fill, {Color::Red, Color::rgb(0, 0, 255)}).withDuration(2)) +
             on_dot(Animation::paint(Paint::Stroke, {Color::Black, Color::Transparent})),
         "<animate attributeName=\"fill\" values=\"rgb(255,0,0);rgb(0,0,255)\" dur=\"2s\" /></circle>\n"
         "<animate attributeName=\"stroke\" values=\"rgb(0,0,0);none\" /></circle>\n"},
        {"a set, begun later",
         on_dot(Animation::set("visibility", "hidden").withBegin(2.5).withDuration(1).withFreeze()),
         "<set attributeName=\"visibility\" to=\"hidden\" begin=\"2.5s\" dur=\"1s\" fill=\"freeze\" /></circle>\n"},
        {"any attribute, its values escaped, paced by keys",
         on_dot(Animation::attribute("r", {"5", "10", "5"})
                    .withDuration(1)
                    .withCalcMode(CalcMode::Spline)
                    .withKeyTimes({0, 0.5, 1})
                    .withKeySplines({{0.42, 0, 0.58, 1}, {0, 0, 1, 1}})) +
             on_dot(Animation::attribute("class", {"a&b", "<c>"})),
         "<animate attributeName=\"r\" values=\"5;10;5\" dur=\"1s\" calcMode=\"spline\" keyTimes=\"0;0.5;1\" "
         "keySplines=\"0.42 0 0.58 1;0 0 1 1\" /></circle>\n"
         "<animate attributeName=\"class\" values=\"a&amp;b;&lt;c&gt;\" /></circle>\n"},
        {"key times that do not rise from 0 within [0, 1], and splines outside it, write nothing",
         on_dot(Animation::fade(0, 1).withKeyTimes({0.5, 1}).withKeySplines({{0, 0, 2, 1}})) +
             on_dot(Animation::fade(0, 1).withKeyTimes({0, 0.6, 0.4})) +
             on_dot(Animation::fade(0, 1).withKeyTimes({0, nan})) + on_dot(Animation::fade(0, 1).withKeyTimes({})),
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" /></circle>\n"
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" /></circle>\n"
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" /></circle>\n"
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" /></circle>\n"},
        {"a duration or a count that is not positive and finite, and a begin that is not finite, write nothing",
         on_dot(Animation::fade(0, 1).withDuration(0).withRepeat(0).withBegin(nan)) +
             on_dot(Animation::fade(0, 1).withDuration(-1).withRepeat(-2)) +
             on_dot(Animation::fade(0, 1).withDuration(inf).withRepeat(nan).withBegin(-1)),
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" /></circle>\n"
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" /></circle>\n"
         "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" begin=\"-1s\" /></circle>\n"},
        {"a click on an element, a time given after it taking its place",
         on_dot(Animation::fade(1, 0).withBegin(Event::click(Ref(Id("button"))))) +
             on_dot(Animation::fade(1, 0).withBegin(Event::click(Ref(Id("button")))).withBegin(1)),
         "<animate attributeName=\"opacity\" from=\"1\" to=\"0\" begin=\"button.click\" /></circle>\n"
         "<animate attributeName=\"opacity\" from=\"1\" to=\"0\" begin=\"1s\" /></circle>\n"},
        {"along a path, and two animations in the order added",
         on_dot(Animation::alongPath(Ref::unchecked(Id("route"))).withDuration(3)) +
             afterStartTag(Circle(dot)
                               .withAnimation(Animation::fade(1, 0))
                               .withAnimation(Animation::set("visibility", "hidden"))
                               .toString(top_left),
                           "stroke=\"none\" >"),
         "<animateMotion dur=\"3s\" ><mpath xlink:href=\"#route\" /></animateMotion></circle>\n"
         "<animate attributeName=\"opacity\" from=\"1\" to=\"0\" /><set attributeName=\"visibility\" "
         "to=\"hidden\" /></circle>\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.written, c.children);
    }
}

TEST(AnimationLines, EveryElementWritesThemAfterItsTitleAndBeforeItsContent) {
    Layout const top_left(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    // One animation serves all the cases, since each element takes a copy and nothing in the
    // animation depends on its target.
    Animation const fade = Animation::fade(1, 0).withDuration(1);
    std::string const animate = "<animate attributeName=\"opacity\" from=\"1\" to=\"0\" dur=\"1s\" />";
    // Where an element writes its children on lines, each animation gets its own tabbed line;
    // where it is written in one piece, the animations follow without a break. In a text that
    // matters, since a break before the characters would count as content. The use and the image,
    // otherwise closed with "/>", gain an end tag.
    struct Case {
        char const* what;
        std::string written, line;
    } const cases[] = {
        {"a shape, after its title",
         Rectangle(Point(1, 2), 3, 4, Fill(Color::Red), Stroke::none()).withTitle("r").withAnimation(fade).toString(top_left),
         "\t<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"rgb(255,0,0)\" stroke=\"none\" ><title>r</title>" +
             animate + "</rect>\n"},
        {"a group, each on a line of its own before the children",
         (Group().withDesc("d").withAnimation(fade).withAnimation(fade)
          << Circle(Point(1, 1), 1, Fill(Color::Red), Stroke::none()))
             .toString(top_left),
         "\t<g >\n\t<desc>d</desc>\n\t" + animate + "\n\t" + animate +
             "\n\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\" stroke=\"none\" />\n\t</g>\n"},
        {"a link", Link(Url("#top")).withAnimation(fade).toString(top_left),
         "\t<a xlink:href=\"#top\" >\n\t" + animate + "\n\t</a>\n"},
        {"a text, before its characters and runs",
         (Text(Point(1, 2), "a", Fill(Color::Black), Font(4, "serif")).withAnimation(fade) << Span("b"))
             .toString(top_left),
         "\t<text x=\"1\" y=\"2\" fill=\"rgb(0,0,0)\" font-size=\"4\" font-family=\"serif\" >" + animate +
             "a<tspan >b</tspan></text>\n"},
        {"a use", Use(Symbol(Id("s")), Point(1, 2)).withAnimation(fade).toString(top_left),
         "\t<use xlink:href=\"#s\" x=\"1\" y=\"2\" >" + animate + "</use>\n"},
        {"an image", Image::linked(Point(0, 0), 1, 1, Url("a.png")).withAnimation(fade).toString(top_left),
         "\t<image x=\"0\" y=\"0\" width=\"1\" height=\"1\" xlink:href=\"a.png\" >" + animate + "</image>\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.written, c.line);
    }
    // An animation makes an element no longer plain; a copy keeps it, and the original is as it was.
    Circle const plain(Point(1, 1), 1, Fill(Color::Red), Stroke::none());
    // The copy is animated and the original is not, so the two must not share a list of
    // animations.
    Circle animated = plain;
    animated.withAnimation(fade);
    EXPECT_EQ(plain.toString(top_left), "\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\" stroke=\"none\" />\n");
    // Copies an element that already has an animation, the other direction from the copy above.
    EXPECT_EQ(Circle(animated).toString(top_left),
              "\t<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\" stroke=\"none\" >" + animate + "</circle>\n");
}

// Runs over 12 layouts, four origins at three scales, one of them negative. Expected numbers come
// from the library's own mapping of points and transforms, so animations are held to the same
// rules as still drawings and not to figures worked out by hand.
TEST(AnimationMapping, MovesStayUpTurnsKeepTheAngleRuleAndTheSvgOriginIsFound) {
    for (Layout::Origin origin : {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight}) {
        for (double scale : {1.0, 2.5, -1.0}) {
            // The offset (5, 10) moves the mapped (0, 0) away from a corner. A displacement mapped
            // like a point would wrongly include that offset.
            Layout const layout(Dimensions(100, 80), origin, scale, Point(5, 10));
            SCOPED_TRACE(std::to_string(origin) + " at " + std::to_string(scale));
            auto const x = [&](double user) { return translateX(user, layout); };
            auto const y = [&](double user) { return translateY(user, layout); };
            // Formats a number the way the library does, by drawing a circle at that x under a
            // layout that changes nothing and reading cx back. Formatting it separately could
            // differ in the number of digits and fail for no good reason.
            auto const number = [](double value) {
                std::string const text = Circle(Point(value, 0), 1, Fill(Color::Red), Stroke::none())
                                             .toString(Layout(Dimensions(1, 1), Layout::TopLeft, 1, Point(0, 0)));
                // Skips the four characters of cx=" so that the cut starts at the first digit or
                // sign.
                std::size_t const at = text.find("cx=\"") + 4;
                return text.substr(at, text.find('"', at) - at);
            };
            Circle const dot(Point(0, 0), 1, Fill(Color::Red), Stroke::none());
            // A displacement: from the mapped (0, 0) to the mapped (dx, dy).
            std::string const moved = Circle(dot).withAnimation(Animation::move({Point(3, -4)})).toString(layout);
            EXPECT_NE(moved.find("values=\"" + number(x(3) - x(0)) + "," + number(y(-4) - y(0)) + "\""),
                      std::string::npos)
                << moved;
            // A turn writes what a transform turning by the same angle about the same point writes.
            std::string const turned =
                Circle(dot).withAnimation(Animation::turn(30, -60, Point(2, 7))).toString(layout);
            // Reads the angle and centre out of a group turned by the ordinary transform. What
            // stands between the parentheses has the same form as the from and to values, angle
            // first and then the centre, so the two can be compared as text.
            auto const rotation = [&](double angle) {
                std::string const group = Group(Transform().rotate(angle, Point(2, 7))).toString(layout);
                std::size_t const at = group.find("rotate(") + 7;
                return group.substr(at, group.find(')', at) - at);
            };
            EXPECT_NE(turned.find("from=\"" + rotation(30) + "\" to=\"" + rotation(-60) + "\""), std::string::npos)
                << turned << rotation(30);
            // The point to draw a mover along a path about lands on SVG's (0, 0).
            Point const zero = userPointAtSvgOrigin(layout);
            EXPECT_NEAR(x(zero.x), 0, 1e-9);
            EXPECT_NEAR(y(zero.y), 0, 1e-9);
        }
    }
}

// Here a wrong name or value is an error, whereas the numbers in the tests above were merely left
// out. A transform by name is refused, and move and turn are the calls that write one. A ';' would
// split one value into two in the list, and a '.' in an id could not be told from the one that
// separates id and event in "button.click".
TEST(AnimationErrors, RefusalsNameWhyAndLeaveTheElementAsItWas) {
    Layout const top_left(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
    struct Case {
        char const* what;
        // Takes the rectangle by reference, so a failed call acts on the very object that is
        // compared afterwards.
        std::function<void(Rectangle&)> animate;
    } const cases[] = {
        {"an attribute the element does not have", [](Rectangle& r) { r.withAnimation(Animation::attribute("r", {"1", "2"})); }},
        {"a value the attribute does not take",
         [](Rectangle& r) { r.withAnimation(Animation::set("visibility", "maybe")); }},
        {"an event attribute", [](Rectangle& r) { r.withAnimation(Animation::set("onclick", "x")); }},
        {"a transform by name", [](Rectangle& r) { r.withAnimation(Animation::attribute("transform", {"scale(2)"})); }},
        {"a transform set by name", [](Rectangle& r) { r.withAnimation(Animation::set("transform", "scale(2)")); }},
        {"an id", [](Rectangle& r) { r.withAnimation(Animation::set("id", "other")); }},
        {"an empty name", [](Rectangle& r) { r.withAnimation(Animation::set("", "1")); }},
        {"a value holding a ';'", [](Rectangle& r) { r.withAnimation(Animation::attribute("width", {"1;2"})); }},
        {"a click on an id holding a '.'",
         [](Rectangle& r) { r.withAnimation(Animation::fade(0, 1).withBegin(Event::click(Ref(Id("a.b"))))); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Rectangle rectangle(Point(1, 2), 3, 4, Fill(Color::Red), Stroke::none());
        // An animation is already in place, so the later comparison shows both that the refused
        // one was not added and that the earlier one was not lost.
        rectangle.withAnimation(Animation::fade(0, 1));
        std::string const before = rectangle.toString(top_left);
        // The throw may come from building the animation or from adding it to the rectangle;
        // either way the rectangle has to stay as it was.
        EXPECT_THROW(c.animate(rectangle), std::invalid_argument);
        EXPECT_EQ(rectangle.toString(top_left), before);
    }
    // A script URL set on a link is refused as withAttribute refuses it; a plain one is taken.
    EXPECT_THROW(Link(Url("#a")).withAnimation(Animation::set("xlink:href", "javascript:alert(1)")), std::invalid_argument);
    // Shows that animating a link's target is allowed as such, so the refusal before it rests on
    // the script scheme alone.
    EXPECT_NO_THROW(Link(Url("#a")).withAnimation(Animation::set("xlink:href", "#b")));
}

}  // namespace
