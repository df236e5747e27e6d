#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Prepares a processor the way JUCE's plug-in wrappers do: rate and block size first,
// so getSampleRate() answers, then prepareToPlay.
inline void prepareLikeAHost (juce::AudioProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}
