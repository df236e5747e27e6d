/*
 * Runs left/right samples through TraceTransform::apply and checks the two output traces for each
 * mode. The mid/side and left/right cases each use a fresh transform, while the mode 2 tests push
 * long sequences through one object, because that mode carries a fast and a slow level follower
 * from call to call. The ratio of the followers decides how a sample is shared between transient
 * and tonal parts, so earlier samples affect later results until reset.
 */
#include "ui/views/TraceTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (TraceTransform, MidSideAndLeftRight)
{
    struct Case { int mode; float left, right, primary, secondary; };

    // Mid is half the sum and side half the difference: 0.8 and 0.2 give 0.5 and 0.3. A NaN on the
    // left counts as 0, so 0.5 on the right gives 0.25 and -0.25.
    const Case cases[] = {
        { 0, 0.8f, 0.2f, 0.5f, 0.3f },
        { 1, 0.8f, 0.2f, 0.8f, 0.2f },
        { 7, 0.8f, 0.2f, 0.5f, 0.3f },                              // any other mode is mid/side
        { 0, 3.0e38f, 3.0e38f, 0.0f, 0.0f },                         // a sum past the float range
        { 1, std::numeric_limits<float>::infinity(), 0.25f, 0.0f, 0.25f },
        { 0, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.25f, -0.25f },
    };

    for (const auto& c : cases)
    {
        TraceTransform transform;
        const auto pair = transform.apply (c.mode, c.left, c.right);
        EXPECT_FLOAT_EQ (pair.primary, c.primary) << "mode " << c.mode << " " << c.left << "/" << c.right;
        EXPECT_FLOAT_EQ (pair.secondary, c.secondary) << "mode " << c.mode << " " << c.left << "/" << c.right;
    }
}

TEST (TraceTransform, TransientSplitFollowsLevelsAcrossCallsUntilReset)
{
    TraceTransform transform;

    // The first sample of a step: fast follower 0.02, slow 0.0003, so t = 0.985.
    const auto first = transform.apply (2, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ (transform.getEnvelopeFast(), 0.02f);
    EXPECT_FLOAT_EQ (transform.getEnvelopeSlow(), 0.0003f);
    EXPECT_NEAR (first.primary, 0.985f, 1.0e-6f);
    EXPECT_NEAR (first.primary + first.secondary, 1.0f, 1.0e-6f);

    // A steady level moves into the tonal part as the slow follower catches up.
    TraceTransform::Pair late;
    for (int i = 0; i < 48000; ++i)
        late = transform.apply (2, 0.5f, 0.5f);

    EXPECT_LT (late.primary, 0.01f);
    EXPECT_NEAR (late.secondary, 0.5f, 0.01f);

    // Both followers sit near 0.5 by now, so the quiet sample below needs them cleared first.
    transform.reset();
    EXPECT_EQ (transform.getEnvelopeFast(), 0.0f);
    EXPECT_EQ (transform.getEnvelopeSlow(), 0.0f);

    // Below the fast follower's threshold everything is tonal.
    const auto quiet = transform.apply (2, 1.0e-5f, 1.0e-5f);
    EXPECT_EQ (quiet.primary, 0.0f);
    EXPECT_FLOAT_EQ (quiet.secondary, 1.0e-5f);
}

TEST (TraceTransform, SamplesThatAreNotFiniteLeaveTheFollowersFinite)
{
    TraceTransform transform;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    for (int i = 0; i < 512; ++i)
    {
        const auto pair = transform.apply (2, bad[i % 3], bad[(i + 1) % 3]);
        EXPECT_EQ (pair.primary, 0.0f);
        EXPECT_EQ (pair.secondary, 0.0f);
    }

    // A sine after the bad block is split again: its onset is a transient.
    float largestTransient = 0.0f;

    for (int i = 0; i < 4800; ++i)
    {
        const auto s = 0.5f * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * i / 48000.0);
        const auto pair = transform.apply (2, s, s);
        // std::max keeps its first argument when the second is NaN, so without this check a bad
        // sample would go unnoticed.
        ASSERT_TRUE (std::isfinite (pair.primary) && std::isfinite (pair.secondary)) << i;
        largestTransient = std::max (largestTransient, std::abs (pair.primary));
    }

    EXPECT_TRUE (std::isfinite (transform.getEnvelopeFast()));
    EXPECT_TRUE (std::isfinite (transform.getEnvelopeSlow()));
    // Being finite would also hold for followers stuck at zero; this shows that the slow one
    // tracks the level again.
    EXPECT_GT (transform.getEnvelopeSlow(), 0.1f);
    EXPECT_GT (largestTransient, 0.3f);
}
