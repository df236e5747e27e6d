#include "AudioSinkRegistry.h"

#include <algorithm>

AudioSinkRegistry::AudioSinkRegistry()
{
    sinks.reserve (reservedSinks);
}

void AudioSinkRegistry::addSink (IAudioDataSink* sink)
{
    if (sink == nullptr)
        return;

    const juce::SpinLock::ScopedLockType hold (lock);
    sinks.push_back (sink);
}

void AudioSinkRegistry::removeSink (IAudioDataSink* sink)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    sinks.erase (std::remove (sinks.begin(), sinks.end(), sink), sinks.end());
}

void AudioSinkRegistry::setGhostSink (IGhostDataSink* sink)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    ghost.exchange (sink);
}

void AudioSinkRegistry::broadcastSampleRate (double sampleRate)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    for (auto* sink : sinks)
        sink->setSampleRate (sampleRate);
}

void AudioSinkRegistry::broadcastAudio (const juce::AudioBuffer<float>& buffer)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    for (auto* sink : sinks)
        sink->pushAudio (buffer);
}

void AudioSinkRegistry::broadcastTransportState (double beatPosition, bool isPlaying)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    for (auto* sink : sinks)
        sink->setTransportState (beatPosition, isPlaying);
}

void AudioSinkRegistry::pushGhost (const juce::AudioBuffer<float>& mainInput,
                                   const juce::AudioBuffer<float>& sidechain,
                                   bool sidechainPresent,
                                   bool referenceActive)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    auto* sink = ghost.load();

    if (sink == nullptr || ! sidechainPresent)
        return;

    sink->pushGhostAudio (referenceActive ? mainInput : sidechain);
}
