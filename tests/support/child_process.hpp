// Runs a piece of a test, or a program, in a child process of its own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

/// A forked child that runs body and exits with the status it returns.
class ChildProcess {
public:
    explicit ChildProcess(std::function<int()> const& body) {
        std::fflush(nullptr);  // or the child would print the parent's buffered output again
        pid_ = fork();
        // _exit: the parent's atexit handlers and leak check are not the child's business.
        if (pid_ == 0) _exit(body());
    }
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;
    ~ChildProcess() { wait(); }  // a failed test must not leave a running child behind

    /// The child's process id, as the files it names for itself show it; -1
    /// once it has been waited for.
    pid_t id() const { return pid_; }

    /// True once the child has ended; does not wait for it.
    bool hasEnded() { return reap(WNOHANG); }

    /// Sends the child the signal, unless it has been waited for already.
    void signal(int number) {
        if (pid_ > 0) ::kill(pid_, number);
    }

    /// Waits for the child and returns its exit status, or -1 when it could not
    /// be started or a signal ended it.
    int wait() {
        reap(0);
        return exit_status_;
    }

private:
    bool reap(int options) {
        if (pid_ <= 0) return true;
        int status = 0;
        pid_t result;
        while ((result = waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
        }
        if (result == 0) return false;
        exit_status_ = result > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        return true;
    }

    pid_t pid_ = -1;
    int exit_status_ = -1;
};

/// Runs body in a child process and returns the exit status it gives.
inline int runInChild(std::function<int()> const& body) { return ChildProcess(body).wait(); }

/// Makes the file system look full to the calling (child) process once a file
/// would grow past bytes: writes beyond fail with EFBIG, as they would with
/// ENOSPC on a full disk. SIGXFSZ is ignored so that they fail rather than end
/// the process. Exec keeps both. False when the limit cannot be set.
inline bool limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

/// The exit status of a child that could not start the program it was to run.
constexpr int could_not_exec = 127;

/// Replaces the calling (child) process with the program arguments[0]; returns
/// could_not_exec when that fails.
inline int execute(std::vector<std::string> const& arguments) {
    std::vector<char*> argv;
    for (std::string const& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    return could_not_exec;
}

}  // namespace test_support
