#include "engine/PositiveRankSelector.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

// Every rank it gives is the value a full partial sort gives, on spreads that fill many
// counting buckets, one bucket, or a few values many times over.
TEST (PositiveRankSelector, GivesTheValueOfEveryRankAsPartialSortingDoes)
{
    struct Case
    {
        const char* name;
        std::function<float (juce::Random&, int)> draw;
        int count;
    };

    const Case cases[] = {
        { "wide spread", [] (juce::Random& r, int) { return std::pow (10.0f, r.nextFloat() * 30.0f - 15.0f); }, 5000 },
        { "within 0.01 dB", [] (juce::Random& r, int) { return 0.01f * (1.0f + 0.002f * r.nextFloat()); }, 18000 },
        { "three values", [] (juce::Random& r, int) { return (float) (1 + r.nextInt (3)) * 1.0e-3f; }, 3001 },
        { "all equal", [] (juce::Random&, int) { return 0.25f; }, 100 },
        { "extremes", [] (juce::Random& r, int i) { return i % 3 == 0 ? std::numeric_limits<float>::max()
                                                       : i % 3 == 1 ? std::numeric_limits<float>::denorm_min()
                                                                    : r.nextFloat() + 1.0e-30f; }, 999 },
        { "two", [] (juce::Random&, int i) { return i == 0 ? 2.0f : 1.0f; }, 2 },
        { "one", [] (juce::Random&, int) { return 7.0f; }, 1 },
    };

    PositiveRankSelector selector (18000);

    for (const auto& c : cases)
    {
        juce::Random random (99);
        std::vector<float> values ((size_t) c.count);

        for (int i = 0; i < c.count; ++i)
            values[(size_t) i] = c.draw (random, i);

        auto sorted = values;
        std::sort (sorted.begin(), sorted.end());
        const auto before = values;

        for (const auto [lo, hi] : { std::pair { 0, c.count - 1 }, std::pair { (c.count - 1) / 10, (c.count - 1) * 95 / 100 },
                                     std::pair { c.count / 2, c.count / 2 }, std::pair { c.count - 1, 0 } })
        {
            const auto [low, high] = selector.select (values.data(), c.count, lo, hi);
            EXPECT_EQ (low, sorted[(size_t) lo]) << c.name << ", rank " << lo;
            EXPECT_EQ (high, sorted[(size_t) hi]) << c.name << ", rank " << hi;
        }

        EXPECT_EQ (values, before) << c.name;
    }
}
