#include "ui/views/AudioVisualizerBase.h"

#include "engine/IAudioDataSink.h"
#include "support/AllocationCounter.h"
#include "support/RepaintLog.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    // A view as the editor builds them: the base first, the sink interface second.
    class TestView : public AudioVisualizerBase,
                     public IAudioDataSink
    {
    public:
        TestView (int fifoSize, int historySize) : AudioVisualizerBase (fifoSize, historySize)
        {
            setSize (100, 50);
            setVisible (true);
            setCachedComponentImage (new RepaintLog (repaints));
            repaints.clear();
        }

        ~TestView() override { setCachedComponentImage (nullptr); }

        void pushAudio (const juce::AudioBuffer<float>& buffer) override { AudioVisualizerBase::pushAudio (buffer); }
        void setSampleRate (double rate) override                       { AudioVisualizerBase::setSampleRate (rate); }

        void processNewData (int n) override
        {
            analysed.push_back (n);
            repaintRequested = repaintRequested || requestRepaintOnce;
            requestRepaintOnce = false;
        }

        void sampleRateChanged() override { rateChanges.push_back (currentSampleRate); }

        const AudioFifo& getFifo() const { return fifo; }
        double getCurrentRate() const    { return currentSampleRate; }

        std::vector<int> analysed;
        std::vector<double> rateChanges;
        bool requestRepaintOnce = false;
        std::vector<juce::Rectangle<int>> repaints;
    };

    juce::AudioBuffer<float> numberedBlock (int channels, int samples)
    {
        juce::AudioBuffer<float> buffer (channels, samples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, (float) (c * 1000 + i));

        return buffer;
    }
}

TEST (AudioVisualizerBase, StartsWithRate44100AndASixteenMillisecondTimer)
{
    TestView view (8192, 1024);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 16);
    EXPECT_EQ (view.getCurrentRate(), 44100.0);
}

TEST (AudioVisualizerBase, ChannelsReachTheFifoAsTheBlockHasThem)
{
    struct Case { int channels; float rightOffset; };

    // Mono shows as identical channels; beyond two, only channels 0 and 1 count.
    for (const auto c : { Case { 1, 0.0f }, Case { 2, 1000.0f }, Case { 6, 1000.0f } })
    {
        SCOPED_TRACE (c.channels);
        TestView view (8192, 1024);
        view.pushAudio (numberedBlock (c.channels, 10));
        view.timerCallback();

        const auto& fifo = view.getFifo();
        ASSERT_EQ (view.analysed, std::vector<int> { 10 });

        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (fifo.getHistoryLeft()[(size_t) i], (float) i);
            EXPECT_EQ (fifo.getHistoryRight()[(size_t) i], (float) i + c.rightOffset);
        }
    }
}

TEST (AudioVisualizerBase, EmptyBlocksChangeNothingAndCauseNoRepaint)
{
    TestView view (8192, 1024);
    view.pushAudio (juce::AudioBuffer<float> (2, 0));
    view.pushAudio (juce::AudioBuffer<float> (0, 512));
    view.timerCallback();

    EXPECT_EQ (view.analysed, std::vector<int> { 0 });
    EXPECT_EQ (view.repaints.size(), 0u);
    EXPECT_EQ (view.getFifo().getHistoryWriteIndex(), 0);
}

TEST (AudioVisualizerBase, TickRepaintsOnlyForNewSamplesANewRateOrARequest)
{
    TestView view (8192, 1024);

    view.timerCallback();
    EXPECT_EQ (view.repaints.size(), 0u);

    view.pushAudio (numberedBlock (2, 300));
    view.timerCallback();
    EXPECT_EQ (view.repaints.size(), 1u);

    view.timerCallback();
    EXPECT_EQ (view.repaints.size(), 1u);

    view.requestRepaintOnce = true;
    view.timerCallback();
    EXPECT_EQ (view.repaints.size(), 2u);

    // The request is cleared by the repaint.
    view.timerCallback();
    EXPECT_EQ (view.repaints.size(), 2u);

    view.setSampleRate (48000.0);
    view.timerCallback();
    EXPECT_EQ (view.repaints.size(), 3u);

    // Analysis runs on every tick, also without new samples.
    EXPECT_EQ (view.analysed, (std::vector<int> { 0, 300, 0, 0, 0, 0 }));
}

TEST (AudioVisualizerBase, RatesHandedOverBetweenTicksCollapseIntoTheLast)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Case { std::vector<double> stored; std::vector<double> notified; double current; };

    const Case cases[] = {
        { { 48000.0, 96000.0 }, { 96000.0 }, 96000.0 },
        { { 0.0 }, {}, 44100.0 },
        { { 48000.0, 0.0 }, {}, 44100.0 },
        { { -48000.0 }, {}, 44100.0 },
        { { 22050.0 }, { 22050.0 }, 22050.0 },
        // Rates that are not finite or not plausible are ignored, also after a good one.
        { { inf }, {}, 44100.0 },
        { { -inf }, {}, 44100.0 },
        { { nan }, {}, 44100.0 },
        { { 1.0e-300 }, {}, 44100.0 },
        { { 999.0 }, {}, 44100.0 },
        { { 1.0e6 + 1.0 }, {}, 44100.0 },
        { { 48000.0, inf }, { 48000.0 }, 48000.0 },
        { { 48000.0, nan }, { 48000.0 }, 48000.0 },
        { { 48000.0, 1.0e-300 }, { 48000.0 }, 48000.0 },
        { { 1000.0 }, { 1000.0 }, 1000.0 },
        { { 1.0e6 }, { 1.0e6 }, 1.0e6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stored.size() << " rates, the last " << c.stored.back());
        TestView view (8192, 1024);

        for (const auto rate : c.stored)
            view.setSampleRate (rate);

        view.timerCallback();
        view.timerCallback();

        EXPECT_EQ (view.rateChanges, c.notified);
        EXPECT_EQ (view.getCurrentRate(), c.current);
        EXPECT_EQ (view.repaints.size(), c.notified.empty() ? 0u : 1u);
    }
}

TEST (AudioVisualizerBase, PushAllocatesNothing)
{
    TestView view (8192, 1024);
    const auto stereo = numberedBlock (2, 512);
    const auto mono = numberedBlock (1, 17);
    const auto wide = numberedBlock (6, 4096);
    IAudioDataSink& sink = view;

    ScopedAllocationCount count;
    sink.pushAudio (stereo);
    sink.pushAudio (mono);
    sink.pushAudio (wide);
    sink.setSampleRate (48000.0);

    EXPECT_EQ (count.allocations(), 0u);
}
