#include "SpectrumFrameScheduler.h"

int SpectrumFrameScheduler::clampOverlapFactor (int overlapFactor) noexcept
{
    return juce::jlimit (minOverlap, maxOverlap, overlapFactor);
}

int SpectrumFrameScheduler::hopSizeFor (int fftSize, int overlapFactor) noexcept
{
    return juce::jmax (1, fftSize / clampOverlapFactor (overlapFactor));
}

void SpectrumFrameScheduler::setHopSize (int newHopSize) noexcept
{
    hopSize = juce::jmax (1, newHopSize);
    hopCounter = 0;
}

void SpectrumFrameScheduler::restart (int warmupSamples) noexcept
{
    warmupRemaining = juce::jmax (0, warmupSamples);
    hopCounter = 0;
}
