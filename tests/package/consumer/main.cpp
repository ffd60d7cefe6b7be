/*
 * Draws one black diagonal in a 20 by 10 document and prints the resulting SVG text to standard
 * output.
 */
#include <svg_writer/svg.hpp>

#include <iostream>

int main() {
    svg::Document document("unused.svg",
                           svg::Layout(svg::Dimensions(20, 10), svg::Layout::BottomLeft, 1, svg::Point(0, 0)));
    svg::Polyline line(svg::Stroke(1, svg::Color(svg::Color::Black)));
    line << svg::Point(0, 0) << svg::Point(20, 10);
    document << line;
    std::cout << document.toString();
}
