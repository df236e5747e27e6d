// One point per pixel column, exactly as going through the bins one by one picks it.
#include "ui/views/BinColumns.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    // Bin by bin: a new column appends, a smaller y in the same column replaces.
    std::vector<juce::Point<float>> pickedOneByOne (const std::vector<float>& binX, const std::vector<float>& levels,
                                                    int count, float minDb, float levelSpan, float height)
    {
        std::vector<juce::Point<float>> points;

        for (int i = 1; i < count; ++i)
        {
            const auto x = binX[(size_t) i];
            const auto y = levelSpan == 0.0f ? 0.0f : (1.0f - (levels[(size_t) i] - minDb) / levelSpan) * height;

            if (points.empty() || (int) x != (int) points.back().x)
                points.emplace_back (x, y);
            else if (y < points.back().y)
                points.back() = { x, y };
        }

        return points;
    }

    // Log-spaced positions as the analyser lays them out, the lowest bins left of the plot.
    std::vector<float> positions (int numBins, float lowestHz, float width)
    {
        std::vector<float> x ((size_t) numBins, 0.0f);
        const auto binHz = 48000.0f / (float) ((numBins - 1) * 2);

        for (int i = 1; i < numBins; ++i)
            x[(size_t) i] = std::log2 ((float) i * binHz / lowestHz) / std::log2 (20000.0f / lowestHz) * width;

        return x;
    }
}

TEST (BinColumns, PointsAreThoseOfTheBinByBinRule)
{
    struct Case
    {
        const char* name;
        int numBins;
        float lowestHz, width;
        int count;  // levels handed over; a target curve may hold fewer than the bins
        float minDb, maxDb;
    };

    const Case cases[] {
        { "8192 points, 1100 px", 4097, 20.0f, 1038.0f, 4097, -70.0f, 3.0f },
        { "8192 points at 2x", 4097, 20.0f, 2076.0f, 4097, -70.0f, 3.0f },
        { "2048 points, lowest bins left of the plot", 1025, 100.0f, 1038.0f, 1025, -90.0f, 0.0f },
        { "bins just either side of the left edge share column 0", 4097, 5000.0f, 500.0f, 4097, -70.0f, 3.0f },
        { "a shorter curve", 4097, 20.0f, 1038.0f, 1500, -70.0f, 3.0f },
        { "a curve ending in a column's middle", 4097, 20.0f, 1038.0f, 4000, -70.0f, 3.0f },
        { "no level span", 4097, 20.0f, 1038.0f, 4097, -20.0f, -20.0f },
        { "too few levels", 4097, 20.0f, 1038.0f, 1, -70.0f, 3.0f },
        { "a plot narrower than a pixel", 1025, 20.0f, 0.5f, 1025, -70.0f, 3.0f },
    };

    juce::Random random (11);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto binX = positions (c.numBins, c.lowestHz, c.width);

        // Noise, with repeats (ties in a column), steps that round to the same y, and NaN.
        std::vector<float> levels ((size_t) c.numBins);

        for (auto& level : levels)
            level = -80.0f + 90.0f * random.nextFloat();

        for (size_t i = 40; i + 2 < levels.size(); i += 37)
            levels[i + 1] = levels[i];

        for (size_t i = 60; i + 1 < levels.size(); i += 53)
            levels[i + 1] = std::nextafter (levels[i], 100.0f);

        for (size_t i = 3000; i < levels.size(); i += 211)
            levels[i] = std::numeric_limits<float>::quiet_NaN();

        levels[(size_t) c.numBins - 2] = std::numeric_limits<float>::quiet_NaN();

        BinColumns columns;
        columns.assign (binX);
        std::vector<juce::Point<float>> points { { 1.0f, 2.0f } };

        for (int round = 0; round < 2; ++round)
        {
            columns.pickPoints (binX, levels.data(), c.count, c.minDb, c.maxDb - c.minDb, 550.0f, points);
            const auto expected = pickedOneByOne (binX, levels, c.count, c.minDb, c.maxDb - c.minDb, 550.0f);

            ASSERT_EQ (points.size(), expected.size());

            for (size_t i = 0; i < points.size(); ++i)
            {
                // Bit for bit, NaN included.
                ASSERT_EQ (std::memcmp (&points[i], &expected[i], sizeof (points[i])), 0)
                    << i << ": " << points[i].toString() << " against " << expected[i].toString();
            }

            std::swap (levels.front(), levels.back());
        }
    }
}
