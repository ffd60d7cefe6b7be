// Writing text to a file: the one place where the library touches the disk.
// On Windows all of it is file_windows.hpp's. On the POSIX systems the
// decisions are made here, once; the calls that differ between them come from
// file_linux.hpp on Linux and from file_posix.hpp elsewhere.
#pragma once

#include "in_place_writing.hpp"
#include "output.hpp"
#include "system_form.hpp"

#include <string>
#include <string_view>
#include <system_error>

#if SVG_WRITER_WINDOWS
#include "file_windows.hpp"
#else

#include "posix_file.hpp"

#if SVG_WRITER_LINUX_EXTENSIONS
#include "file_linux.hpp"
#else
#include "file_posix.hpp"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace svg::detail {

#if SVG_WRITER_LINUX_EXTENSIONS
namespace system_files = linux_system;
#else
namespace system_files = posix_system;
#endif

/// The last part of path, after its final slash.
inline std::string_view nameOf(std::string_view path) {
    std::size_t const slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// False for the last parts of paths that can name no file: "" (a path that
/// ends in a slash), "." and "..".
inline bool namesAFile(std::string_view name) { return !name.empty() && name != "." && name != ".."; }

/// A file named within an open directory. Working from the directory rather
/// than from the whole path lets every path that open() accepts be saved:
/// only the file's own name counts against the limits then, and the hidden
/// name beside it. One whose directory is not open is none, where a
/// std::optional of it would cost every program that includes the library
/// more to compile.
struct Location {
    FileDescriptor directory;
    std::string name;

    static Location none() { return Location{FileDescriptor(), std::string()}; }
    bool found() const { return directory.isOpen(); }
};

/// Where path leads, read from the directory base (or AT_FDCWD): its
/// directory opened, and its last part. None when the path names no file or
/// the directory cannot be opened.
inline Location locate(int base, std::string_view path) {
    std::string_view const name = nameOf(path);
    if (!namesAFile(name)) return Location::none();
    std::string const directory =
        name.size() == path.size() ? "." : std::string(path.substr(0, path.size() - name.size()));
    FileDescriptor opened = openFileAt(base, directory, system_files::directory_flags);
    if (!opened.isOpen()) return Location::none();
    return Location{std::move(opened), std::string(name)};
}

/// The file at the end of a chain of symbolic links, and whether it is there
/// yet: a dangling link leads to the file it would name.
struct LinkEnd {
    Location location;  // none when the links could not be followed
    bool exists;
    struct stat status;  // the file's own, when it exists

    static LinkEnd none() { return LinkEnd{Location::none(), false, {}}; }
};

/// Linux follows 40 symbolic links in one path and refuses the 41st.
constexpr int most_links_followed = 40;

/// Follows the symbolic links from location to the file they lead to. None
/// when a query fails or the links go on past the kernel's limit; the caller
/// has asked the kernel to follow the same path, so that limit only stops a
/// chain that changed meanwhile.
inline LinkEnd followLinks(Location location) {
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::fstatat(location.directory.get(), location.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return LinkEnd::none();
            return LinkEnd{std::move(location), false, status};
        }
        if (!S_ISLNK(status.st_mode)) return LinkEnd{std::move(location), true, status};
        if (links == most_links_followed) return LinkEnd::none();
        std::string text(PATH_MAX, '\0');  // st_size is 0 for the links of /proc
        ssize_t const length =
            ::readlinkat(location.directory.get(), location.name.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) == text.size()) return LinkEnd::none();
        text.resize(static_cast<std::size_t>(length));
        // A relative text is read from the link's own directory.
        Location next = locate(location.directory.get(), text);
        if (!next.found()) return LinkEnd::none();
        location = std::move(next);
    }
}

/// True for a file that can be replaced by renaming a new one over it: a
/// device or FIFO would become a plain file, and one name of a file that has
/// several would part from the others. A file with no name left is one that
/// another save has just replaced, or a deleted file open in /proc/self/fd;
/// FileWriter tells them apart.
inline bool replaceable(struct stat const& status) { return S_ISREG(status.st_mode) && status.st_nlink <= 1; }

enum class Replacement { Done, Failed, NeedsWriteInPlace };

