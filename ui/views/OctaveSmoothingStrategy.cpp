#include "OctaveSmoothingStrategy.h"

#include "VectorClones.h"

#include <algorithm>

namespace
{
    // Running sums of both curves side by side, as (a, b) pairs, in double precision: in
    // single precision the sums of some 4000 levels in dB reach 10^5, where a float step
    // is a hundredth of a dB, and the band means would carry that. In double the order of
    // the additions does not matter, so four stretches are summed at once (independent
    // chains of additions) and then shifted by the totals before them. pairs: 1 for one
    // curve (a only, sums of size + 1), 2 for both.
    void runningSums (const float* __restrict a, const float* __restrict b, double* __restrict sums,
                      int size, int pairs) noexcept
    {
        constexpr int stretches = 4;
        int bounds[stretches + 1];

        for (int s = 0; s <= stretches; ++s)
            bounds[s] = size * s / stretches;

        double sumA[stretches] = {}, sumB[stretches] = {};
        const auto longest = bounds[stretches] - bounds[stretches - 1];
        sums[0] = 0.0;
        sums[pairs - 1] = 0.0;

        for (int i = 0; i < longest; ++i)
            for (int s = 0; s < stretches; ++s)
            {
                const auto k = bounds[s] + i;

                if (k < bounds[s + 1])
                {
                    sumA[s] += a[k];
                    sums[pairs * (k + 1)] = sumA[s];

                    if (pairs == 2)
                    {
                        sumB[s] += b[k];
                        sums[pairs * (k + 1) + 1] = sumB[s];
                    }
                }
            }

        auto offsetA = 0.0, offsetB = 0.0;

        for (int s = 1; s < stretches; ++s)
        {
            offsetA += sumA[s - 1];
            offsetB += sumB[s - 1];

            for (int k = bounds[s]; k < bounds[s + 1]; ++k)
            {
                sums[pairs * (k + 1)] += offsetA;

                if (pairs == 2)
                    sums[pairs * (k + 1) + 1] += offsetB;
            }
        }
    }

    // The band sums of bins 1..size-1 written over both curves (their values are in the sums).
    void bandSums (const std::pair<int, int>* __restrict ranges, const double* __restrict sums,
                   float* __restrict a, float* __restrict b, int size) noexcept
    {
        for (int j = 1; j < size; ++j)
        {
            const auto* upper = sums + 2 * (ranges[j].second + 1);
            const auto* lower = sums + 2 * ranges[j].first;
            a[j] = (float) (upper[0] - lower[0]);
            b[j] = (float) (upper[1] - lower[1]);
        }
    }

    // The band sums of bins 1..size-1 divided by their bin counts: a loop of its own, as the
    // sums' scattered reads keep the one above from running in vectors.
    TALVENOR_VECTOR_CLONES
    void bandMeans (const std::pair<int, int>* __restrict ranges, float* __restrict a, float* __restrict b,
                    int size) noexcept
    {
        for (int j = 1; j < size; ++j)
        {
            const auto count = (float) (ranges[j].second - ranges[j].first + 1);
            a[j] /= count;
            b[j] /= count;
        }
    }
}

OctaveSmoothingStrategy::OctaveSmoothingStrategy (float factor_) : factor (factor_) {}

void OctaveSmoothingStrategy::prepare (int numBins, double sampleRate, int fftSize,
                                       std::vector<std::pair<int, int>>& binRanges)
{
    if (numBins < 1 || fftSize < 1)
        return;

    sums.resize (2 * ((size_t) numBins + 1));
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

    // The running sums are the strategy's own, in double precision; only a curve of a size
    // it was not prepared for makes it allocate. prefixSums stays as it is.
    if (sums.size() < 2 * (size + 1))
        sums.resize (2 * (size + 1));

    auto* running = sums.data();
    runningSums (curveDb.data(), nullptr, running, (int) size, 1);

    scratch[0] = curveDb[0];

    for (size_t j = 1; j < size; ++j)
    {
        const auto [first, last] = binRanges[j];
        scratch[j] = (float) (running[(size_t) last + 1] - running[(size_t) first]) / (float) (last - first + 1);
    }

    curveDb.swap (scratch);
}

void OctaveSmoothingStrategy::applyToBoth (std::vector<float>& firstCurveDb,
                                           std::vector<float>& secondCurveDb,
                                           const std::vector<std::pair<int, int>>& binRanges)
{
    const auto size = firstCurveDb.size();

    if (size == 0 || secondCurveDb.size() != size || binRanges.size() != size)
        return;

    if (sums.size() < 2 * (size + 1))
        sums.resize (2 * (size + 1));

    runningSums (firstCurveDb.data(), secondCurveDb.data(), sums.data(), (int) size, 2);
    bandSums (binRanges.data(), sums.data(), firstCurveDb.data(), secondCurveDb.data(), (int) size);
    bandMeans (binRanges.data(), firstCurveDb.data(), secondCurveDb.data(), (int) size);
}
