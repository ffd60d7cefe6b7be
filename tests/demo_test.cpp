// Runs the demo program as a user would, in a directory of its own.
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using test_support::readFile;
using test_support::TempDir;

// The program path is put in front of the caller's list, so callers pass only what should follow
// it on the command line. The directory and the size limit go on to runProgram unchanged, and
// RLIM_INFINITY sets no limit.
test_support::ProgramRun runDemo(std::filesystem::path const& dir, std::vector<std::string> arguments = {},
                                 rlim_t file_size_limit = RLIM_INFINITY) {
    arguments.insert(arguments.begin(), SVG_DEMO_PATH);
    return test_support::runProgram(dir, arguments, file_size_limit);
}

// Read once during static initialisation, before the first test starts.
std::string const expected = readFile(SVG_TEST_DATA_DIR "/my_svg.svg");

TEST(Demo, WritesTheDrawingByteForByte) {
    // Pinning the size first stops the test on an empty or altered reference, which could
    // otherwise equal an equally empty output.
    ASSERT_EQ(expected.size(), 519u);
    TempDir dir;
    auto const run = runDemo(dir.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected);

    // The second run meets the file the first one left, so this covers replacing a file of the
    // same size as well.
    auto const again = runDemo(dir.path(), {"--ignored-argument"});
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected);

    EXPECT_EQ(readFile(SVG_DOCS_DIR "/my_svg.svg"), expected) << "the README shows the demo's picture as it is";
}

TEST(Demo, ReplacesAnOldFileLargerOrSmaller) {
    // The two sizes lie on either side of the drawing's 519 bytes: after 10000 bytes, an overwrite
    // without truncation would leave a tail of 'o'.
    for (std::size_t old_size : {std::size_t{3}, std::size_t{10000}}) {
        TempDir dir;
        test_support::writeFile(dir.path() / "my_svg.svg", std::string(old_size, 'o'));
        EXPECT_EQ(runDemo(dir.path()).exit_status, 0);
        EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected) << "old size " << old_size;
    }
}

TEST(Demo, ExitsZeroSilentlyWhenTheFileCannotBeWritten) {
    struct Case {
        char const* why;
        bool directory_in_place;
        rlim_t file_size_limit;
    } const cases[] = {
        {"a directory in place of the file", true, RLIM_INFINITY},
        {"a file system with room for 100 bytes only", false, 100},
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::filesystem::path const file = dir.path() / "my_svg.svg";
        if (c.directory_in_place) {
            std::filesystem::create_directory(file);
        } else {
            test_support::writeFile(file, "old");
        }
        // A limit of 100 bytes is below the 519 needed, so the write cannot complete.
        auto const run = runDemo(dir.path(), {}, c.file_size_limit);
        EXPECT_EQ(run.exit_status, 0) << c.why;
        EXPECT_EQ(run.output, "") << c.why;
        if (c.directory_in_place) {
            EXPECT_TRUE(std::filesystem::is_directory(file)) << c.why;
        } else {
            EXPECT_EQ(readFile(file), "old") << c.why << ": the old file is kept";
        }
        // A temporary file left behind by the failed write would show up here as a second entry.
        EXPECT_EQ(test_support::entriesOf(dir.path()), std::vector<std::string>{"my_svg.svg"}) << c.why;
    }
}

}  // namespace
