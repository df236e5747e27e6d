#include "engine/PinkNoiseFilter.h"

#include <gtest/gtest.h>

TEST (PinkNoiseFilter, ImpulseShowsTheOneSampleDelayOfTheLastTerm)
{
    PinkNoiseFilter filter;

    // First sample: the six leaky terms plus the direct path, no b6 yet.
    const auto first = filter.process (1.0f);
    const auto expectedFirst = (0.0555179f + 0.0750759f + 0.153852f + 0.3104856f + 0.5329522f - 0.016898f + 0.5362f) * 0.11f;
    EXPECT_FLOAT_EQ (first, expectedFirst);

    // Second sample: the leaky terms decay once, and b6 from the impulse arrives.
    const auto second = filter.process (0.0f);
    const auto expectedSecond = (0.99886f * 0.0555179f + 0.99332f * 0.0750759f + 0.969f * 0.153852f
                                 + 0.8665f * 0.3104856f + 0.55f * 0.5329522f + 0.7616f * 0.016898f + 0.115926f) * 0.11f;
    EXPECT_NEAR (second, expectedSecond, 1e-7f);

    filter.reset();
    EXPECT_FLOAT_EQ (filter.process (1.0f), first);
}
