#pragma once

#include <cstddef>

// Sanitizer builds define TALVENOR_COUNT_ALLOCATIONS=0: they bring their own malloc.
#ifndef TALVENOR_COUNT_ALLOCATIONS
 #define TALVENOR_COUNT_ALLOCATIONS 1
#endif

// Counts heap allocations (and releases) made by the calling thread while a
// ScopedAllocationCount is alive. The test binary replaces malloc and the global operator
// new/delete to do so. Where they are not replaced (sanitizer builds), a count prints
// "not counted" and reads 0, so the rest of the test still runs; a test that needs a real
// count checks isCounting() and skips.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    size_t allocations() const;
    size_t releases() const; // free or delete of a non-null pointer

    static constexpr bool isCounting() noexcept { return TALVENOR_COUNT_ALLOCATIONS != 0; }

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    size_t startCount;
    size_t startReleases;
};
