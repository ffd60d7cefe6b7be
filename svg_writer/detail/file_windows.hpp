// The Windows form of the file layer, for MSVC and MinGW alike: a new file
// under a hidden name beside the target, written whole, flushed when it
// replaces a file, and put in the target's place by ReplaceFileW (which keeps
// the old file's attributes and security) or, for a new file, MoveFileExW.
// Paths are UTF-8, widened for the wide calls; text that is not UTF-8 is
// refused. Bytes go to the file as they are: no CR is added before a LF.
// Errors are GetLastError() values, meant for std::system_category(), where
// the POSIX form gives errno values. Windows has no files without a name,
// and nothing here is written in place: the hidden file always stands in.
// Elsewhere this header is empty, so that every header compiles on its own.
#pragma once

#include "in_place_writing.hpp"
#include "system_form.hpp"
#include "windows_calls.hpp"

#if SVG_WRITER_WINDOWS

#include <atomic>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace svg::detail {

/// The error of the call that just failed; one that set none is a general failure.
inline int lastError() {
    win32::Dword const error = win32::GetLastError();
    return error != 0 ? static_cast<int>(error) : win32::general_failure;
}

/// An open file handle, closed when it goes out of scope unless closed before.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(win32::Handle handle) : handle_(handle) {}
    FileHandle(FileHandle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = win32::invalidHandle();
    }
    FileHandle& operator=(FileHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~FileHandle() { close(); }

    bool isOpen() const { return handle_ != win32::invalidHandle(); }
    win32::Handle get() const { return handle_; }

    /// Closes now; true when CloseHandle reported no error.
    bool close() {
        win32::Handle const handle = handle_;
        handle_ = win32::invalidHandle();
        return handle != win32::invalidHandle() && win32::CloseHandle(handle) != 0;
    }

private:
    win32::Handle handle_ = win32::invalidHandle();
};

/// The UTF-8 path as UTF-16, for the wide calls; the error when it cannot
/// be one: ERROR_NO_UNICODE_TRANSLATION for text that is not UTF-8, and
/// ERROR_INVALID_NAME for a NUL, which would cut the path short.
inline int widen(std::string_view path, std::wstring& wide) {
    wide.clear();
    if (path.empty()) return 0;
    if (path.find('\0') != std::string_view::npos) return win32::invalid_name;
    if (path.size() > static_cast<std::size_t>(INT_MAX)) return win32::name_too_long;
    int const length = static_cast<int>(path.size());
    int const count = win32::MultiByteToWideChar(win32::utf8, win32::refuse_invalid_characters, path.data(),
                                                 length, nullptr, 0);
    if (count <= 0) return lastError();
    wide.resize(static_cast<std::size_t>(count));
    if (win32::MultiByteToWideChar(win32::utf8, win32::refuse_invalid_characters, path.data(), length,
                                   wide.data(), count) != count)
        return lastError();
    return 0;
}

/// Where the last part of a path starts: after its last slash or backslash,
/// else after the drive of a path such as "C:name".
inline std::size_t nameStart(std::wstring_view path) {
    std::size_t const separator = path.find_last_of(L"/\\");
    if (separator != std::wstring_view::npos) return separator + 1;
    return path.size() >= 2 && path[1] == L':' ? 2 : 0;
}

/// Turns the slashes of path into backslashes, as Windows itself reads
/// them, since not every call does so (Wine's ReplaceFileW answers
/// ERROR_DIRECTORY). A path that starts with \\?\ is left as it is: there
/// a slash is part of a name.
inline void useBackslashes(std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) return;
    for (wchar_t& character : path)
        if (character == L'/') character = L'\\';
}

/// False for the last parts of paths that can name no file: "" (a path that
/// ends in a separator), "." and "..".
inline bool namesAFile(std::wstring_view name) { return !name.empty() && name != L"." && name != L".."; }

/// A hidden name for a new file beside the file called target, this
/// process's own and tied to the target's, so that a file left behind by a
/// crash tells whose it was. Short enough to stay within the 255 characters
/// of a name for any target name.
inline std::wstring hiddenName(std::wstring_view target) {
    static std::atomic<unsigned long> counter{0};
    std::size_t kept = target.size() < 200 ? target.size() : 200;
    // A pair of UTF-16 units is one character: never cut between them.
    if (kept > 0 && kept < target.size() && target[kept - 1] >= 0xD800 && target[kept - 1] <= 0xDBFF) --kept;
    std::wstring name(L".");
    name.append(target.substr(0, kept))
        .append(L".")
        .append(std::to_wstring(win32::GetCurrentProcessId()))
        .append(L".")
        .append(std::to_wstring(counter++))
        .append(L".tmp");
    return name;
}

/// The path that a symbolic link or junction at path leads to; empty, with
/// the error in error, when it cannot be found.
inline std::wstring finalPath(std::wstring const& path, int& error) {
    // Backup semantics open a directory too; no access is asked, so that any file opens.
    FileHandle const file(
        win32::CreateFileW(path.c_str(), 0, win32::share_read | win32::share_write | win32::share_delete,
                           nullptr, win32::open_existing, win32::backup_semantics, nullptr));
    if (!file.isOpen()) {
        error = lastError();
        return std::wstring();
    }
    win32::Dword const flags = win32::name_normalized_with_drive;
    win32::Dword const size = win32::GetFinalPathNameByHandleW(file.get(), nullptr, 0, flags);
    std::wstring final(size, L'\0');
    win32::Dword const length =
        size == 0 ? 0 : win32::GetFinalPathNameByHandleW(file.get(), final.data(), size, flags);
    if (length == 0 || length >= size) {
        error = lastError();
        return std::wstring();
    }
    final.resize(length);
    return final;
}

