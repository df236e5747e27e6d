/*
 * Implements the smoothing interface with methods that do nothing, so callers can run the same
 * sequence of calls when no smoothing is wanted.
 */
#include "NoSmoothingStrategy.h"

#include <juce_core/juce_core.h>

void NoSmoothingStrategy::prepare (int numBins, double sampleRate, int fftSize,
                                   std::vector<std::pair<int, int>>& binRanges)
{
    // binRanges keeps its old size and content, so after this call it need not hold numBins
    // entries.
    juce::ignoreUnused (numBins, sampleRate, fftSize, binRanges);
}

void NoSmoothingStrategy::apply (std::vector<float>& curveDb,
                                 const std::vector<std::pair<int, int>>& binRanges,
                                 std::vector<float>& prefixSums,
                                 std::vector<float>& scratch)
{
    juce::ignoreUnused (curveDb, binRanges, prefixSums, scratch);
}

void NoSmoothingStrategy::applyToBoth (std::vector<float>& firstCurveDb,
                                       std::vector<float>& secondCurveDb,
                                       const std::vector<std::pair<int, int>>& binRanges)
{
    juce::ignoreUnused (firstCurveDb, secondCurveDb, binRanges);
}
