// Streamed drawings that meet trouble on the way, and the files that
// must be written in place. A stream that cannot finish leaves the old file
// as it was, with nothing stray beside it or in the temporary directory; a
// file written in place keeps its old text until finish() copies the new one.
#include "support/child_process.hpp"
#include "support/existing_file.hpp"
#include "support/hidden_names.hpp"
#include "support/privileges.hpp"
#include "support/refused_new_file.hpp"
#include "support/streamed_drawing.hpp"
#include "support/temp_dir.hpp"
#include "support/traced_save.hpp"

#include <svg_writer/circle.hpp>
#include <svg_writer/errors.hpp>
#include <svg_writer/id.hpp>
#include <svg_writer/point_sink.hpp>
#include <svg_writer/streaming_document.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::arrange;
using test_support::Arrangement;
using test_support::drawingText;
using test_support::entriesOf;
using test_support::ExistingFile;
using test_support::keptAsItWas;
using test_support::oldText;
using test_support::readFile;
using test_support::runInChild;
using test_support::skipWithoutRoot;
using test_support::statusOf;
using test_support::streamDrawing;
using test_support::streamedFrame;
using test_support::streamedLayout;
using test_support::TempDir;
using test_support::TemporaryDirectorySetting;
using Names = std::vector<std::string>;

// About 3.8 MB of text: three chunks go out while the sink is open, the rest at finish().
constexpr std::size_t points = 400'000;

std::string const& newText() {
    static std::string const text = drawingText(points);
    return text;
}

// The exit status of a child or helper whose finish() returned true, and of
// one whose finish() returned false.
int exitStatusFor(bool finished) { return finished ? 0 : 1; }

// Exit statuses of a child that streamed, besides 0 for a finish() that
// returned true and the errno value that a failed one left.
constexpr int failed_after_the_sink = 200;   // good() still true at the sink's end
constexpr int failed_within_the_sink = 201;  // good() already false there
constexpr int failed_without_an_error = 202;
constexpr int finish_changed_its_answer = 203;
constexpr int could_not_limit_the_file_size = 204;

// What a child that streamed the drawing reports: see the statuses above.
int outcomeOf(svg::StreamingDocument& document, bool fails_within_the_sink) {
    bool good_at_the_sink_end = true;
    streamDrawing(document, points, 'a', [&] { good_at_the_sink_end = document.good(); });
    if (good_at_the_sink_end == fails_within_the_sink)
        return good_at_the_sink_end ? failed_after_the_sink : failed_within_the_sink;
    bool const finished = document.finish();
    if (document.finish() != finished) return finish_changed_its_answer;
    if (finished) return 0;
    return document.error() ? document.error().value() : failed_without_an_error;
}

TEST(StreamFault, FullFileSystemInTheMiddleOfASinkFailsAndKeepsTheOldFile) {
    std::size_t const size = newText().size();
    struct Case {
        char const* why;
        bool old_file;
        rlim_t limit;  // the largest file the child may write
        bool fails_within_the_sink;
        bool finished;
    } const cases[] = {
        {"room for a few bytes of the frame", true, 10, true, false},
        {"room for half the points", true, size / 2, true, false},
        {"room for all but the last byte, written at finish()", true, size - 1, false, false},
        {"room for exactly the text", true, size, false, true},
        {"a new file with room for half the points", false, size / 2, true, false},
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        if (c.old_file) test_support::writeFile(path, oldText());
        int const status = runInChild([&] {
            if (!test_support::limitFileSize(c.limit)) return could_not_limit_the_file_size;
            svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
            return outcomeOf(document, c.fails_within_the_sink);
        });
        EXPECT_EQ(status, c.finished ? 0 : EFBIG) << c.why;
        if (c.finished || c.old_file) {
            EXPECT_EQ(readFile(path), c.finished ? newText() : oldText()) << c.why;
        }
        EXPECT_EQ(entriesOf(dir.path()), c.old_file || c.finished ? Names{"drawing.svg"} : Names{}) << c.why;
    }
}

#ifdef SVG_STRACE_PATH
using test_support::Call;
using test_support::callsOfASave;
using test_support::saveUnderStrace;
using test_support::streamCommand;

// About 1.3 MB: a chunk written while the sink is open, and the rest at finish().
constexpr std::size_t traced_points = 150'000;

