#include "ui/views/AudioFifo.h"
#include "ui/views/SpectrumFrameScheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    struct FrameAt { long long lastSample; int start; };

    // Feeds numbered samples (1, 2, ...) through a FIFO into a ring of the analyser's length
    // and records every frame with the number of the sample it ends at.
    struct NumberedFeed
    {
        NumberedFeed (int frameLength, int hopSize, int warmup)
            : n (frameLength)
        {
            fifo.resizeHistory (SpectrumFrameScheduler::historySizeFor (n, 2 * n));
            fifo.resetFifo (2 * n);
            scheduler.setHopSize (hopSize);
            scheduler.restart (warmup);
        }

        int tick (int numSamples)
        {
            std::vector<float> block ((size_t) numSamples);

            for (auto& s : block)
                s = (float) ++numbered;

            fifo.push (block.data(), block.data(), numSamples);
            const auto pulled = fifo.pullToHistory();

            return scheduler.schedule (pulled, fifo.getHistoryWriteIndex(), fifo.getHistorySize(), n,
                                       [this] (int start)
                                       {
                                           const auto& ring = fifo.getHistoryLeft();
                                           const auto size = (int) ring.size();
                                           const auto last = (long long) ring[(size_t) ((start + n - 1) % size)];
                                           frames.push_back ({ last, start });

                                           // The frame is the contiguous run of samples ending at its own.
                                           for (int i = 0; i < n; ++i)
                                               if ((long long) ring[(size_t) ((start + i) % size)] != last - n + 1 + i)
                                                   ++orderFaults;
                                       });
        }

        int n;
        AudioFifo fifo { 32768, 1 };
        SpectrumFrameScheduler scheduler;
        long long numbered = 0;
        std::vector<FrameAt> frames;
        int orderFaults = 0;
    };
}

TEST (SpectrumFrameScheduler, OverlapIsClampedAndSetsTheHop)
{
    struct Case { int fftSize; int overlap; int hop; };

    for (const auto c : { Case { 8192, 4, 2048 }, Case { 2048, 8, 256 }, Case { 2048, 1, 1024 },
                          Case { 2048, 16, 256 }, Case { 4, 8, 1 } })
        EXPECT_EQ (SpectrumFrameScheduler::hopSizeFor (c.fftSize, c.overlap), c.hop) << c.fftSize << "/" << c.overlap;

    EXPECT_EQ (SpectrumFrameScheduler::clampOverlapFactor (1), 2);
    EXPECT_EQ (SpectrumFrameScheduler::clampOverlapFactor (16), 8);
}

TEST (SpectrumFrameScheduler, EveryFrameIsTheWindowEndingAtItsOwnSample)
{
    // Tick sizes a host and a stalled message thread can bring, up to a full FIFO.
    for (const auto tickSize : { 1, 17, 512, 768, 3000, 4095 })
    {
        SCOPED_TRACE (tickSize);
        NumberedFeed feed (2048, 512, 2048);

        while (feed.numbered < 40000)
            feed.tick (tickSize);

        EXPECT_EQ (feed.orderFaults, 0);
        ASSERT_GT (feed.frames.size(), 60u);

        // Frames keep the hop exactly.
        for (size_t i = 1; i < feed.frames.size(); ++i)
            EXPECT_EQ (feed.frames[i].lastSample - feed.frames[i - 1].lastSample, 512);
    }
}

TEST (SpectrumFrameScheduler, WarmupHoldsFramesUntilAWholeFrameHasArrived)
{
    struct Case { std::vector<int> ticks; long long firstFrameEndsAt; };

    const Case cases[] = {
        { { 768, 768, 768 }, 2048 },
        { { 1000, 1000, 1000 }, 2512 },
        { { 1, 4000 }, 2048 },                  // the hop fell due before a whole frame was there
        { { 2048, 100 }, 2048 },
        { { 2047, 600 }, 2559 },
    };

    for (const auto& c : cases)
    {
        NumberedFeed feed (2048, 512, 2048);

        for (const auto t : c.ticks)
            feed.tick (t);

        ASSERT_FALSE (feed.frames.empty());
        EXPECT_EQ (feed.frames.front().lastSample, c.firstFrameEndsAt);
        EXPECT_EQ (feed.orderFaults, 0);
    }
}

TEST (SpectrumFrameScheduler, NoFrameBeforeWarmupEvenAcrossManyTicks)
{
    NumberedFeed feed (8192, 2048, 8192);

    for (int t = 0; t < 10; ++t)
        EXPECT_EQ (feed.tick (800), 0);

    EXPECT_EQ (feed.scheduler.getWarmupRemaining(), 192);
    EXPECT_EQ (feed.tick (800), 0);
    EXPECT_EQ (feed.scheduler.getHopCounter(), 800);

    // A restart (an order or overlap change) starts the count again.
    feed.scheduler.restart (8192);
    EXPECT_EQ (feed.tick (4000), 0);
    EXPECT_EQ (feed.tick (4000), 0);
    EXPECT_EQ (feed.tick (4000), 1);
    EXPECT_EQ (feed.frames.back().lastSample, feed.numbered - 4000 + 2048);
}

TEST (SpectrumFrameScheduler, SamplesWithoutAWholeWindowInTheRingNeverFrame)
{
    // A ring only as long as the frame: of a whole tick only the newest sample has its window.
    SpectrumFrameScheduler scheduler;
    scheduler.setHopSize (1);
    std::vector<int> starts;

    const auto frames = scheduler.schedule (300, 100, 1024, 1024, [&] (int start) { starts.push_back (start); });
    EXPECT_EQ (frames, 1);
    EXPECT_EQ (starts, std::vector<int> { 100 });

    // A ring shorter than the frame gives no frame at all.
    EXPECT_EQ (scheduler.schedule (300, 100, 1000, 1024, [] (int) {}), 0);
    EXPECT_EQ (scheduler.schedule (0, 100, 4096, 1024, [] (int) {}), 0);
}
