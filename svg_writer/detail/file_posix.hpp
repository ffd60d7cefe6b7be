// What every POSIX system offers for a new file beside a target: a hidden
// name of its own, renamed over the target once complete. There are no files
// without a name: the calls for them refuse, as a file system without them does.
#pragma once

#include "posix_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>

namespace svg::detail {

/// A hidden name for a new file beside the file called target, this
/// process's own and tied to the target's, so that a file left behind by a
/// crash tells whose it was. Short enough to stay within NAME_MAX for any
/// target name.
inline std::string hiddenName(std::string const& target) {
    static std::atomic<unsigned long> counter{0};
    // Appended to one string: a literal joined by + to a temporary string is
    // an insert at its front, on which g++ 12 at -O3 warns (-Wrestrict).
    constexpr std::size_t longest_kept = 200;
    std::size_t const kept = target.size() < longest_kept ? target.size() : longest_kept;
    std::string const process = std::to_string(::getpid());
    std::string const count = std::to_string(counter++);
    std::string name;
    name.reserve(1 + kept + 1 + process.size() + 1 + count.size() + 4);
    name.append(".")
        .append(target, 0, longest_kept)
        .append(".")
        .append(process)
        .append(".")
        .append(count)
        .append(".tmp");
    return name;
}

/// Calls create with hidden names beside target until one is not taken
/// (EEXIST); the name it took, or none (empty) with errno telling why.
template <typename Create>
std::string underAFreeName(std::string const& target, Create&& create) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = hiddenName(target);
        if (create(name)) return name;
        if (errno != EEXIST) break;
    }
    return std::string();
}

namespace posix_system {

#ifdef O_SEARCH
// A directory opened only to work in it needs no right to read it.
constexpr int directory_flags = O_SEARCH | O_DIRECTORY;
#else
constexpr int directory_flags = O_RDONLY | O_DIRECTORY;
#endif

/// Whether a file made without a name can be given one later: none is made.
inline bool unnamedFilesCanBeNamed() { return false; }

/// A file without a name in directory: refused, as where a file system has none.
inline FileDescriptor createUnnamed(int, std::string const&, int, mode_t) {
    errno = EOPNOTSUPP;
    return FileDescriptor();
}

/// Naming a file without a name: never needed, since none is made.
inline bool nameUnnamed(int, int, std::string const&, std::string& name) {
    name.clear();
    errno = EOPNOTSUPP;
    return false;
}

}  // namespace posix_system
}  // namespace svg::detail
