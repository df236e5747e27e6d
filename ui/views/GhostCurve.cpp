/*
 * Brings the history rings, scheduler and both curves to new settings together, overwriting all
 * earlier curve values.
 */
#include "GhostCurve.h"

void GhostCurve::resize (int fftSize, int historySize, float fill, int warmupSamples)
{
    fifo.resizeHistory (historySize);
    scheduler.restart (warmupSamples);

    const auto numBins = (size_t) juce::jmax (0, fftSize / 2 + 1);
    primaryDb.assign (numBins, fill);
    secondaryDb.assign (numBins, fill);
}
