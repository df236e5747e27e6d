#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Prepares a processor the way JUCE's plug-in wrappers do: rate and block size first,
// so getSampleRate() answers, then prepareToPlay.
inline void prepareLikeAHost (juce::AudioProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

// Turns on the stereo sidechain bus, as a host does when the user routes one; false if refused.
inline bool enableStereoSidechain (juce::AudioProcessor& processor)
{
    auto layout = processor.getBusesLayout();

    if (layout.inputBuses.size() < 2)
        return false;

    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    return processor.setBusesLayout (layout);
}
