// The drawing that the streaming tests and their helper program write, and
// the text a Document gives for the same additions.
#pragma once

#include <svg_writer/circle.hpp>
#include <svg_writer/document.hpp>
#include <svg_writer/polyline.hpp>
#include <svg_writer/rectangle.hpp>
#include <svg_writer/streaming_document.hpp>
#include <svg_writer/text.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace test_support {

inline svg::Layout streamedLayout() {
    return svg::Layout(svg::Dimensions(100, 100), svg::Layout::TopLeft, 1, svg::Point(0, 0));
}

// The streamed root always declares xlink; a Document compared with it must too.
inline svg::Frame streamedFrame() { return svg::Frame().withXlink(true); }

// Points that differ from one to the next, so that a piece lost or written twice shows.
inline svg::Point linePoint(std::size_t i) {
    return svg::Point(static_cast<double>(i % 1000) / 10, static_cast<double>(i / 1000 % 1000) / 10);
}

inline svg::Stroke lineStroke() { return svg::Stroke(0.5, svg::Color(svg::Color::Blue)); }

// A label of ten copies of letter, so that two drawings cannot be mistaken for each other.
inline svg::Text drawingLabel(char letter) {
    return svg::Text(svg::Point(1, 2), std::string(10, letter), svg::Fill(svg::Color::Black),
                     svg::Font(10, "Verdana"), svg::Stroke(-1, svg::Color(svg::Color::Black)));
}

inline svg::Rectangle drawingFrameBox() {
    return svg::Rectangle(svg::Point(0, 0), 100, 100, svg::Fill(svg::Color::Transparent),
                          svg::Stroke(1, svg::Color(svg::Color::Black)));
}

inline svg::Circle drawingMark() {
    return svg::Circle(svg::Point(50, 50), 5, svg::Fill(svg::Color::Red),
                       svg::Stroke(-1, svg::Color(svg::Color::Black)));
}

/// Streams the drawing into document, all but finish(): a label, a box, a
/// polyline of `points` points through a sink and a mark. before_end, when
/// given, is called with the sink still open after its last point.
inline void streamDrawing(svg::StreamingDocument& document, std::size_t points, char letter = 'a',
                          std::function<void()> const& before_end = {}) {
    document << drawingLabel(letter) << drawingFrameBox();
    svg::PointSink line = document.polyline(svg::Fill(svg::Color::Transparent), lineStroke());
    for (std::size_t i = 0; i < points; ++i) line << linePoint(i);
    if (before_end) before_end();
    line.end();
    document << drawingMark();
}

/// What streamDrawing writes, as a Document writes the same additions.
inline std::string drawingText(std::size_t points, char letter = 'a') {
    svg::Document document("", streamedLayout(), streamedFrame());
    svg::Polyline line(svg::Fill(svg::Color::Transparent), lineStroke());
    for (std::size_t i = 0; i < points; ++i) line << linePoint(i);
    document << drawingLabel(letter) << drawingFrameBox() << line << drawingMark();
    return document.toString();
}

}  // namespace test_support
