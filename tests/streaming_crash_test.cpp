// Streamed drawings ended by SIGKILL before they are done, as a crash or a kill -9
// ends them: the target holds one whole text, the old or the new, and nothing
// that the stream made is left beside it, nor in the temporary directory.
// Where the system makes no files without a name, the new file has a hidden
// name from the start, and that name, of the process killed, is all it may leave.
#include "support/child_process.hpp"
#include "support/existing_file.hpp"
#include "support/hidden_names.hpp"
#include "support/streamed_drawing.hpp"
#include "support/temp_dir.hpp"
#include "support/naming_check.hpp"
#include "support/traced_save.hpp"

#include <svg_writer/streaming_document.hpp>

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::ChildProcess;
using test_support::drawingText;
using test_support::entriesOf;
using test_support::readFile;
using test_support::streamDrawing;
using test_support::streamedFrame;
using test_support::streamedLayout;
using test_support::TempDir;
using Names = std::vector<std::string>;

// Takes the file that the process pid named for its new file in dir away,
// from the disk and from entries, and returns what it held; none when there is none.
std::optional<std::string> takeHiddenFile(Names& entries, std::filesystem::path const& dir, pid_t pid) {
    auto const hidden = std::find_if(entries.begin(), entries.end(), [&](std::string const& name) {
        return test_support::isHiddenNameFor(name, "drawing.svg", pid);
    });
    if (hidden == entries.end()) return std::nullopt;
    std::string const content = readFile(dir / *hidden);
    std::filesystem::remove(dir / *hidden);
    entries.erase(hidden);
    return content;
}

constexpr int kills = 20;

