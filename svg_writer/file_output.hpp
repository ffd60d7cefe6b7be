// Writing text to a file: the one place where the library touches the disk.
#pragma once

#include "posix_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg::detail {

/// The last part of path, after its final slash.
inline std::string_view nameOf(std::string_view path) {
    std::size_t const slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// False for the last parts of paths that can name no file: "" (a path that
/// ends in a slash), "." and "..".
inline bool namesAFile(std::string_view name) { return !name.empty() && name != "." && name != ".."; }

#ifdef O_PATH
// A directory opened only to work in it needs no right to read it.
constexpr int directory_flags = O_PATH | O_DIRECTORY;
#else
constexpr int directory_flags = O_RDONLY | O_DIRECTORY;
#endif

/// A file named within an open directory. Working from the directory rather
/// than from the whole path lets every path that open() accepts be saved:
/// only the file's own name counts against the limits then, and the hidden
/// name beside it.
struct Location {
    FileDescriptor directory;
    std::string name;
};

/// Where path leads, read from the directory base (or AT_FDCWD): its
/// directory opened, and its last part. None when the path names no file or
/// the directory cannot be opened.
inline std::optional<Location> locate(int base, std::string_view path) {
    std::string_view const name = nameOf(path);
    if (!namesAFile(name)) return std::nullopt;
    std::string const directory =
        name.size() == path.size() ? "." : std::string(path.substr(0, path.size() - name.size()));
    FileDescriptor opened = openFileAt(base, directory, directory_flags);
    if (!opened.isOpen()) return std::nullopt;
    return Location{std::move(opened), std::string(name)};
}

/// The file at the end of a chain of symbolic links, and whether it is there
/// yet: a dangling link leads to the file it would name.
struct LinkEnd {
    Location location;
    bool exists;
    struct stat status;  // the file's own, when it exists
};

/// Linux follows 40 symbolic links in one path and refuses the 41st.
constexpr int most_links_followed = 40;

/// Follows the symbolic links from location to the file they lead to. None
/// when a query fails or the links go on past the kernel's limit; the caller
/// has asked the kernel to follow the same path, so that limit only stops a
/// chain that changed meanwhile.
inline std::optional<LinkEnd> followLinks(Location location) {
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::fstatat(location.directory.get(), location.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return std::nullopt;
            return LinkEnd{std::move(location), false, status};
        }
        if (!S_ISLNK(status.st_mode)) return LinkEnd{std::move(location), true, status};
        if (links == most_links_followed) return std::nullopt;
        std::string text(PATH_MAX, '\0');  // st_size is 0 for the links of /proc
        ssize_t const length =
            ::readlinkat(location.directory.get(), location.name.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) == text.size()) return std::nullopt;
        text.resize(static_cast<std::size_t>(length));
        // A relative text is read from the link's own directory.
        std::optional<Location> next = locate(location.directory.get(), text);
        if (!next) return std::nullopt;
        location = std::move(*next);
    }
}

/// True for a file that can be replaced by renaming a new one over it: a
/// device or FIFO would become a plain file, and one name of a file that has
/// several would part from the others. A file with no name left is one that
/// another save has just replaced, or a deleted file open in /proc/self/fd;
/// writeFile tells them apart.
inline bool replaceable(struct stat const& status) { return S_ISREG(status.st_mode) && status.st_nlink <= 1; }

enum class Replacement { Done, Failed, NeedsWriteInPlace };

/// What a refused fchown or fchmod means: EPERM, an owner or mode that the
/// caller may not give a new file, leaves writing the old one in place; any
/// other error is a failure.
inline Replacement refusal(int error) {
    return error == EPERM ? Replacement::NeedsWriteInPlace : Replacement::Failed;
}

/// A hidden name for a new file beside the file called target, this
/// process's own and tied to the target's, so that a file left behind by a
/// crash tells whose it was. Short enough to stay within NAME_MAX for any
/// target name.
inline std::string hiddenName(std::string const& target) {
    static std::atomic<unsigned long> counter{0};
    return "." + target.substr(0, 200) + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) +
           ".tmp";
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