// The helper under strace, its spool files (if any) going to the directory spool.
int streamUnderStrace(std::string const& calls, std::string const& fault, std::string const& path,
                      TempDir const& spool) {
    TemporaryDirectorySetting const setting(spool.path());
    return saveUnderStrace(calls, fault, streamCommand(path, traced_points));
}
#endif

TEST(StreamFault, SystemCallsMadeToFail) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!test_support::straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    std::string const fsync = "fsync,fdatasync";
    std::string const rename = "rename,renameat,renameat2";
    struct Case {
        char const* why;
        std::string calls;
        char const* fault;
        Arrangement arrangement;
        bool finished;
        bool in_place;
        bool needs_root;
    } const cases[] = {
        {"fsync fails", fsync, "error=EIO", Arrangement::Plain, false, false, false},
        {"only the first fsync fails: no retry", fsync, "error=EIO:when=1", Arrangement::Plain, false, false,
         false},
        {"fsync would fail, but a new file is not flushed", fsync, "error=EIO", Arrangement::NoFile, true,
         false, false},
        {"rename fails", rename, "error=EIO", Arrangement::Plain, false, false, false},
        {"rename fails for a new file", rename, "error=EIO", Arrangement::NoFile, false, false, false},
        {"the disk is full at the first chunk, in the sink", "write", "error=ENOSPC:when=1",
         Arrangement::Plain, false, false, false},
        {"the disk is full at the last piece, at finish()", "write", "error=ENOSPC:when=2",
         Arrangement::Plain, false, false, false},
        {"the disk is full for a new file", "write", "error=ENOSPC", Arrangement::NoFile, false, false,
         false},
        {"a signal interrupts the second write", "write", "error=EINTR:when=2", Arrangement::Plain, true,
         false, false},
        {"the owner cannot be carried over", "fchown,fchownat", "error=EPERM", Arrangement::ForeignOwner,
         true, true, true},
        {"the mode cannot be carried over", "fchmod,fchmodat", "error=EPERM", Arrangement::Plain, true, true,
         false},
        {"a file with two names: the spool's disk is full in the sink", "write", "error=ENOSPC:when=1",
         Arrangement::SecondName, false, true, false},
        {"a file with two names: the spool's disk is full at finish()", "write", "error=ENOSPC:when=2",
         Arrangement::SecondName, false, true, false},
    };
    std::string const new_text = drawingText(traced_points);
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        TempDir spool;
        ExistingFile file;
        arrange(file, c.arrangement);
        int const status = streamUnderStrace(c.calls, c.fault, file.path, spool);
        EXPECT_EQ(status, exitStatusFor(c.finished)) << c.why;
        EXPECT_EQ(entriesOf(spool.path()), Names{}) << c.why << ": the spool was left behind";
        if (!c.finished) {
            EXPECT_TRUE(keptAsItWas(file)) << c.why;
            continue;
        }
        struct stat const after = statusOf(file.target);
        EXPECT_EQ(readFile(file.target), new_text) << c.why;
        EXPECT_EQ(entriesOf(file.dir.path()), file.old_file ? file.entries : Names{"drawing.svg"}) << c.why;
        // A new file has no owner before: it must belong to the user who streamed it.
        EXPECT_EQ(after.st_uid, file.old_file ? file.status.st_uid : geteuid()) << c.why;
        if (file.old_file) {
            EXPECT_EQ(after.st_ino == file.status.st_ino, c.in_place) << c.why << ": written in place?";
            EXPECT_EQ(after.st_mode, file.status.st_mode) << c.why;
        }
    }
#endif
}

// A new file refused without a name, or refused the old file's owner or
// mode, is made again under a hidden name before the old file is written in
// place: a later fault then leaves the old file whole.
TEST(StreamFault, RefusedNewFileTurnsToAHiddenNameBeforeWritingInPlace) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!test_support::straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    TempDir spool;
    {
        TemporaryDirectorySetting const setting(spool.path());
        test_support::checkRefusedNewFiles([](std::string const& path) { return streamCommand(path, traced_points); },
                                           drawingText(traced_points));
    }
    EXPECT_EQ(entriesOf(spool.path()), Names{}) << "a spool was left behind";
#endif
}

