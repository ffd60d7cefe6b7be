// A drawing that carries a caller's strings in every place where data reaches
// the file: a label's content, its font family, and an attribute value and
// unit that a program's own shape writes with svg::attribute.
#pragma once

#include <svg_writer/svg.hpp>

#include <string>
#include <utility>

namespace test_support {

/// A group element with one attribute of the caller's choosing, as a program
/// may write with the library's markup primitives.
class TaggedGroup : public svg::Shape {
public:
    TaggedGroup(std::string value, std::string unit)
        : Shape(svg::Fill(svg::Color::Transparent), svg::Stroke(-1, svg::Color(svg::Color::Black))),
          value(std::move(value)),
          unit(std::move(unit)) {}

    std::string toString(svg::Layout const&) const override {
        return svg::elemStart("g") + svg::attribute("class", value, unit) + svg::emptyElemEnd();
    }

    void offset(svg::Point const&) override {}

    std::string value;
    std::string unit;
};

/// The complete file text: the demo's layout, then a text element and a group.
inline std::string drawingOfStrings(std::string const& label, std::string const& family,
                                    std::string const& value, std::string const& unit = "") {
    svg::Document document("unused.svg",
                           svg::Layout(svg::Dimensions(500, 500), svg::Layout::BottomLeft, 1, svg::Point(0, 0)));
    document << svg::Text(svg::Point(5, 77), label, svg::Fill(svg::Color::Silver), svg::Font(10, family),
                          svg::Stroke(-1, svg::Color(svg::Color::Transparent)))
             << TaggedGroup(value, unit);
    return document.toString();
}

}  // namespace test_support