TEST(StreamCrash, KilledAtAnyMomentLeavesOneWholeTextAndNothingElse) {
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    bool const hidden_names = test_support::unnamedFilesRefused(dir.path());
    // Large enough that a kill finds the stream writing, flushing or renaming,
    // and of two lengths, so that a mix of the texts shows.
    std::size_t const points = 1'000'000;  // about 9 MB
    std::string const old_text = drawingText(points + 100'000, 'b');
    std::string const new_text = drawingText(points, 'a');
    auto const stream = [&] {
        svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
        streamDrawing(document, points);
        return document.finish() ? 0 : 1;
    };

    // Whole streams, timed only to spread the kills over as long a time and a
    // half: the median of three, since the time of a flush varies widely.
    std::vector<std::chrono::steady_clock::duration> times;
    for (int i = 0; i < 3; ++i) {
        test_support::writeFile(path, old_text);
        auto const start = std::chrono::steady_clock::now();
        ASSERT_EQ(stream(), 0);
        times.push_back(std::chrono::steady_clock::now() - start);
    }
    ASSERT_EQ(readFile(path), new_text);
    std::sort(times.begin(), times.end());
    auto const spread = times[1] * 3 / 2;

    int old_kept = 0, new_saved = 0, named_but_not_renamed = 0, hidden_left = 0;
    for (int i = 0; i < kills; ++i) {
        test_support::writeFile(path, old_text);
        pid_t killed = -1;
        {
            ChildProcess child(stream);
            killed = child.id();
            std::this_thread::sleep_for(spread * i / kills);
            child.signal(SIGKILL);
            child.wait();
        }
        std::string const now = readFile(path);
        ASSERT_TRUE(now == old_text || now == new_text)
            << "kill " << i << ": the file holds " << now.size() << " bytes of neither text";
        ++(now == old_text ? old_kept : new_saved);
        Names entries = entriesOf(dir.path());
        // Files without a name leave nothing, but in the short time between
        // naming the complete file and renaming it (see the test below): then
        // it holds the whole new text. A file under a hidden name from the
        // start may hold any number of the text's first bytes.
        if (std::optional<std::string> const left = takeHiddenFile(entries, dir.path(), killed)) {
            if (hidden_names) {
                ++hidden_left;
                EXPECT_EQ(new_text.compare(0, left->size(), *left), 0)
                    << "kill " << i << ": the hidden file holds " << left->size()
                    << " bytes of something else";
            } else {
                ++named_but_not_renamed;
                EXPECT_EQ(now, old_text) << "kill " << i;
                EXPECT_EQ(*left, new_text) << "kill " << i << ": named before it was complete";
            }
        }
        EXPECT_EQ(entries, Names{"drawing.svg"}) << "kill " << i;
    }
    std::cout << kills << " kills: the old text kept " << old_kept << " times, the new one saved "
              << new_saved << " times; a complete file left under its hidden name " << named_but_not_renamed
              << " times, a hidden file left where files without a name are refused " << hidden_left
              << " times\n";
    EXPECT_GT(old_kept, 0) << "no kill came before the stream was done";
}

// A child that streams the drawing, says so through a pipe when it is where
// the test wants it and waits there to be killed.
class StoppedStream {
public:
    StoppedStream(std::string const& path, bool with_the_sink_open, std::size_t points) {
        if (pipe(ends_) != 0) return;
        child_.emplace([this, &path, with_the_sink_open, points] {
            close(ends_[0]);
            svg::StreamingDocument document(path, streamedLayout(), streamedFrame());
            auto const stop = [this] {
                char const here = '!';
                if (write(ends_[1], &here, 1) != 1) _exit(1);
                for (;;) pause();
            };
            streamDrawing(document, points, 'a', with_the_sink_open ? stop : std::function<void()>());
            stop();
            return 0;
        });
        close(ends_[1]);
    }
    StoppedStream(StoppedStream const&) = delete;
    StoppedStream& operator=(StoppedStream const&) = delete;
    ~StoppedStream() { close(ends_[0]); }

    /// Waits until the child is where it stops, and kills it there; false
    /// when it ended before it got there.
    bool killWhereItStops() {
        if (!child_) return false;
        char here = 0;
        ssize_t const length = read(ends_[0], &here, 1);
        child_->signal(SIGKILL);
        child_->wait();
        return length == 1;
    }

    pid_t id() const { return child_ ? child_->id() : -1; }

private:
    int ends_[2] = {-1, -1};
    std::optional<ChildProcess> child_;
};

// A kill at a known moment before finish(): with the sink open or the drawing
// complete. Whatever the target, it is as it was, and the spool is gone with
// the process.
TEST(StreamCrash, KilledBeforeFinishLeavesTheTargetAsItWas) {
    using test_support::Arrangement;
    struct Target {
        char const* why;
        Arrangement arrangement;
    } const targets[] = {
        {"a new file", Arrangement::NoFile},
        {"a plain file", Arrangement::Plain},
        {"a file behind two links", Arrangement::ThroughLinks},
        {"a file with a second name, written in place", Arrangement::SecondName},
    };
    for (auto const& target : targets) {
        for (bool const with_the_sink_open : {true, false}) {
            std::string const why =
                std::string(target.why) + (with_the_sink_open ? ", with the sink open" : ", before finish()");
            TempDir spool;
            test_support::ExistingFile file;
            test_support::arrange(file, target.arrangement);
            pid_t killed = -1;
            {
                test_support::TemporaryDirectorySetting const setting(spool.path());
                StoppedStream stream(file.path, with_the_sink_open, 400'000);
                killed = stream.id();
                ASSERT_TRUE(stream.killWhereItStops()) << why << ": the child ended before it was killed";
            }
            EXPECT_EQ(entriesOf(spool.path()), Names{}) << why << ": the spool was left behind";
            Names entries = entriesOf(file.dir.path());
            std::optional<std::string> const left = takeHiddenFile(entries, file.dir.path(), killed);
            bool const hidden_names = test_support::unnamedFilesRefused(file.dir.path());
            EXPECT_TRUE(!left || (hidden_names && target.arrangement != Arrangement::SecondName))
                << why << ": a new file was left under a hidden name";
            EXPECT_TRUE(test_support::keptAsItWas(file)) << why;
        }
    }
}

// Where the system offers files without a name, the new file gets one only
// after its last write and its flush, and is closed and renamed over the old
// one straight after: the one moment at which a crash leaves it behind.
TEST(StreamCrash, NewFileIsNamedOnlyWhenCompleteAndRenamedStraightAfter) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!test_support::straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    test_support::writeFile(path, "old");
    std::vector<test_support::Call> const calls =
        test_support::callsOfASave(test_support::streamCommand(path, 400'000), dir.path().string());
    ASSERT_FALSE(calls.empty()) << "the traced stream failed";
    // Several chunks go out while the drawing streams, all before the name.
    std::string const unchecked = test_support::checkNamedOnlyWhenComplete(calls, 4);
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
#endif
}

}  // namespace
