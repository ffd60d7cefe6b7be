// Saves that meet trouble part of the way: a full file system, a caller
// without the right to write, and system calls made to fail under strace. A
// save that cannot finish returns false and leaves the old file as it was,
// with nothing stray beside it.
#include "support/child_process.hpp"
#include "support/existing_file.hpp"
#include "support/privileges.hpp"
#include "support/refused_new_file.hpp"
#include "support/sample_document.hpp"
#include "support/streamed_drawing.hpp"
#include "support/temp_dir.hpp"
#include "support/traced_save.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

using test_support::arrange;
using test_support::Arrangement;
using test_support::cannot_reach_the_directory;
using test_support::could_not_become_unprivileged;
using test_support::entriesOf;
using test_support::execute;
using test_support::ExistingFile;
using test_support::keptAsItWas;
using test_support::limitFileSize;
using test_support::readFile;
using test_support::runInChild;
using test_support::runningAsRoot;
using test_support::runUnprivileged;
using test_support::sampleDocument;
using test_support::skipWithoutRoot;
using test_support::statusOf;
using test_support::TempDir;
using test_support::unprivileged_group;
using test_support::unprivileged_user;
#ifdef SVG_STRACE_PATH
using test_support::Call;
using test_support::callsOfASave;
using test_support::saveCommand;
using test_support::saveUnderStrace;
using test_support::straceWorks;
#endif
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

// Why a save failed, as save(std::error_code&) and a streaming document's
// error() tell it: the errno of the first failure, in the system's category,
// so that it compares with std::errc. Each save runs in a child of its own,
// which may limit its file size or give up its rights first.
TEST(SaveFault, FailedSaveSaysWhy) {
    struct Case {
        char const* why;
        char const* path;  // within the test's directory, or from the root when it starts with '/'
        std::errc expected;
        bool full_file_system;
        bool unprivileged;
    } const cases[] = {
        {"a missing directory", "missing/drawing.svg", std::errc::no_such_file_or_directory, false, false},
        {"a directory as the target", "directory", std::errc::is_a_directory, false, false},
        {"a path that ends in a slash", "directory/", std::errc::is_a_directory, false, false},
        {"a file as a directory", "file/drawing.svg", std::errc::not_a_directory, false, false},
        {"a name longer than NAME_MAX", nullptr, std::errc::filename_too_long, false, false},
        {"a device whose writes find no room", "/dev/full", std::errc::no_space_on_device, false, false},
        {"a file larger than the file size limit", "drawing.svg", std::errc::file_too_large, true, false},
        {"a new file in a directory the caller may not write", "read-only/drawing.svg",
         std::errc::permission_denied, false, true},
    };
    // Exit statuses of the child besides 0 for a save that succeeded and the errno value of one that failed.
    constexpr int not_the_system_category = 250, no_error_for_false = 251, error_for_true = 252;
    constexpr int could_not_limit = 253, not_comparable_with_errc = 254;
    std::size_t const label_length = 100'000;
    for (auto const& c : cases) {
        TempDir top;
        ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
        std::filesystem::create_directory(top.path() / "directory");
        std::filesystem::create_directory(top.path() / "read-only");
        ASSERT_EQ(chmod((top.path() / "read-only").c_str(), 0555), 0);
        test_support::writeFile(top.path() / "file", "a file");
        std::string const path = c.path == nullptr ? top / std::string(NAME_MAX + 1, 'n')
                                 : c.path[0] == '/' ? std::string(c.path)
                                                    : top / c.path;
        // What the child returns for the code that it got with the answer saved.
        auto const outcome = [&](bool saved, std::error_code const& error) {
            if (saved) return error ? error_for_true : 0;
            if (!error) return no_error_for_false;
            if (error.category() != std::system_category()) return not_the_system_category;
            if (error != std::errc(error.value())) return not_comparable_with_errc;
            return error.value();
        };
        auto const inChild = [&](std::function<int()> const& body) {
            if (c.unprivileged) return runUnprivileged(top.path(), body);
            return runInChild([&] {
                if (c.full_file_system && !limitFileSize(10)) return could_not_limit;
                return body();
            });
        };
        int const saved = inChild([&] {
            svg::Document const document = sampleDocument(path, label_length);
            std::error_code error = std::make_error_code(std::errc::interrupted);  // to be overwritten
            bool const answer = document.save(error);
            // And the same answer from save() without a code.
            if (answer != document.save()) return error_for_true;
            return outcome(answer, error);
        });
        int const streamed = inChild([&] {
            svg::StreamingDocument document(path, test_support::streamedLayout(), test_support::streamedFrame());
            test_support::streamDrawing(document, 1000);
            bool const finished = document.finish();
            return outcome(finished, document.error());
        });
        if (c.unprivileged && (saved == cannot_reach_the_directory || saved == could_not_become_unprivileged))
            GTEST_SKIP() << "cannot save as an unprivileged user here";
        EXPECT_EQ(saved, static_cast<int>(c.expected)) << c.why << ": " << std::strerror(saved);
        EXPECT_EQ(streamed, static_cast<int>(c.expected)) << c.why << ": " << std::strerror(streamed);
    }
}

