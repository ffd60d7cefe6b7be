// Runs a program on a system that refuses files without a name: every
// openat() with O_TMPFILE fails with EOPNOTSUPP, as on a file system that
// lacks them, so that the save tests run through the hidden name that save
// falls back to there. Usage: svg_writer_without_unnamed_files PROGRAM [ARGUMENT...]
// Exit status 77 where such a filter cannot be set up.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int cannot_filter = 77;

#if defined(__x86_64__)
constexpr unsigned this_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned this_architecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned this_architecture = 0;
#endif

// Where the low half of openat's third argument, its flags, lies in the data a filter reads.
constexpr unsigned flags_offset = offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t) +
                                  (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);

// O_TMPFILE's own bit: the flag also holds O_DIRECTORY, which other opens use.
constexpr unsigned unnamed_bit = O_TMPFILE & ~O_DIRECTORY;

bool refuseUnnamedFiles() {
    sock_filter filter[] = {
        // Calls of another architecture's numbering are left alone.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags_offset),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed_bit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return this_architecture != 0 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (!refuseUnnamedFiles()) {
        std::fprintf(stderr, "cannot filter system calls here: %s\n", std::strerror(errno));
        return cannot_filter;
    }
    // The filter must be seen to work, or the tests would pass without the fallback.
    int const probe = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe >= 0 || errno != EOPNOTSUPP) {
        std::fprintf(stderr, "files without a name are still made\n");
        return 1;
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 1;
}
