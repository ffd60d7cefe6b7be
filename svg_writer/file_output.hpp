// Writing text to a file: the one place where the library touches the disk.
#pragma once

#include "posix_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace svg::detail {

/// The directory part of path, its final slash included; empty for a bare name.
inline std::string directoryOf(std::string const& path) {
    std::size_t const slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

inline std::string_view nameOf(std::string const& path) {
    std::size_t const slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

/// False for paths whose last part can name no file: "", "dir/", "." and "..".
inline bool namesAFile(std::string const& path) {
    std::string_view const name = nameOf(path);
    return !name.empty() && name != "." && name != "..";
}

/// The path that the symbolic links along path lead to, in the end, or path
/// itself when it is no link. A dangling link leads to the file it would name.
inline std::optional<std::string> followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {  // the kernel gives up after 40 links too
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? std::optional(path) : std::nullopt;
        if (!S_ISLNK(status.st_mode)) return path;
        std::string target(PATH_MAX, '\0');  // st_size is 0 for the links of /proc
        ssize_t const length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) == target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : directoryOf(path) + target;
    }
    return std::nullopt;
}

/// A new file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
public:
    /// Creates the file with mode (less the umask). Its name is its own
    /// (O_EXCL), hidden and tied to the target's, so that two saves never
    /// share one and a file left behind by a crash tells whose it was.
    TemporaryFile(std::string const& target, mode_t mode) {
        static std::atomic<unsigned long> counter{0};
        // Short enough that the name stays within NAME_MAX for any target name.
        std::string const stem = directoryOf(target) + "." + std::string(nameOf(target).substr(0, 200)) +
                                 "." + std::to_string(::getpid()) + ".";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = stem + std::to_string(counter++) + ".tmp";
            file_ = openFile(candidate, O_WRONLY | O_CREAT | O_EXCL, mode);
            if (file_.isOpen()) {
                path_ = std::move(candidate);
                return;
            }
            error_ = errno;
            if (error_ != EEXIST) return;
        }
    }
    TemporaryFile(TemporaryFile const&) = delete;
    TemporaryFile& operator=(TemporaryFile const&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    bool isOpen() const { return file_.isOpen(); }
    /// Why the file could not be created: an errno value.
    int error() const { return error_; }
    int descriptor() const { return file_.get(); }

    /// Gives the file the owner, group and permission bits of existing.
    bool copyOwnerAndMode(struct stat const& existing) {
        struct stat own {};
        if (::fstat(file_.get(), &own) != 0) return false;
        if ((own.st_uid != existing.st_uid || own.st_gid != existing.st_gid) &&
            ::fchown(file_.get(), existing.st_uid, existing.st_gid) != 0)
            return false;
        // After fchown, which clears the set-user-ID and set-group-ID bits.
        return ::fchmod(file_.get(), existing.st_mode & 07777) == 0;
    }

    bool close() { return file_.close(); }

    /// Renames the closed file over target, which it then is.
    bool renameOver(std::string const& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

private:
    FileDescriptor file_;
    std::string path_;
    int error_ = 0;
};

/// Writes over the content of the file at path, in the file itself. Kept for
/// what must not be renamed over (devices, FIFOs, a file with more than one
/// name) and for files that no new file can stand in for: in a directory the
/// caller may not write, or with an owner or mode a new file cannot take on.
inline bool writeInPlace(std::string const& path, std::vector<std::string_view> const& pieces) {
    FileDescriptor file = openFile(path, O_WRONLY | O_NOCTTY);
    if (!file.isOpen()) return false;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return false;
    bool const regular_file = S_ISREG(status.st_mode);
    // Emptied only under the lock, so that two saves of ours write one after the other.
    if (regular_file && (!lockExclusively(file.get()) || ::ftruncate(file.get(), 0) != 0)) return false;
    return writeAll(file.get(), pieces) && flushToDisk(file.get(), regular_file) && file.close();
}

enum class Replacement { Done, Failed, NeedsWriteInPlace };

/// Writes a new file beside target and renames it over target, so that a
/// reader, or a crash, finds the old text or the new one and never a part.
/// existing is the status of the file being replaced; none for a new file.
inline Replacement replaceByRename(std::string const& target, struct stat const* existing,
                                   std::vector<std::string_view> const& pieces) {
    // A new file gets the usual mode. One that replaces another is private
    // until it has that file's mode, so that nobody it would not admit can
    // open it meanwhile and read the text later.
    TemporaryFile temporary(target, existing == nullptr ? 0666 : 0600);
    if (!temporary.isOpen()) {
        // A writable file in a directory that is not writable can still be written in place.
        bool const refused = temporary.error() == EACCES || temporary.error() == EPERM;
        return existing != nullptr && refused ? Replacement::NeedsWriteInPlace : Replacement::Failed;
    }
    if (existing != nullptr && !temporary.copyOwnerAndMode(*existing)) return Replacement::NeedsWriteInPlace;
    if (!writeAll(temporary.descriptor(), pieces)) return Replacement::Failed;
    // Only a file that replaces another is flushed: without it a crash soon
    // after the rename can leave an empty file where the old one was, while a
    // new file has nothing to lose, and a program writing thousands of them
    // must not wait for the disk each time.
    if (existing != nullptr && !flushToDisk(temporary.descriptor(), true)) return Replacement::Failed;
    if (!temporary.close() || !temporary.renameOver(target)) return Replacement::Failed;
    return Replacement::Done;
}

/// Writes the pieces, one after another, as the whole new content of the file
/// at path. True only when every byte was written and the file closed without
/// error. A regular file is replaced whole, so that on failure the old one
/// keeps its content and nothing new is left beside it, except where it must
/// be written in place. A symbolic link stays; the file it leads to is replaced.
inline bool writeFile(std::string const& path, std::vector<std::string_view> const& pieces) {
    if (!namesAFile(path)) return false;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return false;
        std::optional<std::string> const target = followLinks(path);
        return target && namesAFile(*target) &&
               replaceByRename(*target, nullptr, pieces) == Replacement::Done;
    }
    if (S_ISDIR(status.st_mode)) return false;
    // Renaming over a device turns it into a plain file, and renaming over one
    // name of a file that has several would part that name from the others.
    if (!S_ISREG(status.st_mode) || status.st_nlink > 1) return writeInPlace(path, pieces);
    std::optional<std::string> const target = followLinks(path);
    struct stat target_status {};
    // A link of /proc may name no file at all: "pipe:[...]", or a deleted file.
    if (!target || ::lstat(target->c_str(), &target_status) != 0 || !S_ISREG(target_status.st_mode))
        return writeInPlace(path, pieces);
    // A rename in a writable directory would replace a file that the caller may not write.
    if (::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) return false;
    switch (replaceByRename(*target, &target_status, pieces)) {
        case Replacement::Done:
            return true;
        case Replacement::Failed:
            return false;
        case Replacement::NeedsWriteInPlace:
            return writeInPlace(*target, pieces);
    }
    return false;
}

}  // namespace svg::detail