/// What a refused fchown or fchmod means: EPERM, an owner or mode that the
/// caller may not give a new file, leaves writing the old one in place, once
/// a file under a hidden name is refused it too; any other error is a failure.
inline Replacement refusal(int error) {
    return error == EPERM ? Replacement::NeedsWriteInPlace : Replacement::Failed;
}

/// What the system answers where a file without a name cannot be made but
/// one with a name may: a system, file system or kernel without such files
/// (EOPNOTSUPP, EISDIR, EINVAL), or a security policy that refuses them
/// (EACCES, EPERM), as it may while it allows named files.
inline bool unnamedFileRefused(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == EACCES || error == EPERM;
}

/// A new file beside the target. It has no name until it is complete, where
/// the system offers that, so that a crash meanwhile leaves nothing behind;
/// elsewhere it has a hidden name, removed again unless renamed into place.
class TemporaryFile {
public:
    /// Creates the file with mode (less the umask), without a name unless
    /// hidden_name says or the system refuses; a name is its own (O_EXCL), so
    /// that two saves never share one.
    TemporaryFile(Location const& target, mode_t mode, bool hidden_name)
        : directory_(target.directory.get()) {
        if (!hidden_name && system_files::unnamedFilesCanBeNamed()) {
            file_ = system_files::createUnnamed(directory_, ".", O_WRONLY, mode);
            if (file_.isOpen()) return;
            error_ = errno;
            if (!unnamedFileRefused(error_)) return;
        }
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
    bool isUnnamed() const { return file_.isOpen() && name_.empty(); }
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
        return system_files::nameUnnamed(file_.get(), directory_, target, name_);
    }

    int directory_;  // the target's, which outlives this file
    FileDescriptor file_;
    std::string name_;  // empty while the file has none
    int error_ = 0;
};

/// A file of no name in the system's temporary directory ($TMPDIR, else
/// /tmp), readable and writable by its owner only. Where the system makes no
/// unnamed files it is created under a hidden name that is removed at once;
/// should that removal fail, it is tried again when the file is closed, since
/// the file would otherwise keep a copy of the text there for good.
class SpoolFile {
public:
    SpoolFile() {
        char const* const set = std::getenv("TMPDIR");
        std::string const directory = set != nullptr && *set != '\0' ? set : "/tmp";
        file_ = system_files::createUnnamed(AT_FDCWD, directory, O_RDWR, 0600);
        if (file_.isOpen() || !unnamedFileRefused(errno)) return;
        directory_ = openFileAt(AT_FDCWD, directory, system_files::directory_flags);
        if (!directory_.isOpen()) return;
        name_ = underAFreeName("svg_writer", [&](std::string const& candidate) {
            file_ = openFileAt(directory_.get(), candidate, O_RDWR | O_CREAT | O_EXCL, 0600);
            return file_.isOpen();
        });
        if (!name_.empty() && ::unlinkat(directory_.get(), name_.c_str(), 0) == 0) name_.clear();
    }
    SpoolFile(SpoolFile const&) = delete;
    SpoolFile& operator=(SpoolFile const&) = delete;
    ~SpoolFile() {
        if (!name_.empty()) ::unlinkat(directory_.get(), name_.c_str(), 0);
    }

    /// False when the file could not be created, with errno telling why.
    bool isOpen() const { return file_.isOpen(); }
    int get() const { return file_.get(); }

private:
    FileDescriptor directory_;  // where the hidden name is, when there is one
    FileDescriptor file_;
    std::string name_;  // the hidden name, while it is still to be removed
};

/// Copies what the spool holds from where it is read, its start once
/// rewound, to the file.
inline bool copyAll(int spool, int file) {
    std::size_t const piece = std::size_t{1} << 16;
    std::string buffer(piece, '\0');  // a std::unique_ptr<char[]> costs more to compile than the zeros
    for (;;) {
        ssize_t const count = ::read(spool, buffer.data(), piece);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        if (!writeAll(file, std::string_view(buffer.data(), static_cast<std::size_t>(count)))) return false;
    }
}

