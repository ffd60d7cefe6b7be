// Runs a piece of a test, or a program, in a child process of its own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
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

/// The strings as exec wants them: pointers to each, then a null pointer.
inline std::vector<char*> execList(std::vector<std::string> const& strings) {
    std::vector<char*> list;
    for (std::string const& string : strings) list.push_back(const_cast<char*>(string.c_str()));
    list.push_back(nullptr);
    return list;
}

/// Replaces the calling (child) process with the program arguments[0]; returns
/// could_not_exec when that fails.
inline int execute(std::vector<std::string> const& arguments) {
    std::vector<char*> const argv = execList(arguments);
    execv(argv[0], argv.data());
    return could_not_exec;
}

/// The same, with environment ("NAME=value" each) as the program's whole environment.
inline int execute(std::vector<std::string> const& arguments, std::vector<std::string> const& environment) {
    std::vector<char*> const argv = execList(arguments), envp = execList(environment);
    execve(argv[0], argv.data(), envp.data());
    return could_not_exec;
}

/// The calling process's environment with each "NAME=value" of settings in
/// place of that variable, or added: for a program to be given, while the
/// caller's own environment stays as it is.
inline std::vector<std::string> environmentWith(std::vector<std::string> const& settings) {
    auto const setsName = [&](std::string const& variable) {
        std::size_t const equals = variable.find('=');
        if (equals == std::string::npos) return false;
        std::string const name = variable.substr(0, equals + 1);
        return std::any_of(settings.begin(), settings.end(), [&](std::string const& setting) {
            return setting.compare(0, name.size(), name) == 0;
        });
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!setsName(*variable)) environment.emplace_back(*variable);
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

}  // namespace test_support
