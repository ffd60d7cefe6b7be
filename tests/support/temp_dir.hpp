// A temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "svg_writer_test.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;
    ~TempDir() {
        std::error_code ignored;
        // Restore write bits first so that a test's read-only leftovers can be removed.
        for (auto const& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path const& path() const { return path_; }
    std::string operator/(std::string const& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// Points TMPDIR at dir for as long as it lives, so that a test can see what
/// is put in the temporary directory; a TempDir made meanwhile goes there too.
class TemporaryDirectorySetting {
public:
    explicit TemporaryDirectorySetting(std::filesystem::path const& dir) {
        if (char const* const set = std::getenv("TMPDIR")) previous_ = set;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    TemporaryDirectorySetting(TemporaryDirectorySetting const&) = delete;
    TemporaryDirectorySetting& operator=(TemporaryDirectorySetting const&) = delete;
    ~TemporaryDirectorySetting() {
        if (previous_)
            setenv("TMPDIR", previous_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> previous_;
};

/// The file's whole content; empty when it cannot be read. Read in blocks,
/// since files of many megabytes are read in unoptimized, sanitized builds too.
inline std::string readFile(std::filesystem::path const& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    if (file) content << file.rdbuf();
    return content.str();
}

/// The status of the file at path itself (lstat: a link shows as a link); all
/// zero when there is no such file, so that any check of it fails.
inline struct stat statusOf(std::string const& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

/// The names in dir, sorted: what a test expects there, so that a stray file shows.
inline std::vector<std::string> entriesOf(std::filesystem::path const& dir) {
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline void writeFile(std::filesystem::path const& path, std::string const& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

}  // namespace test_support
