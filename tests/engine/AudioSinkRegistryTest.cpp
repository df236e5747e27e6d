#include "engine/AudioSinkRegistry.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    juce::AudioBuffer<float> makeBlock (float value, int channels = 2, int samples = 32)
    {
        juce::AudioBuffer<float> buffer (channels, samples);

        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);

        return buffer;
    }
}

TEST (AudioSinkRegistry, SinkAddedTwiceIsCalledTwiceAndRemovedAtOnce)
{
    SinkCallLog log;
    RecordingSink sink (log, 1), other (log, 2);
    AudioSinkRegistry registry;

    registry.addSink (&sink);
    registry.addSink (&other);
    registry.addSink (&sink);
    registry.addSink (nullptr);
    registry.broadcastAudio (makeBlock (0.5f));

    auto calls = log.snapshot();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].sinkId, 1);
    EXPECT_EQ (calls[1].sinkId, 2);
    EXPECT_EQ (calls[2].sinkId, 1);

    log.clear();
    registry.removeSink (&sink);
    registry.removeSink (&sink); // no longer there: nothing changes
    registry.broadcastAudio (makeBlock (0.5f));
    registry.broadcastTransportState (4.0, true);

    calls = log.snapshot();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].sinkId, 2);
    EXPECT_EQ (calls[1].kind, SinkCall::Kind::transport);
    EXPECT_DOUBLE_EQ (calls[1].value, 4.0);
    EXPECT_TRUE (calls[1].playing);
}

TEST (AudioSinkRegistry, GhostNeedsASidechainAndFollowsTheReferenceSwitch)
{
    SinkCallLog log;
    RecordingSink ghost (log, 7);
    AudioSinkRegistry registry;
    const auto main = makeBlock (0.25f);
    const auto side = makeBlock (-0.75f);

    registry.pushGhost (main, side, true, false); // no ghost sink yet
    registry.setGhostSink (&ghost);
    registry.pushGhost (main, side, false, true);  // no sidechain, reference or not
    registry.pushGhost (main, side, false, false);
    EXPECT_TRUE (log.snapshot().empty());

    registry.pushGhost (main, side, true, false);
    registry.pushGhost (main, side, true, true);
    registry.setGhostSink (nullptr);
    registry.pushGhost (main, side, true, true);

    const auto calls = log.snapshot();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_FLOAT_EQ (calls[0].firstSample, -0.75f);
    EXPECT_FLOAT_EQ (calls[1].firstSample, 0.25f);
}

namespace
{
    // Flags any call that arrives after its owner was told it is unregistered.
    class GuardedSink : public IAudioDataSink
    {
    public:
        void pushAudio (const juce::AudioBuffer<float>&) override { check(); }
        void setSampleRate (double) override { check(); }
        void setTransportState (double, bool) override { check(); }

        std::atomic<bool> unregistered { false };
        std::atomic<int> lateCalls { 0 };
        std::atomic<int> calls { 0 };

    private:
        void check()
        {
            ++calls;

            if (unregistered.load())
                ++lateCalls;
        }
    };
}

TEST (AudioSinkRegistry, NoCallReachesASinkAfterRemoveReturnedWhileAudioRuns)
{
    TalvenorAudioProcessor processor;
    prepareLikeAHost (processor, 48000.0, 64);

    std::atomic<bool> running { true };
    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;

        while (running.load())
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    });

    int totalCalls = 0, totalLate = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + 1500;

    for (int round = 0; round < 2000 && juce::Time::getMillisecondCounter() < deadline; ++round)
    {
        auto sink = std::make_unique<GuardedSink>();
        processor.addAudioDataSink (sink.get());

        while (sink->calls.load() == 0 && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();

        processor.removeAudioDataSink (sink.get());
        sink->unregistered = true;

        for (int spin = 0; spin < 200; ++spin)
            std::this_thread::yield();

        totalCalls += sink->calls.load();
        totalLate += sink->lateCalls.load();
    }

    running = false;
    audioThread.join();

    EXPECT_GT (totalCalls, 0);
    EXPECT_EQ (totalLate, 0);
}