/// True when another handle holds the file at path open without sharing its deletion.
inline bool openedWithoutSharingDeletion(std::wstring const& path) {
    FileHandle const file(win32::CreateFileW(
        path.c_str(), win32::delete_access, win32::share_read | win32::share_write | win32::share_delete,
        nullptr, win32::open_existing, win32::backup_semantics, nullptr));
    return !file.isOpen() && win32::GetLastError() == win32::sharing_violation;
}

/// The new content of the file at a path, written piece by piece and put in
/// place by finish(). The file is replaced whole, by a new file beside it
/// under a hidden name, so that until then the old one keeps its content, and
/// after a failure nothing new is left beside it. A symbolic link stays; the
/// file it leads to is replaced. A directory, a read-only file and a path
/// that names no file are refused before anything is created.
///
/// A failure sticks: later writes do nothing, and error() is its
/// GetLastError() value. Without a successful finish() the old file is left
/// as it was. How the text comes (InPlaceWriting) makes no difference here.
class FileWriter {
public:
    FileWriter(std::string const& path, InPlaceWriting) { open(path); }
    FileWriter(FileWriter const&) = delete;
    FileWriter& operator=(FileWriter const&) = delete;
    ~FileWriter() {
        file_.close();
        if (!temporary_.empty()) win32::DeleteFileW(temporary_.c_str());
    }

    bool good() const { return error_ == 0; }
    int error() const { return error_; }

    bool write(std::string_view text) {
        if (!good()) return false;
        while (!text.empty()) {
            win32::Dword const chunk = text.size() < (win32::Dword{1} << 30)
                                           ? static_cast<win32::Dword>(text.size())
                                           : win32::Dword{1} << 30;
            win32::Dword written = 0;
            if (win32::WriteFile(file_.get(), text.data(), chunk, &written, nullptr) == 0) return fail();
            if (written == 0) return fail(win32::write_fault);  // no progress would loop for ever
            text.remove_prefix(written);
        }
        return true;
    }

    /// Puts the complete text in place: true only when every byte was
    /// written and the file closed without error. Once only.
    bool finish() {
        if (!good()) return false;
        // Only a file that replaces another is flushed: without it a crash
        // soon after the replacement can leave an empty file where the old one
        // was, while a new file has nothing to lose, and a program writing
        // thousands of them must not wait for the disk each time.
        if (replaces_existing_ && win32::FlushFileBuffers(file_.get()) == 0) return fail();
        if (!file_.close()) return fail();
        bool placed = replaces_existing_ &&
                      win32::ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                                          win32::replace_ignoring_merge_errors, nullptr, nullptr) != 0;
        // A target removed meanwhile leaves a new file to put in its place, as
        // a target that was never there does.
        if (!placed && (!replaces_existing_ || win32::GetLastError() == win32::file_not_found))
            placed = win32::MoveFileExW(temporary_.c_str(), target_.c_str(),
                                        win32::move_replacing_existing | win32::move_write_through) != 0;
        if (!placed) return fail();
        temporary_.clear();
        return true;
    }

private:
    /// Records the first failure, the last error's value unless one is given; false.
    bool fail(int error = lastError()) {
        if (error_ == 0) error_ = error;
        return false;
    }

    void open(std::string const& path) {
        if (int const error = widen(path, target_)) return static_cast<void>(fail(error));
        useBackslashes(target_);
        if (!namesAFile(std::wstring_view(target_).substr(nameStart(target_))))
            return static_cast<void>(fail(win32::invalid_name));
        win32::Dword attributes = win32::GetFileAttributesW(target_.c_str());
        if (attributes != win32::invalid_attributes && (attributes & win32::attribute_reparse_point) != 0) {
            int error = 0;
            target_ = finalPath(target_, error);
            if (target_.empty()) return static_cast<void>(fail(error));
            attributes = win32::GetFileAttributesW(target_.c_str());
        }
        if (attributes == win32::invalid_attributes) {
            // A file that is not there yet is made; a folder that is not there fails.
            int const error = lastError();
            if (error != win32::file_not_found) return static_cast<void>(fail(error));
        } else {
            // What Windows itself answers for writing a directory, or a file marked read-only.
            if ((attributes & (win32::attribute_directory | win32::attribute_read_only)) != 0)
                return static_cast<void>(fail(win32::access_denied));
            // Replacing deletes the old file's name: a program holding it open
            // without FILE_SHARE_DELETE forbids that, so it is found out before
            // the whole text is written. Any other answer is left to ReplaceFileW.
            if (openedWithoutSharingDeletion(target_))
                return static_cast<void>(fail(win32::sharing_violation));
            replaces_existing_ = true;
        }
        create();
    }

    /// Creates the new file beside the target under a hidden name that is
    /// its own (CREATE_NEW), so that two saves never share one.
    void create() {
        std::size_t const start = nameStart(target_);
        std::wstring_view const name = std::wstring_view(target_).substr(start);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::wstring candidate = target_.substr(0, start).append(hiddenName(name));
            // Not shared, and not inherited by a program started meanwhile.
            file_ = FileHandle(win32::CreateFileW(candidate.c_str(), win32::generic_write, 0, nullptr,
                                                  win32::create_new, win32::attribute_normal, nullptr));
            if (file_.isOpen()) {
                temporary_ = std::move(candidate);
                return;
            }
            int const error = lastError();
            if (error != win32::file_exists && error != win32::already_exists)
                return static_cast<void>(fail(error));
        }
        fail(win32::file_exists);
    }

    std::wstring target_;     // the file to replace, the end of its links
    std::wstring temporary_;  // the new file's name, while it is to be removed on failure
    FileHandle file_;         // the new file, while it is written
    bool replaces_existing_ = false;
    int error_ = 0;
};

}  // namespace svg::detail

#endif  // SVG_WRITER_WINDOWS
