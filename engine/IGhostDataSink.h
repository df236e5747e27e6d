#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The second feed of the spectrum analyser: the reference signal for its ghost curve.
class IGhostDataSink
{
public:
    virtual ~IGhostDataSink() = default;

    // [audio thread]
    virtual void pushGhostAudio (const juce::AudioBuffer<float>& buffer) = 0;
};
