#pragma once

#include "ISmoothingStrategy.h"

// Mean of the dB values within +-factor (a frequency ratio) around every bin, in O(bins)
// per curve through running sums, kept in double precision by the strategy (sized by
// prepare). Bin 0 is never smoothed.
class OctaveSmoothingStrategy final : public ISmoothingStrategy
{
public:
    // factor: half the band width as a frequency ratio, e.g. 2^(1/6) for 1/3 octave.
    explicit OctaveSmoothingStrategy (float factor);

    void prepare (int numBins, double sampleRate, int fftSize,
                  std::vector<std::pair<int, int>>& binRanges) override;

    void apply (std::vector<float>& curveDb,
                const std::vector<std::pair<int, int>>& binRanges,
                std::vector<float>& prefixSums,
                std::vector<float>& scratch) override;

    void applyToBoth (std::vector<float>& firstCurveDb,
                      std::vector<float>& secondCurveDb,
                      const std::vector<std::pair<int, int>>& binRanges) override;

    float getFactor() const noexcept { return factor; }

private:
    float factor;
    std::vector<double> sums;   // running sums of up to two curves, as pairs
};
