#pragma once

#include <cstddef>

// Counts heap allocations (and releases) made by the calling thread while a
// ScopedAllocationCount is alive. The test binary replaces the global operator new/delete to do so.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    size_t allocations() const;
    size_t releases() const; // free or delete of a non-null pointer

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    size_t startCount;
    size_t startReleases;
};
