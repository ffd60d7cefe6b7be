// Where the system makes no files without a name, a save writes its new file
// under a hidden name beside the target: what a test may find there then.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace test_support {

/// Whether the library's POSIX form is built, which makes no files without
/// a name: off Linux, or with Linux's extensions left out.
constexpr bool posix_form =
#if defined(SVG_WRITER_NO_LINUX_EXTENSIONS) || !defined(__linux__)
    true;
#else
    false;
#endif

/// Whether the system refuses files without a name in dir, as some file
/// systems do and as svg_writer_without_unnamed_files makes it, or the
/// library makes none.
inline bool unnamedFilesRefused(std::filesystem::path const& dir) {
    if (posix_form) return true;
#ifdef O_TMPFILE
    int const probe = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe >= 0) {
        close(probe);
        return false;
    }
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
#else
    static_cast<void>(dir);
    return true;
#endif
}

/// Whether name is one that the process pid gives a new file for the file
/// called target: ".TARGET.PID.N.tmp".
inline bool isHiddenNameFor(std::string const& name, std::string const& target, pid_t pid) {
    std::string const start = "." + target + "." + std::to_string(pid) + ".";
    std::string const end = ".tmp";
    if (name.size() <= start.size() + end.size() || name.compare(0, start.size(), start) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    std::string const counter = name.substr(start.size(), name.size() - start.size() - end.size());
    return counter.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace test_support