// Every file call of a streamed save made to fail in turn: whatever it
// answers, the stream keeps its promise. True only with the whole new text
// in the target (a new file, or the old one where it must be written in
// place); false only with the old file as it was, except that a failure while
// the text is copied into a file written in place leaves it holding the
// start of the new text. The spool never stays in the temporary directory.
TEST(StreamFault, EveryCallOfAStreamedSaveMadeToFailKeepsThePromise) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!test_support::straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    struct Case {
        char const* why;
        Arrangement arrangement;
        bool in_place;
        bool needs_root;
    } const cases[] = {
        {"a plain file", Arrangement::Plain, false, false},
        {"a file of another owner", Arrangement::ForeignOwner, false, true},
        {"a file behind two links", Arrangement::ThroughLinks, false, false},
        {"a file with a second name, written in place", Arrangement::SecondName, true, false},
    };
    std::string const new_text = drawingText(traced_points);
    int falses = 0, trues = 0, in_the_copy = 0;
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        std::vector<Call> calls;
        {
            TempDir spool;
            ExistingFile traced;
            arrange(traced, c.arrangement);
            TemporaryDirectorySetting const setting(spool.path());
            calls = callsOfASave(streamCommand(traced.path, traced_points), traced.dir.path().string());
        }
        ASSERT_GE(calls.size(), 8u) << c.why;
        // A file written in place is locked, emptied and written over from its lock on.
        auto const lock =
            std::find_if(calls.begin(), calls.end(), [](Call const& call) { return call.name == "flock"; });
        ASSERT_EQ(lock != calls.end(), c.in_place) << c.why;
        for (auto call = calls.begin(); call != calls.end(); ++call) {
            bool const copying = c.in_place && call >= lock;
            // The opening of the file tells some errors from others; nothing in the copy does.
            std::vector<char const*> const errors =
                copying ? std::vector<char const*>{"EIO"} : std::vector<char const*>{"EIO", "ENOMEM"};
            for (char const* error : errors) {
                TempDir spool;
                ExistingFile file;
                arrange(file, c.arrangement);
                std::string const fault =
                    "error=" + std::string(error) + ":when=" + std::to_string(call->number);
                int const status = streamUnderStrace(call->name, fault, file.path, spool);
                std::string const what = std::string(c.why) + ": " + call->name + " #" +
                                         std::to_string(call->number) + " " + error;
                ASSERT_TRUE(status == exitStatusFor(true) || status == exitStatusFor(false)) << what;
                EXPECT_EQ(entriesOf(spool.path()), Names{}) << what << ": the spool was left behind";
                if (status == exitStatusFor(false) && !copying) {
                    ++falses;
                    EXPECT_TRUE(keptAsItWas(file)) << what;
                    continue;
                }
                struct stat const now = statusOf(file.target);
                std::string const text = readFile(file.target);
                EXPECT_EQ(entriesOf(file.dir.path()), file.entries) << what;
                EXPECT_EQ(now.st_mode, file.status.st_mode) << what;
                EXPECT_EQ(now.st_uid, file.status.st_uid) << what;
                EXPECT_EQ(now.st_ino == file.status.st_ino, c.in_place) << what << ": written in place?";
                if (status == exitStatusFor(false)) {
                    ++in_the_copy;
                    EXPECT_TRUE(text == oldText() || new_text.compare(0, text.size(), text) == 0)
                        << what << ": the file holds " << text.size() << " bytes of neither text";
                    continue;
                }
                ++trues;
                EXPECT_EQ(text, new_text) << what;
            }
        }
    }
    std::cout << falses + trues + in_the_copy << " streams with a failing call: " << falses
              << " false with the old file kept, " << in_the_copy << " false while copying in place, "
              << trues
              << " true (a failed close of a directory opened only to work in it, or of the spool once "
                 "copied, is harmless)\n";
#endif
}

// Whether the directory holds what it held before and, where the system
// makes no files without a name and may_hold_a_new_file, at most the hidden
// name of this process's new file.
::testing::AssertionResult nothingNewButOwnHiddenName(std::filesystem::path const& dir, Names const& before,
                                                      bool may_hold_a_new_file) {
    Names now = entriesOf(dir);
    if (may_hold_a_new_file && test_support::unnamedFilesRefused(dir)) {
        auto const hidden = std::find_if(now.begin(), now.end(), [](std::string const& name) {
            return test_support::isHiddenNameFor(name, "drawing.svg", getpid());
        });
        if (hidden != now.end()) now.erase(hidden);
    }
    if (now == before) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "the directory holds";
    for (std::string const& name : entriesOf(dir)) failure << " " << name;
    return failure;
}

