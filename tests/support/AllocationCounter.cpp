#include "AllocationCounter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#if ! TALVENOR_COUNT_ALLOCATIONS

namespace
{
    // The test still runs, under its sanitizer; only its allocation count reads 0.
    void reportNotCounted()
    {
        std::puts ("[   NOTE   ] allocations are not counted in a sanitizer build");
    }
}

ScopedAllocationCount::ScopedAllocationCount() : startCount (0), startReleases (0) { reportNotCounted(); }
ScopedAllocationCount::~ScopedAllocationCount() = default;
size_t ScopedAllocationCount::allocations() const { return 0; }
size_t ScopedAllocationCount::releases() const { return 0; }

#else

// glibc's own allocator entry points, so the replacements below can count and forward.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
    thread_local size_t threadAllocations = 0;
    thread_local size_t threadReleases = 0;
    thread_local int activeCounters = 0;

    inline void noteAllocation() noexcept
    {
        if (activeCounters > 0)
            ++threadAllocations;
    }

    inline void release (void* p) noexcept
    {
        if (p != nullptr && activeCounters > 0)
            ++threadReleases;

        __libc_free (p);
    }

    void* allocateOrThrow (std::size_t size, std::size_t alignment)
    {
        noteAllocation();

        auto* p = alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size == 0 ? 1 : size)
                                                           : __libc_malloc (size == 0 ? 1 : size);
        if (p == nullptr)
            throw std::bad_alloc();

        return p;
    }
}

ScopedAllocationCount::ScopedAllocationCount() : startCount (threadAllocations), startReleases (threadReleases) { ++activeCounters; }
ScopedAllocationCount::~ScopedAllocationCount() { --activeCounters; }
size_t ScopedAllocationCount::allocations() const { return threadAllocations - startCount; }
size_t ScopedAllocationCount::releases() const { return threadReleases - startReleases; }

// C allocations (JUCE's HeapBlock uses malloc) are counted as well as operator new.
extern "C"
{
    void* malloc (std::size_t size) { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t n, std::size_t size) { noteAllocation(); return __libc_calloc (n, size); }
    void* realloc (void* p, std::size_t size) { noteAllocation(); return __libc_realloc (p, size); }
    void free (void* p) { release (p); }

    // Aligned C allocations too, so their later free is never the first sign of them.
    void* memalign (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();

        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* p = __libc_memalign (alignment, size == 0 ? 1 : size);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }
}

void* operator new (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateOrThrow (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateOrThrow (size, (std::size_t) a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

#endif
