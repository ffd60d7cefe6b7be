// Streams the sample drawing to the path it is given, for the tests that run
// it under strace to make system calls fail. Usage: svg_writer_stream_helper
// PATH POINTS. Exit status 0 when finish() returned true, 1 when false.
#include "support/streamed_drawing.hpp"

#include <svg_writer/streaming_document.hpp>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    svg::StreamingDocument document(argv[1], test_support::streamedLayout(), test_support::streamedFrame());
    test_support::streamDrawing(document, std::strtoul(argv[2], nullptr, 10));
    return document.finish() ? 0 : 1;
}
