/*
 * The do-nothing choice among the smoothing strategies: it holds no state, so one object serves
 * curves of whatever size, and apply does not depend on an earlier prepare.
 */
#pragma once

#include "ISmoothingStrategy.h"

// Leaves the curve as it is.
class NoSmoothingStrategy final : public ISmoothingStrategy
{
public:
    void prepare (int numBins, double sampleRate, int fftSize,
                  std::vector<std::pair<int, int>>& binRanges) override;

    void apply (std::vector<float>& curveDb,
                const std::vector<std::pair<int, int>>& binRanges,
                std::vector<float>& prefixSums,
                std::vector<float>& scratch) override;

    void applyToBoth (std::vector<float>& firstCurveDb,
                      std::vector<float>& secondCurveDb,
                      const std::vector<std::pair<int, int>>& binRanges) override;
};
