/*
 * Keeps the highest value seen in each bin of four curves. Updates only ever raise a hold, so
 * resize, which overwrites every hold with one fill value, is also the way to forget old peaks.
 */
#include "PeakHoldStore.h"

#include <algorithm>

namespace
{
    // Stops at the shortest of the three lengths: 600 bins with a hold of 512 and a curve of 1024
    // touch 512 values. A negative count touches none.
    void raise (std::vector<float>& hold, const std::vector<float>& curve, int numBins) noexcept
    {
        const auto n = std::min ({ (size_t) std::max (0, numBins), hold.size(), curve.size() });

        // A curve value that is not a number fails the comparison and leaves the hold as it was.
        for (size_t i = 0; i < n; ++i)
            if (curve[i] > hold[i])
                hold[i] = curve[i];
    }
}

void PeakHoldStore::resize (int numBins, float fill)
{
    const auto n = (size_t) std::max (0, numBins);

    for (auto* hold : { &mainPrimary, &mainSecondary, &ghostPrimary, &ghostSecondary })
        hold->assign (n, fill);
}

void PeakHoldStore::updateMain (const std::vector<float>& primary, const std::vector<float>& secondary, int numBins) noexcept
{
    raise (mainPrimary, primary, numBins);
    raise (mainSecondary, secondary, numBins);
}

void PeakHoldStore::updateGhost (const std::vector<float>& primary, const std::vector<float>& secondary, int numBins) noexcept
{
    raise (ghostPrimary, primary, numBins);
    raise (ghostSecondary, secondary, numBins);
}
