// The fixed inputs of every benchmark, so that figures compare across runs.
#pragma once

#include <svg_writer/svg.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

/// splitmix64 seeded with 42; each draw is (z >> 11) * 2^-53 * 500, in [0, 500).
inline std::vector<double> drawCoordinates(std::size_t count) {
    std::uint64_t state = 42;
    std::vector<double> values(count);
    for (double& value : values) {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        value = static_cast<double>(z >> 11) * 0x1.0p-53 * 500;
    }
    return values;
}

inline svg::Layout const layout(svg::Dimensions(500, 500), svg::Layout::BottomLeft, 1, svg::Point(0, 0));

/// W1: one polyline of a million points, x then y drawn for each.
inline constexpr std::size_t w1_points = 1'000'000;
/// W2: 200,000 shapes, alternately a 4-point polyline and a label at one drawn point.
inline constexpr std::size_t w2_shapes = 200'000;

inline std::vector<double> const& w1Coordinates() {
    static std::vector<double> const values = drawCoordinates(2 * w1_points);
    return values;
}

/// W2 draws 8 numbers for a polyline and 2 for a label: 5 a shape on average.
inline std::vector<double> const& w2Coordinates() {
    static std::vector<double> const values = drawCoordinates(5 * w2_shapes);
    return values;
}

/// The floor's number form: std::to_chars(general, 6), at out with 32 bytes of room.
inline char* toChars(char* out, double value) {
    return std::to_chars(out, out + 32, value, std::chars_format::general, 6).ptr;
}

/// The floor's point: both coordinates mapped as the library maps them, "x,y ".
inline char* floorPair(char* out, double x, double y) {
    out = toChars(out, svg::translateX(x, layout));
    *out++ = ',';
    out = toChars(out, svg::translateY(y, layout));
    *out++ = ' ';
    return out;
}

/// W1's floor text at out: every point, then the stroke width. Returns the end.
inline char* writeFloorW1(char* out, std::vector<double> const& coordinates) {
    for (std::size_t i = 0; i < coordinates.size(); i += 2) out = floorPair(out, coordinates[i], coordinates[i + 1]);
    return toChars(out, svg::translateLength(1, layout));  // the stroke width
}

/// W2's floor text at out: each shape's points and its stroke width or font
/// size, a line each. Returns the end.
inline char* writeFloorW2(char* out, double const* draw) {
    for (std::size_t i = 0; i < w2_shapes; ++i) {
        if (i % 2 == 0) {
            for (int corner = 0; corner < 4; ++corner, draw += 2) out = floorPair(out, draw[0], draw[1]);
            out = toChars(out, svg::translateLength(1, layout));
        } else {
            out = floorPair(out, draw[0], draw[1]);
            out = toChars(out, svg::translateLength(10, layout));
            draw += 2;
        }
        *out++ = '\n';
    }
    return out;
}

/// Where the save benchmarks write: $SVG_BENCH_DIR, or the current directory.
inline std::string const& savePath() {
    static std::string const path = [] {
        char const* dir = std::getenv("SVG_BENCH_DIR");
        return std::string(dir != nullptr ? dir : ".") + "/svg_writer_bench.svg";
    }();
    return path;
}

inline svg::Document buildW1() {
    std::vector<double> const& coordinates = w1Coordinates();
    svg::Polyline polyline(svg::Fill(svg::Color::Transparent), svg::Stroke(1, svg::Color(svg::Color::Black)));
    for (std::size_t i = 0; i < coordinates.size(); i += 2) polyline << svg::Point(coordinates[i], coordinates[i + 1]);
    svg::Document document(savePath(), layout);
    document << polyline;
    return document;
}

inline svg::Document buildW2() {
    svg::Document document(savePath(), layout);
    double const* draw = w2Coordinates().data();
    for (std::size_t i = 0; i < w2_shapes; ++i) {
        if (i % 2 == 0) {
            svg::Polyline polyline(svg::Fill(svg::Color::Transparent), svg::Stroke(1, svg::Color(svg::Color::Black)));
            for (int corner = 0; corner < 4; ++corner, draw += 2) polyline << svg::Point(draw[0], draw[1]);
            document << polyline;
        } else {
            document << svg::Text(svg::Point(draw[0], draw[1]), "label " + std::to_string(i),
                                  svg::Fill(svg::Color::Black), svg::Font(10, "Verdana"),
                                  svg::Stroke(-1, svg::Color(svg::Color::Black)));
            draw += 2;
        }
    }
    return document;
}

}  // namespace bench
