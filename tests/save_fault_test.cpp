// Saves that meet trouble part of the way: a full file system, a caller
// without the right to write, and system calls made to fail under strace. A
// save that cannot finish returns false and leaves the old file as it was,
// with nothing stray beside it.
#include "support/child_process.hpp"
#include "support/privileges.hpp"
#include "support/sample_document.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::entriesOf;
using test_support::execute;
using test_support::limitFileSize;
using test_support::readFile;
using test_support::runInChild;
using test_support::runningAsRoot;
using test_support::sampleDocument;
using test_support::skipWithoutRoot;
using test_support::statusOf;
using test_support::TempDir;
using Names = std::vector<std::string>;


// The exit status of a child that saved, and of one whose save returned false.
int exitStatusFor(bool saved) { return saved ? 0 : 1; }

constexpr int could_not_limit_the_file_size = 123;

// What the directory holds after a save: the file when it was there before or was saved.
Names expectedEntries(bool old_file, bool saved) {
    return old_file || saved ? Names{"drawing.svg"} : Names{};
}

TEST(SaveFault, FullFileSystemFailsAndKeepsTheOldFile) {
    std::size_t const size = sampleDocument("", 100'000).toString().size();
    struct Case {
        char const* why;
        bool old_file;
        rlim_t limit;  // the largest file the child may write
        bool saved;
    } const cases[] = {
        {"room for a few bytes of the frame", true, 10, false},
        {"room for half the shapes", true, size / 2, false},
        {"room for all but the last byte", true, size - 1, false},
        {"room for exactly the text", true, size, true},
        {"a new file with room for half the shapes", false, size / 2, false},
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        if (c.old_file) test_support::writeFile(path, "old");
        svg::Document const document = sampleDocument(path, 100'000);
        int const status = runInChild([&] {
            return limitFileSize(c.limit) ? exitStatusFor(document.save()) : could_not_limit_the_file_size;
        });
        EXPECT_EQ(status, exitStatusFor(c.saved)) << c.why;
        if (c.saved || c.old_file) {
            EXPECT_EQ(readFile(path), c.saved ? document.toString() : "old") << c.why;
        }
        EXPECT_EQ(entriesOf(dir.path()), expectedEntries(c.old_file, c.saved)) << c.why;
    }
}

// The user that the tests running as root become to be refused as others are.
constexpr uid_t unprivileged_user = 65534;
constexpr gid_t unprivileged_group = 65534;
constexpr int could_not_become_unprivileged = 125;
constexpr int cannot_reach_the_directory = 124;

// Runs body in a child as an unprivileged user: root gives up its rights
// there; any other user has none to give up.
int runUnprivileged(std::filesystem::path const& dir, std::function<bool()> const& body) {
    return runInChild([&] {
        if (runningAsRoot() &&
            (setgroups(0, nullptr) != 0 || setgid(unprivileged_group) != 0 || setuid(unprivileged_user) != 0))
            return could_not_become_unprivileged;
        if (access(dir.c_str(), X_OK) != 0) return cannot_reach_the_directory;
        return exitStatusFor(body());
    });
}

TEST(SaveFault, UnprivilegedUserIsRefusedWhereItMayNotWrite) {
    uid_t const user = runningAsRoot() ? unprivileged_user : geteuid();
    gid_t const group = runningAsRoot() ? unprivileged_group : getegid();
    struct Case {
        char const* why;
        mode_t file_mode;  // 0: no file there before
        bool file_of_the_user;
        mode_t directory_mode;
        bool saved;
        bool in_place;
        bool needs_root;
    } const cases[] = {
        {"a read-only file", 0444, true, 0755, false, false, false},
        {"a file of its own", 0640, true, 0755, true, false, false},
        {"a file it may write but not read", 0200, true, 0755, true, false, true},
        {"a file of root's that all may write", 0666, false, 0755, true, true, true},
        {"a file of its own in a directory it may not write", 0644, true, 0555, true, true, false},
        {"a new file in a directory it may not write", 0, true, 0555, false, false, false},
    };
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        TempDir top;
        ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
        std::string const dir = top / "work";
        std::string const path = dir + "/drawing.svg";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(chown(dir.c_str(), user, group), 0);
        bool const old_file = c.file_mode != 0;
        if (old_file) {
            test_support::writeFile(path, "old");
            if (c.file_of_the_user) {
                ASSERT_EQ(chown(path.c_str(), user, group), 0);
            }
            ASSERT_EQ(chmod(path.c_str(), c.file_mode), 0);
        }
        ASSERT_EQ(chmod(dir.c_str(), c.directory_mode), 0);
        struct stat const before = statusOf(path);
        svg::Document const document = sampleDocument(path, 1000);

        int const status = runUnprivileged(dir, [&] { return document.save(); });
        if (status == cannot_reach_the_directory)
            GTEST_SKIP() << "user " << user << " cannot reach the temporary directory " << dir;
        ASSERT_NE(status, could_not_become_unprivileged);
        EXPECT_EQ(status, exitStatusFor(c.saved)) << c.why;

        chmod(dir.c_str(), 0755);
        EXPECT_EQ(entriesOf(dir), expectedEntries(old_file, c.saved)) << c.why;
        if (!old_file) continue;
        struct stat const after = statusOf(path);
        EXPECT_EQ(readFile(path), c.saved ? document.toString() : "old") << c.why;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.why;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.why;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.why;
        if (c.saved) {
            EXPECT_EQ(after.st_ino == before.st_ino, c.in_place) << c.why << ": written in place?";
        }
    }
}

#ifdef SVG_STRACE_PATH
// Runs the helper program under strace, which makes the given system calls fail as fault says.
int saveUnderStrace(std::string const& calls, std::string const& fault, std::string const& path,
                    std::size_t label_length) {
    return runInChild([&] {
        return execute({SVG_STRACE_PATH, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                        "inject=" + calls + ":" + fault, SVG_SAVE_HELPER_PATH, path,
                        std::to_string(label_length)});
    });
}
#endif

TEST(SaveFault, SystemCallsMadeToFail) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (runInChild([] { return execute({SVG_STRACE_PATH, "-qq", "-o", "/dev/null", "/bin/true"}); }) != 0)
        GTEST_SKIP() << "strace cannot trace a program here";
    std::string const fsync = "fsync,fdatasync";
    std::string const rename = "rename,renameat,renameat2";
    struct Case {
        char const* why;
        std::string calls;
        char const* fault;
        bool old_file;
        bool foreign_owner;
        bool saved;
        bool in_place;
    } const cases[] = {
        {"fsync fails", fsync, "error=EIO", true, false, false, false},
        {"only the first fsync fails: no retry", fsync, "error=EIO:when=1", true, false, false, false},
        {"fsync would fail, but a new file is not flushed", fsync, "error=EIO", false, false, true, false},
        {"rename fails", rename, "error=EIO", true, false, false, false},
        {"rename fails for a new file", rename, "error=EIO", false, false, false, false},
        {"the disk is full", "write", "error=ENOSPC", true, false, false, false},
        {"the disk is full for a new file", "write", "error=ENOSPC", false, false, false, false},
        {"a signal interrupts the first write", "write", "error=EINTR:when=1", true, false, true, false},
        {"the owner cannot be carried over", "fchown,fchownat", "error=EPERM", true, true, true, true},
        {"the mode cannot be carried over", "fchmod,fchmodat", "error=EPERM", true, false, true, true},
    };
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.foreign_owner, c.why)) continue;
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        if (c.old_file) {
            test_support::writeFile(path, "old");
            if (c.foreign_owner) {
                ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
            }
        }
        struct stat const before = statusOf(path);
        std::size_t const label_length = 10'000;
        int const status = saveUnderStrace(c.calls, c.fault, path, label_length);
        EXPECT_EQ(status, exitStatusFor(c.saved)) << c.why;
        EXPECT_EQ(entriesOf(dir.path()), expectedEntries(c.old_file, c.saved)) << c.why;
        if (!c.saved && !c.old_file) continue;
        EXPECT_EQ(readFile(path), c.saved ? sampleDocument(path, label_length).toString() : "old") << c.why;
        struct stat const after = statusOf(path);
        // A new file has no owner before: it must belong to the user who saved it.
        EXPECT_EQ(after.st_uid, c.old_file ? before.st_uid : geteuid()) << c.why;
        if (c.saved && c.old_file) {
            EXPECT_EQ(after.st_ino == before.st_ino, c.in_place) << c.why << ": written in place?";
        }
    }
#endif
}

}  // namespace
