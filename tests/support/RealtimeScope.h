#pragma once

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#if TALVENOR_REALTIME_SANITIZER
extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();
#endif

// Wraps code that runs on the audio thread. In the real-time test binary (tests/rt),
// RealtimeSanitizer reports any allocation, lock or blocking call made inside with a stack
// and ends the process; in TalvenorTests the scope fails the running test if the thread
// allocated or freed heap memory. Check results after the scope: a failing expectation allocates.
class RealtimeScope
{
public:
#if TALVENOR_REALTIME_SANITIZER
    RealtimeScope() { __rtsan_realtime_enter(); }
    ~RealtimeScope() { __rtsan_realtime_exit(); }
#else
    RealtimeScope() = default;
    ~RealtimeScope()
    {
        // Read both first: reporting a failure allocates.
        const auto allocations = count.allocations();
        const auto releases = count.releases();
        EXPECT_EQ (allocations, 0u) << "heap allocations on the audio thread";
        EXPECT_EQ (releases, 0u) << "heap releases on the audio thread";
    }

private:
    ScopedAllocationCount count;
#endif

public:
    RealtimeScope (const RealtimeScope&) = delete;
    RealtimeScope& operator= (const RealtimeScope&) = delete;
};