// The ways a drawing can stop short of finish().
enum class Ending { Destroyed, SinkDestroyed, CallersException, DocumentsException };

// Streams the drawing to path and stops it as ending says; what the
// directory dir holds is checked meanwhile against before.
void streamAndStop(std::string const& path, Ending ending, std::filesystem::path const& dir,
                   Names const& before, bool may_hold_a_new_file, std::string const& why) {
    auto const check = [&] {
        EXPECT_TRUE(nothingNewButOwnHiddenName(dir, before, may_hold_a_new_file)) << why;
    };
    bool caught = false;
    try {
        svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
        switch (ending) {
            case Ending::Destroyed:
                streamDrawing(document, points, 'a', check);
                check();
                break;
            case Ending::SinkDestroyed: {
                {
                    svg::PointSink line = document.polyline(svg::Fill(svg::Color::Transparent),
                                                            svg::Stroke(1, svg::Color(svg::Color::Black)));
                    for (std::size_t i = 0; i < points; ++i) line << test_support::linePoint(i);
                    check();
                }
                EXPECT_FALSE(document.good()) << why;
                EXPECT_EQ(document.error().value(), ECANCELED) << why;
                EXPECT_FALSE(document.finish()) << why;
                break;
            }
            case Ending::CallersException:
                streamDrawing(document, points, 'a', [&] {
                    check();
                    throw std::runtime_error("the caller's own failure");
                });
                break;
            case Ending::DocumentsException: {
                streamDrawing(document, points);
                svg::Circle twice = test_support::drawingMark();
                twice.withId(svg::Id("twice"));
                document << twice << twice;
                break;
            }
        }
    } catch (std::runtime_error const&) {
        caught = ending == Ending::CallersException;
    } catch (svg::DuplicateId const&) {
        caught = ending == Ending::DocumentsException;
    }
    bool const throws = ending == Ending::CallersException || ending == Ending::DocumentsException;
    EXPECT_EQ(caught, throws) << why;
}

TEST(StreamFault, DrawingStoppedBeforeFinishLeavesTheTargetAsItWas) {
    struct Target {
        char const* why;
        Arrangement arrangement;
        bool may_hold_a_new_file;  // false: written in place, through a spool
    } const targets[] = {
        {"a new file", Arrangement::NoFile, true},
        {"a plain file", Arrangement::Plain, true},
        {"a file behind two links", Arrangement::ThroughLinks, true},
        {"a file with a second name", Arrangement::SecondName, false},
    };
    struct Stop {
        char const* why;
        Ending ending;
    } const stops[] = {
        {"destroyed without finish()", Ending::Destroyed},
        {"a sink destroyed before its end()", Ending::SinkDestroyed},
        {"the caller's exception thrown with a sink open", Ending::CallersException},
        {"the document's own exception escaping the drawing code", Ending::DocumentsException},
    };
    for (auto const& target : targets) {
        for (auto const& stop : stops) {
            std::string const why = std::string(target.why) + ", " + stop.why;
            TempDir spool;
            ExistingFile file;
            arrange(file, target.arrangement);
            {
                TemporaryDirectorySetting const setting(spool.path());
                streamAndStop(file.path, stop.ending, file.dir.path(), file.entries,
                              target.may_hold_a_new_file, why);
            }
            EXPECT_EQ(entriesOf(spool.path()), Names{}) << why << ": the spool was left behind";
            EXPECT_TRUE(keptAsItWas(file)) << why;
        }
    }
}

