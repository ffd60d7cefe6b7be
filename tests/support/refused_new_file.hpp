// Saves whose new file is refused, as a security policy may refuse a file
// without a name (EACCES, EPERM), or the old file's owner or mode for it
// (EPERM), followed by a second fault: the save must turn to a hidden name
// beside the target, so that the second fault still finds the old file whole.
// Shared by the save and the stream tests, which run their own helper.
#pragma once

#include "existing_file.hpp"
#include "privileges.hpp"
#include "temp_dir.hpp"
#include "traced_save.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#ifdef SVG_STRACE_PATH
namespace test_support {

/// What is refused first.
enum class Refused { UnnamedFile, UnnamedAndHiddenFile, Owner, Mode };

struct RefusalCase {
    char const* why;
    Refused refused;
    char const* error;        // what the refusal answers
    std::vector<Fault> then;  // the faults after it
    Arrangement arrangement;
    bool needs_root;
    bool saved;
    bool in_place;  // when saved
};

inline std::vector<RefusalCase> const& refusalCases() {
    Fault const full{"write", "error=ENOSPC"};
    Fault const fsync_fails{"fsync,fdatasync", "error=EIO"};
    static std::vector<RefusalCase> const cases = {
        {"no file without a name (EACCES), then the disk is full", Refused::UnnamedFile, "EACCES", {full},
         Arrangement::Plain, false, false, false},
        {"no file without a name (EPERM), then fsync fails", Refused::UnnamedFile, "EPERM", {fsync_fails},
         Arrangement::Plain, false, false, false},
        {"no file without a name (EPERM), then the disk is full", Refused::UnnamedFile, "EPERM", {full},
         Arrangement::Plain, false, false, false},
        {"no file without a name (EACCES), and no other fault", Refused::UnnamedFile, "EACCES", {},
         Arrangement::Plain, false, true, false},
        {"no file without a name for a new file (EACCES), then the disk is full", Refused::UnnamedFile,
         "EACCES", {full}, Arrangement::NoFile, false, false, false},
        {"the mode refused to the file without a name, then the disk is full", Refused::Mode, "EPERM", {full},
         Arrangement::Plain, false, false, false},
        {"the mode refused to the file without a name, then fsync fails", Refused::Mode, "EPERM",
         {fsync_fails}, Arrangement::Plain, false, false, false},
        {"the mode refused to the file without a name, and no other fault", Refused::Mode, "EPERM", {},
         Arrangement::Plain, false, true, false},
        {"the owner refused to the file without a name, then fsync fails", Refused::Owner, "EPERM",
         {fsync_fails}, Arrangement::ForeignOwner, true, false, false},
        {"the owner refused to the file without a name, and no other fault", Refused::Owner, "EPERM", {},
         Arrangement::ForeignOwner, true, true, false},
        {"neither a file without a name nor a hidden name (EACCES): written in place", Refused::UnnamedAndHiddenFile,
         "EACCES", {}, Arrangement::Plain, false, true, true},
    };
    return cases;
}

/// Which openat call, counted as strace's when= counts, makes the new file
/// without a name in a save of command: 0 where none is made, as where the
/// system refuses such files or the library makes none.
inline int unnamedFileOpen(std::vector<std::string> const& command, std::string const& dir) {
    for (Call const& call : callsOfASave(command, dir))
        if (call.name == "openat" && call.line.find("O_TMPFILE") != std::string::npos)
            return call.line.find("= -1") == std::string::npos ? call.number : 0;
    return 0;
}

/// Runs every case on a file arranged for it, saving through the helper's
/// command for a path, and checks its promise: false with the old file as it
/// was, true with new_text in a new file, or in the old one where written in place.
inline void checkRefusedNewFiles(std::function<std::vector<std::string>(std::string const&)> const& command,
                                 std::string const& new_text) {
    std::map<Arrangement, int> unnamed_open;
    int runs = 0;
    for (RefusalCase const& c : refusalCases()) {
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        std::vector<Fault> faults = c.then;
        if (unnamed_open.count(c.arrangement) == 0) {
            ExistingFile traced;
            arrange(traced, c.arrangement);
            unnamed_open[c.arrangement] = unnamedFileOpen(command(traced.path), traced.dir.path().string());
        }
        // Where the new file has a hidden name from the start, a refusal is
        // the system's last word, which the other fault tests cover.
        int const open = unnamed_open[c.arrangement];
        if (open == 0) {
            std::cout << "skipped, no file without a name is made here: " << c.why << '\n';
            continue;
        }
        if (c.refused == Refused::UnnamedFile || c.refused == Refused::UnnamedAndHiddenFile) {
            // The hidden name is asked for by the next openat.
            std::string const when = c.refused == Refused::UnnamedFile
                                         ? std::to_string(open)
                                         : std::to_string(open) + ".." + std::to_string(open + 1);
            faults.push_back({"openat", "error=" + std::string(c.error) + ":when=" + when});
        } else {
            // The first call is made on the new file: a second one would be on a hidden name's.
            faults.push_back({c.refused == Refused::Owner ? "fchown" : "fchmod",
                              "error=" + std::string(c.error) + ":when=1"});
        }
        ExistingFile file;
        arrange(file, c.arrangement);
        ++runs;
        int const status = saveUnderFaults(faults, command(file.path));
        EXPECT_EQ(status, c.saved ? 0 : 1) << c.why;
        if (!c.saved) {
            EXPECT_TRUE(keptAsItWas(file)) << c.why << ": " << readFile(file.target).size() << " bytes left";
            continue;
        }
        struct stat const now = statusOf(file.target);
        std::string const text = readFile(file.target);
        EXPECT_TRUE(text == new_text) << c.why << ": the file holds " << text.size() << " bytes, not the new text";
        EXPECT_EQ(entriesOf(file.dir.path()), file.old_file ? file.entries : std::vector<std::string>{"drawing.svg"})
            << c.why;
        if (!file.old_file) continue;
        EXPECT_EQ(now.st_ino == file.status.st_ino, c.in_place) << c.why << ": written in place?";
        EXPECT_EQ(now.st_mode, file.status.st_mode) << c.why;
        EXPECT_EQ(now.st_uid, file.status.st_uid) << c.why;
        EXPECT_EQ(now.st_gid, file.status.st_gid) << c.why;
    }
    std::cout << runs << " saves with a refused new file\n";
}

}  // namespace test_support
#endif