// A failure's code is replaced by the next save's: cleared when it succeeds.
TEST(SaveFault, SuccessfulSaveClearsTheCode) {
    TempDir dir;
    std::error_code error;
    svg::Document const failing = sampleDocument(dir / "missing/drawing.svg", 10);
    EXPECT_FALSE(failing.save(error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    svg::Document const into_a_directory = sampleDocument(dir.path().string() + "/", 10);
    EXPECT_FALSE(into_a_directory.save(error));
    EXPECT_EQ(error, std::errc::is_a_directory) << "the first failure's code was kept";
    svg::Document const saving = sampleDocument(dir / "drawing.svg", 10);
    EXPECT_TRUE(saving.save(error));
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(readFile(dir / "drawing.svg"), saving.toString());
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

        int const status = runUnprivileged(dir, [&] { return exitStatusFor(document.save()); });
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

TEST(SaveFault, SystemCallsMadeToFail) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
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
        int const status = saveUnderStrace(c.calls, c.fault, saveCommand(path, label_length));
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

// A new file refused without a name, or refused the old file's owner or
// mode, is made again under a hidden name before the old file is written in
// place: a later fault then leaves the old file whole.
TEST(SaveFault, RefusedNewFileTurnsToAHiddenNameBeforeWritingInPlace) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    std::size_t const label_length = 10'000;
    test_support::checkRefusedNewFiles([&](std::string const& path) { return saveCommand(path, label_length); },
                                       sampleDocument("", label_length).toString());
#endif
}

// A status query that fails, or an owner or mode that cannot be carried over
// for another reason than EPERM, tells nothing about the file: the save gives
// false, rather than fall back to writing in place, where a second fault
// would destroy the old text. Each such call of each save is made to fail.
TEST(SaveFault, FailingQueryOrOwnerChangeGivesFalse) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    std::set<std::string> const& queries = test_support::queryCalls();
    std::set<std::string> const owner_and_mode = {"fchown", "fchmod"};
    struct Case {
        char const* why;
        Arrangement arrangement;
        bool needs_root;
        std::size_t calls_at_least;  // so that a trace that misses the save shows
    } const cases[] = {
        {"a plain file", Arrangement::Plain, false, 4},
        {"a file of another owner", Arrangement::ForeignOwner, true, 5},
        {"a file behind two links", Arrangement::ThroughLinks, false, 8},
        {"a file with a second name, written in place", Arrangement::SecondName, false, 2},
    };
    std::size_t const label_length = 10'000;
    int runs = 0;
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        std::vector<Call> to_fail;
        {
            ExistingFile traced;
            arrange(traced, c.arrangement);
            for (Call const& call :
                 callsOfASave(saveCommand(traced.path, label_length), traced.dir.path().string()))
                if (queries.count(call.name) != 0 || owner_and_mode.count(call.name) != 0)
                    to_fail.push_back(call);
        }
        ASSERT_GE(to_fail.size(), c.calls_at_least) << c.why;
        for (Call const& call : to_fail) {
            for (char const* error : {"EIO", "EACCES", "ENOMEM", "EPERM"}) {
                // EPERM refusing an owner or mode is the one answer that leads on, to a hidden
                // name and then to writing in place, as RefusedNewFileTurnsToAHiddenName... checks.
                if (owner_and_mode.count(call.name) != 0 && std::string(error) == "EPERM") continue;
                ExistingFile file;
                arrange(file, c.arrangement);
                std::string const fault =
                    "error=" + std::string(error) + ":when=" + std::to_string(call.number);
                ++runs;
                EXPECT_EQ(saveUnderStrace(call.name, fault, saveCommand(file.path, label_length)),
                          exitStatusFor(false))
                    << c.why << ": " << call.name << " #" << call.number << " " << error;
                EXPECT_TRUE(keptAsItWas(file))
                    << c.why << ": " << call.name << " #" << call.number << " " << error;
            }
        }
    }
    std::cout << runs << " saves with a failing query or owner change\n";
#endif
}

// Every file call of a save made to fail in turn: whatever it answers, the
// save keeps its promise. True only with the whole new text in a new file
// (never written in place), false only with the old file as it was.
TEST(SaveFault, EveryCallOfASaveMadeToFailKeepsThePromise) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    struct Case {
        char const* why;
        Arrangement arrangement;
        bool needs_root;
    } const cases[] = {
        {"a plain file", Arrangement::Plain, false},
        {"a file of another owner", Arrangement::ForeignOwner, true},
        {"a file behind two links", Arrangement::ThroughLinks, false},
    };
    std::size_t const label_length = 10'000;
    std::string const new_text = sampleDocument("", label_length).toString();
    int falses = 0, trues = 0;
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        std::vector<Call> calls;
        {
            ExistingFile traced;
            arrange(traced, c.arrangement);
            calls = callsOfASave(saveCommand(traced.path, label_length), traced.dir.path().string());
        }
        ASSERT_GE(calls.size(), 8u) << c.why;
        for (Call const& call : calls) {
            for (char const* error : {"EIO", "ENOMEM"}) {
                ExistingFile file;
                arrange(file, c.arrangement);
                std::string const fault =
                    "error=" + std::string(error) + ":when=" + std::to_string(call.number);
                int const status = saveUnderStrace(call.name, fault, saveCommand(file.path, label_length));
                std::string const what =
                    std::string(c.why) + ": " + call.name + " #" + std::to_string(call.number) + " " + error;
                ASSERT_TRUE(status == exitStatusFor(true) || status == exitStatusFor(false)) << what;
                if (status == exitStatusFor(false)) {
                    ++falses;
                    EXPECT_TRUE(keptAsItWas(file)) << what;
                    continue;
                }
                ++trues;
                struct stat const now = statusOf(file.target);
                EXPECT_EQ(readFile(file.target), new_text) << what;
                EXPECT_NE(now.st_ino, file.status.st_ino) << what << ": written in place";
                EXPECT_EQ(now.st_mode, file.status.st_mode) << what;
                EXPECT_EQ(now.st_uid, file.status.st_uid) << what;
                EXPECT_EQ(entriesOf(file.dir.path()), file.entries) << what;
            }
        }
    }
    std::cout << falses + trues << " saves with a failing call: " << falses << " false, " << trues
              << " true (a failed close of a directory opened only to work in it is harmless)\n";
#endif
}

}  // namespace
