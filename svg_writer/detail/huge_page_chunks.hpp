// Memory for the text of large documents, one huge page at a time.
#pragma once

#include "system_form.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_include)
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
#if __has_include(<sched.h>)
#include <sched.h>
#endif
#endif

namespace svg::detail {

/// The lock of the chunks kept, held for the few instructions that take or
/// keep one: a flag rather than a std::mutex, whose header costs every
/// includer more than the lock could ever save here.
class ChunkLock {
public:
    void lock() {
        while (held_.test_and_set(std::memory_order_acquire)) wait();
    }
    void unlock() { held_.clear(std::memory_order_release); }

private:
    // Lets a holder that was preempted run and let go.
    static void wait() {
#ifdef SCHED_OTHER  // <sched.h> was found
        ::sched_yield();
#endif
    }

    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

/// Holds a ChunkLock for as long as it lives.
class ChunkLockHold {
public:
    explicit ChunkLockHold(ChunkLock& lock) : lock_(lock) { lock_.lock(); }
    ChunkLockHold(ChunkLockHold const&) = delete;
    ChunkLockHold& operator=(ChunkLockHold const&) = delete;
    ~ChunkLockHold() { lock_.unlock(); }

private:
    ChunkLock& lock_;
};

/// Chunks of one huge page (2 MiB on x86-64 and most arm64 systems), each
/// mapped on its own at a huge page's boundary and, on Linux, marked for one. A page
/// fresh from the system costs more than writing it: a program that writes
/// one large drawing then takes one fault for each chunk, where pages of
/// 4 KiB took 512. Chunks given back are kept for the next document, up to
/// kept_most of them, so that a program writing many drawings reuses warm
/// memory as it would from the allocator; the system may still reclaim them
/// under memory pressure. Without mmap they are plain memory from new.
class HugePageChunks {
public:
    static constexpr std::size_t size = std::size_t{2} << 20;
    /// 64 MiB, as much as glibc keeps at most at the top of its heap.
    static constexpr std::size_t kept_most = 32;

    /// A chunk of size bytes, left uninitialised; throws std::bad_alloc as new does.
    static char* take() {
        Kept& kept = keptChunks();
        {
            ChunkLockHold const hold(kept.lock);
            if (kept.count > 0) return kept.chunks[--kept.count];
        }
        return map();
    }

    /// Gives back a chunk that take returned.
    static void give(char* chunk) {
#if defined(MAP_ANONYMOUS) && defined(MADV_FREE)
        // Before it is shared: a taker's writes after this call are kept.
        ::madvise(chunk, size, MADV_FREE);
#endif
        Kept& kept = keptChunks();
        {
            ChunkLockHold const hold(kept.lock);
            if (kept.count < kept_most) {
                kept.chunks[kept.count++] = chunk;
                return;
            }
        }
        unmap(chunk);
    }

private:
    struct Kept {
        ChunkLock lock;
        char* chunks[kept_most];
        std::size_t count = 0;
    };

    // Never destroyed: a document destroyed at exit may still give its chunks back.
    static Kept& keptChunks() {
        static Kept* const kept = new Kept();
        return *kept;
    }

#if defined(MAP_ANONYMOUS)
    // Maps twice the size and keeps the aligned chunk inside, since mmap
    // promises no more than a page's alignment.
    static char* map() {
        void* const mapped =
            ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) outOfMemory();
        char* const start = static_cast<char*>(mapped);
        std::size_t const before = (size - reinterpret_cast<std::uintptr_t>(start) % size) % size;
        if (before > 0) ::munmap(start, before);
        ::munmap(start + before + size, size - before);
        char* const chunk = start + before;
#if SVG_WRITER_LINUX_EXTENSIONS && defined(MADV_HUGEPAGE)
        ::madvise(chunk, size, MADV_HUGEPAGE);  // only a hint: a refusal leaves plain pages
#endif
        return chunk;
    }

    static void unmap(char* chunk) { ::munmap(chunk, size); }

    [[noreturn]] static void outOfMemory() {
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
        throw std::bad_alloc();
#else
        std::abort();  // what new does in a program built without exceptions
#endif
    }
#else
    static char* map() { return static_cast<char*>(::operator new(size)); }
    static void unmap(char* chunk) { ::operator delete(chunk); }
#endif
};

}  // namespace svg::detail
