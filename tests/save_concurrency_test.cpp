// Saves of different documents to one path at the same time, from two threads
// and from two processes: the file always holds one complete text.
#include "support/child_process.hpp"
#include "support/sample_document.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::ChildProcess;
using test_support::entriesOf;
using test_support::readFile;
using test_support::sampleDocument;
using test_support::TempDir;

constexpr int saves_each = 20;
constexpr std::size_t label_length = 1'000'000;  // large enough that a mix would be written in several steps

// Two documents for one path, and what may be read there while they are saved.
class ConcurrentSaves : public ::testing::Test {
protected:
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    svg::Document const first = sampleDocument(path, label_length, 'a');
    // Shorter, so that its text written over the first's shows where the file is not emptied first.
    svg::Document const second = sampleDocument(path, label_length / 2, 'b');
    std::string const first_text = first.toString();
    std::string const second_text = second.toString();
    int reads_of_something_else = 0;

    // Reads the file until writers_done says the saves are over.
    void readWhile(std::function<bool()> const& writers_done) {
        while (!writers_done()) {
            std::string const seen = readFile(path);
            if (seen != first_text && seen != second_text) ++reads_of_something_else;
        }
    }

    void expectOneCompleteText(std::vector<std::string> const& names = {"drawing.svg"}) {
        EXPECT_EQ(reads_of_something_else, 0) << "a reader saw a mix, a short file or no file";
        std::string const last = readFile(path);
        EXPECT_TRUE(last == first_text || last == second_text)
            << "the file holds " << last.size() << " bytes";
        EXPECT_EQ(entriesOf(dir.path()), names);
    }
};

int failedSaves(svg::Document const& document) {
    int failures = 0;
    for (int i = 0; i < saves_each; ++i) failures += document.save() ? 0 : 1;
    return failures;
}

TEST_F(ConcurrentSaves, FromTwoThreads) {
    ASSERT_TRUE(first.save());
    std::atomic<int> failures{0};
    std::atomic<int> running{2};
    auto saveAll = [&](svg::Document const& document) {
        failures += failedSaves(document);
        --running;
    };
    std::thread a(saveAll, std::cref(first));
    std::thread b(saveAll, std::cref(second));
    readWhile([&] { return running == 0; });
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    expectOneCompleteText();
}

TEST_F(ConcurrentSaves, FromTwoProcesses) {
    ASSERT_TRUE(first.save());
    ChildProcess a([&] { return failedSaves(first); });
    ChildProcess b([&] { return failedSaves(second); });
    readWhile([&] { return a.hasEnded() && b.hasEnded(); });
    EXPECT_EQ(a.wait(), 0) << "saves that failed, or -1";
    EXPECT_EQ(b.wait(), 0) << "saves that failed, or -1";
    expectOneCompleteText();
}

// A file with a second name is written in place: no reader is spared a short
// file there, but each save empties the file first, so that the last one
// stands whole, the shorter text over the longer one included.
TEST_F(ConcurrentSaves, InPlaceFromTwoProcesses) {
    ASSERT_TRUE(first.save());
    std::filesystem::create_hard_link(path, dir / "other.svg");
    ChildProcess a([&] { return failedSaves(first); });
    ChildProcess b([&] { return failedSaves(second); });
    EXPECT_EQ(a.wait(), 0) << "saves that failed, or -1";
    EXPECT_EQ(b.wait(), 0) << "saves that failed, or -1";
    expectOneCompleteText({"drawing.svg", "other.svg"});
    EXPECT_EQ(readFile(dir / "other.svg"), readFile(path));
}

}  // namespace
