#pragma once

#include "IAudioDataSink.h"
#include "IGhostDataSink.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// The processor's list of analysis sinks. Every access holds the one spin lock, so once
// removeSink or setGhostSink (nullptr) has returned, the audio thread no longer calls
// that sink and its owner may destroy it. The registry owns no sink.
class AudioSinkRegistry
{
public:
    AudioSinkRegistry();

    // [message thread]
    void addSink (IAudioDataSink* sink);
    void removeSink (IAudioDataSink* sink);
    void setGhostSink (IGhostDataSink* sink);
    void broadcastSampleRate (double sampleRate);

    // [audio thread]
    void broadcastAudio (const juce::AudioBuffer<float>& buffer);
    void broadcastTransportState (double beatPosition, bool isPlaying);
    void pushGhost (const juce::AudioBuffer<float>& mainInput,
                    const juce::AudioBuffer<float>& sidechain,
                    bool sidechainPresent,
                    bool referenceActive);

    static constexpr size_t reservedSinks = 8;

private:
    juce::SpinLock lock;
    std::vector<IAudioDataSink*> sinks;
    std::atomic<IGhostDataSink*> ghost { nullptr };

    JUCE_DECLARE_NON_COPYABLE (AudioSinkRegistry)
};
