// A file that a save is to replace, arranged in one of the ways that the
// fault tests go through, and the check that a failed save left it as it was.
#pragma once

#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

/// A directory set up for a save over an existing file (or where there is
/// none yet), and what it held before.
struct ExistingFile {
    TempDir dir;
    std::string path;    // what is saved
    std::string target;  // the file that path leads to
    bool old_file;       // false: the save is to create the target
    std::vector<std::string> entries;
    struct stat status;
};

inline std::string const& oldText() {
    static std::string const text(5000, 'x');
    return text;
}

/// A file alone, one of another owner, one behind two symbolic links, one
/// with a second name, written in place, and no file yet.
enum class Arrangement { Plain, ForeignOwner, ThroughLinks, SecondName, NoFile };

inline void arrange(ExistingFile& file, Arrangement arrangement) {
    file.target = file.dir / "drawing.svg";
    file.path = file.target;
    file.old_file = arrangement != Arrangement::NoFile;
    if (file.old_file) writeFile(file.target, oldText());
    if (arrangement == Arrangement::ForeignOwner) chown(file.target.c_str(), 1234, 5678);
    if (arrangement == Arrangement::ThroughLinks) {
        std::filesystem::create_symlink("hop.svg", file.dir / "link.svg");
        std::filesystem::create_symlink("drawing.svg", file.dir / "hop.svg");
        file.path = file.dir / "link.svg";
    }
    if (arrangement == Arrangement::SecondName)
        std::filesystem::create_hard_link(file.target, file.dir / "other.svg");
    file.entries = entriesOf(file.dir.path());
    file.status = statusOf(file.target);
}

/// Whether the file is as it was: the same text, inode, mode and owner, and
/// nothing new beside it; where there was none, whether there is still nothing.
inline ::testing::AssertionResult keptAsItWas(ExistingFile const& file) {
    if (file.old_file) {
        struct stat const now = statusOf(file.target);
        if (readFile(file.target) != oldText())
            return ::testing::AssertionFailure() << "the old text is lost";
        if (now.st_ino != file.status.st_ino || now.st_mode != file.status.st_mode ||
            now.st_uid != file.status.st_uid || now.st_gid != file.status.st_gid)
            return ::testing::AssertionFailure() << "the old file was replaced or changed";
    }
    if (entriesOf(file.dir.path()) != file.entries)
        return ::testing::AssertionFailure() << "a file was left beside it";
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
