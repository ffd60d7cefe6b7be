// Runs the demo program as a user would, in a directory of its own.
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using test_support::readFile;
using test_support::TempDir;

test_support::ProgramRun runDemo(std::filesystem::path const& dir, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), SVG_DEMO_PATH);
    return test_support::runProgram(dir, arguments);
}

std::string const expected = readFile(SVG_TEST_DATA_DIR "/my_svg.svg");

TEST(Demo, WritesTheDrawingByteForByte) {
    ASSERT_EQ(expected.size(), 519u);
    TempDir dir;
    auto const run = runDemo(dir.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected);

    auto const again = runDemo(dir.path(), {"--ignored-argument"});
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected);
}

TEST(Demo, ReplacesAnOldFileLargerOrSmaller) {
    for (std::size_t old_size : {std::size_t{3}, std::size_t{10000}}) {
        TempDir dir;
        test_support::writeFile(dir.path() / "my_svg.svg", std::string(old_size, 'o'));
        EXPECT_EQ(runDemo(dir.path()).exit_status, 0);
        EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected) << "old size " << old_size;
    }
}

TEST(Demo, ExitsZeroSilentlyWhenTheFileCannotBeWritten) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "my_svg.svg");
    auto const run = runDemo(dir.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "my_svg.svg"));
}

}  // namespace
