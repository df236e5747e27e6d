#pragma once

#include "engine/IAudioDataSink.h"
#include "engine/IGhostDataSink.h"

#include <array>
#include <atomic>
#include <vector>

// What the audio thread did to a sink, in order, across every sink that shares one log.
// Records into fixed storage so that it allocates nothing on the audio thread.
struct SinkCall
{
    enum class Kind { audio, transport, ghost, sampleRate };

    int sinkId = 0;
    Kind kind = Kind::audio;
    float firstSample = 0.0f;  // channel 0, sample 0 of the block seen
    int numChannels = 0;
    int numSamples = 0;
    double value = 0.0;        // beat position or sample rate
    bool playing = false;
};

class SinkCallLog
{
public:
    void add (const SinkCall& call)
    {
        const auto index = count.fetch_add (1);

        if (index < (int) calls.size())
            calls[(size_t) index] = call;
    }

    std::vector<SinkCall> snapshot() const
    {
        const auto n = std::min (count.load(), (int) calls.size());
        return { calls.begin(), calls.begin() + n };
    }

    void clear() { count = 0; }

private:
    std::array<SinkCall, 256> calls {};
    std::atomic<int> count { 0 };
};

class RecordingSink : public IAudioDataSink,
                      public IGhostDataSink
{
public:
    RecordingSink (SinkCallLog& logToUse, int id) : log (logToUse), sinkId (id) {}

    void pushAudio (const juce::AudioBuffer<float>& buffer) override { record (SinkCall::Kind::audio, buffer); }
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override { record (SinkCall::Kind::ghost, buffer); }

    void setSampleRate (double rate) override
    {
        SinkCall call;
        call.sinkId = sinkId;
        call.kind = SinkCall::Kind::sampleRate;
        call.value = rate;
        log.add (call);
    }

    void setTransportState (double beat, bool isPlaying) override
    {
        SinkCall call;
        call.sinkId = sinkId;
        call.kind = SinkCall::Kind::transport;
        call.value = beat;
        call.playing = isPlaying;
        log.add (call);
    }

private:
    void record (SinkCall::Kind kind, const juce::AudioBuffer<float>& buffer)
    {
        SinkCall call;
        call.sinkId = sinkId;
        call.kind = kind;
        call.numChannels = buffer.getNumChannels();
        call.numSamples = buffer.getNumSamples();
        call.firstSample = buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0 ? buffer.getSample (0, 0) : 0.0f;
        log.add (call);
    }

    SinkCallLog& log;
    int sinkId;
};
