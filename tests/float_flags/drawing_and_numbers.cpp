// Built by the float_flags tests with each compiler under several sets of
// floating-point flags (-ffast-math, -Ofast, contraction into fused
// multiply-adds, -march=native). Each build checks the number form against the
// C library's "%g", also with denormals treated as zero, and writes a drawing
// of every shape under every origin to the file named by its argument;
// float_flags.same_bytes then checks that every build wrote the same bytes.
#include <svg_writer/svg.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// "%g" as std::to_chars writes it with a precision, which the standard
// defines as printf's text and which is five times quicker; with denormals
// not treated as zero while it runs, as it compares the value with zero. A
// NaN of either sign is "nan", unlike "%g".
void writeReference(char* out, std::size_t room, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits << 1) > (std::uint64_t{0x7ff} << 53)) {
        std::strcpy(out, "nan");
        return;
    }
#if defined(__SSE2__)
    unsigned const mode = _mm_getcsr();
    _mm_setcsr(mode & ~0x8040u);
#endif
    *std::to_chars(out, out + room - 1, value, std::chars_format::general, 6).ptr = '\0';
#if defined(__SSE2__)
    _mm_setcsr(mode);
#endif
}

// Returns how many of 600,000 values differ from "%g", printing the first
// few; the reference is checked against printf's "%g" on one value in 16.
long numberMismatches() {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> drawing(-600, 600);
    std::uniform_int_distribution<int> six_digits(100000, 999999);
    std::uniform_int_distribution<int> exponent(-30, 35);
    std::uniform_int_distribution<long> whole(-3000000, 3000000);
    long mismatches = 0;
    char ours[64];
    char expected[64];
    char printed[64];
    long count = 0;
    char tie_text[32];
    for (int i = 0; i < 100'000; ++i) {
        std::snprintf(tie_text, sizeof tie_text, "%d5e%d", six_digits(random), exponent(random));
        double const tie = std::strtod(tie_text, nullptr);
        double const values[] = {fromBits(random()),
                                 fromBits(random() >> 12),
                                 drawing(random),
                                 static_cast<double>(whole(random)),
                                 tie,
                                 std::nextafter(tie, 0.0)};
        for (double value : values) {
            *svg::detail::writeNumber(ours, value) = '\0';
            writeReference(expected, sizeof expected, value);
            if (std::strcmp(ours, expected) != 0 && ++mismatches <= 5)
                std::fprintf(stderr, "%a gives %s, \"%%g\" gives %s\n", value, ours, expected);
            if (++count % 16 == 0) {
                std::snprintf(printed, sizeof printed, "%g", value);
                if (std::strcmp(printed, "-nan") == 0) std::strcpy(printed, "nan");
                if (std::strcmp(printed, expected) != 0 && ++mismatches <= 5)
                    std::fprintf(stderr, "%a: the reference gives %s, \"%%g\" %s\n", value, expected, printed);
            }
        }
    }
    return mismatches;
}

// Every random value is drawn in a statement of its own: the order in which a
// call's arguments are evaluated differs between compilers.
std::string drawing() {
    using namespace svg;
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> distribution(-50, 550);
    auto const number = [&] { return distribution(random); };
    auto const point = [&] {
        double const x = number();
        return Point(x, number());
    };
    std::string text;
    // A negative scale too: its lengths take the size of the scale, under every flag.
    for (auto const& [origin, scale] :
         {std::pair(Layout::TopLeft, 1.37), std::pair(Layout::BottomLeft, 1.37),
          std::pair(Layout::TopRight, 1.37), std::pair(Layout::BottomRight, 1.37),
          std::pair(Layout::BottomLeft, -1.37)}) {
        Document document("unused.svg", Layout(Dimensions(500.5, 400.25), origin, scale, Point(3.1, -2.7)));
        Stroke const pen(0.77, Color(Color::Black));
        for (int i = 0; i < 50; ++i) {
            Point const center = point();
            document << Circle(center, number() / 7, Fill(Color::Red), pen);
            Point const ellipse_center = point();
            double const rx = number() / 3;
            document << Ellipse(ellipse_center, rx, number() / 9, Fill(Color::Blue), pen);
            Point const corner = point();
            double const width = number();
            document << Rectangle(corner, width, number(), Fill(Color::Green), pen);
            Point const from = point();
            document << Line(from, point(), pen);
            Polyline polyline(pen);
            Polygon polygon(Fill(Color::Orange), pen);
            for (int k = 0; k < 20; ++k) {
                polyline << point();
                polygon << point();
            }
            Path path(point(), Fill(Color::Aqua), pen);
            Point const control = point();
            path.lineTo(point()).quadTo(control, point());
            Point const control1 = point();
            Point const control2 = point();
            path.cubicTo(control1, control2, point()).close();
            // An arc's radii may come out negative, and its turn is negated where the layout mirrors.
            double const arc_rx = number() / 3;
            double const arc_ry = number() / 5;
            double const turn = number();
            path.arcTo(arc_rx, arc_ry, turn, i % 2 == 0, i % 3 == 0, point());
            Point const smooth_control = point();
            path.smoothCubicTo(smooth_control, point()).smoothQuadTo(point());
            document << polyline << polygon << path;
            Point const anchor = point();
            document << Text(anchor, "label", Fill(Color::Black), Font(number() / 40, "Verdana"), pen);
        }
        text += document.toString();
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-file\n", argv[0]);
        return 2;
    }
    long mismatches = numberMismatches();
#if defined(__SSE2__)
    unsigned const saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040);  // flush to zero, denormals are zero
    mismatches += numberMismatches();
    std::string const flushed = drawing();
    _mm_setcsr(saved);
    if (flushed != drawing()) {
        std::fprintf(stderr, "the drawing differs with denormals treated as zero\n");
        return 1;
    }
#endif
    if (mismatches != 0) {
        std::fprintf(stderr, "%ld values differ from \"%%g\"\n", mismatches);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary) << drawing();
    return 0;
}
