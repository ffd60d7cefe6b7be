// What the tests may do as root, and what they leave out without it.
#pragma once

#include "child_process.hpp"

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace test_support {

inline bool runningAsRoot() { return geteuid() == 0; }

/// True, after saying so, for a row of a table that needs root when the tests
/// run without it; the other rows still run.
inline bool skipWithoutRoot(bool needs_root, std::string const& why) {
    if (!needs_root || runningAsRoot()) return false;
    std::cout << "skipped, not running as root: " << why << '\n';
    return true;
}

/// The user that the tests running as root become to be refused as others are.
constexpr uid_t unprivileged_user = 65534;
constexpr gid_t unprivileged_group = 65534;

/// Exit statuses of runUnprivileged's child that tell the test to stop or skip.
constexpr int could_not_become_unprivileged = 125;
constexpr int cannot_reach_the_directory = 124;

/// Runs body in a child as an unprivileged user, in reach of dir, and returns
/// the status it gives: root gives up its rights there; any other user has
/// none to give up.
inline int runUnprivileged(std::filesystem::path const& dir, std::function<int()> const& body) {
    return runInChild([&] {
        if (runningAsRoot() &&
            (setgroups(0, nullptr) != 0 || setgid(unprivileged_group) != 0 || setuid(unprivileged_user) != 0))
            return could_not_become_unprivileged;
        if (access(dir.c_str(), X_OK) != 0) return cannot_reach_the_directory;
        return body();
    });
}

}  // namespace test_support
