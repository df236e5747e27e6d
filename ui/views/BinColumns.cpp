/*
 * Thins a curve to one point per pixel column. assign stores where each column's bins begin and
 * closes the list with the bin count, so that pickPoints can read neighbouring entries as
 * half-open runs.
 */
#include "BinColumns.h"

void BinColumns::assign (const std::vector<float>& binX)
{
    runStarts.clear();

    // x values 0, 1.2, 1.8 and 2.1 give the entries 1, 3 and 4: bins 1 and 2 share column 1, bin 3
    // has column 2.
    for (size_t i = 1; i < binX.size(); ++i)
        if (i == 1 || (int) binX[i] != (int) binX[i - 1])
            runStarts.push_back ((int) i);

    runStarts.push_back ((int) binX.size());
}

void BinColumns::pickPoints (const std::vector<float>& binX, const float* levels, int count, float minDb,
                             float levelSpan, float height, std::vector<juce::Point<float>>& points)
{
    // The runs must have been made from these positions.
    jassert (binX.empty() || (! runStarts.empty() && runStarts.back() == (int) binX.size()));

    points.clear();
    count = juce::jmin (count, (int) binX.size());

    if (count < 2 || runStarts.size() < 2)
        return;

    // Every y first, in a loop free of branches; then the smallest of each column.
    ys.resize ((size_t) count);

    if (levelSpan == 0.0f)
        std::fill (ys.begin(), ys.end(), 0.0f);
    else
        for (int i = 1; i < count; ++i)
            ys[(size_t) i] = (1.0f - (levels[i] - minDb) / levelSpan) * height;

    for (size_t run = 0; run + 1 < runStarts.size() && runStarts[run] < count; ++run)
    {
        // A count below the number of positions cuts the last run short here.
        const auto end = juce::jmin (runStarts[run + 1], count);
        auto best = runStarts[run];
        auto bestY = ys[(size_t) best];

        for (auto i = best + 1; i < end; ++i)
        {
            const auto y = ys[(size_t) i];
            // Strictly smaller, so that the first of equal bins stays.
            const auto smaller = y < bestY;
            best = smaller ? i : best;
            bestY = smaller ? y : bestY;
        }

        points.emplace_back (binX[(size_t) best], bestY);
    }
}
