#include "support/RealtimeScope.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    void* volatile escaped = nullptr;
}

// Outside the RealtimeSanitizer binary the scope stands on the allocation counter: it must
// fail the test for an allocation or a release on its thread, and stay quiet otherwise.
TEST (RealtimeScope, FailsTheTestForAHeapAllocationOrRelease)
{
    if (! ScopedAllocationCount::isCounting())
        GTEST_SKIP() << "allocations are not counted in this build";

    EXPECT_NONFATAL_FAILURE ({
        const RealtimeScope realtime;
        escaped = std::malloc (16);
    }, "heap allocations on the audio thread");

    EXPECT_NONFATAL_FAILURE ({
        const RealtimeScope realtime;
        std::free (escaped);
    }, "heap releases on the audio thread");

    auto preallocated = std::make_unique<float[]> (64);
    const RealtimeScope realtime;

    for (int i = 0; i < 64; ++i)
        preallocated[(size_t) i] = (float) i;
}
