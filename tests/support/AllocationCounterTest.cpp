#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <thread>
#include <vector>

// The helper must see both C++ and C allocations (JUCE's HeapBlock uses malloc), and only
// those of the thread that counts.
TEST (AllocationCounter, SeesOperatorNewAndMallocOnTheCountingThreadOnly)
{
    if (! ScopedAllocationCount::isCounting())
        GTEST_SKIP() << "allocations are not counted in this build";

    std::atomic<bool> go { false }, done { false };
    std::thread other ([&]
    {
        while (! go.load())
            std::this_thread::yield();

        std::vector<int> elsewhere (100);
        done = true;
    });

    {
        const ScopedAllocationCount count;

        std::vector<int> numbers (100);
        juce::AudioBuffer<float> buffer (2, 64);
        void* aligned = nullptr;
        ASSERT_EQ (posix_memalign (&aligned, 64, 256), 0);
        std::free (aligned);
        EXPECT_EQ (count.allocations(), 3u);

        go = true;

        while (! done.load())
            std::this_thread::yield();

        EXPECT_EQ (count.allocations(), 3u);
    }

    other.join();
}
