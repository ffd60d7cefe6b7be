// What a long-running program, a server say, keeps of the drawings it has
// written: N drawings, each with a gradient and a marker of ids of their own
// ("g123456", "m123456") and a line that uses both, each turned into text and
// dropped. Prints the resident memory (VmRSS) at the start, after N/10
// drawings and at the end, and the length of all the text as a check that
// the work was done.
//
//     many_drawings [N]     (N is 1,000,000 by default)
#include <svg_writer/svg.hpp>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

/// The resident memory now, from /proc, in kB; -1 when it cannot be read.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void report(char const* when, std::size_t drawings) {
    std::printf("%-6s %9zu drawings  VmRSS %8ld kB\n", when, drawings, residentKilobytes());
    std::fflush(stdout);
}

/// One drawing with a gradient and a marker named after number, and its text's length.
std::size_t drawing(std::size_t number) {
    std::string const digits = std::to_string(number);
    svg::Layout const layout(svg::Dimensions(100, 100), svg::Layout::BottomLeft, 1, svg::Point(0, 0));
    svg::Document document("unused.svg", layout);
    svg::LinearGradient gradient(svg::Id("g" + digits), svg::Point(0, 0), svg::Point(100, 0));
    gradient << svg::Stop(0, svg::Color(svg::Color::Blue)) << svg::Stop(1, svg::Color(svg::Color::White));
    svg::Marker const arrow = svg::Marker::arrowhead(svg::Id("m" + digits), 6, 4, svg::Fill(svg::Color::Black));
    document << gradient << arrow;
    svg::Line line(svg::Point(10, 10), svg::Point(90, 90), svg::Stroke(2, gradient));
    line.markers.end = arrow;
    document << line;
    return document.toString().size();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t const count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
    std::size_t text = 0;
    report("start", 0);
    for (std::size_t i = 0; i < count; ++i) {
        text += drawing(i);
        if (i + 1 == count / 10) report("tenth", i + 1);
    }
    report("end", count);
    std::printf("text  %zu bytes in all\n", text);
    return 0;
}
