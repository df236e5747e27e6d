#include "ui/views/TransportSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

TEST (TransportSnapshot, PairsComeBackAsStored)
{
    struct Case { double ppq; bool playing; };

    const Case cases[] = { { 0.0, false }, { 5.3, true }, { -0.5, true }, { 1.0e9, false }, { 7.25, false } };

    TransportSnapshot snapshot;
    EXPECT_EQ (snapshot.load().ppqPosition, 0.0);
    EXPECT_FALSE (snapshot.load().isPlaying);

    for (const auto& c : cases)
    {
        snapshot.store (c.ppq, c.playing);
        const auto state = snapshot.load();
        EXPECT_EQ (state.isPlaying, c.playing) << c.ppq;
        // The flag takes the position's last mantissa bit: one unit in the last place at most.
        EXPECT_NEAR (state.ppqPosition, c.ppq, std::abs (c.ppq) * 1.0e-15) << c.ppq;
    }

    // A position that is not finite stays so, whatever the flag.
    for (const auto playing : { false, true })
    {
        snapshot.store (std::numeric_limits<double>::quiet_NaN(), playing);
        EXPECT_FALSE (std::isfinite (snapshot.load().ppqPosition));
        EXPECT_EQ (snapshot.load().isPlaying, playing);

        snapshot.store (std::numeric_limits<double>::infinity(), playing);
        EXPECT_FALSE (std::isfinite (snapshot.load().ppqPosition));
    }
}

TEST (TransportSnapshotConcurrency, ReaderNeverSeesAPositionWithAnotherBlocksFlag)
{
    TransportSnapshot snapshot;
    std::atomic<bool> stop { false };

    // Block k plays exactly when k is odd.
    std::thread audio ([&]
    {
        for (int k = 0; ! stop.load(); ++k)
            snapshot.store (k + 0.5, (k & 1) != 0);
    });

    for (int i = 0; i < 200000; ++i)
    {
        const auto state = snapshot.load();
        const auto block = (long long) std::floor (state.ppqPosition);
        ASSERT_EQ (state.isPlaying, (block & 1) != 0) << state.ppqPosition;
    }

    stop = true;
    audio.join();
}
