// A helper program's save run under strace: traced, to see the system calls
// it makes, or with some of them made to fail. Needs SVG_STRACE_PATH, and the
// paths of the helper programs, SVG_SAVE_HELPER_PATH and SVG_STREAM_HELPER_PATH.
#pragma once

#include "child_process.hpp"
#include "temp_dir.hpp"

#include <cstddef>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef SVG_STRACE_PATH
namespace test_support {

inline bool straceWorks() {
    return runInChild([] { return execute({SVG_STRACE_PATH, "-qq", "-o", "/dev/null", "/bin/true"}); }) == 0;
}

/// The command that saves a sample document with a label of label_length letters to path.
inline std::vector<std::string> saveCommand(std::string const& path, std::size_t label_length) {
    return {SVG_SAVE_HELPER_PATH, path, std::to_string(label_length)};
}

/// The command that streams the sample drawing with a line of points points to path.
inline std::vector<std::string> streamCommand(std::string const& path, std::size_t points) {
    return {SVG_STREAM_HELPER_PATH, path, std::to_string(points)};
}

/// System calls for strace to make fail, and how, as its inject= says.
struct Fault {
    std::string calls;
    std::string fault;
};

/// Runs a helper's command under strace, which makes each fault's calls fail as it says.
inline int saveUnderFaults(std::vector<Fault> const& faults, std::vector<std::string> const& command) {
    std::vector<std::string> traced = {SVG_STRACE_PATH, "-f", "-qq", "-o", "/dev/null"};
    std::string all;
    for (Fault const& fault : faults) all += (all.empty() ? "" : ",") + fault.calls;
    traced.insert(traced.end(), {"-e", "trace=" + all});
    for (Fault const& fault : faults) traced.insert(traced.end(), {"-e", "inject=" + fault.calls + ":" + fault.fault});
    traced.insert(traced.end(), command.begin(), command.end());
    return runInChild([&] { return execute(traced); });
}

/// Runs a helper's command under strace, which makes the given system calls fail as fault says.
inline int saveUnderStrace(std::string const& calls, std::string const& fault,
                           std::vector<std::string> const& command) {
    return saveUnderFaults({{calls, fault}}, command);
}

/// One system call of a save: its name, which call of that name it is in the
/// helper's run, counted from the program's start as strace's when= counts,
/// and strace's line for it.
struct Call {
    std::string name;
    int number;
    std::string line;
};

/// The calls on files and directories that a save can fail in, under the
/// names that one C library or another may use for them.
inline std::set<std::string> const& fileCalls() {
    static std::set<std::string> const calls = {
        "newfstatat", "statx",     "stat",     "lstat",     "fstat",  "faccessat", "faccessat2",
        "readlinkat", "readlink",  "openat",   "open",      "fchown", "fchmod",    "write",
        "fsync",      "close",     "renameat", "renameat2", "rename", "linkat",    "unlinkat",
        "flock",      "ftruncate", "lseek",    "read"};
    return calls;
}

/// Those of them that ask about a file: status, access and link queries.
inline std::set<std::string> const& queryCalls() {
    static std::set<std::string> const calls = {"newfstatat", "statx",      "stat",       "lstat",   "fstat",
                                                "faccessat",  "faccessat2", "readlinkat", "readlink"};
    return calls;
}

/// The file calls that one save of a helper's command makes, read from a
/// trace of it: those from the first call that names dir on, since the calls
/// before are the program's own start. Empty when the save failed.
inline std::vector<Call> callsOfASave(std::vector<std::string> const& command, std::string const& dir) {
    TempDir trace_dir;
    std::string const trace = trace_dir / "trace";
    std::vector<std::string> traced = {SVG_STRACE_PATH, "-qq", "-s", "4096", "-o", trace};
    traced.insert(traced.end(), command.begin(), command.end());
    int const status = runInChild([&] { return execute(traced); });
    if (status != 0) return {};
    std::map<std::string, int> seen;
    std::vector<Call> calls;
    bool in_save = false;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::size_t const parenthesis = line.find('(');
        if (parenthesis == std::string::npos) continue;
        std::string const name = line.substr(0, parenthesis);
        int const number = ++seen[name];
        in_save = in_save || (name != "execve" && line.find(dir) != std::string::npos);
        if (in_save && fileCalls().count(name) != 0) calls.push_back({name, number, line});
    }
    return calls;
}

}  // namespace test_support
#endif