// A regular file that no new file can replace keeps its old text under every
// name while the drawing streams (into a spool in the temporary directory),
// and has the new one in place, the same file, once finish() returns true.
TEST(StreamedFile, ThatCannotBeReplacedKeepsItsOldTextUntilFinish) {
    using test_support::runningAsRoot;
    uid_t const user = runningAsRoot() ? test_support::unprivileged_user : geteuid();
    gid_t const group = runningAsRoot() ? test_support::unprivileged_group : getegid();
    struct Case {
        char const* why;
        bool second_name;
        bool file_of_the_user;  // else root's
        mode_t file_mode;
        mode_t directory_mode;
        bool needs_root;
    } const cases[] = {
        {"a file with a second name", true, true, 0644, 0755, false},
        {"a file in a directory the caller may not write", false, true, 0644, 0555, false},
        {"a file of root's that all may write, whose owner a new file cannot take on", false, false, 0666,
         0755, true},
    };
    // Exit statuses of the child besides 0 and 1 for what finish() returned.
    constexpr int old_text_lost = 2, spool_seen = 3;
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        TempDir top, spool;
        ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
        ASSERT_EQ(chown(spool.path().c_str(), user, group), 0);
        std::string const dir = top / "work";
        std::string const path = dir + "/drawing.svg";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(chown(dir.c_str(), user, group), 0);
        test_support::writeFile(path, oldText());
        if (c.file_of_the_user) {
            ASSERT_EQ(chown(path.c_str(), user, group), 0);
        }
        ASSERT_EQ(chmod(path.c_str(), c.file_mode), 0);
        Names names = {path};
        if (c.second_name) {
            names.push_back(dir + "/other.svg");
            std::filesystem::create_hard_link(path, names.back());
        }
        ASSERT_EQ(chmod(dir.c_str(), c.directory_mode), 0);
        Names const entries = entriesOf(dir);
        struct stat const before = statusOf(path);

        int status = 0;
        {
            TemporaryDirectorySetting const setting(spool.path());
            status = test_support::runUnprivileged(dir, [&] {
                svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
                bool old_text_kept = true, spool_hidden = true;
                auto const look = [&] {
                    for (std::string const& name : names)
                        old_text_kept = old_text_kept && readFile(name) == oldText();
                    spool_hidden = spool_hidden && entriesOf(spool.path()).empty();
                };
                streamDrawing(document, points, 'a', look);
                look();
                if (!old_text_kept) return old_text_lost;
                if (!spool_hidden) return spool_seen;
                return exitStatusFor(document.finish());
            });
        }
        if (status == test_support::cannot_reach_the_directory)
            GTEST_SKIP() << "user " << user << " cannot reach the temporary directory " << dir;
        ASSERT_NE(status, test_support::could_not_become_unprivileged);
        EXPECT_EQ(status, 0) << c.why;

        chmod(dir.c_str(), 0755);
        for (std::string const& name : names) EXPECT_EQ(readFile(name), newText()) << c.why << ": " << name;
        struct stat const after = statusOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.why << ": not written in place";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.why;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.why;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.why;
        EXPECT_EQ(entriesOf(dir), entries) << c.why;
        EXPECT_EQ(entriesOf(spool.path()), Names{}) << c.why << ": the spool was left behind";
    }
}

