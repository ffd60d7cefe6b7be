// Runs another program as a user would, in a directory of the test's choosing,
// and catches everything it prints.
#pragma once

#include "child_process.hpp"

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    int exit_status;     // -1 when the program did not exit normally
    std::string output;  // standard output and standard error together
};

/// Runs command[0] with the rest of command as its arguments, in dir;
/// file_size_limit makes the file system look full past that many bytes.
/// settings ("NAME=value" each) are set for the program alone.
inline ProgramRun runProgram(std::filesystem::path const& dir, std::vector<std::string> const& command,
                             rlim_t file_size_limit = RLIM_INFINITY,
                             std::vector<std::string> const& settings = {}) {
    std::vector<std::string> const environment = environmentWith(settings);
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {-1, "pipe failed"};
    pid_t const child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return {-1, "fork failed"};
    }
    if (child == 0) {
        close(pipe_ends[0]);
        dup2(pipe_ends[1], 1);
        dup2(pipe_ends[1], 2);
        close(pipe_ends[1]);
        if (chdir(dir.c_str()) != 0) _exit(could_not_exec);
        if (file_size_limit != RLIM_INFINITY && !limitFileSize(file_size_limit)) _exit(could_not_exec);
        _exit(execute(command, environment));
    }
    close(pipe_ends[1]);
    std::string output;
    char buffer[4096];
    for (;;) {
        ssize_t const count = read(pipe_ends[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace test_support
