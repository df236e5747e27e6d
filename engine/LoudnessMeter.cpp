#include "LoudnessMeter.h"

void LoudnessMeter::prepare (double sampleRate)
{
    juce::ignoreUnused (sampleRate);
}

void LoudnessMeter::process (const juce::AudioBuffer<float>& buffer)
{
    juce::ignoreUnused (buffer);
    resetRequested.store (false);
}

int LoudnessMeter::copyShortTermHistory (float* destination, int maxCount) const
{
    juce::ignoreUnused (destination, maxCount);
    return 0;
}
