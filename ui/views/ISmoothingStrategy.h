#pragma once

#include <utility>
#include <vector>

// Fractional-octave smoothing of a spectrum curve in dB.
class ISmoothingStrategy
{
public:
    virtual ~ISmoothingStrategy() = default;

    // Fills the (first bin, last bin) range that every bin is averaged over.
    virtual void prepare (int numBins, double sampleRate, int fftSize,
                          std::vector<std::pair<int, int>>& binRanges) = 0;

    // Smooths one curve in place; prefixSums holds curve size + 1 values, scratch the curve's size.
    virtual void apply (std::vector<float>& curveDb,
                        const std::vector<std::pair<int, int>>& binRanges,
                        std::vector<float>& prefixSums,
                        std::vector<float>& scratch) = 0;

    // Smooths two curves of one size in place, each exactly as apply smooths it, in one pass
    // over both.
    virtual void applyToBoth (std::vector<float>& firstCurveDb,
                              std::vector<float>& secondCurveDb,
                              const std::vector<std::pair<int, int>>& binRanges) = 0;
};
