// Bytes as a drawing's structure: groups and links nested to any depth, link
// targets of any text, symbols holding links and uses of them, points with
// NaN of either sign, under any origin and a scale of either sign; built into
// a Document and, with groups and links left open and points through sinks,
// into a StreamingDocument. Whatever the library accepts must be a file that
// libxml2 reads with its default limits, that the SVG 1.1 DTD validates, with
// no link inside another (through uses too), no NaN written with a sign, and
// the same text from both documents when both took every step. Anything else
// aborts, and libFuzzer keeps the input.
#include <fuzzer/FuzzedDataProvider.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <svg_writer/svg.hpp>

namespace {

using namespace svg;

double const not_a_number = std::numeric_limits<double>::quiet_NaN();

[[noreturn]] void fail(char const* what, std::string const& text) {
    std::fprintf(stderr, "%s\n%s\n", what, text.c_str());
    std::abort();
}

// ---- What the file must be ----

void collectMessage(void* messages, xmlErrorPtr error) {
    if (error != nullptr && error->message != nullptr) static_cast<std::string*>(messages)->append(error->message);
}

std::string attributeOf(xmlNodePtr node, char const* name, char const* ns = nullptr) {
    xmlChar* const value = ns == nullptr ? xmlGetProp(node, reinterpret_cast<xmlChar const*>(name))
                                         : xmlGetNsProp(node, reinterpret_cast<xmlChar const*>(name),
                                                        reinterpret_cast<xmlChar const*>(ns));
    std::string text = value == nullptr ? std::string() : reinterpret_cast<char const*>(value);
    xmlFree(value);
    return text;
}

bool named(xmlNodePtr node, char const* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<xmlChar const*>(name)) == 0;
}

char const* const xlink = "http://www.w3.org/1999/xlink";

struct LinkFacts {
    std::set<std::string> symbols_with_link;  // ids of symbols that draw a link, themselves or through uses
    std::vector<std::string> uses_inside_link;
    bool link_inside_link = false;
    bool signed_nan = false;  // outside a target, which is the caller's text
};

// Walks the tree, which libxml2 has read no deeper than its limit.
void walk(xmlNodePtr node, int links_around, std::string const* symbol, LinkFacts& facts) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        std::string symbol_id;
        std::string const* inside_symbol = symbol;
        if (named(node, "symbol")) {
            symbol_id = attributeOf(node, "id");
            inside_symbol = &symbol_id;
        }
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            if (xmlStrcmp(attribute->name, reinterpret_cast<xmlChar const*>("target")) == 0) continue;
            xmlChar* const value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            if (value != nullptr && std::string_view(reinterpret_cast<char const*>(value)).find("-nan") !=
                                        std::string_view::npos)
                facts.signed_nan = true;
            xmlFree(value);
        }
        bool const is_link = named(node, "a");
        if (is_link && links_around > 0) facts.link_inside_link = true;
        if (is_link && inside_symbol != nullptr) facts.symbols_with_link.insert(*inside_symbol);
        if (named(node, "use")) {
            std::string const href = attributeOf(node, "href", xlink);
            if (links_around > 0) facts.uses_inside_link.push_back(href);
            // A symbol that uses a symbol with a link draws that link: uses come after what they name.
            if (inside_symbol != nullptr && facts.symbols_with_link.count(href.substr(1)) != 0)
                facts.symbols_with_link.insert(*inside_symbol);
        }
        walk(node->children, links_around + (is_link ? 1 : 0), inside_symbol, facts);
    }
}

xmlDtdPtr svgDtd() {
    static xmlDtdPtr const dtd = [] {
        xmlDtdPtr const parsed = xmlParseDTD(reinterpret_cast<xmlChar const*>("-//W3C//DTD SVG 1.1//EN"),
                                             reinterpret_cast<xmlChar const*>(
                                                 "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd"));
        if (parsed == nullptr) fail("the SVG 1.1 DTD is not in the system's XML catalog", "");
        return parsed;
    }();
    return dtd;
}

void checkFile(std::string const& text) {
    std::string messages;
    xmlSetStructuredErrorFunc(&messages, collectMessage);
    xmlDocPtr const tree = xmlReadMemory(text.data(), static_cast<int>(text.size()), "drawing.svg", nullptr,
                                         XML_PARSE_NONET);
    if (tree == nullptr || !messages.empty()) fail(("libxml2 does not read the file: " + messages).c_str(), text);
    xmlValidCtxtPtr const validation = xmlNewValidCtxt();
    int const valid = xmlValidateDtd(validation, tree, svgDtd());
    xmlFreeValidCtxt(validation);
    if (valid != 1 || !messages.empty()) fail(("the DTD refuses the file: " + messages).c_str(), text);
    xmlSetStructuredErrorFunc(nullptr, nullptr);

    LinkFacts facts;
    walk(xmlDocGetRootElement(tree), 0, nullptr, facts);
    xmlFreeDoc(tree);
    if (facts.signed_nan) fail("a NaN written with its sign", text);
    if (facts.link_inside_link) fail("a link inside a link", text);
    for (std::string const& href : facts.uses_inside_link)
        if (facts.symbols_with_link.count(href.substr(1)) != 0) fail("a use inside a link draws a link", text);
}

// ---- The drawing the bytes describe ----

/// A group or a link being filled, and whether the streamed document has it open.
struct Open {
    std::variant<Group, Link> container;
    bool streamed_open = false;
};

class Builder {
public:
    Builder(FuzzedDataProvider& bytes, Layout const& layout)
        : input(bytes),
          document("unused.svg", layout, Frame().withXlink(true)),
          stream([this](std::string_view piece) { return streamed.append(piece), true; }, layout) {}

