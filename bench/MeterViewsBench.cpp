// Cost of one frame of each meter view at its size in the editor: the view's 16 ms tick
// (draining what arrived and analysing it) and a paint of the whole component into an image,
// with no audio arriving and with 16 ms of stereo audio per frame.
//   frame_ms:      tick plus paint, in milliseconds
//   frame_percent: the same as a share of one 16 ms frame
#include "engine/TalvenorAudioProcessor.h"
#include "support/FakeLufsSource.h"
#include "support/StereoNoise.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/PerformanceDisplay.h"
#include "ui/views/StereoMeteringPanel.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr double frameSeconds = 0.016;
    constexpr int samplesPerFrame = 768;   // 16 ms at 48 kHz
    constexpr int noiseFrames = 64;

    enum Feed { idle = 0, withAudio = 1 };

    juce::AudioBuffer<float> wideNoise()
    {
        return wideStereoNoise (samplesPerFrame * noiseFrames, 0.3f, 1);
    }

    // Runs tick-and-paint per iteration and reports the frame counters.
    template <typename View, typename Tick>
    void runFrames (benchmark::State& state, View& view, Tick&& tick)
    {
        juce::Image canvas (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        const auto start = std::chrono::steady_clock::now();

        for (auto _ : state)
        {
            tick();
            juce::Graphics g (canvas);
            view.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (canvas.getPixelAt (0, 0));
        }

        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count()
                             / (double) std::max<benchmark::IterationCount> (1, state.iterations());
        state.counters["frame_ms"] = seconds * 1000.0;
        state.counters["frame_percent"] = 100.0 * seconds / frameSeconds;
    }
}

static void LufsMeterPanelFrame (benchmark::State& state)
{
    FakeLufsSource source;
    LufsMeterPanel panel (source);
    panel.setSize (180, 484);
    panel.stopTimer();

    const auto noise = wideNoise();
    juce::AudioBuffer<float> block (2, samplesPerFrame);
    int frame = 0;

    if (state.range (0) == withAudio)
    {
        source.shortTerm = -12.3f;
        source.integrated = -14.1f;
        source.loudnessRange = 6.2f;
        source.peakToShortTerm = 9.5f;
        source.peakToLoudness = 7.2f;
        source.maxMomentary = -8.4f;
        source.maxShortTerm = -11.0f;
        source.maxPeak = -0.7f;
    }

    runFrames (state, panel, [&]
    {
        if (state.range (0) == withAudio)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, noise, c, (frame % noiseFrames) * samplesPerFrame, samplesPerFrame);

            panel.pushAudio (block);
            source.shortTerm = -12.0f - (float) (frame % 10) * 0.1f;
            ++frame;
        }

        panel.timerCallback();
    });
}

static void StereoMeteringPanelFrame (benchmark::State& state)
{
    StereoMeteringPanel panel;
    panel.setSize (180, 484);
    panel.stopTimer();
    panel.setSampleRate (48000.0);

    const auto noise = wideNoise();
    juce::AudioBuffer<float> block (2, samplesPerFrame);
    int frame = 0;

    // The idle view shows what the last audio left.
    for (int c = 0; c < 2; ++c)
        block.copyFrom (c, 0, noise, c, 0, samplesPerFrame);

    panel.pushAudio (block);
    panel.timerCallback();

    runFrames (state, panel, [&]
    {
        if (state.range (0) == withAudio)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, noise, c, (frame % noiseFrames) * samplesPerFrame, samplesPerFrame);

            panel.pushAudio (block);
            ++frame;
        }

        panel.timerCallback();
    });
}

static void PerformanceDisplayFrame (benchmark::State& state)
{
    TalvenorAudioProcessor processor;
    PerformanceDisplay display;
    display.setSize (120, 34);
    display.setProcessor (&processor);
    display.stopTimer();

    runFrames (state, display, [&]
    {
        // With audio the statistics move between paints, as the audio thread moves them.
        if (state.range (0) == withAudio)
            processor.performanceStats.update (0.4, 16.0);

        display.timerCallback();
    });
}

BENCHMARK (LufsMeterPanelFrame)->Arg (idle)->Arg (withAudio)->Unit (benchmark::kMicrosecond);
BENCHMARK (StereoMeteringPanelFrame)->Arg (idle)->Arg (withAudio)->Unit (benchmark::kMicrosecond);
BENCHMARK (PerformanceDisplayFrame)->Arg (idle)->Arg (withAudio)->Unit (benchmark::kMicrosecond);
