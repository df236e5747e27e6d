#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A view fed by the processor's audio thread.
class IAudioDataSink
{
public:
    virtual ~IAudioDataSink() = default;

    // [audio thread] One block of the main input, as the views are to show it.
    virtual void pushAudio (const juce::AudioBuffer<float>& buffer) = 0;

    // The rate of the blocks that follow.
    virtual void setSampleRate (double sampleRate) = 0;

    // [audio thread] Beat position at the end of the block, and whether the host plays.
    virtual void setTransportState (double beatPosition, bool isPlaying)
    {
        juce::ignoreUnused (beatPosition, isPlaying);
    }
};
