// The name a reference writes lives as long as its last holder, a
// definition, a reference or a document, and no longer: copies share it and
// only count themselves, and nothing of it stays once they are all gone. A
// program of its own, since it counts every allocation the process makes.
#include <svg_writer/svg.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Blocks from operator new not yet deleted.
std::atomic<long> live_blocks{0};

}  // namespace

void* operator new(std::size_t size) {
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    live_blocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    live_blocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace {

using namespace svg;

Layout const D(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0));
Stroke const none(-1, Color(Color::Black));

// Longer than a string keeps inside itself, so that the text is a block of its own too.
std::string const long_id = "a_name_longer_than_any_short_string_keeps_inline";

std::size_t holders(detail::Definition const& definition) {
    return detail::DefinitionAccess::nameOf(definition)->holders();
}

// ---- Copies share one name ----

TEST(RefNames, CopiesShareTheDefinitionsName) {
    LinearGradient const gradient(Id("g"), Point(0, 0), Point(1, 0));
    Marker const arrow = Marker::arrowhead(Id("m"), 6, 4, Fill(Color::Black));
    Symbol const glyph(Id("s"));
    using Look = std::function<void(Ref const&)>;
    struct Case {
        char const* what;
        detail::Definition const& of;
        std::size_t holders_added;  // while the case holds what it made
        std::function<void(Look const&)> hold;
    };
    Case const cases[] = {
        {"a reference", gradient, 1, [&](Look const& look) { look(Ref(gradient)); }},
        {"a copy of one", gradient, 2,
         [&](Look const& look) {
             Ref const first(gradient);
             Ref const copy = first;
             look(copy);
         }},
        {"one assigned over another name", gradient, 2,
         [&](Look const& look) {
             Ref assigned = Ref::unchecked(Id("elsewhere"));
             Ref const first(gradient);
             assigned = first;
             look(assigned);
         }},
        {"one assigned to itself", gradient, 1,
         [&](Look const& look) {
             Ref self(gradient);
             Ref& same = self;
             self = same;
             look(self);
         }},
        // A move copies the name: the reference moved from still names it.
        {"one moved from, and where it went", gradient, 2,
         [&](Look const& look) {
             Ref from(gradient);
             Ref const to = std::move(from);
             look(from);  // NOLINT(bugprone-use-after-move): it keeps its name
             look(to);
         }},
        {"a copy of the definition, and a reference made from the copy", gradient, 2,
         [&](Look const& look) {
             LinearGradient const copy = gradient;
             look(Ref(copy));
         }},
        {"a fill, a stroke and a copy of the shape", gradient, 4,
         [&](Look const& look) {
             Rectangle const rectangle(Point(0, 0), 1, 1, Fill(gradient), Stroke(1, gradient));
             Rectangle const copy = rectangle;
             look(*copy.fill.server);
             look(*copy.stroke.server);
         }},
        {"three markers and a group that holds the line", arrow, 6,
         [&](Look const& look) {
             Line line(Point(0, 0), Point(1, 1), Stroke(1, Color(Color::Black)));
             line.markers = Markers().withStart(arrow).withMid(arrow).withEnd(arrow);
             Group group;
             group << line;
             look(*line.markers.end);
         }},
        {"a use", glyph, 1,
         [&](Look const& look) {
             Use const use(glyph, Point(0, 0));
             look(use.symbol);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t const before = holders(c.of);
        std::size_t looked = 0;
        c.hold([&](Ref const& ref) {
            ++looked;
            EXPECT_EQ(&ref.name(), &c.of.id().name()) << "the text is not the definition's own";
            EXPECT_TRUE(ref.checked());
            EXPECT_EQ(holders(c.of), before + c.holders_added);
        });
        EXPECT_GT(looked, 0u);
        EXPECT_EQ(holders(c.of), before) << "a holder gone is still counted";
    }
}

TEST(RefNames, ADocumentHoldsTheNamesOfItsDefinitions) {
    std::optional<Document> document;
    document.emplace("unused.svg", D);
    LinearGradient gradient(Id("g"), Point(0, 0), Point(1, 0));
    *document << gradient;
    EXPECT_EQ(holders(gradient), 2u);
    // Refused: the name is not kept a second time.
    EXPECT_THROW(*document << gradient, DuplicateId);
    EXPECT_EQ(holders(gradient), 2u);
    document.reset();
    EXPECT_EQ(holders(gradient), 1u);
}

// Copies made in several threads at once of one drawing count every holder.
TEST(RefNames, CopiesInThreadsAtOnceCountEveryHolder) {
    LinearGradient const gradient(Id("g"), Point(0, 0), Point(1, 0));
    Rectangle const shared(Point(0, 0), 1, 1, Fill(gradient), Stroke(1, gradient));
    std::size_t const before = holders(gradient);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 100'000; ++i) {
                Rectangle const copy = shared;
                if (copy.fill.server->name() != "g") std::abort();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(holders(gradient), before);
}

// ---- Nothing stays once the last holder is gone ----

// A drawing with a gradient and a marker of ids of their own, turned into text.
std::size_t drawing(std::size_t number) {
    std::string const digits = std::to_string(number);
    Document document("unused.svg", D);
    LinearGradient gradient(Id("g" + digits), Point(0, 0), Point(100, 0));
    gradient << Stop(0, Color(Color::Blue)) << Stop(1, Color(Color::White));
    Marker const arrow = Marker::arrowhead(Id("m" + digits), 6, 4, Fill(Color::Black));
    document << gradient << arrow;
    Line line(Point(10, 10), Point(90, 90), Stroke(2, gradient));
    line.markers.end = arrow;
    document << line;
    return document.toString().size();
}

TEST(RefNames, NothingStaysAfterTheLastHolder) {
    struct Case {
        char const* what;
        std::function<void()> run;
    };
    Case const cases[] = {
        {"an unchecked reference and its copies",
         [] {
             Ref const first = Ref::unchecked(Id(long_id));
             Ref copy = first;
             Ref const other(copy);
             copy = Ref::unchecked(Id("other"));
             EXPECT_EQ(other.name(), long_id);
         }},
        {"a reference that outlives its definition",
         [] {
             std::optional<Ref> kept;
             {
                 Pattern const tile(Id(long_id), Point(0, 0), 1, 1);
                 kept = tile;
             }
             EXPECT_EQ(kept->name(), long_id);
             EXPECT_TRUE(kept->checked());
         }},
        {"a document that outlives its definitions and references",
         [] {
             Document document("unused.svg", D);
             {
                 ClipPath area{Id(long_id)};
                 area << Rectangle(Point(0, 0), 1, 1, Fill(Color::Black), none);
                 document << area;
             }
             // Checked by the name's text, against the one the document keeps.
             document << Circle(Point(1, 1), 1, Fill(Color::Black), none)
                             .withClip(ClipPath(Id(long_id)));
             EXPECT_THROW(document << Circle(Point(1, 1), 1, Fill(Color::Black), none)
                                          .withClip(ClipPath(Id("not_added"))),
                          UnknownReference);
         }},
        {"a copy of a document", [] {
             Document document("unused.svg", D);
             document << Symbol(Id(long_id));
             Document const copy = document;
             document = Document("other.svg", D);
             EXPECT_NE(copy.toString().find(long_id), std::string::npos);
         }},
        {"a thousand drawings of ids of their own",
         [] {
             std::size_t text = 0;
             for (std::size_t i = 0; i < 1000; ++i) text += drawing(i);
             EXPECT_GT(text, 0u);
         }},
    };
    drawing(0);  // whatever the first document sets up once is not counted
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        long const before = live_blocks.load();
        c.run();
        EXPECT_EQ(live_blocks.load(), before) << "blocks left behind";
    }
}

}  // namespace
