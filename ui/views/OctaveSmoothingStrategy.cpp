#include "OctaveSmoothingStrategy.h"

#include "VectorClones.h"

#include <algorithm>

namespace
{
    // Running sums of both curves side by side, as (a, b) pairs: two independent chains of
    // additions, each in the order apply adds, so that every sum is rounded exactly as there.
    void runningSums (const float* __restrict a, const float* __restrict b, float* __restrict sums, int size) noexcept
    {
        auto sumA = 0.0f;
        auto sumB = 0.0f;
        sums[0] = 0.0f;
        sums[1] = 0.0f;

        for (int i = 0; i < size; ++i)
        {
            sumA += a[i];
            sumB += b[i];
            sums[2 * i + 2] = sumA;
            sums[2 * i + 3] = sumB;
        }
    }

    // The band means of bins 1..size-1 written over both curves (their values are in the sums).
    TALVENOR_VECTOR_CLONES
    void bandMeans (const std::pair<int, int>* __restrict ranges, const float* __restrict sums,
                    float* __restrict a, float* __restrict b, int size) noexcept
    {
        for (int j = 1; j < size; ++j)
        {
            const auto first = ranges[j].first;
            const auto last = ranges[j].second;
            const auto count = (float) (last - first + 1);
            const auto* upper = sums + 2 * (last + 1);
            const auto* lower = sums + 2 * first;
            a[j] = (upper[0] - lower[0]) / count;
            b[j] = (upper[1] - lower[1]) / count;
        }
    }
}

OctaveSmoothingStrategy::OctaveSmoothingStrategy (float factor_) : factor (factor_) {}

void OctaveSmoothingStrategy::prepare (int numBins, double sampleRate, int fftSize,
                                       std::vector<std::pair<int, int>>& binRanges)
{
    if (numBins < 1 || fftSize < 1)
        return;

    binRanges.resize ((size_t) numBins);
    binRanges[0] = { 0, 0 };

    if (numBins < 2)
        return;

    const auto binHz = (float) sampleRate / (float) fftSize;

    for (int i = 1; i < numBins; ++i)
    {
        const auto f = (float) i * binHz;
        const auto first = std::max (1, (int) (f / factor / binHz));
        const auto last = std::min (numBins - 1, (int) (factor * f / binHz));
        binRanges[(size_t) i] = { first, last };
    }
}

void OctaveSmoothingStrategy::apply (std::vector<float>& curveDb,
                                     const std::vector<std::pair<int, int>>& binRanges,
                                     std::vector<float>& prefixSums,
                                     std::vector<float>& scratch)
{
    const auto size = curveDb.size();

    if (size == 0 || binRanges.size() != size || prefixSums.size() < size + 1 || scratch.size() != size)
        return;

    prefixSums[0] = 0.0f;

    for (size_t i = 0; i < size; ++i)
        prefixSums[i + 1] = prefixSums[i] + curveDb[i];

    scratch[0] = curveDb[0];

    for (size_t j = 1; j < size; ++j)
    {
        const auto [first, last] = binRanges[j];
        scratch[j] = (prefixSums[(size_t) last + 1] - prefixSums[(size_t) first]) / (float) (last - first + 1);
    }

    curveDb.swap (scratch);
}

void OctaveSmoothingStrategy::applyToBoth (std::vector<float>& firstCurveDb,
                                           std::vector<float>& secondCurveDb,
                                           const std::vector<std::pair<int, int>>& binRanges,
                                           std::vector<float>& prefixSums)
{
    const auto size = firstCurveDb.size();

    if (size == 0 || secondCurveDb.size() != size || binRanges.size() != size || prefixSums.size() < 2 * (size + 1))
        return;

    runningSums (firstCurveDb.data(), secondCurveDb.data(), prefixSums.data(), (int) size);
    bandMeans (binRanges.data(), prefixSums.data(), firstCurveDb.data(), secondCurveDb.data(), (int) size);
}
