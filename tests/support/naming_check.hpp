// The check that a traced save or stream names its new file only when it is
// complete, shared by the crash tests of both.
#pragma once

#include "hidden_names.hpp"
#include "traced_save.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

/// Checks, on the calls that replaced an old file, that the new file was
/// asked for without a name, got one only after its last write and flush
/// (and after at least least_writes writes), and was closed and renamed over
/// the old one straight after. Returns why it could not be checked, when the
/// system refuses files without a name; empty otherwise.
[[nodiscard]] inline std::string checkNamedOnlyWhenComplete(std::vector<Call> const& calls, long least_writes) {
    auto const unnamed_open = std::find_if(calls.begin(), calls.end(), [](Call const& call) {
        return call.name == "openat" && call.line.find("O_TMPFILE") != std::string::npos;
    });
    auto const link = std::find_if(calls.begin(), calls.end(), [](Call const& call) { return call.name == "linkat"; });
    if (posix_form) {
        // Linux's calls are left out there.
        EXPECT_TRUE(unnamed_open == calls.end()) << unnamed_open->line;
        EXPECT_TRUE(link == calls.end()) << link->line;
        return "the POSIX form gives the new file a hidden name from the start";
    }
    if (unnamed_open == calls.end()) {
        ADD_FAILURE() << "no file without a name was asked for";
        return std::string();
    }
    if (unnamed_open->line.find("= -1") != std::string::npos)
        return "files without a name are refused here: " + unnamed_open->line;
    if (link == calls.end()) {
        ADD_FAILURE() << "the new file was never named";
        return std::string();
    }
    EXPECT_GE(std::count_if(calls.begin(), link, [](Call const& call) { return call.name == "write"; }), least_writes);
    for (auto call = link; call != calls.end(); ++call)
        EXPECT_TRUE(call->name != "write" && call->name != "fsync") << "after naming it: " << call->line;
    std::vector<std::string> after;
    for (auto call = link + 1; call != calls.end() && after.size() < 2; ++call) after.push_back(call->name);
    EXPECT_EQ(after, (std::vector<std::string>{"close", "renameat"}));
    return std::string();
}

}  // namespace test_support