/// The new content of the file at a path, written piece by piece and put in
/// place by finish(). A regular file is replaced whole, by a new file beside
/// it renamed over it, so that until then the old one keeps its content, and
/// after a failure nothing new is left beside it. A symbolic link stays; the
/// file it leads to is replaced. Devices and FIFOs are written in place as the
/// pieces come, and so, as InPlaceWriting says, are the regular files that no
/// new file can stand in for: with several hard links, in a directory the
/// caller may not write, or with an owner or mode a new file cannot take on.
/// Writing in place is chosen only from answers the system gave, and only
/// once a file under a hidden name is refused as a file without a name was:
/// a query or call that fails is a failure, with the old file as it was.
///
/// A failure sticks: later writes do nothing, and error() is its errno value.
/// Without a successful finish() the old file is left as it was, except one
/// written in place directly, and one whose copy in place fails part-way.
class FileWriter {
public:
    FileWriter(std::string const& path, InPlaceWriting in_place_writing)
        : in_place_writing_(in_place_writing) {
        open(path);
    }
    FileWriter(FileWriter const&) = delete;
    FileWriter& operator=(FileWriter const&) = delete;

    bool good() const { return error_ == 0; }
    int error() const { return error_; }

    bool write(std::string_view text) {
        if (!good()) return false;
        return writeAll(output_, text) || fail();
    }

    /// Puts the complete text in place: true only when every byte was
    /// written and the file closed without error. Once only.
    bool finish() {
        if (!good()) return false;
        if (temporary_) {
            // Only a file that replaces another is flushed: without it a crash
            // soon after the rename can leave an empty file where the old one
            // was, while a new file has nothing to lose, and a program writing
            // thousands of them must not wait for the disk each time.
            if (replaces_existing_ && !flushToDisk(output_, true)) return fail();
            if (!temporary_->renameOver(target_)) return fail();
            temporary_.reset();
            return true;
        }
        if (spool_) {
            // Rewound first, so that a failure there leaves the file as it was.
            // Emptied only under the lock, so that two writers of ours write
            // one after the other. From then on a failure leaves part of the
            // text, as writing in place at once would.
            if (::lseek(spool_->get(), 0, SEEK_SET) != 0 || !lockExclusively(in_place_.get()) ||
                ::ftruncate(in_place_.get(), 0) != 0 || !copyAll(spool_->get(), in_place_.get()))
                return fail();
        }
        return (flushToDisk(in_place_.get(), in_place_regular_) && in_place_.close()) || fail();
    }

private:
    /// Records the first failure, errno's value unless one is given; false.
    bool fail(int error = errno) {
        if (error_ == 0) error_ = error != 0 ? error : EIO;
        return false;
    }

    void open(std::string const& path) {
        if (!namesAFile(nameOf(path))) return static_cast<void>(fail(EISDIR));
        // The kernel follows every link of the path here, and refuses as many
        // as it would for open(); followLinks then finds where they lead.
        struct stat status {};
        bool const exists = ::stat(path.c_str(), &status) == 0;
        if (!exists && errno != ENOENT) return static_cast<void>(fail());
        if (exists && S_ISDIR(status.st_mode)) return static_cast<void>(fail(EISDIR));
        if (exists && !replaceable(status)) return openInPlace(AT_FDCWD, path);
        Location start = locate(AT_FDCWD, path);
        if (!start.found()) return static_cast<void>(fail());
        LinkEnd end = followLinks(std::move(start));
        if (!end.location.found()) return static_cast<void>(fail(errno != 0 ? errno : ELOOP));
        if (!end.exists) {
            if (!exists) return startReplacement(std::move(end.location), nullptr);
            // The kernel found a file with no name left that the links' texts do
            // not lead to: a deleted file open in /proc/self/fd, which only
            // writing in place reaches. Otherwise it was removed meanwhile.
            if (status.st_nlink == 0) return openInPlace(AT_FDCWD, path);
            return static_cast<void>(fail(ENOENT));
        }
        // What is there now is replaced, a file saved meanwhile by another
        // program among them, unless it has become what must not be renamed over.
        if (!replaceable(end.status)) return static_cast<void>(fail(EBUSY));
        // A rename in a writable directory would replace a file that the caller may not write.
        if (::faccessat(end.location.directory.get(), end.location.name.c_str(), W_OK, AT_EACCESS) != 0)
            return static_cast<void>(fail());
        struct stat const existing = end.status;
        startReplacement(std::move(end.location), &existing);
    }

