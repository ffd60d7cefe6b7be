// Documents of a chosen size and content for the save tests and their helper program.
#pragma once

#include <svg_writer/document.hpp>
#include <svg_writer/text.hpp>

#include <cstddef>
#include <string>

namespace test_support {

/// A document for path with one label of `length` copies of letter, so that
/// two documents of different letters cannot be mistaken for each other and
/// a mix of them shows.
inline svg::Document sampleDocument(std::string const& path, std::size_t length, char letter = 'a') {
    using namespace svg;
    Document document(path, Layout(Dimensions(100, 100), Layout::TopLeft, 1, Point(0, 0)));
    document << Text(Point(1, 2), std::string(length, letter), Fill(Color::Black), Font(10, "Verdana"),
                     Stroke(-1, Color(Color::Black)));
    return document;
}

}  // namespace test_support
