// Bytes as a drawing's structure: groups and links nested to any depth, link
// targets of any text, symbols holding links and uses of them, points with
// NaN of either sign, under any origin and a scale of either sign, and a root
// of any size, view box and aspect; paths with arcs and smooth curves, paint
// from colours, hex texts, keywords or the parent, symbols and markers with
// view boxes, gradients with transforms, elements with ids drawn again by
// uses, elements by name with attributes of any name and value, text and
// children, and defs, texts in runs, on lines and along paths, masks, animations, filters of
// primitives taking each other's results and elements drawn through them; built into a Document and, with groups and links left
// open and points through sinks, into a StreamingDocument. Whatever the
// library accepts must be a file that libxml2 reads with its default limits,
// that the SVG 1.1 DTD validates, with no link inside another (through uses
// too), no use inside what it draws, no NaN written with a sign, an element
// or a document left as it was by each change it refused, and the same text
// from both documents when both took every step. Anything else aborts, and
// libFuzzer keeps the input.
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
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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
    std::set<std::string> ids_with_link;  // ids of elements that draw a link, themselves or through uses
    std::vector<std::string> uses_inside_link;
    bool link_inside_link = false;
    bool use_of_ancestor = false;
    bool signed_nan = false;  // outside a target, an id or a font family, which are the caller's text
};

/// Walks the tree, which libxml2 has read no deeper than its limit, and
/// answers whether the nodes draw a link.
bool walk(xmlNodePtr node, int links_around, std::vector<std::string>& ancestors, LinkFacts& facts) {
    bool draws_link = false;
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            std::string_view const name = reinterpret_cast<char const*>(attribute->name);
            if (name == "target" || name == "id" || name == "href" || name == "font-family") continue;
            // What an animation of an attribute by name sets is the caller's text too (the
            // library's own values of an animate are colours, and a fade's are from and to).
            if ((named(node, "set") && name == "to") || (named(node, "animate") && name == "values")) continue;
            xmlChar* const value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            if (value != nullptr && std::string_view(reinterpret_cast<char const*>(value)).find("-nan") !=
                                        std::string_view::npos)
                facts.signed_nan = true;
            xmlFree(value);
        }
        std::string const id = attributeOf(node, "id");
        bool const is_link = named(node, "a");
        if (is_link && links_around > 0) facts.link_inside_link = true;
        bool draws = is_link;
        std::string const use_href = named(node, "use") ? attributeOf(node, "href", xlink) : std::string();
        // Only "#id" names an element of this file: a node's use may name another file.
        if (use_href.size() > 1 && use_href[0] == '#') {
            std::string const href = use_href.substr(1);
            if (links_around > 0) facts.uses_inside_link.push_back(href);
            for (std::string const& ancestor : ancestors)
                if (ancestor == href) facts.use_of_ancestor = true;
            // Uses come after what they name, which is then known.
            if (facts.ids_with_link.count(href) != 0) draws = true;
        }
        ancestors.push_back(id);
        if (walk(node->children, links_around + (is_link ? 1 : 0), ancestors, facts)) draws = true;
        ancestors.pop_back();
        if (draws && !id.empty()) facts.ids_with_link.insert(id);
        draws_link = draws_link || draws;
    }
    return draws_link;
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
    std::vector<std::string> ancestors;
    walk(xmlDocGetRootElement(tree), 0, ancestors, facts);
    xmlFreeDoc(tree);
    if (facts.signed_nan) fail("a NaN written with its sign", text);
    if (facts.link_inside_link) fail("a link inside a link", text);
    if (facts.use_of_ancestor) fail("a use inside what it draws", text);
    for (std::string const& href : facts.uses_inside_link)
        if (facts.ids_with_link.count(href) != 0) fail("a use inside a link draws a link", text);
}

// ---- The drawing the bytes describe ----

