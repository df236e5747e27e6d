#include "ui/views/AudioFifo.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
    // Values first, first + 1, ...: every sample says where it came from.
    std::vector<float> ramp (int size, float first = 1.0f)
    {
        std::vector<float> values ((size_t) size);
        std::iota (values.begin(), values.end(), first);
        return values;
    }

    std::vector<float> negated (std::vector<float> values)
    {
        for (auto& v : values)
            v = -v;

        return values;
    }

    // The count newest ring samples, oldest first.
    std::vector<float> newest (const std::vector<float>& ring, int writeIndex, int count)
    {
        std::vector<float> out;
        const auto size = (int) ring.size();

        for (int i = count; i > 0; --i)
            out.push_back (ring[(size_t) (((writeIndex - i) % size + size) % size)]);

        return out;
    }

    void pushRamp (AudioFifo& fifo, int size, float first)
    {
        const auto left = ramp (size, first);
        const auto right = negated (left);
        fifo.push (left.data(), right.data(), size);
    }
}

TEST (AudioFifo, KeepsOneSlotFreeSoCapacityMinusOneIsBuffered)
{
    AudioFifo fifo (8192, 8192);
    pushRamp (fifo, 10000, 1.0f);

    EXPECT_EQ (fifo.getNumReady(), 8191);
    EXPECT_EQ (fifo.pullToHistory(), 8191);
    EXPECT_EQ (newest (fifo.getHistoryLeft(), fifo.getHistoryWriteIndex(), 1).front(), 8191.0f);
}

TEST (AudioFifo, BlockThatDoesNotFitStoresItsFirstSamplesAndDropsTheRest)
{
    AudioFifo fifo (8192, 8192);
    pushRamp (fifo, 7691, -7691.0f);
    ASSERT_EQ (8191 - fifo.getNumReady(), 500);

    pushRamp (fifo, 1000, 1.0f);
    EXPECT_EQ (fifo.getNumReady(), 8191);

    EXPECT_EQ (fifo.pullToHistory(), 8191);
    EXPECT_EQ (newest (fifo.getHistoryLeft(), fifo.getHistoryWriteIndex(), 500), ramp (500, 1.0f));
    EXPECT_EQ (newest (fifo.getHistoryRight(), fifo.getHistoryWriteIndex(), 500), negated (ramp (500, 1.0f)));

    // What was already buffered is never overwritten, and the FIFO takes blocks again once drained.
    pushRamp (fifo, 10, 2000.0f);
    EXPECT_EQ (fifo.pullToHistory(), 10);
    EXPECT_EQ (newest (fifo.getHistoryLeft(), fifo.getHistoryWriteIndex(), 11).front(), 500.0f);
}

TEST (AudioFifo, PullLargerThanTheRingKeepsTheNewestSamples)
{
    AudioFifo fifo (8192, 1024);
    pushRamp (fifo, 3000, 1.0f);

    EXPECT_EQ (fifo.pullToHistory(), 3000);
    EXPECT_EQ (fifo.getHistoryWriteIndex(), 952);
    EXPECT_EQ (newest (fifo.getHistoryLeft(), 952, 1024), ramp (1024, 1977.0f));
    EXPECT_EQ (newest (fifo.getHistoryRight(), 952, 1024), negated (ramp (1024, 1977.0f)));
}

TEST (AudioFifo, OddBlockSizesKeepOrderAcrossWrapsOfFifoAndRing)
{
    for (const auto blockSize : { 1, 17, 512, 4096, 0 })
    {
        SCOPED_TRACE (blockSize);
        AudioFifo fifo (5000, 3001);
        auto next = 1.0f;
        auto total = 0;

        for (int round = 0; round < 7; ++round)
        {
            // Several blocks per pull, less than the capacity in all.
            auto pushed = 0;

            for (int b = 0; b < 3 && pushed + blockSize < 5000; ++b)
            {
                pushRamp (fifo, blockSize, next);
                next += (float) blockSize;
                pushed += blockSize;
            }

            ASSERT_EQ (fifo.pullToHistory(), pushed);
            total += pushed;

            const auto kept = std::min (total, 3001);
            EXPECT_EQ (newest (fifo.getHistoryLeft(), fifo.getHistoryWriteIndex(), kept),
                       ramp (kept, next - (float) kept));
            EXPECT_EQ (fifo.getHistoryWriteIndex(), total % 3001);
        }
    }
}

