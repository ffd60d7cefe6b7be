// Saves ended by SIGKILL part of the way, as a crash or a kill -9 ends them:
// the file holds one whole text, the old or the new, and nothing that the
// save made is left beside it to fill the disk.
#include "support/child_process.hpp"
#include "support/sample_document.hpp"
#include "support/temp_dir.hpp"
#include "support/naming_check.hpp"
#include "support/traced_save.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::ChildProcess;
using test_support::entriesOf;
using test_support::readFile;
using test_support::sampleDocument;
using test_support::TempDir;
using Names = std::vector<std::string>;

constexpr int kills = 20;

TEST(SaveCrash, KilledAtAnyMomentLeavesOneWholeTextAndNothingElse) {
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    // Large enough that a kill finds the save writing, flushing or renaming,
    // and of two lengths, so that a mix of the texts shows.
    std::string const old_text = sampleDocument(path, 21'000'000, 'b').toString();
    svg::Document const document = sampleDocument(path, 20'000'000, 'a');
    std::string const new_text = document.toString();
    auto const saveInChild = [&] { return document.save() ? 0 : 1; };

    // Whole saves, timed only to spread the kills over as long a time and a
    // half: the median of three, since the time of a flush varies widely.
    std::vector<std::chrono::steady_clock::duration> times;
    for (int i = 0; i < 3; ++i) {
        test_support::writeFile(path, old_text);
        auto const start = std::chrono::steady_clock::now();
        ASSERT_TRUE(document.save());
        times.push_back(std::chrono::steady_clock::now() - start);
    }
    std::sort(times.begin(), times.end());
    auto const spread = times[1] * 3 / 2;

    int old_kept = 0, new_saved = 0, named_but_not_renamed = 0;
    for (int i = 0; i < kills; ++i) {
        test_support::writeFile(path, old_text);
        {
            ChildProcess child(saveInChild);
            std::this_thread::sleep_for(spread * i / kills);
            child.signal(SIGKILL);
            child.wait();
        }
        std::string const now = readFile(path);
        ASSERT_TRUE(now == old_text || now == new_text)
            << "kill " << i << ": the file holds " << now.size() << " bytes of neither text";
        ++(now == old_text ? old_kept : new_saved);
        Names entries = entriesOf(dir.path());
        // A kill while the text is written or flushed leaves nothing. One in
        // the short time between naming the complete file and renaming it
        // (see the test below) leaves it under its hidden name; it may come
        // by chance, and then the file must hold the whole new text.
        bool const named = entries.size() == 2 && entries[0].rfind(".drawing.svg.", 0) == 0 &&
                           now == old_text && readFile(dir / entries[0]) == new_text;
        if (named) {
            ++named_but_not_renamed;
            std::filesystem::remove(dir.path() / entries[0]);
            entries.erase(entries.begin());
        }
        EXPECT_EQ(entries, Names{"drawing.svg"}) << "kill " << i;
    }
    std::cout << kills << " kills: the old text kept " << old_kept << " times, the new one saved "
              << new_saved << " times, a complete file left under its hidden name " << named_but_not_renamed
              << " times\n";
    EXPECT_GT(old_kept, 0) << "no kill came before the save was done";
}

// Where the system offers files without a name, the new file gets one only
// after its last write and its flush, and is closed and renamed over the old
// one straight after: the one moment at which a crash leaves it behind.
TEST(SaveCrash, NewFileIsNamedOnlyWhenCompleteAndRenamedStraightAfter) {
#ifndef SVG_STRACE_PATH
    GTEST_SKIP() << "strace was not found when the tests were configured";
#else
    if (!test_support::straceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    test_support::writeFile(path, "old");
    std::vector<test_support::Call> const calls =
        test_support::callsOfASave(test_support::saveCommand(path, 3'000'000), dir.path().string());
    ASSERT_FALSE(calls.empty()) << "the traced save failed";
    std::string const unchecked = test_support::checkNamedOnlyWhenComplete(calls, 1);
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
#endif
}

}  // namespace
