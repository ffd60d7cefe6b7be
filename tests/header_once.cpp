// The umbrella header compiles on its own and twice over; this file and
// header_twice.cpp are two translation units of one program, so a function
// defined in a header without inline fails to link.
#include <svg_writer/svg.hpp>
#include <svg_writer/svg.hpp>

std::string headerOnceText() {
    return svg::Document("a.svg", svg::Layout(svg::Dimensions(1, 1), svg::Layout::TopLeft, 1, svg::Point(0, 0)))
        .toString();
}
