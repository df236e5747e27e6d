#pragma once

#include <vector>

// Running maxima of the main and ghost curves since the last reset.
struct PeakHoldStore
{
    bool enabled = false;
    std::vector<float> mainPrimary, mainSecondary, ghostPrimary, ghostSecondary;

    // All four holds become numBins values of fill.
    void resize (int numBins, float fill);

    // Raises each hold to the curve where the curve is higher, over the first numBins values.
    void updateMain (const std::vector<float>& primary, const std::vector<float>& secondary, int numBins) noexcept;
    void updateGhost (const std::vector<float>& primary, const std::vector<float>& secondary, int numBins) noexcept;
};
