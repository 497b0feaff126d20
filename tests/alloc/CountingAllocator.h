#pragma once

// Counts every heap allocation made on a thread while an AllocationCounter lives on it.
//
// CountingAllocator.cpp defines malloc, calloc, realloc, reallocarray, aligned_alloc,
// posix_memalign, memalign, valloc and pvalloc (forwarding to glibc's own __libc_* entry points)
// and every replaceable operator new. An executable's symbols come first in the global symbol
// lookup, so the calls of every shared object resolve to these definitions: libstdc++'s, glibc's
// own internal callers', the dynamic loader's (a thread's first use of a dlopen'ed module's
// thread-local storage allocates through it), and those of a plug-in bundle loaded with dlopen.
// Link CountingAllocator.cpp into an executable of its own: it replaces the allocation functions
// for the whole process, so it does not go into a sanitizer build, whose runtime owns them.

#include <string>

namespace alloc
{
    /** What an AllocationCounter saw: how many allocations, and where the first few came from. */
    struct AllocationReport
    {
        int count = 0;
        std::string where;   // a call stack for each of the first few allocations, when any
    };

    /** Counts the allocations made on this thread, by anything, between its construction and
        stop() (or its destruction). Counting allocates nothing itself: the count and the flag
        are thread-local variables of the executable, whose static TLS needs no allocation.
    */
    class AllocationCounter
    {
    public:
        AllocationCounter();
        ~AllocationCounter();

        /** Ends the counting; call it on the counting thread. The report's text is built here,
            after counting has stopped, so building it may allocate. */
        AllocationReport stop();

        AllocationCounter (const AllocationCounter&) = delete;
        AllocationCounter& operator= (const AllocationCounter&) = delete;

    private:
        bool running = true;
    };
} // namespace alloc