TEST(StreamedFile, FifoIsWrittenAsTheDrawingStreams) {
    TempDir dir, copy;
    std::string const path = dir / "drawing.svg";
    std::string const received = copy / "received";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The reader keeps what it reads in a file, where the test sees it grow.
    test_support::ChildProcess reader([&] {
        int const fifo = open(path.c_str(), O_RDONLY);  // waits for the writer
        int const out = open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fifo < 0 || out < 0) return 1;
        char buffer[65536];
        for (;;) {
            ssize_t const length = read(fifo, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR) continue;
            if (length <= 0) return length == 0 ? 0 : 1;
            if (write(out, buffer, static_cast<std::size_t>(length)) != length) return 1;
        }
    });
    std::size_t const before_the_sink_end = 2u << 20;
    off_t received_before_the_end = 0;
    bool finished = false;
    {
        svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
        streamDrawing(document, points, 'a', [&] {
            // Three chunks are written by now, and a FIFO holds far less: the reader has most of them.
            auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (static_cast<std::size_t>(received_before_the_end = statusOf(received).st_size) <
                       before_the_sink_end &&
                   std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        finished = document.finish();
    }
    // Should the document have given up without opening the FIFO, this lets the reader go.
    int const release = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_TRUE(finished);
    EXPECT_GE(static_cast<std::size_t>(received_before_the_end), before_the_sink_end)
        << "the reader had so little before the sink's end";
    EXPECT_EQ(readFile(received), newText());
    EXPECT_TRUE(S_ISFIFO(statusOf(path).st_mode));
    EXPECT_EQ(entriesOf(dir.path()), Names{"drawing.svg"});
}

// Nodes of the test's own with the numbers of /dev/null and /dev/full, so that
// a fault renaming over them cannot harm the machine's.
TEST(StreamedFile, DeviceIsWrittenInPlaceAndStaysADevice) {
    struct Case {
        char const* name;
        unsigned minor;
        int outcome;  // as outcomeOf gives it
    } const cases[] = {
        {"null", 3, 0},       // whose fsync answers EINVAL, which is no failure
        {"full", 7, ENOSPC},  // where every write fails, the first one in the sink
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::string const path = dir / c.name;
        dev_t const device = makedev(1, c.minor);
        if (mknod(path.c_str(), S_IFCHR | 0666, device) != 0)
            GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
        int const probe = open(path.c_str(), O_WRONLY);
        if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
        close(probe);
        svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
        EXPECT_EQ(outcomeOf(document, c.outcome != 0), c.outcome) << c.name;
        struct stat const status = statusOf(path);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << c.name;
        EXPECT_EQ(status.st_rdev, device) << c.name;
        EXPECT_EQ(entriesOf(dir.path()), Names{c.name});
    }
}

TEST(StreamedFile, ReplacedFileKeepsItsModeOwnerAndGroup) {
    uid_t const me = geteuid();
    gid_t const my_group = getegid();
    struct Case {
        char const* why;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool needs_root;
    } const cases[] = {
        {"private", 0600, me, my_group, false},
        {"executable", 0755, me, my_group, false},
        {"another owner and group", 0604, 1234, 5678, true},
        {"set-user-ID, which a change of owner clears", 04755, 1234, 5678, true},
        {"set-group-ID and sticky", 03750, me, 5678, true},
    };
    for (auto const& c : cases) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        test_support::writeFile(path, oldText());
        ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0) << c.why;
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0) << c.why;  // after chown, which clears set-ID bits
        ino_t const old_inode = statusOf(path).st_ino;
        svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
        streamDrawing(document, points);
        EXPECT_EQ(readFile(path), oldText()) << c.why << ": changed before finish()";
        ASSERT_TRUE(document.finish()) << c.why;
        struct stat const status = statusOf(path);
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.why;
        EXPECT_EQ(status.st_uid, c.owner) << c.why;
        EXPECT_EQ(status.st_gid, c.group) << c.why;
        EXPECT_NE(status.st_ino, old_inode)
            << c.why << ": carried over to a new file, not kept by writing in place";
        EXPECT_EQ(readFile(path), newText()) << c.why;
        EXPECT_EQ(entriesOf(dir.path()), Names{"drawing.svg"}) << c.why;
    }
}

TEST(StreamedFile, ThroughASymbolicLinkReplacesTheFileItLeadsToAndKeepsTheLink) {
    struct Link {
        char const* name;
        char const* text;
    };
    struct Case {
        char const* why;
        std::vector<Link> links;
        bool target_exists;
    } const cases[] = {
        {"a relative link", {{"drawing.svg", "real/target.svg"}}, true},
        {"two links in a row", {{"drawing.svg", "hop.svg"}, {"hop.svg", "real/target.svg"}}, true},
        {"a dangling link", {{"drawing.svg", "real/target.svg"}}, false},
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir.path() / "real");
        std::string const target = dir / "real/target.svg";
        if (c.target_exists) test_support::writeFile(target, oldText());
        ino_t const old_inode = statusOf(target).st_ino;
        for (Link const& link : c.links) std::filesystem::create_symlink(link.text, dir / link.name);
        Names const before = entriesOf(dir.path());
        svg::StreamingDocument document(dir / "drawing.svg", streamedLayout(), streamedFrame());
        streamDrawing(document, points);
        ASSERT_TRUE(document.finish()) << c.why;
        EXPECT_EQ(readFile(target), newText()) << c.why;
        if (c.target_exists) {
            EXPECT_NE(statusOf(target).st_ino, old_inode) << c.why << ": replaced, not written in place";
        }
        for (Link const& link : c.links) {
            std::error_code error;
            EXPECT_EQ(std::filesystem::read_symlink(dir / link.name, error).string(), link.text) << c.why;
        }
        EXPECT_EQ(entriesOf(dir.path() / "real"), Names{"target.svg"}) << c.why;
        EXPECT_EQ(entriesOf(dir.path()), before) << c.why;
    }
}

}  // namespace
