/*
 * Replaces every C allocation function and all replaceable operator new and delete forms for the
 * whole executable, forwarding each to glibc's __libc_* entry points after noteAllocation has
 * looked at the calling thread. An AllocationCounter turns counting on for its own thread by
 * zeroing count and setting counting; stop() turns it off and then turns the call stacks recorded
 * for the first allocations into text. Because the state is thread-local, a thread counts only its
 * own allocations. operator new reaches the count through malloc or aligned_alloc, while deletes
 * go to glibc's free, which is not counted.
 */
#include "CountingAllocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <execinfo.h>
#include <malloc.h>
#include <new>

// glibc's own allocator, under the names it exports for allocators that wrap it.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* p, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
    void* __libc_valloc (std::size_t size);
    void* __libc_pvalloc (std::size_t size);
}

namespace
{
    constexpr int recordedAllocations = 4;
    constexpr int recordedFrames = 32;

    // Plain thread-locals of the executable: they live in the static TLS block that a thread gets
    // when it is created, so touching them from inside malloc allocates nothing and takes no lock.
    thread_local bool counting = false;
    thread_local bool recording = false;
    thread_local int count = 0;
    thread_local void* stacks[recordedAllocations][recordedFrames];
    thread_local int stackDepths[recordedAllocations];

    void noteAllocation() noexcept
    {
        if (! counting)
            return;

        // count keeps rising past recordedAllocations: only the first four allocations get a
        // stack, and the rest just add to the total.
        const auto index = count++;

        // backtrace() may allocate only on its first call in the process, which the warm-up below
        // makes; the guard keeps anything it might call from being recorded in turn.
        if (index < recordedAllocations && ! recording)
        {
            recording = true;
            // backtrace returns how many frames it wrote, at most recordedFrames; stop() reads
            // that many back.
            stackDepths[index] = backtrace (stacks[index], recordedFrames);
            recording = false;
        }
    }

    // Loads the unwinder that backtrace() uses now, before any thread counts.
    const bool backtraceReady = []
    {
        void* frames[2];
        // As a namespace-scope initialiser this runs during static initialisation, before main and
        // so before any test thread can count.
        return backtrace (frames, 2) >= 0;
    }();

    bool isPowerOfTwo (std::size_t n) noexcept
    {
        // For example, 16 & 15 is 0, so 16 passes, while 24 & 23 is 16, so 24 fails; zero is
        // excluded first.
        return n != 0 && (n & (n - 1)) == 0;
    }
} // namespace

extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* reallocarray (void* p, std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        std::size_t bytes = 0;

        // A product that wraps, such as count 2^63 and size 4 with a 64-bit size_t, would
        // otherwise ask realloc for a small block.
        if (__builtin_mul_overflow (count, size, &bytes))
        {
            errno = ENOMEM;
            return nullptr;
        }

        return __libc_realloc (p, bytes);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();

        if (! isPowerOfTwo (alignment))
        {
            errno = EINVAL;
            return nullptr;
        }

        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();

        // posix_memalign also needs a multiple of sizeof (void*), so with 8-byte pointers an
        // alignment of 4 is refused. Errors are returned rather than set in errno, and *result is
        // left untouched.
        if (! isPowerOfTwo (alignment) || alignment % sizeof (void*) != 0)
            return EINVAL;

        auto* p = __libc_memalign (alignment, size);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_pvalloc (size);
    }
}

// operator new counts through malloc and aligned_alloc above, once per call.
namespace
{
    void* allocate (std::size_t size)
    {
        // A zero-byte new must still yield a usable unique pointer, so it asks malloc for one
        // byte.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        const auto align = static_cast<std::size_t> (alignment);
        // Rounds the size up to a whole number of alignments, e.g. size 100 with alignment 64
        // gives (100 + 63) / 64 * 64 = 128; a zero size becomes one alignment.
        const auto rounded = (size + align - 1) / align * align;

        if (auto* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
            return p;

        throw std::bad_alloc();
    }
} // namespace

void* operator new (std::size_t size)                                  { return allocate (size); }
void* operator new[] (std::size_t size)                                { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)              { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)            { return allocateAligned (size, a); }
// Memory from __libc_malloc and __libc_memalign alike goes back through free.
void operator delete (void* p) noexcept                                { std::free (p); }
void operator delete[] (void* p) noexcept                              { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                 { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept              { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept            { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace alloc
{
    AllocationCounter::AllocationCounter()
    {
        // Counters on one thread share this count, so constructing one restarts the tally from
        // zero.
        count = 0;
        counting = true;
    }

    AllocationCounter::~AllocationCounter()
    {
        counting = false;
    }

    AllocationReport AllocationCounter::stop()
    {
        counting = false;

        AllocationReport report;

        // A second stop() returns an empty report, because running is already false.
        if (! running)
            return report;

        running = false;
        report.count = count;

        for (int i = 0; i < count && i < recordedAllocations; ++i)
        {
            report.where += "allocation " + std::to_string (i + 1) + ":\n";

            // backtrace_symbols returns one malloc'ed block; counting is already off, so neither
            // it nor the string building is counted. On failure only the heading is written.
            if (auto** symbols = backtrace_symbols (stacks[i], stackDepths[i]))
            {
                // Frame 0 is noteAllocation, frame 1 the allocation function.
                for (int frame = 1; frame < stackDepths[i]; ++frame)
                    report.where += std::string ("    ") + symbols[frame] + "\n";

                std::free (symbols);
            }
        }

        return report;
    }
} // namespace alloc