    /// A new file beside target, to be renamed over it; existing is the
    /// status of the file it replaces, none for a new file.
    void startReplacement(Location target, struct stat const* existing) {
        target_ = std::move(target);
        // A new file gets the usual mode. One that replaces another is private
        // until it has that file's mode, so that nobody it would not admit can
        // open it meanwhile and read the text later.
        mode_t const mode = existing == nullptr ? 0666 : 0600;
        temporary_.emplace(target_, mode, false);
        Replacement carried_over = makeReplacement(existing);
        // A policy may refuse an owner or mode to files without a name only.
        // Writing in place would lose the old text to a later fault, so a
        // file under a hidden name is tried first.
        if (carried_over == Replacement::NeedsWriteInPlace && temporary_->isUnnamed()) {
            temporary_.reset();
            temporary_.emplace(target_, mode, true);
            carried_over = makeReplacement(existing);
        }
        if (carried_over == Replacement::NeedsWriteInPlace) {
            temporary_.reset();
            openInPlace(target_.directory.get(), target_.name);
            return;
        }
        if (carried_over == Replacement::Done) {
            replaces_existing_ = existing != nullptr;
            output_ = temporary_->descriptor();
        }
    }

    /// Whether the new file, just created, can stand in for existing (none for
    /// a new file) once written, as Replacement tells; a failure is recorded.
    Replacement makeReplacement(struct stat const* existing) {
        if (!temporary_->isOpen()) {
            // A writable file in a directory that is not writable can still be written in place.
            bool const refused = temporary_->error() == EACCES || temporary_->error() == EPERM;
            if (existing != nullptr && refused) return Replacement::NeedsWriteInPlace;
            fail(temporary_->error());
            return Replacement::Failed;
        }
        if (existing == nullptr) return Replacement::Done;
        Replacement const carried_over = temporary_->copyOwnerAndMode(*existing);
        if (carried_over == Replacement::Failed) fail();
        return carried_over;
    }

    /// The file at path (read from directory) itself, to write over its
    /// content: at once, or through a spool file when it is a regular file
    /// that must keep its content until the text is complete.
    void openInPlace(int directory, std::string const& path) {
        in_place_ = openFileAt(directory, path, O_WRONLY | O_NOCTTY);
        if (!in_place_.isOpen()) return static_cast<void>(fail());
        struct stat status {};
        if (::fstat(in_place_.get(), &status) != 0) return static_cast<void>(fail());
        in_place_regular_ = S_ISREG(status.st_mode);
        if (in_place_regular_ && in_place_writing_ == InPlaceWriting::Spooled) {
            spool_.emplace();
            if (!spool_->isOpen()) return static_cast<void>(fail());
            output_ = spool_->get();
            return;
        }
        // Emptied only under the lock, so that two writers of ours write one after the other.
        if (in_place_regular_ && (!lockExclusively(in_place_.get()) || ::ftruncate(in_place_.get(), 0) != 0))
            return static_cast<void>(fail());
        output_ = in_place_.get();
    }

    InPlaceWriting in_place_writing_;
    Location target_ = Location::none();      // what the new file is renamed over
    std::optional<TemporaryFile> temporary_;  // the new file, beside target_
    bool replaces_existing_ = false;
    FileDescriptor in_place_;  // the file itself, when it is written in place
    bool in_place_regular_ = false;
    std::optional<SpoolFile> spool_;  // the text, until it is copied in place
    int output_ = -1;                 // where write() writes
    int error_ = 0;
};

}  // namespace svg::detail

#endif  // SVG_WRITER_WINDOWS

namespace svg::detail {

/// The text of a document as the new content of the file at path, put in
/// place by FileWriter when it is complete.
class FileOutput final : public Output {
public:
    FileOutput(std::string const& path, InPlaceWriting in_place_writing) : file_(path, in_place_writing) {
        if (!file_.good()) failInFile();
    }

private:
    void take(std::string_view text) override {
        if (!file_.write(text)) failInFile();
    }

    bool close() override {
        if (file_.finish()) return true;
        failInFile();
        return false;
    }

    // The file's errors are the system's own: errno values on POSIX, GetLastError() values on Windows.
    void failInFile() { fail(std::error_code(file_.error(), std::system_category())); }

    FileWriter file_;
};

}  // namespace svg::detail
