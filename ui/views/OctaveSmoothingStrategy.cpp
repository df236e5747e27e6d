#include "OctaveSmoothingStrategy.h"

#include <algorithm>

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
