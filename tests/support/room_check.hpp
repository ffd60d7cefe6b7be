// The check that a shape writes within the room it makes: the shape is put
// at every place across the ends of a document's first chunks, behind a
// filler of a chosen length. A shape that makes less room than it writes runs
// past a chunk (the sanitizer build catches it) or garbles the text.
#pragma once

#include <svg_writer/document.hpp>
#include <svg_writer/shape.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace test_support {

/// A shape of a program's own that writes a given number of bytes.
class Filler : public svg::Shape {
public:
    explicit Filler(std::size_t length)
        : Shape(svg::Fill(svg::Color::Transparent), svg::Stroke(-1, svg::Color(svg::Color::Black))),
          size(length) {}
    std::string toString(svg::Layout const&) const override { return std::string(size, 'f'); }
    void offset(svg::Point const&) override {}
    std::size_t size;
};

/// Checks each shape's line behind 0 to 1300 filler bytes; every line must
/// hold its longest numbers ("e-300") and colours (INT_MIN), so that it asks
/// for the most room it ever needs.
template <typename Shapes>  // a range of pointers to shapes
void expectEachWritesWithinItsRoom(Shapes const& shapes, svg::Layout const& layout) {
    for (auto const& shape : shapes) {
        std::string const line = shape->toString(layout);
        ASSERT_NE(line.find("e-300\" "), std::string::npos) << line;
        ASSERT_NE(line.find("-2147483648"), std::string::npos) << line;
        for (std::size_t filler = 0; filler <= 1300; ++filler) {
            svg::Document document("unused.svg", layout);
            document << Filler(filler) << *shape;
            std::string const text = document.toString();
            std::string const body = std::string(filler, 'f') + line;
            ASSERT_NE(text.find(body), std::string::npos) << "after " << filler << " bytes: " << line;
        }
    }
}

}  // namespace test_support