/// Text for a node's name, an attribute's name or value: one of a few that
/// SVG knows or refuses, or any bytes.
std::string pick(FuzzedDataProvider& input, std::vector<char const*> const& known) {
    if (input.ConsumeIntegralInRange(0, 3) == 0) return input.ConsumeRandomLengthString(12);
    return known[input.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
}

/// An attribute's name and value, of the few that SVG knows or refuses,
/// or of any bytes; empty when the value has a reference, which the
/// library does not check in an attribute's text, or a NaN, which is the
/// caller's text there.
std::optional<std::pair<std::string, std::string>> someAttribute(FuzzedDataProvider& input) {
    std::string name = pick(input, {"x", "y", "width", "height", "r", "fill", "fill-rule", "style", "stdDeviation",
                             "transform", "d", "points", "onclick", "class", "id", "opacity", "clip-path",
                             "xlink:href", "xml:base", "to", "values", "xml:space", "viewBox", "offset",
                             "font-weight", "xlink:title", "href", "attributeName", "in", "result", "visibility",
                             "display", "pointer-events", "cursor", "marker-end", "preserveAspectRatio",
                             "gradientUnits", "spreadMethod", "refX", "orient", "version", "zoomAndPan",
                             "xml:lang", "systemLanguage", "externalResourcesRequired", "letter-spacing"});
    std::string value = pick(input, {"1", "40", "evenodd", "odd", "inherit", "javascript:alert(1)",
                              "http://example.org/", "url(#l0)", "preserve", "e1", "bold", "<&\"'>", "",
                              "0 0 10 10", "SourceGraphic", "hidden", "none", "visible", "true", "false",
                              "magnify", "auto", "en", "1.1"});
    if (value.find('#') != std::string::npos || value.find("nan") != std::string::npos) return std::nullopt;
    return std::make_pair(std::move(name), std::move(value));
}


/// A group or a link being filled, and whether the streamed document has it open.
struct Open {
    std::variant<Group, Link> container;
    bool streamed_open = false;
};

class Builder {
public:
    Builder(FuzzedDataProvider& bytes, Layout const& layout, Frame const& frame)
        : input(bytes),
          document("unused.svg", layout, frame),
          stream([this](std::string_view piece) { return streamed.append(piece), true; }, layout, frame) {}

    void run() {
        for (int step = 0; step < 48 && input.remaining_bytes() > 0; ++step) {
            switch (input.ConsumeIntegralInRange(0, 17)) {
                case 0: add(mark()); break;
                case 1: addPoints(); break;
                case 2: open.push_back({painted(Group()), false}); break;
                case 3: open.push_back({painted(link()), false}); break;
                case 4: close(); break;
                case 5: define(); break;
                case 6: useSymbol(); break;
                case 7: addPath(); break;
                case 8: add(text()); break;
                case 9: useElement(); break;
                case 10: defineMarker(); break;
                case 11: defineGradient(); break;
                case 12: add(identified(Rectangle(point(), number(), number(), fill(), stroke()))); break;
                case 13: add(node(0)); break;
                case 14: add(definitions()); break;
                case 15: defineFilter(); break;
                case 16: defineMask(); break;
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

    /// Any number, the awkward ones most often.
    double number() {
        double const infinity = std::numeric_limits<double>::infinity();
        double const values[] = {0, 1, -2.5, 40, not_a_number, -not_a_number, infinity, -0.0, 1e300, 5e-324};
        if (input.ConsumeBool()) return values[input.ConsumeIntegralInRange(0, 9)];
        return input.ConsumeFloatingPoint<double>();
    }

    /// A colour from the palette, from components, or from a hex text or a
    /// keyword, which the library takes or refuses with std::invalid_argument.
    Color color() {
        char const* const hexes[] = {"#1248ff", "#14F", "#12", "#gg0000", "1248ff", "#12345678"};
        char const* const names[] = {"cornflowerblue", "RED", "transparent", "none", "rebeccapurple", "grey"};
        int const kind = input.ConsumeIntegralInRange(0, 4);
        if (kind == 0) return Color(Color::Blue);
        if (kind == 1) {
            int const r = input.ConsumeIntegral<int>();
            int const g = input.ConsumeIntegral<int>();
            return Color::rgb(r, g, input.ConsumeIntegral<int>());
        }
        std::string const text = input.ConsumeBool() ? input.ConsumeRandomLengthString(12)
                                 : kind == 2         ? hexes[input.ConsumeIntegralInRange(0, 5)]
                                                     : names[input.ConsumeIntegralInRange(0, 5)];
        try {
            return kind == 2 ? Color::hex(text) : Color::named(text);
        } catch (std::invalid_argument const&) {
            return Color(Color::Green);
        }
    }

    Fill fill() {
        switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0: return Fill(Color::Red);
            case 1: return Fill::inherited();
            case 2: return Fill::none();
            case 3:
                if (gradients.empty()) return Fill(Color::Red);
                return Fill(gradients[input.ConsumeIntegralInRange<std::size_t>(0, gradients.size() - 1)]);
            default: return Fill(color());
        }
    }

    Stroke stroke() {
        switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0: return Stroke(1, Color(Color::Black));
            case 1: return Stroke::inherited();
            case 2: return Stroke::none();
            default: return Stroke(number(), color());
        }
    }

    Font font() {
        if (input.ConsumeBool()) return Font::inherited();
        return Font(number(), input.ConsumeBool() ? "Verdana" : input.ConsumeRandomLengthString(8));
    }

    /// A container's paint for what it holds, sometimes.
    template <typename Container>
    Container painted(Container container) {
        if (input.ConsumeIntegralInRange(0, 3) == 0) addAttributes(container);
        if (input.ConsumeBool()) return container;
        container.withFill(fill()).withStroke(stroke());
        if (input.ConsumeBool()) container.withFont(font());
        return container;
    }

    /// An id from a few, so that uses find what was drawn and ids repeat, or
    /// of any text, which Id may refuse.
    std::optional<Id> someId() {
        char const* const names[] = {"e0", "e1", "e2", "s0", "g0"};
        try {
            if (input.ConsumeIntegralInRange(0, 7) == 0) return Id(input.ConsumeRandomLengthString(8));
            return Id(names[input.ConsumeIntegralInRange(0, 4)]);
        } catch (std::invalid_argument const&) {
            return std::nullopt;
        }
    }

    /// The element with an id, attributes by name, a filter and a mask of the few ids, sometimes.
    template <typename Kind>
    Kind identified(Kind element) {
        if (input.ConsumeIntegralInRange(0, 3) == 0) addAttributes(element);
        if constexpr (!std::is_same_v<Kind, Node>) {
            std::optional<Id> const filter = input.ConsumeIntegralInRange(0, 5) == 0 ? someId() : std::nullopt;
            if (filter) change(element, [&](Kind& changed) { changed.withFilter(Ref(*filter)); });
            std::optional<Id> const mask = input.ConsumeIntegralInRange(0, 5) == 0 ? someId() : std::nullopt;
            if (mask) change(element, [&](Kind& changed) { changed.withMask(Ref(*mask)); });
            if constexpr (!std::is_same_v<Kind, Definitions>) {
                for (int count = input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegralInRange(1, 3) : 0;
                     count > 0; --count) {
                    std::optional<Animation> const made = animation();
                    if (made) change(element, [&](Kind& changed) { changed.withAnimation(*made); });
                }
            }
        }
        if (input.ConsumeBool()) return element;
        if (std::optional<Id> id = someId()) element.withId(*id);
        return element;
    }

    /// An animation of any kind, of awkward values and timing, following a
    /// path or begun by a click on one of the few ids, or none when refused.
    std::optional<Animation> animation() {
        std::optional<Animation> made;
        attempt([&] {
            switch (input.ConsumeIntegralInRange(0, 6)) {
                case 0: {
                    Point const first = point();
                    made = Animation::move({first, point()});
                    break;
                }
                case 1:
                    if (std::optional<Id> id = someId()) made = Animation::alongPath(Ref(*id));
                    break;
                case 2: {
                    double const from = number();
                    double const to = number();
                    made = Animation::turn(from, to, point());
                    break;
                }
                case 3: {
                    double const from = number();
                    made = Animation::fade(from, number());
                    break;
                }
                case 4: {
                    Color const first = color();
                    made = Animation::paint(input.ConsumeBool() ? Paint::Fill : Paint::Stroke, {first, color()});
                    break;
                }
                case 5: {
                    std::string const name = pick({"visibility", "r", "width", "font-size", "class", "x"});
                    made = Animation::set(name, input.ConsumeRandomLengthString(8));
                    break;
                }
                default: {
                    std::string const name = pick({"r", "width", "opacity", "stroke-width", "transform"});
                    std::string const first = input.ConsumeRandomLengthString(6);
                    made = Animation::attribute(name, {first, input.ConsumeRandomLengthString(6)});
                    break;
                }
            }
        });
        if (!made) return std::nullopt;
        if (input.ConsumeBool()) made->withDuration(number());
        if (input.ConsumeBool()) made->withRepeat(number());
        if (input.ConsumeBool()) made->withRepeatForever();
        if (input.ConsumeBool()) made->withFreeze();
        if (input.ConsumeBool()) made->withCalcMode(static_cast<CalcMode>(input.ConsumeIntegralInRange(0, 3)));
        if (input.ConsumeBool()) {
            double const first = number();
            made->withKeyTimes({first, number()});
        }
        if (input.ConsumeBool()) {
            double const x1 = number(), y1 = number(), x2 = number();
            made->withKeySplines({{x1, y1, x2, number()}});
        }
        if (input.ConsumeBool()) {
            made->withBegin(number());
        } else if (input.ConsumeBool()) {
            std::optional<Id> const clicked = someId();
            if (clicked) attempt([&] { made->withBegin(Event::click(Ref(*clicked))); });
        }
        return made;
    }

    Circle mark() {
        if (input.ConsumeIntegralInRange(0, 3) == 0) return identified(Circle(point(), 2, fill(), stroke()));
        return Circle(point(), 2, Fill(Color::Red), Stroke(1, Color(Color::Black)));
    }

    /// A text with a font of its own or its parent's, and with or without a
    /// stroke; sometimes on lines, in runs, along a path of the few ids, with
    /// a baseline and spacing.
    Text text() {
        std::string characters = input.ConsumeRandomLengthString(8);
        Point const at = point();
        Fill const interior = fill();
        Font const typeface = font();
        Text made = input.ConsumeIntegralInRange(0, 5) == 0 ? Text::lines(at, someLines(), number(), interior, typeface)
                    : input.ConsumeBool() ? Text(at, std::move(characters), interior, typeface)
                                          : Text(at, std::move(characters), interior, typeface, stroke());
        for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count) made << span();
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            if (std::optional<Id> id = someId()) attempt([&] { made.alongPath(Ref(*id)); });  // refused for lines
            if (input.ConsumeBool()) made.withStartOffset(number());
            else if (input.ConsumeBool()) made.withStartOffset(Length(number(), Length::Unit::Percent));
        }
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            made.withBaseline(static_cast<Baseline>(input.ConsumeIntegralInRange(0, 9)));
            made.withLetterSpacing(number()).withWordSpacing(number());
        }
        return identified(made);
    }

    std::vector<std::string> someLines() {
        std::vector<std::string> lines;
        for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count)
            lines.push_back(input.ConsumeRandomLengthString(6));
        return lines;
    }

    std::vector<double> glyphNumbers() {
        std::vector<double> numbers;
        for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count) numbers.push_back(number());
        return numbers;
    }

    /// A run of any bytes with paint, font, shifts and turns of its own, sometimes.
    Span span() {
        Span run(input.ConsumeRandomLengthString(6));
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0: run.withFill(fill()).withStroke(stroke()); break;
            case 1: run.withFont(font()).withWeight(Weight(input.ConsumeIntegralInRange(0, 1000))); break;
            case 2:
                run.withBaselineShift(input.ConsumeBool() ? BaselineShift(number())
                                      : input.ConsumeBool() ? BaselineShift::Super
                                                            : BaselineShift::Sub);
                break;
            case 3: run.withDx(glyphNumbers()).withDy(glyphNumbers()).withRotate(glyphNumbers()); break;
            case 4: run.withPosition(point()); break;
            default: break;
        }
        return run;
    }

    Link link() {
        Link made(Url("#top"));
        if (input.ConsumeBool())
            if (std::optional<Id> id = someId()) made.withId(*id);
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

    /// Adds item to the document, which must be left as it was if it refuses.
    template <typename Item>
    bool toDocument(Item const& item) {
        std::string const before = document.toString();
        if (attempt([&] { document << item; })) return true;
        std::string const after = document.toString();
        if (after != before) fail("a refused step changed the document", before + after);
        return false;
    }

    /// Adds item to the innermost open container, or to both documents.
    template <typename Item>
    void add(Item const& item) {
        if (open.empty()) {
            toDocument(item);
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
            std::visit([&](auto const& container) { toDocument(container); }, closing.container);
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
        toDocument(line);
        attempt([&] {
            PointSink sink = stream.polyline(Fill(Color::Transparent), Stroke(1, Color(Color::Blue)));
            for (Point const& p : points) sink << p;
            sink.end();
        });
    }

    std::string pick(std::vector<char const*> const& known) { return ::pick(input, known); }

    /// Runs change on what, which must be left as it was if the library refuses it.
    template <typename Kind, typename Change>
    void change(Kind& what, Change&& changing) {
        Layout const layout(Dimensions(10, 10), Layout::TopLeft, 1, Point(0, 0));
        std::string const before = what.toString(layout);
        if (attempt([&] { changing(what); })) return;
        std::string const after = what.toString(layout);
        if (after != before) fail("a refused change changed the element", before + after);
    }

    std::optional<std::pair<std::string, std::string>> attribute() { return someAttribute(input); }

    /// Adds attributes by name, each taken or refused leaving the element as it was.
    template <typename Kind>
    void addAttributes(Kind& element) {
        for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count) {
            if (auto const added = attribute())
                change(element, [&](Kind& changed) { changed.withAttribute(added->first, added->second); });
        }
    }

    /// An element by name, with attributes, text and children, some nodes themselves.
    Node node(int depth) {
        std::optional<Node> made;
        while (!made) {
            std::string const name = pick({"rect", "circle", "g", "a", "text", "tspan", "use", "filter",
                                           "feGaussianBlur", "feDiffuseLighting", "fePointLight", "linearGradient",
                                           "stop", "switch", "title", "desc", "script", "blink", "mask",
                                           "foreignObject", "animate", "set", "style", "metadata", "symbol",
                                           "defs", "svg", "image", "path", "font", "glyph", "clipPath"});
            try {
                made.emplace(name);
            } catch (std::invalid_argument const&) {
                if (input.remaining_bytes() == 0) made.emplace("g");
            }
        }
        Node& built = *made;
        if (input.ConsumeBool()) built = identified(std::move(built));
        addAttributes(built);
        for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count) {
            switch (input.ConsumeIntegralInRange(0, 3)) {
                case 0: {
                    std::string const text = input.ConsumeRandomLengthString(8);
                    change(built, [&](Node& changed) { changed.withText(text); });
                    break;
                }
                case 1: {
                    Circle const dot = mark();
                    change(built, [&](Node& changed) { changed << dot; });
                    break;
                }
                case 2:
                    if (depth < 2) {
                        Node const inner = node(depth + 1);
                        change(built, [&](Node& changed) { changed << inner; });
                    }
                    break;
                default: {
                    Link const inner = link();
                    change(built, [&](Node& changed) { changed << inner; });
                    break;
                }
            }
        }
        return built;
    }

    /// A defs element holding nodes and marks, with attributes of its own.
    Definitions definitions() {
        Definitions defs;
        addAttributes(defs);
        for (int count = input.ConsumeIntegralInRange(0, 2); count > 0; --count) {
            if (input.ConsumeBool()) {
                Node const inner = node(1);
                change(defs, [&](Definitions& changed) { changed << inner; });
            } else {
                Circle const dot = mark();
                change(defs, [&](Definitions& changed) { changed << dot; });
            }
        }
        return defs;
    }

    /// A path of every kind of segment, held and through a sink.
    void addPath() {
        Point const start = point();
        Fill const interior = fill();
        Stroke const outline = stroke();
        std::vector<int> kinds;
        std::vector<double> numbers;
        for (int count = input.ConsumeIntegralInRange(0, 6); count > 0; --count) {
            int const kind = input.ConsumeIntegralInRange(0, 6);
            kinds.push_back(kind);
            int const arguments[] = {2, 2, 4, 6, 4, 2, 7};  // an arc: radii, turn, two flags, end
            for (int i = 0; i < arguments[kind]; ++i) {
                bool const flag = kind == 6 && (i == 3 || i == 4);
                numbers.push_back(flag ? (input.ConsumeBool() ? 1 : 0) : i % 2 == 0 ? coordinate() : number());
            }
        }
        // The same segments into the held path and into the sink.
        auto const draw = [&](auto& to) {
            std::size_t at = 0;
            auto const next = [&] { return numbers[at++]; };
            auto const nextPoint = [&] {
                double const x = next();
                return Point(x, next());
            };
            for (int kind : kinds) {
                if (kind == 0) to.moveTo(nextPoint());
                else if (kind == 1) to.lineTo(nextPoint());
                else if (kind == 2) {
                    Point const control = nextPoint();
                    to.quadTo(control, nextPoint());
                } else if (kind == 3) {
                    Point const control1 = nextPoint();
                    Point const control2 = nextPoint();
                    to.cubicTo(control1, control2, nextPoint());
                } else if (kind == 4) {
                    Point const control2 = nextPoint();
                    to.smoothCubicTo(control2, nextPoint());
                } else if (kind == 5) to.smoothQuadTo(nextPoint());
                else {
                    double const rx = next();
                    double const ry = next();
                    double const rotation = next();
                    bool const large_arc = next() != 0;
                    bool const sweep = next() != 0;
                    to.arcTo(rx, ry, rotation, large_arc, sweep, nextPoint());
                }
            }
        };
        Path prototype = identified(Path(start, interior, outline));
        if (std::optional<Ref> marker = someMarker()) prototype.markers.end = *marker;
        Path path = prototype;
        draw(path);
        bool const closed = input.ConsumeBool();
        if (closed) path.close();
        if (!open.empty()) {
            add(path);
            return;
        }
        toDocument(path);
        attempt([&] {
            PathSink sink = stream.path(prototype);
            draw(sink);
            if (closed) sink.close();
            sink.end();
        });
    }

    std::optional<Ref> someMarker() {
        if (markers.empty() || input.ConsumeBool()) return std::nullopt;
        return Ref(markers[input.ConsumeIntegralInRange<std::size_t>(0, markers.size() - 1)]);
    }

    /// A marker fitted by a view box, with a point of its own on the vertex
    /// and a fixed direction, each sometimes.
    void defineMarker() {
        double const width = number();
        Marker marker(Id("m" + std::to_string(markers.size())), width, number());
        if (input.ConsumeBool()) {
            Point const corner = point();
            double const region_width = number();
            marker.withViewBox(corner, region_width, number());
        }
        if (input.ConsumeBool()) marker.withRef(point());
        if (input.ConsumeBool()) marker.withOrient(number());
        addAttributes(marker);
        Point const corner = point();
        attempt([&] { marker << Rectangle(corner, 2, 2, Fill(color()), Stroke::none()); });
        if (defineBoth(marker)) markers.push_back(marker);
    }

    /// A gradient, turned and moved sometimes.
    void defineGradient() {
        Point const from = point();
        LinearGradient gradient(Id("l" + std::to_string(gradients.size())), from, point());
        Color const first = color();
        gradient << Stop(0, first) << Stop(1, color());
        if (input.ConsumeBool()) {
            Transform transform;
            double const angle = number();
            transform.rotate(angle, point());
            double const dx = number();
            transform.translate(dx, number());
            gradient.withTransform(transform);
        }
        addAttributes(gradient);
        if (defineBoth(gradient)) gradients.push_back(gradient);
    }

    /// An input of a filter: a keyword, a result name of the few, or any bytes.
    In filterInput() {
        if (input.ConsumeBool()) return static_cast<In::Keyword>(input.ConsumeIntegralInRange(0, 5));
        return In(pick({"r0", "r1", "r2"}));
    }

    /// A filter of a few primitives of awkward values, taking each other's
    /// results by the few names, some refused; under one of the few ids.
    void defineFilter() {
        std::optional<Id> const id = someId();
        if (!id) return;
        Filter filter(*id);
        if (input.ConsumeBool()) filter.withRegion(point(), number(), number());
        else if (input.ConsumeBool()) filter.withRegion(BoxPoint(number(), number()), number(), number());
        for (int count = input.ConsumeIntegralInRange(0, 5); count > 0; --count) {
            std::string const result = pick({"r0", "r1", "r2", ""});
            auto const named = [&](auto primitive) {
                if (!result.empty()) attempt([&] { primitive.result(result); });
                return primitive;
            };
            auto const addTo = [&](auto const& primitive) {
                change(filter, [&](Filter& changed) { changed << primitive; });
            };
            switch (input.ConsumeIntegralInRange(0, 8)) {
                case 0: addTo(named(GaussianBlur(number()).withInput(filterInput()))); break;
                case 1: addTo(named(Offset(number(), number()))); break;
                case 2: addTo(named(Flood(color(), number()))); break;
                case 3: addTo(named(Composite(static_cast<CompositeOperator>(input.ConsumeIntegralInRange(0, 5)),
                                              filterInput(), filterInput()))); break;
                case 4: addTo(named(Merge{filterInput(), filterInput()})); break;
                case 5: addTo(named(Morphology(MorphologyOperator::Dilate, number()))); break;
                case 6: addTo(named(ColorMatrix::saturate(number()))); break;
                case 7: addTo(named(DiffuseLighting(DistantLight(number(), number())))); break;
                default: addTo(named(SpecularLighting(PointLight(point(), number())))); break;
            }
        }
        addAttributes(filter);
        defineBoth(filter);
    }

    /// A mask of a mark or two and a rectangle painted with a gradient, in
    /// user units or fractions of the box (where the gradient is refused),
    /// under one of the few ids.
    void defineMask() {
        std::optional<Id> const id = someId();
        if (!id) return;
        Mask mask(*id);
        if (input.ConsumeBool()) mask.withRegion(point(), number(), number());
        else if (input.ConsumeBool()) mask.withRegion(BoxPoint(number(), number()), number(), number());
        if (input.ConsumeBool()) mask.withContentUnits(Units::ObjectBox);
        for (int count = input.ConsumeIntegralInRange(0, 2); count > 0; --count) {
            Circle const shape = mark();
            change(mask, [&](Mask& changed) { changed << shape; });
        }
        if (!gradients.empty() && input.ConsumeBool()) {
            LinearGradient const& paint = gradients[input.ConsumeIntegralInRange<std::size_t>(0, gradients.size() - 1)];
            Point const corner = point();
            mask << Rectangle(corner, number(), number(), Fill(paint), Stroke::none());
        }
        addAttributes(mask);
        defineBoth(mask);
    }

    /// Adds a definition to both documents; whether both took it.
    template <typename Definition>
    bool defineBoth(Definition const& definition) {
        bool const in_document = toDocument(definition);
        // The document writes it before the open containers, the streamed one inside them.
        if (!open.empty()) {
            streamOpen(open.front());
            diverged = true;
        }
        bool const in_stream = attempt([&] { stream << definition; });
        return in_document && in_stream;
    }

    /// A use, moved, of an element drawn with an id, or of an id not drawn.
    void useElement() {
        std::optional<Id> id = someId();
        if (!id) return;
        Use use(Ref(*id), point());
        if (input.ConsumeBool()) {
            double const width = number();
            use.withSize(width, number());
        }
        add(identified(painted(use)));
    }

    /// A symbol holding a mark, a link or a use of an earlier symbol, fitted by a view box sometimes.
    void define() {
        Symbol symbol(Id("s" + std::to_string(symbols.size())));
        if (input.ConsumeBool()) {
            Point const corner = point();
            double const width = number();
            symbol.withViewBox(corner, width, number());
        }
        if (input.ConsumeBool()) {
            auto const align = static_cast<Align>(input.ConsumeIntegralInRange(0, 9));
            symbol.withAspect(align, input.ConsumeBool() ? Scaling::Meet : Scaling::Slice);
        }
        addAttributes(symbol);
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0: symbol << mark(); break;
            case 1: symbol << (link() << mark()); break;
            default:
                if (!symbols.empty()) {
                    symbol << Use(symbols[input.ConsumeIntegralInRange<std::size_t>(0, symbols.size() - 1)], point());
                }
                break;
        }
        if (defineBoth(symbol)) symbols.push_back(symbol);
    }

    void useSymbol() {
        if (symbols.empty()) return;
        Use use(symbols[input.ConsumeIntegralInRange<std::size_t>(0, symbols.size() - 1)], point());
        if (input.ConsumeBool()) {
            double const width = number();
            use.withSize(width, number());
        }
        add(painted(use));
    }

    FuzzedDataProvider& input;
    Document document;
    std::string streamed;
    StreamingDocument stream;
    std::vector<Open> open;
    std::vector<Symbol> symbols;
    std::vector<Marker> markers;
    std::vector<LinearGradient> gradients;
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
    // The root's size, view box and aspect.
    double const sizes[] = {10, 0, -1, not_a_number, std::numeric_limits<double>::infinity(), -0.0, 2.5};
    auto const frameNumber = [&] { return sizes[input.ConsumeIntegralInRange(0, 6)]; };
    auto const length = [&] {
        double const value = frameNumber();
        return Length(value, static_cast<Length::Unit>(input.ConsumeIntegralInRange(0, 8)));
    };
    Frame frame = Frame().withXlink(true);
    int const size_kind = input.ConsumeIntegralInRange(0, 2);
    if (size_kind == 1) frame.withoutSize();
    if (size_kind == 2) {
        Length const width = length();
        frame.withSize(width, length());
    }
    int const view_box_kind = input.ConsumeIntegralInRange(0, 2);
    if (view_box_kind == 1) frame.withViewBox(input.ConsumeBool());
    if (view_box_kind == 2) {
        double const x = frameNumber();
        double const y = frameNumber();
        double const width = frameNumber();
        frame.withViewBox(Point(x, y), width, frameNumber());
    }
    if (input.ConsumeBool()) {
        auto const align = static_cast<Align>(input.ConsumeIntegralInRange(0, 9));
        frame.withAspect(align, input.ConsumeBool() ? Scaling::Meet : Scaling::Slice);
    }
    // The root's own attributes by name, taken or refused.
    for (int count = input.ConsumeIntegralInRange(0, 2); count > 0; --count) {
        if (auto const added = someAttribute(input)) {
            try {
                frame.withAttribute(added->first, added->second);
            } catch (std::invalid_argument const&) {
            }
        }
    }
    Builder(input, Layout(Dimensions(100, 80), origin, scale, Point(offset, -offset)), frame).run();
    return 0;
}
