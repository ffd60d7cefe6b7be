// Linux's extensions for a new file beside a target: it is made without a
// name (O_TMPFILE), so that a crash meanwhile leaves nothing behind, and named
// through its link in /proc (linkat) only once complete; directories are
// opened for paths relative to them alone (O_PATH). The rest is POSIX's.
#pragma once

#include "file_posix.hpp"
#include "posix_file.hpp"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace svg::detail::linux_system {

#ifdef O_PATH
// A directory opened only to work in it needs no right to read it.
constexpr int directory_flags = O_PATH | O_DIRECTORY;
#else
constexpr int directory_flags = posix_system::directory_flags;
#endif

/// Whether a file made without a name can be given one later: through its
/// link in /proc, which a chroot may lack.
inline bool unnamedFilesCanBeNamed() {
    static bool const can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

/// A file without a name in the directory at path (read from directory),
/// opened with flags and mode; refused with what openat answers where the
/// system has none.
inline FileDescriptor createUnnamed(int directory, std::string const& path, int flags, mode_t mode) {
#ifdef O_TMPFILE
    return openFileAt(directory, path, flags | O_TMPFILE, mode);
#else
    static_cast<void>(directory), static_cast<void>(path), static_cast<void>(flags), static_cast<void>(mode);
    errno = EOPNOTSUPP;
    return FileDescriptor();
#endif
}

/// Gives the file without a name open as file a hidden name beside target in
/// directory; name is the name it took, empty when none could be given.
inline bool nameUnnamed(int file, int directory, std::string const& target, std::string& name) {
    std::string const self = std::string("/proc/self/fd/").append(std::to_string(file));
    name = underAFreeName(target, [&](std::string const& candidate) {
        return ::linkat(AT_FDCWD, self.c_str(), directory, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
    return !name.empty();
}

}  // namespace svg::detail::linux_system
