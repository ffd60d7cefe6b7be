// What the tests may do as root, and what they leave out without it.
#pragma once

#include <unistd.h>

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

}  // namespace test_support
