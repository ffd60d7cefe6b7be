// The POSIX calls that writing a file safely rests on, each wrapped once.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg::detail {

/// An open file descriptor, closed when it goes out of scope unless closed before.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.descriptor_) {
        other.descriptor_ = -1;
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    /// Closes now; true when close reported no error. Linux releases the
    /// descriptor even when close fails, so a failed close is never repeated.
    bool close() {
        int const descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor >= 0 && ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

/// openat(2) with O_CLOEXEC, so that a program forking meanwhile inherits no
/// descriptor of ours; repeated when a signal interrupts it, since opening a
/// FIFO waits for a reader. directory is an open directory or AT_FDCWD.
inline FileDescriptor openFileAt(int directory, std::string const& path, int flags, mode_t mode = 0) {
    for (;;) {
        int const descriptor = ::openat(directory, path.c_str(), flags | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EINTR) return FileDescriptor(descriptor);
    }
}

/// Writes every byte of text, going on after partial and interrupted writes.
inline bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        constexpr std::size_t most = static_cast<std::size_t>(SSIZE_MAX);  // what one write may be asked
        std::size_t const chunk = text.size() < most ? text.size() : most;
        ssize_t const written = ::write(descriptor, text.data(), chunk);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;  // a write that makes no progress would loop for ever
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

inline bool writeAll(int descriptor, std::vector<std::string_view> const& pieces) {
    for (std::string_view piece : pieces)
        if (!writeAll(descriptor, piece)) return false;
    return true;
}

/// fsync(2), called once only: after a failed fsync the kernel may have dropped
/// the pages it could not write and cleared the error, so a second call could
/// succeed over lost data. Devices and FIFOs have nothing to flush and say so
/// with EINVAL (or EROFS, ENOTSUP); that is no failure for them.
inline bool flushToDisk(int descriptor, bool regular_file) {
    if (::fsync(descriptor) == 0) return true;
    return !regular_file && (errno == EINVAL || errno == EROFS || errno == ENOTSUP);
}

/// flock(LOCK_EX), waiting as long as another holder keeps it.
inline bool lockExclusively(int descriptor) {
    for (;;) {
        if (::flock(descriptor, LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace svg::detail
