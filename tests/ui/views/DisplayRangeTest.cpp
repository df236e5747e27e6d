/*
 * Covers three pieces of state behind a level-over-frequency plot. The range converts frequency
 * and level to pixels and has to answer sensibly when it is degenerate; the peak store keeps a
 * maximum per bin until it is resized; the ghost curve resizes its history, scheduler and level
 * curves together.
 */
#include "ui/views/DisplayRange.h"
#include "ui/views/GhostCurve.h"
#include "ui/views/PeakHoldStore.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (DisplayRange, MapsBothWays)
{
    DisplayRange range; // 20 Hz .. 20 kHz over 1000 px
    struct Case { float hz, x; };

    // The axis is logarithmic: 632.46 Hz is the geometric mean of 20 and 20000 and so sits in the
    // middle. 40 Hz is one octave up, 1000 / log2 (1000) = 100.34 px. The way back is compared
    // with a relative tolerance, since a pixel spans more hertz higher up.
    for (const auto c : { Case { 20.0f, 0.0f }, Case { 20000.0f, 1000.0f }, Case { 632.455532f, 500.0f }, Case { 40.0f, 100.34215f } })
    {
        SCOPED_TRACE (c.hz);
        EXPECT_NEAR (range.frequencyToX (c.hz, 1000.0f), c.x, 1.0e-2f);
        EXPECT_NEAR (range.xToFrequency (c.x, 1000.0f), c.hz, c.hz * 1.0e-4f);
    }

    // Outside the plot the frequency stays within the range; non-positive frequencies map to 0.
    EXPECT_FLOAT_EQ (range.xToFrequency (-50.0f, 1000.0f), 20.0f);
    EXPECT_FLOAT_EQ (range.xToFrequency (5000.0f, 1000.0f), 20000.0f);
    EXPECT_FLOAT_EQ (range.xToFrequency (1000.0f, 1000.0f), 20000.0f);
    EXPECT_EQ (range.frequencyToX (0.0f, 1000.0f), 0.0f);
    EXPECT_EQ (range.frequencyToX (-1.0f, 1000.0f), 0.0f);

    // An empty span must give 0 instead of dividing by zero; the level axis keeps the same rule
    // below when both limits are equal.
    range.octaveSpan = 0.0f;
    EXPECT_EQ (range.frequencyToX (1000.0f, 1000.0f), 0.0f);

    EXPECT_FLOAT_EQ (range.levelToY (3.0f, 730.0f), 0.0f);
    EXPECT_FLOAT_EQ (range.levelToY (-70.0f, 730.0f), 730.0f);
    range.maxDb = range.minDb;
    EXPECT_EQ (range.levelToY (-10.0f, 730.0f), 0.0f);
}

TEST (PeakHoldStore, HoldsTheRunningMaximumOfEachCurve)
{
    PeakHoldStore store;
    store.resize (4, -70.0f);

    // The -80 stays at the -70 floor set by resize, so the second update's -50 becomes that bin's
    // peak.
    store.updateMain ({ -10.0f, -80.0f, -5.0f, 0.0f }, { -60.0f, -60.0f, -60.0f, -60.0f }, 4);
    store.updateMain ({ -20.0f, -50.0f, -1.0f, 3.0f }, { -70.0f, -70.0f, -70.0f, -70.0f }, 3); // the last bin left out
    store.updateGhost ({ 1.0f, 2.0f }, { 1.0f, 2.0f }, 4); // shorter curves: only what they hold

    EXPECT_EQ (store.mainPrimary, (std::vector<float> { -10.0f, -50.0f, -1.0f, 0.0f }));
    EXPECT_EQ (store.mainSecondary, (std::vector<float> (4, -60.0f)));
    EXPECT_EQ (store.ghostPrimary, (std::vector<float> { 1.0f, 2.0f, -70.0f, -70.0f }));

    // Resizing drops the held peaks, even for bins that still exist: bins 0 and 1 held 1 and 2
    // before.
    store.resize (2, -90.0f);
    EXPECT_EQ (store.ghostSecondary, (std::vector<float> (2, -90.0f)));
}

TEST (GhostCurve, ResizeRestartsRingsCountersAndCurves)
{
    GhostCurve ghost;
    ghost.scheduler.setHopSize (4);
    const float block[] { 1.0f, 2.0f, 3.0f };
    ghost.fifo.push (block, block, 3);

    ghost.resize (2048, 6144, -70.0f, 2048);
    EXPECT_EQ (ghost.fifo.getHistorySize(), 6144);
    EXPECT_EQ (ghost.fifo.getHistoryWriteIndex(), 0);
    EXPECT_EQ (ghost.scheduler.getWarmupRemaining(), 2048);
    EXPECT_EQ (ghost.scheduler.getHopCounter(), 0);
    // 2048 / 2 + 1 = 1025 bins, filled with the given floor level.
    EXPECT_EQ (ghost.primaryDb, std::vector<float> (1025, -70.0f));
    EXPECT_EQ (ghost.secondaryDb.size(), 1025u);
    EXPECT_EQ (ghost.fifo.getNumReady(), 3); // the FIFO itself is reset by its owner
}
