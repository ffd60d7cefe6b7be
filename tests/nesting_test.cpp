// How deep elements nest: containers, the document and the streaming document
// refuse what would nest deeper than max_nesting, before anything is written,
// and the deepest drawing they accept is one that libxml2 and xmllint read.
#include <svg_writer/svg.hpp>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_parse.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

using namespace svg;
using test_support::TempDir;

Layout const L(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
Stroke const none(-1, Color(Color::Black));

// The tests below derive their depths from max_nesting, so a changed value would shift them all
// unnoticed; the literal pins it, and the counts of 255, 256 and 257 in the comments hold only
// while it stands.
static_assert(max_nesting == 256, "libxml2 reads files 256 elements deep by default, and no deeper");

Rectangle rect() { return Rectangle(Point(1, 1), 2, 2, Fill(Color::Red), none); }

// Each call builds the same clip path under the same id, so a clipped use matches the one that the
// document tests add beforehand.
ClipPath area() {
    ClipPath clip(Id("area"));
    clip << rect();
    return clip;
}

Symbol glyph() {
    Symbol symbol(Id("glyph"));
    symbol << rect();
    return symbol;
}

// The things at the bottom of a deep drawing, each with the levels it writes.
struct Leaf {
    char const* what;
    // A std::function, because the leaves are of different types and one table has to hold them
    // all.
    std::function<void(Group&)> addTo;
    // Counted from the leaf's own element down to its deepest descendant: a shape is 1, a title
    // inside it makes 2, and a clip adds one more.
    std::size_t levels;
};

// The order matters: other tests take entry 0 as the plain shape of one level and entry 1 as the
// titled shape of two.
std::vector<Leaf> leaves() {
    return {
        {"a shape", [](Group& g) { g << rect(); }, 1},
        {"a titled shape", [](Group& g) { g << rect().withTitle("t"); }, 2},
        {"a text with a description",
         [](Group& g) { g << Text(Point(1, 1), "x", Fill(Color::Black), Font(3, "serif"), none).withDesc("d"); }, 2},
        {"a titled image", [](Group& g) { g << Image::linked(Point(0, 0), 1, 1, Url("a.png")).withTitle("t"); }, 2},
        {"a clipped, titled use", [](Group& g) { g << Use(glyph(), Point(1, 1)).withClip(area()).withTitle("t"); },
         3},
        {"a titled link", [](Group& g) { g << Link(Url("#")).withTitle("t"); }, 2},
        {"a titled empty group", [](Group& g) { g << Group().withTitle("t"); }, 2},
        {"a node holding a titled node",
         [](Group& g) { g << (Node("switch") << Node("circle").withAttribute("r", "1").withTitle("t")); }, 3},
    };
}

// groups nested around the leaf: a group holding it, in a group, and so on.
Group nested(std::size_t groups, Leaf const& leaf) {
    Group inner;
    leaf.addTo(inner);
    // Starts at 1 because inner is already the first group, so the result has groups + leaf.levels
    // levels: 2 groups around a titled shape make 4. Asking for 0 groups gives the same as asking
    // for 1.
    for (std::size_t i = 1; i < groups; ++i) {
        Group outer;
        outer << inner;
        inner = outer;
    }
    return inner;
}

// What an attempt threw, by its exact type: "nothing" when it threw nothing.
std::string thrownBy(std::function<void()> const& attempt) {
    // Anything not derived from std::exception passes through and fails the calling test.
    try {
        attempt();
    } catch (std::exception const& error) {
        // typeid on the reference gives the dynamic type, so even a class derived from
        // std::invalid_argument is reported as another exception, along with its message.
        return typeid(error) == typeid(std::invalid_argument) ? "std::invalid_argument"
                                                               : std::string("another: ") + error.what();
    }
    return "nothing";
}

std::size_t deepestOf(test_support::ParsedXml const& parsed) {
    // Stays 0 when the parse yielded no elements, which can never equal the limit that callers
    // expect.
    std::size_t deepest = 0;
    for (test_support::ParsedElement const& element : parsed.elements) deepest = std::max(deepest, element.depth);
    return deepest;
}

// The text parses without a word from libxml2, 256 elements deep.
void expectReadAtTheLimit(std::string const& text) {
    test_support::ParsedXml const parsed = test_support::parseXml(text);
    EXPECT_TRUE(parsed.accepted) << parsed.messages;
    // Equality, not an upper bound: a shallower text would mean that a test's table miscounts its
    // levels and no longer reaches the limit.
    EXPECT_EQ(deepestOf(parsed), max_nesting);
}

// ---- Containers ----

TEST(Nesting, EveryContainerRefusesAChildThatWouldNestTooDeep) {
    for (Leaf const& leaf : leaves()) {
        SCOPED_TRACE(leaf.what);
        // 256 levels, so 257 in any container; and one level less.
        Group const too_deep = nested(max_nesting - leaf.levels, leaf);
        // For a titled shape, too_deep is 254 groups over 2 levels, 256 in all, and deepest is 253
        // over 2, so 255, which leaves exactly one level for the container.
        Group const deepest = nested(max_nesting - leaf.levels - 1, leaf);
        // Checks the hand-written count in the leaf table against the library's own; if they
        // differed, the refusals below would be tested at the wrong depth.
        ASSERT_EQ(too_deep.levels(), max_nesting);
        Group group;
        Link link(Url("#"));
        Symbol symbol(Id("s"));
        Pattern pattern(Id("p"), Point(0, 0), 4, 4);
        Marker marker(Id("m"), 2, 2);
        Node node("switch");
        Definitions definitions;
        // Every container gets a shape first, so that a refusal which lost or altered earlier
        // content would show in its text.
        group << rect();
        node << rect();
        definitions << rect();
        link << rect();
        symbol << rect();
        pattern << rect();
        marker << rect();
        // A link refuses another link at any depth, so for the leaf that is a link the acceptance
        // of deepest in check would fail for a reason unrelated to nesting.
        bool const holds_link = too_deep.holdsLink();
        // Generic because the containers are of different types. The refused and the accepted
        // child go into the same container, in that order, which also shows that a refusal leaves
        // it usable.
        auto const check = [&](char const* what, auto& container) {
            SCOPED_TRACE(what);
            std::string const before = container.toString(L);
            EXPECT_EQ(thrownBy([&] { container << too_deep; }), "std::invalid_argument");
            EXPECT_EQ(container.toString(L), before);
            EXPECT_EQ(thrownBy([&] { container << deepest; }), "nothing");
        };
        check("a group", group);
        if (!holds_link) check("a link", link);  // refused there for the link inside
        check("a symbol", symbol);
        check("a pattern", pattern);
        check("a marker", marker);
        check("a node", node);
        check("definitions", definitions);
        // One level for the container and 255 for deepest. A count raised before the refused child
        // was turned away would stand at 257 here.
        EXPECT_EQ(group.levels(), max_nesting);
        EXPECT_EQ(node.levels(), max_nesting);
        if (!holds_link) {
            EXPECT_EQ(link.levels(), max_nesting);
        }
    }
}

TEST(Nesting, AContainerCountsItsTitleAndItsDeepestChild) {
    Group titled;
    titled.withTitle("t");
    // The title is an element inside the group, so even a group with no other content has two
    // levels.
    EXPECT_EQ(titled.levels(), 2u);
    titled << rect();
    // The shape sits beside the title, not under it: the count is one plus the deepest child, not
    // a sum over children.
    EXPECT_EQ(titled.levels(), 2u);
    titled << Group();
    EXPECT_EQ(titled.levels(), 2u);
    titled << nested(2, leaves()[1]);
    // Two groups around a titled shape are 4 levels, and the outer group makes 5.
    EXPECT_EQ(titled.levels(), 5u);
    titled << rect();
    EXPECT_EQ(titled.levels(), 5u) << "the deepest child counts, not the last";
    EXPECT_EQ(Link(Url("#")).levels(), 1u);
    // The symbol that a use refers to is not nested in it and adds nothing, while a clip puts one
    // more level around the use.
    EXPECT_EQ(Use(glyph(), Point(0, 0)).levels(), 1u);
    EXPECT_EQ(Use(glyph(), Point(0, 0)).withClip(area()).levels(), 2u);
}

// ---- The document ----

// A drawing of groups nested somewhere; the levels besides the groups, the
// root's included, are fixed.
struct DeepDrawing {
    char const* what;
    std::function<void(Document&, std::size_t groups)> add;
    // Everything but the nested groups: for a plain shape, the root and the shape make 2, so 254
    // groups reach 256.
    std::size_t fixed;
};

std::vector<DeepDrawing> deepDrawings() {
    std::vector<DeepDrawing> drawings;
    // The lambdas capture leaf by value because the drawings outlive the vector that this loop
    // walks; a reference would dangle.
    for (Leaf const& leaf : leaves())
        drawings.push_back({leaf.what, [leaf](Document& d, std::size_t groups) { d << nested(groups, leaf); },
                            1 + leaf.levels});
    Leaf const plain = leaves()[0];
    // Root, link and shape make the 3 fixed levels.
    drawings.push_back({"in a link",
                        [plain](Document& d, std::size_t groups) { d << (Link(Url("#")) << nested(groups, plain)); },
                        3});
    // Root, defs, symbol and shape make 4; the pattern and the marker below count the same way.
    drawings.push_back(
        {"in a symbol",
         [plain](Document& d, std::size_t groups) { d << (Symbol(Id("deep")) << nested(groups, plain)); }, 4});
    drawings.push_back({"in a pattern",
                        [plain](Document& d, std::size_t groups) {
                            d << (Pattern(Id("deep"), Point(0, 0), 4, 4) << nested(groups, plain));
                        },
                        4});
    drawings.push_back(
        {"in a marker",
         [plain](Document& d, std::size_t groups) { d << (Marker(Id("deep"), 2, 2) << nested(groups, plain)); }, 4});
    return drawings;
}

TEST(Nesting, TheDeepestDrawingIsReadAndOneLevelMoreIsRefused) {
    TempDir dir;
    for (DeepDrawing const& drawing : deepDrawings()) {
        SCOPED_TRACE(drawing.what);
        std::size_t const groups = max_nesting - drawing.fixed;
        Document document(dir / "deep.svg", L);
        // Content that is there beforehand lets the comparison after the refusal notice anything
        // dropped as well as anything added.
        document << area() << glyph();
        std::string const before = document.toString();
        // The refused attempt comes first, on the same document. The symbol, pattern and marker
        // drawings use the id "deep" in both attempts, so the second succeeds only if the refusal
        // did not leave that id taken.
        EXPECT_EQ(thrownBy([&] { drawing.add(document, groups + 1); }), "std::invalid_argument");
        EXPECT_EQ(document.toString(), before);

        ASSERT_EQ(thrownBy([&] { drawing.add(document, groups); }), "nothing");
        expectReadAtTheLimit(document.toString());
        // Each drawing is saved over the same file, which xmllint then reads by its relative name,
        // since it runs in the temporary directory.
        ASSERT_TRUE(document.save());
        test_support::ProgramRun const lint =
            test_support::runProgram(dir.path(), {SVG_XMLLINT_PATH, "--noout", "--nonet", "deep.svg"});
        EXPECT_EQ(lint.exit_status, 0) << lint.output;
    }
}

TEST(Nesting, ADocumentRefusesWhatIsDeeperThanItsRootAllows) {
    // 256 levels alone, 257 under the root.
    Group const full = nested(max_nesting - 1, leaves()[0]);
    ASSERT_EQ(full.levels(), max_nesting);
    Link whole(Url("#"));
    // The link, 254 groups and the shape make 256, which the link itself accepts; only the
    // document, adding its root, can find this too deep.
    whole << nested(max_nesting - 2, leaves()[0]);
    ASSERT_EQ(whole.levels(), max_nesting);
    // 255 levels alone, 257 under the root and defs.
    Symbol symbol(Id("deep"));
    // The symbol, 253 groups and the shape make 255. A check that counted the root but forgot defs
    // would let this through.
    symbol << nested(max_nesting - 3, leaves()[0]);
    struct Case {
        char const* what;
        std::function<void(Document&)> add;
    };
    Case const cases[] = {
        {"a group", [&](Document& d) { d << full; }},
        {"a link", [&](Document& d) { d << whole; }},
        {"a symbol", [&](Document& d) { d << symbol; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Document document("unused.svg", L);
        document << rect().withId(Id("first"));
        std::string const before = document.toString();
        EXPECT_EQ(thrownBy([&] { c.add(document); }), "std::invalid_argument");
        EXPECT_EQ(document.toString(), before);
    }
}

// ---- The streaming document ----

// What a call adds where the open groups are, and the levels it writes there.
struct StreamedItem {
    char const* what;
    std::function<void(StreamingDocument&)> add;
    std::size_t levels;
    // For such an item a refusal would say nothing about depth, and the attempt at the deepest
    // allowed place would fail too, so the test skips it when a link is open.
    bool is_link = false;  // refused inside an open link anyway
};

// What a streaming document handed over, finished, and what the call threw.
struct Streamed {
    std::string text;
    std::string thrown;
};

// A streaming document with open containers open, the first a link when
// link_first, to which item, unless null, is added.
Streamed stream(std::size_t open, bool link_first, StreamedItem const* item) {
    // The writer keeps a reference to this, so it has to outlive the document declared below.
    Streamed result{};
    auto const writer = [&result](std::string_view piece) {
        result.text.append(piece);
        return true;
    };
    StreamingDocument document(writer, L);
    document << area() << glyph();
    for (std::size_t i = 0; i < open; ++i) {
        if (i == 0 && link_first)
            document.open(Link(Url("#")));
        else
            document.open(Group());
    }
    // Equal sizes show that no piece reached the writer during a refused call. Text still held
    // back in the document would not show here; the caller finds that by comparing the finished
    // text with a run that had no item.
    std::size_t const handed_over = result.text.size();
    result.thrown = item == nullptr ? "nothing" : thrownBy([&] { item->add(document); });
    if (result.thrown != "nothing") {
        EXPECT_EQ(result.text.size(), handed_over) << "nothing of it was handed over";
    }
    // Finishing must work after a refusal as well, and it closes the containers still open.
    EXPECT_TRUE(document.finish());
    return result;
}

TEST(Nesting, AStreamingDocumentCountsWhatIsOpen) {
    std::vector<unsigned char> const large(3 * 1000 * 1000, 7);  // more than a chunk, were it written
    // The levels include the defs that a definition is written in: a gradient with a stop is defs,
    // gradient and stop, 3, and the symbol is defs, symbol, shape and title, 4.
    StreamedItem const items[] = {
        {"a shape", [](StreamingDocument& d) { d << rect(); }, 1},
        {"a titled shape", [](StreamingDocument& d) { d << rect().withTitle("t"); }, 2},
        {"a style sheet", [](StreamingDocument& d) { d << Style("rect { fill: red; }"); }, 1},
        {"a gradient with a stop",
         [](StreamingDocument& d) {
             d << (LinearGradient(Id("fade"), Point(0, 0), Point(1, 0)) << Stop(0, Color(Color::Red)));
         },
         3},
        {"a gradient without stops",
         [](StreamingDocument& d) { d << LinearGradient(Id("fade"), Point(0, 0), Point(1, 0)); }, 2},
        {"a symbol holding a titled shape",
         [](StreamingDocument& d) { d << (Symbol(Id("mark")) << rect().withTitle("t")); }, 4},
        {"a clipped, titled use",
         [](StreamingDocument& d) { d << Use(glyph(), Point(1, 1)).withClip(area()).withTitle("t"); }, 3},
        {"a titled image", [](StreamingDocument& d) { d << Image::linked(Point(0, 0), 1, 1, Url("a.png")).withTitle("t"); },
         2},
        {"a group holding a large image and a titled shape",
         [&](StreamingDocument& d) {
             // One container too many is open in the refused run, where the image would still fit
             // and only the title behind it is too deep. A check made while writing would hand
             // over the image before finding that out.
             Group group;
             group << Image(Point(0, 0), 1, 1, ImageData(large, "image/png")) << rect().withTitle("t");
             d << group;
         },
         3},
        {"opening a group", [](StreamingDocument& d) { d.open(Group()); }, 1},
        {"opening a titled link", [](StreamingDocument& d) { d.open(Link(Url("#")).withTitle("t")); }, 2, true},
        {"a polyline through a sink, its prototype titled",
         [](StreamingDocument& d) {
             // The prototype's title is the second level; points are not elements and add none.
             PointSink sink = d.polyline(Polyline(none).withTitle("t"));
             sink << Point(0, 0) << Point(1, 1);
             sink.end();
         },
         2},
    };
    // The second pass shows that an open link takes up a level just as an open group does.
    for (bool const link_first : {false, true}) {
        for (StreamedItem const& item : items) {
            if (link_first && item.is_link) continue;
            SCOPED_TRACE(std::string(item.what) + (link_first ? ", a link open outermost" : ""));
            // One level goes to the root. A shape of 1 level leaves 254 open containers, and with
            // 255 open it would be the 257th level.
            std::size_t const open = max_nesting - 1 - item.levels;
            Streamed const refused = stream(open + 1, link_first, &item);
            EXPECT_EQ(refused.thrown, "std::invalid_argument");
            EXPECT_EQ(refused.text, stream(open + 1, link_first, nullptr).text);

            Streamed const deepest = stream(open, link_first, &item);
            ASSERT_EQ(deepest.thrown, "nothing");
            expectReadAtTheLimit(deepest.text);
        }
    }
}

// ---- Far too deep ----

TEST(Nesting, SixtyThousandLevelsAreRefusedAtTheLimit) {
    // Only an upper bound, so that the loops end even if nothing is ever refused.
    std::size_t const attempted = 60000;
    Group chain;
    std::size_t wrapped = 0;
    std::string thrown = "nothing";
    // The increment also runs after the refused attempt. The chain starts at 1 level, 255 wraps
    // bring it to 256, and the 256th attempt is refused, so wrapped ends at 256.
    for (; wrapped < attempted && thrown == "nothing"; ++wrapped) {
        thrown = thrownBy([&] {
            Group outer;
            outer << chain;
            // Reached only when the wrap was accepted, so a refusal leaves chain at its last valid
            // depth.
            chain = outer;
        });
    }
    EXPECT_EQ(thrown, "std::invalid_argument");
    EXPECT_EQ(wrapped, max_nesting);  // the last attempt was refused
    EXPECT_EQ(chain.levels(), max_nesting);

    std::string text;
    StreamingDocument streamed([&text](std::string_view piece) { text.append(piece); return true; }, L);
    std::size_t opened = 0;
    thrown = "nothing";
    for (; opened < attempted && thrown == "nothing"; ++opened) thrown = thrownBy([&] { streamed.open(Group()); });
    EXPECT_EQ(thrown, "std::invalid_argument");
    EXPECT_EQ(opened, max_nesting);  // under the root, 255 groups open and one refused
    // A refused open is not a failure of the output: the document stays good and can still be
    // finished.
    EXPECT_TRUE(streamed.good());
    EXPECT_TRUE(streamed.finish());
    expectReadAtTheLimit(text);
}

// The deepest group, written and destroyed with its copies, on a thread
// whose stack is small: nothing recurses further than the limit.
TEST(Nesting, TheDeepestGroupIsWrittenAndDestroyedOnASmallStack) {
    struct Work {
        std::string text;
        // Static, because pthread_create takes a plain function pointer; the result travels back
        // through the Work object.
        static void* run(void* argument) {
            Work& work = *static_cast<Work*>(argument);
            std::vector<Group> copies;
            {
                // 254 groups and the shape make 255 levels, and the document's root brings them to
                // 256.
                Group const deepest = nested(max_nesting - 2, leaves()[0]);
                // The copies outlive the original, which is destroyed at the end of this block, so
                // writing one shows that it does not depend on it. They are destroyed when run
                // returns, still on the small stack.
                copies.assign(3, deepest);
            }
            Document document("unused.svg", L);
            document << copies.front();
            work.text = document.toString();
            return nullptr;
        }
    };
    Work work;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // One mebibyte. Recursion that needs more than this ends the whole test program rather than
    // failing an expectation.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{1} << 20), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, &Work::run, &work), 0);
    // Joining must come before work.text is read and before this function returns, as the thread
    // writes into an object on this stack.
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    expectReadAtTheLimit(work.text);
}

}  // namespace
