// Runs the demo program as a user would, in a directory of its own.
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using test_support::could_not_exec;
using test_support::execute;
using test_support::limitFileSize;
using test_support::readFile;
using test_support::runInChild;
using test_support::TempDir;

struct DemoRun {
    int exit_status;
    std::string output;  // standard output and standard error together
};

// Runs the demo in dir with the given arguments, catching everything it prints.
// file_size_limit makes the file system look full past that many bytes.
DemoRun runDemo(std::filesystem::path const& dir, char const* argument = nullptr,
                rlim_t file_size_limit = RLIM_INFINITY) {
    std::string const output_path = (dir.parent_path() / (dir.filename().string() + ".out")).string();
    int const exit_status = runInChild([&] {
        int const output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (output < 0 || chdir(dir.c_str()) != 0) return could_not_exec;
        if (file_size_limit != RLIM_INFINITY && !limitFileSize(file_size_limit)) return could_not_exec;
        dup2(output, 1);
        dup2(output, 2);
        std::vector<std::string> arguments{SVG_DEMO_PATH};
        if (argument != nullptr) arguments.emplace_back(argument);
        return execute(arguments);
    });
    DemoRun run{exit_status, readFile(output_path)};
    std::filesystem::remove(output_path);
    return run;
}

std::string const expected = readFile(SVG_TEST_DATA_DIR "/my_svg.svg");

TEST(Demo, WritesTheDrawingByteForByte) {
    ASSERT_EQ(expected.size(), 519u);
    TempDir dir;
    DemoRun const run = runDemo(dir.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(readFile(dir.path() / "my_svg.svg"), expected);

    DemoRun const again = runDemo(dir.path(), "--ignored-argument");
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
        DemoRun const run = runDemo(dir.path(), nullptr, c.file_size_limit);
        EXPECT_EQ(run.exit_status, 0) << c.why;
        EXPECT_EQ(run.output, "") << c.why;
        if (c.directory_in_place) {
            EXPECT_TRUE(std::filesystem::is_directory(file)) << c.why;
        } else {
            EXPECT_EQ(readFile(file), "old") << c.why << ": the old file is kept";
        }
        EXPECT_EQ(test_support::entriesOf(dir.path()), std::vector<std::string>{"my_svg.svg"}) << c.why;
    }
}

}  // namespace