/// Whether a file made without a name can be given one later: through its
/// link in /proc, which a chroot may lack.
inline bool unnamedFilesCanBeNamed() {
    static bool const can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

/// A new file beside the target. It has no name until it is complete, where
/// the system offers that, so that a crash meanwhile leaves nothing behind;
/// elsewhere it has a hidden name, removed again unless renamed into place.
class TemporaryFile {
public:
    /// Creates the file with mode (less the umask); a name is its own
    /// (O_EXCL), so that two saves never share one.
    TemporaryFile(Location const& target, mode_t mode) : directory_(target.directory.get()) {
#ifdef O_TMPFILE
        if (unnamedFilesCanBeNamed()) {
            file_ = openFileAt(directory_, ".", O_WRONLY | O_TMPFILE, mode);
            if (file_.isOpen()) return;
            error_ = errno;
            // What file systems and kernels without unnamed files answer.
            if (error_ != EOPNOTSUPP && error_ != EISDIR && error_ != EINVAL) return;
        }
#endif
        name_ = underAFreeName(target.name, [&](std::string const& name) {
            file_ = openFileAt(directory_, name, O_WRONLY | O_CREAT | O_EXCL, mode);
            return file_.isOpen();
        });
        error_ = file_.isOpen() ? 0 : errno;
    }
    TemporaryFile(TemporaryFile const&) = delete;
    TemporaryFile& operator=(TemporaryFile const&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) ::unlinkat(directory_, name_.c_str(), 0);
    }

    bool isOpen() const { return file_.isOpen(); }
    /// Why the file could not be created: an errno value.
    int error() const { return error_; }
    int descriptor() const { return file_.get(); }

    /// Gives the file the owner, group and permission bits of existing.
    Replacement copyOwnerAndMode(struct stat const& existing) {
        struct stat own {};
        if (::fstat(file_.get(), &own) != 0) return Replacement::Failed;
        if ((own.st_uid != existing.st_uid || own.st_gid != existing.st_gid) &&
            ::fchown(file_.get(), existing.st_uid, existing.st_gid) != 0)
            return refusal(errno);
        // After fchown, which clears the set-user-ID and set-group-ID bits.
        if (::fchmod(file_.get(), existing.st_mode & 07777) != 0) return refusal(errno);
        return Replacement::Done;
    }

    /// Puts the complete file in target's place: names it, if it has no name
    /// yet, closes it and renames it over target at once, so that a crash
    /// finds it named for as short a time as can be.
    bool renameOver(Location const& target) {
        if (name_.empty() && !giveName(target.name)) return false;
        if (!file_.close() || ::renameat(directory_, name_.c_str(), directory_, target.name.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    /// Gives the unnamed file a hidden name beside target.
    bool giveName(std::string const& target) {
        std::string const self = "/proc/self/fd/" + std::to_string(file_.get());
        name_ = underAFreeName(target, [&](std::string const& name) {
            return ::linkat(AT_FDCWD, self.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
        return !name_.empty();
    }

    int directory_;  // the target's, which outlives this file
    FileDescriptor file_;
    std::string name_;  // empty while the file has none
    int error_ = 0;
};

/// Writes over the content of the file at path (read from directory), in the
/// file itself. Kept for what must not be renamed over (see replaceable) and
/// for files that no new file can stand in for: in a directory the caller may
/// not write, or with an owner or mode a new file cannot take on.
inline bool writeInPlace(int directory, std::string const& path,
                         std::vector<std::string_view> const& pieces) {
    FileDescriptor file = openFileAt(directory, path, O_WRONLY | O_NOCTTY);
    if (!file.isOpen()) return false;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return false;
    bool const regular_file = S_ISREG(status.st_mode);
    // Emptied only under the lock, so that two saves of ours write one after the other.
    if (regular_file && (!lockExclusively(file.get()) || ::ftruncate(file.get(), 0) != 0)) return false;
    return writeAll(file.get(), pieces) && flushToDisk(file.get(), regular_file) && file.close();
}

/// Writes a new file beside target and renames it over target, so that a
/// reader, or a crash, finds the old text or the new one and never a part.
/// existing is the status of the file being replaced; none for a new file.
inline Replacement replaceByRename(Location const& target, struct stat const* existing,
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
    if (existing != nullptr) {
        Replacement const carried_over = temporary.copyOwnerAndMode(*existing);
        if (carried_over != Replacement::Done) return carried_over;
    }
    if (!writeAll(temporary.descriptor(), pieces)) return Replacement::Failed;
    // Only a file that replaces another is flushed: without it a crash soon
    // after the rename can leave an empty file where the old one was, while a
    // new file has nothing to lose, and a program writing thousands of them
    // must not wait for the disk each time.
    if (existing != nullptr && !flushToDisk(temporary.descriptor(), true)) return Replacement::Failed;
    return temporary.renameOver(target) ? Replacement::Done : Replacement::Failed;
}

/// Writes the pieces, one after another, as the whole new content of the file
/// at path. True only when every byte was written and the file closed without
/// error. A regular file is replaced whole, so that on failure the old one
/// keeps its content and nothing new is left beside it, except where it must
/// be written in place. A symbolic link stays; the file it leads to is replaced.
/// Writing in place is chosen only from answers the system gave: a query or
/// call that fails gives false, with the old file as it was.
inline bool writeFile(std::string const& path, std::vector<std::string_view> const& pieces) {
    if (!namesAFile(nameOf(path))) return false;
    // The kernel follows every link of the path here, and refuses as many as
    // it would for open(); followLinks then finds where they lead.
    struct stat status {};
    bool const exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && S_ISDIR(status.st_mode)) return false;
    if (exists && !replaceable(status)) return writeInPlace(AT_FDCWD, path, pieces);
    std::optional<Location> start = locate(AT_FDCWD, path);
    std::optional<LinkEnd> const end = start ? followLinks(std::move(*start)) : std::nullopt;
    if (!end) return false;
    if (!end->exists) {
        if (!exists) return replaceByRename(end->location, nullptr, pieces) == Replacement::Done;
        // The kernel found a file with no name left that the links' texts do
        // not lead to: a deleted file open in /proc/self/fd, which only
        // writing in place reaches. Otherwise it was removed meanwhile.
        return status.st_nlink == 0 && writeInPlace(AT_FDCWD, path, pieces);
    }
    // What is there now is replaced, a file saved meanwhile by another
    // program among them, unless it has become what must not be renamed over.
    if (!replaceable(end->status)) return false;
    Location const& target = end->location;
    // A rename in a writable directory would replace a file that the caller may not write.
    if (::faccessat(target.directory.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0) return false;
    switch (replaceByRename(target, &end->status, pieces)) {
        case Replacement::Done:
            return true;
        case Replacement::Failed:
            return false;
        case Replacement::NeedsWriteInPlace:
            return writeInPlace(target.directory.get(), target.name, pieces);
    }
    return false;
}

}  // namespace svg::detail