TEST (AudioFifo, NonFiniteSamplesPassThroughUnchanged)
{
    AudioFifo fifo (64, 64);
    const float left[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0f };
    const float right[] = { -std::numeric_limits<float>::infinity(), 0.0f, 2.0f };

    fifo.push (left, right, 3);
    ASSERT_EQ (fifo.pullToHistory(), 3);

    EXPECT_TRUE (std::isnan (fifo.getHistoryLeft()[0]));
    EXPECT_EQ (fifo.getHistoryLeft()[1], std::numeric_limits<float>::infinity());
    EXPECT_EQ (fifo.getHistoryRight()[0], -std::numeric_limits<float>::infinity());
    EXPECT_EQ (fifo.getHistoryRight()[2], 2.0f);
}

TEST (AudioFifo, InvalidPushesChangeNothing)
{
    AudioFifo fifo (64, 64);
    const auto block = ramp (8);

    fifo.push (nullptr, block.data(), 8);
    fifo.push (block.data(), nullptr, 8);
    fifo.push (block.data(), block.data(), 0);
    fifo.push (block.data(), block.data(), -5);

    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_EQ (fifo.pullToHistory(), 0);
    EXPECT_EQ (fifo.getHistoryWriteIndex(), 0);
}

TEST (AudioFifo, ResetEmptiesAndSetsTheUsableCapacityWithinTheStorage)
{
    struct Case { int capacity; int expectedBuffered; };

    for (const auto c : { Case { 16384, 16383 }, Case { 2048, 2047 }, Case { 65536, 32767 }, Case { 0, 0 } })
    {
        SCOPED_TRACE (c.capacity);
        AudioFifo fifo (32768, 8192);
        pushRamp (fifo, 100, 1.0f);

        fifo.resetFifo (c.capacity);
        EXPECT_EQ (fifo.getNumReady(), 0);
        EXPECT_LE (fifo.getCapacity(), fifo.getStorageSize());

        pushRamp (fifo, 40000, 1.0f);
        EXPECT_EQ (fifo.getNumReady(), c.expectedBuffered);
        EXPECT_EQ (fifo.pullToHistory(), c.expectedBuffered);
    }
}

TEST (AudioFifo, DiscardMarksEverythingReadWithoutTouchingTheRings)
{
    AudioFifo fifo (1024, 256);
    pushRamp (fifo, 300, 1.0f);
    fifo.discardPending();

    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_EQ (fifo.pullToHistory(), 0);
    EXPECT_EQ (fifo.getHistoryWriteIndex(), 0);
    EXPECT_EQ (fifo.getHistoryLeft(), std::vector<float> (256, 0.0f));
}

TEST (AudioFifo, RingOfLengthZeroDiscardsThePendingSamples)
{
    AudioFifo fifo (1024, 0);
    pushRamp (fifo, 300, 1.0f);

    EXPECT_EQ (fifo.pullToHistory(), 0);
    EXPECT_EQ (fifo.getNumReady(), 0);

    fifo.resizeHistory (128);
    pushRamp (fifo, 5, 1.0f);
    EXPECT_EQ (fifo.pullToHistory(), 5);
    EXPECT_EQ (fifo.getHistoryWriteIndex(), 5);
}

TEST (AudioFifo, ResizeHistoryRestartsTheRingsFromZeros)
{
    AudioFifo fifo (1024, 64);
    pushRamp (fifo, 50, 1.0f);
    fifo.pullToHistory();

    fifo.resizeHistory (100);
    EXPECT_EQ (fifo.getHistorySize(), 100);
    EXPECT_EQ (fifo.getHistoryWriteIndex(), 0);
    EXPECT_EQ (fifo.getHistoryLeft(), std::vector<float> (100, 0.0f));
    EXPECT_EQ (fifo.getHistoryRight(), std::vector<float> (100, 0.0f));
}

TEST (AudioFifo, PushAllocatesNothing)
{
    AudioFifo fifo (32768, 8192);
    const auto left = ramp (4096);
    const auto right = negated (left);

    ScopedAllocationCount count;

    for (const auto size : { 1, 17, 512, 4096, 0, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096 })
        fifo.push (left.data(), right.data(), size);

    EXPECT_EQ (count.allocations(), 0u);
}