    void run() {
        for (int step = 0; step < 48 && input.remaining_bytes() > 0; ++step) {
            switch (input.ConsumeIntegralInRange(0, 7)) {
                case 0: add(mark()); break;
                case 1: addPoints(); break;
                case 2: open.push_back({Group(), false}); break;
                case 3: open.push_back({link(), false}); break;
                case 4: close(); break;
                case 5: define(); break;
                case 6: useSymbol(); break;
                default: add(nested(input.ConsumeIntegralInRange(0, 400))); break;
            }
        }
        while (!open.empty()) close();
        std::string const text = document.toString();
        checkFile(text);
        if (!stream.finish()) fail("the streamed document failed", streamed);
        checkFile(streamed);
        if (!diverged && streamed != text) fail("the streamed text differs from the document's", text + streamed);
    }

private:
    double coordinate() {
        double const values[] = {1.5, not_a_number, -not_a_number, -0.0, 40};
        return values[input.ConsumeIntegralInRange(0, 4)];
    }

    Point point() {
        double const x = coordinate();
        return Point(x, coordinate());
    }

    Circle mark() {
        return Circle(point(), 2, Fill(Color::Red), Stroke(1, Color(Color::Black)));
    }

    Link link() {
        Link made(Url("#top"));
        attempt([&] { made.withTarget(input.ConsumeRandomLengthString(12)); });
        return made;
    }

    /// A group nested depth times around a mark, as deep as the library lets it.
    Group nested(int depth) {
        Group inner;
        inner << mark();
        for (int level = 0; level < depth; ++level) {
            Group outer;
            if (!attempt([&] { outer << inner; })) break;
            inner = std::move(outer);
        }
        return inner;
    }

    /// Runs step; a refusal by the library is an answer, not a fault, but the
    /// two documents may then no longer be built alike.
    template <typename Step>
    bool attempt(Step&& step) {
        try {
            step();
            return true;
        } catch (std::invalid_argument const&) {
        } catch (std::logic_error const&) {
        }
        diverged = true;
        return false;
    }

    /// Adds item to the innermost open container, or to both documents.
    template <typename Item>
    void add(Item const& item) {
        if (open.empty()) {
            attempt([&] { document << item; });
            attempt([&] { stream << item; });
            return;
        }
        // The streamed document opens the outermost container before its first
        // child (open() writes the children it holds) and takes them as they come.
        if (open.size() == 1) streamOpen(open.front());
        std::visit([&](auto& container) { attempt([&] { container << item; }); }, open.back().container);
        if (open.size() == 1) attempt([&] { stream << item; });
    }

    void streamOpen(Open& outermost) {
        if (outermost.streamed_open) return;
        outermost.streamed_open = true;
        std::visit([&](auto const& container) { attempt([&] { stream.open(container); }); }, outermost.container);
    }

    void close() {
        if (open.empty()) return;
        Open closing = std::move(open.back());
        open.pop_back();
        if (open.empty()) {
            std::visit([&](auto const& container) { attempt([&] { document << container; }); },
                       closing.container);
            if (closing.streamed_open) attempt([&] { stream.close(); });
            else attempt([&] { std::visit([&](auto const& container) { stream << container; }, closing.container); });
            return;
        }
        std::visit([&](auto const& container) { add(container); }, closing.container);
    }

    void addPoints() {
        Polyline line(Fill(Color::Transparent), Stroke(1, Color(Color::Blue)));
        std::vector<Point> points;
        for (int count = input.ConsumeIntegralInRange(0, 4); count > 0; --count) points.push_back(point());
        for (Point const& p : points) line << p;
        if (!open.empty()) {
            add(line);
            return;
        }
        attempt([&] { document << line; });
        attempt([&] {
            PointSink sink = stream.polyline(Fill(Color::Transparent), Stroke(1, Color(Color::Blue)));
            for (Point const& p : points) sink << p;
            sink.end();
        });
    }

    /// A symbol holding a mark, a link or a use of an earlier symbol.
    void define() {
        Symbol symbol(Id("s" + std::to_string(symbols.size())));
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0: symbol << mark(); break;
            case 1: symbol << (link() << mark()); break;
            default:
                if (!symbols.empty()) {
                    symbol << Use(symbols[input.ConsumeIntegralInRange<std::size_t>(0, symbols.size() - 1)], point());
                }
                break;
        }
        bool const in_document = attempt([&] { document << symbol; });
        // The document writes it before the open containers, the streamed one inside them.
        if (!open.empty()) {
            streamOpen(open.front());
            diverged = true;
        }
        bool const in_stream = attempt([&] { stream << symbol; });
        if (in_document && in_stream) symbols.push_back(symbol);
    }

    void useSymbol() {
        if (symbols.empty()) return;
        add(Use(symbols[input.ConsumeIntegralInRange<std::size_t>(0, symbols.size() - 1)], point()));
    }

    FuzzedDataProvider& input;
    Document document;
    std::string streamed;
    StreamingDocument stream;
    std::vector<Open> open;
    std::vector<Symbol> symbols;
    bool diverged = false;  // a refusal, or a definition made while a container is open
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Layout::Origin const origins[] = {Layout::TopLeft, Layout::BottomLeft, Layout::TopRight, Layout::BottomRight};
    double const scales[] = {1, 2.5, -1, not_a_number, -not_a_number};
    double const offsets[] = {0, 3, not_a_number, -not_a_number};
    Layout::Origin const origin = origins[input.ConsumeIntegralInRange(0, 3)];
    double const scale = scales[input.ConsumeIntegralInRange(0, 4)];
    double const offset = offsets[input.ConsumeIntegralInRange(0, 3)];
    Builder(input, Layout(Dimensions(100, 80), origin, scale, Point(offset, -offset))).run();
    return 0;
}
