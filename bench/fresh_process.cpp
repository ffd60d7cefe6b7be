// One workload, run once in a process of its own, as a program that writes
// one drawing and exits runs it: every page it touches comes fresh from the
// system, which a warm benchmark loop never sees. Prints one JSON object:
// the time and the minor page faults of the workload alone, from its first
// step to the file being complete, and the resident memory before and at the
// peak. bench/ratios.py runs each workload beside its floor, in alternating
// processes.
//
//     fresh_process floorW1|floorW2|documentW1|documentW2|sinkW1 [--points N]
#include "workload.hpp"

#include <svg_writer/svg.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// What a workload reports: 0 when the file is complete, -1 while it does not
/// exist yet, anything else when writing failed.
constexpr int workload_done = 0;
constexpr int workload_not_built = -1;

/// The coordinates of the W1 shaped workloads that take --points, drawn before
/// the clock starts, so that a workload only reads them.
std::vector<double> w1_shaped_input;

/// W1 of the given number of points, read from w1_shaped_input, written to
/// bench::savePath() without holding the whole text; returns as a workload does.
int sinkW1(std::size_t points) {
    svg::StreamingDocument out(bench::savePath(), bench::layout);
    svg::PointSink trace =
        out.polyline(svg::Fill(svg::Color::Transparent), svg::Stroke(1, svg::Color(svg::Color::Black)));
    double const* const coordinates = w1_shaped_input.data();
    for (std::size_t i = 0; i < 2 * points; i += 2) trace << svg::Point(coordinates[i], coordinates[i + 1]);
    trace.end();
    return out.finish() ? workload_done : 1;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024;  // Linux reports kilobytes
}

/// The resident memory now (the second field of /proc/self/statm, in pages).
long residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    long size = 0;
    long resident = 0;
    int const read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}


/// The floor's one open, write and close of its text: the least a program
/// saving that text can do.
int writeOnce(char const* text, std::size_t size) {
    int const file = open(bench::savePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) return 1;
    while (size > 0) {
        ssize_t const written = write(file, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            close(file);
            return 1;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
    return close(file) == 0 ? workload_done : 1;
}

/// A floor's buffer, allocated and touched before the clock starts, so that
/// the floor pays for no fresh page of its own text.
std::vector<char> touchedBuffer(std::size_t size) {
    std::vector<char> buffer(size);
    std::memset(buffer.data(), ' ', buffer.size());
    return buffer;
}

// The floors print exactly the numbers of the warm floors in document_bench.cpp.
int floorW1(std::vector<char>& buffer) {
    char* const out = bench::writeFloorW1(buffer.data(), w1_shaped_input);
    return writeOnce(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
}

int floorW2(std::vector<char>& buffer) {
    char* const out = bench::writeFloorW2(buffer.data(), bench::w2Coordinates().data());
    return writeOnce(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
}

struct Measurement {
    int status = workload_done;
    double seconds = 0;
    long minor_faults = 0;
    long baseline_rss_bytes = 0;
};

/// Runs the workload once between the clock's two readings. The document
/// built inside is destroyed after the second: a program may exit without
/// freeing it.
template <typename Workload>
Measurement measure(Workload&& workload) {
    Measurement measurement;
    measurement.baseline_rss_bytes = residentBytes();
    long const faults_before = minorFaults();
    auto const start = std::chrono::steady_clock::now();
    measurement.status = workload([&] {
        auto const end = std::chrono::steady_clock::now();
        measurement.minor_faults = minorFaults() - faults_before;
        measurement.seconds = std::chrono::duration<double>(end - start).count();
    });
    return measurement;
}

/// Builds a document and saves it; stop() reads the clock once the file is complete.
template <svg::Document (*build)()>
auto buildAndSave() {
    return [](auto&& stop) {
        svg::Document const document = build();
        bool const saved = document.save();
        stop();
        return saved ? workload_done : 1;
    };
}

template <typename Write>
auto floorOf(std::vector<char>& buffer, Write write) {
    return [&buffer, write](auto&& stop) {
        int const status = write(buffer);
        stop();
        return status;
    };
}

int usage(char const* program) {
    std::fprintf(stderr, "usage: %s floorW1|floorW2|documentW1|documentW2|sinkW1 [--points N]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) return usage(argv[0]);
    std::string const workload = argv[1];
    bool const takes_points = workload == "floorW1" || workload == "sinkW1";
    std::size_t points = bench::w1_points;
    if (argc == 4) {
        char const* text = argv[3];
        char* end = nullptr;
        errno = 0;
        unsigned long long const value = std::strtoull(text, &end, 10);
        if (std::strcmp(argv[2], "--points") != 0 || !takes_points || *text == '\0' || *text == '-' ||
            *end != '\0' || errno != 0 || value == 0) {
            if (!takes_points) std::fprintf(stderr, "%s: only floorW1 and sinkW1 take --points\n", argv[0]);
            return usage(argv[0]);
        }
        points = static_cast<std::size_t>(value);
    }

    // The inputs, drawn before the clock starts.
    Measurement measurement;
    if (workload == "floorW1" || workload == "sinkW1") {
        w1_shaped_input = bench::drawCoordinates(2 * points);
        if (workload == "floorW1") {
            std::vector<char> buffer = touchedBuffer(w1_shaped_input.size() * 16 + 64);
            measurement = measure(floorOf(buffer, floorW1));
        } else {
            measurement = measure([points](auto&& stop) {
                int const status = sinkW1(points);
                stop();
                return status;
            });
        }
    } else if (workload == "floorW2") {
        points = bench::w2Coordinates().size() / 2;
        std::vector<char> buffer = touchedBuffer(bench::w2Coordinates().size() * 16 + bench::w2_shapes * 16);
        measurement = measure(floorOf(buffer, floorW2));
    } else if (workload == "documentW1") {
        points = bench::w1Coordinates().size() / 2;
        measurement = measure(buildAndSave<bench::buildW1>());
    } else if (workload == "documentW2") {
        points = bench::w2Coordinates().size() / 2;
        measurement = measure(buildAndSave<bench::buildW2>());
    } else {
        return usage(argv[0]);
    }
    long const peak_rss_bytes = peakResidentBytes();

    if (measurement.status == workload_not_built) {
        std::fprintf(stderr, "%s: %s: not built yet\n", argv[0], workload.c_str());
        return 3;
    }
    struct stat file {};
    bool const written = stat(bench::savePath().c_str(), &file) == 0;
    unlink(bench::savePath().c_str());
    if (measurement.status != workload_done || !written) {
        std::fprintf(stderr, "%s: %s: writing %s failed\n", argv[0], workload.c_str(), bench::savePath().c_str());
        return 1;
    }
    std::printf("{\"workload\": \"%s\", \"points\": %zu, \"seconds\": %.9f, \"minor_faults\": %ld, "
                "\"peak_rss_bytes\": %ld, \"baseline_rss_bytes\": %ld, \"bytes_written\": %lld}\n",
                workload.c_str(), points, measurement.seconds, measurement.minor_faults, peak_rss_bytes,
                measurement.baseline_rss_bytes, static_cast<long long>(file.st_size));
    return 0;
}
