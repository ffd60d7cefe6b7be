// The process's resident memory as the system reports it, for the tests that
// bound what an operation costs in memory.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace test_support {

/// The resident memory now, from /proc, in bytes; 0 when it cannot be read.
inline std::size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;  // in kB
    return 0;
}

/// The most memory the process has held resident so far, in bytes. The
/// kernel updates it lazily, so it may lag behind residentBytes().
inline std::size_t peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // in kB on Linux
}

}  // namespace test_support
