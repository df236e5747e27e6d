// Cost of the oscilloscope on the message thread at its longest window ("8bar", 120 bpm,
// 48 kHz: 768000 display samples) while the host plays:
//   ms_per_tick:   one 16 ms tick (768 new samples, analysis and the columns it redraws)
//   frame_percent: that as a share of the 16 ms between two ticks
// for mid/side (redrawn from the window start each tick) and the tonal/transient split
// (incremental), with spectral colouring off and on; a paint (two images blitted, cursor,
// badge); the worst tick, the first after colouring is switched on with the cursor near the
// window's end (hue catch-up, spread over ticks); and one hue (one 2048-point transform).
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectralCentroid.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int tickSamples = 768;
    constexpr double frameMs = 16.0;
    constexpr double beatsPerSample = 120.0 / 60.0 / sampleRate;

    // A view in an editor-sized window, "8bar" at 120 bpm, its history filled, the host about
    // to play at startBeat.
    struct PlayingScope
    {
        PlayingScope (int channelMode, bool colouring, double startBeat)
            : block (2, tickSamples), image (juce::Image::ARGB, 1022, 450, true), ppq (startBeat)
        {
            view.setSize (1022, 450);
            view.setVisible (true);
            view.setSampleRate (sampleRate);
            view.timerCallback();
            view.setTimeDivision (7);
            view.setChannelMode (channelMode);
            view.setSpectralColouring (colouring);

            // Before the host plays: the history fills, the view sweeps.
            juce::AudioBuffer<float> fill (2, 4096);
            for (int done = 0; done < 800000; done += 4096)
            {
                render (fill, done);
                view.pushAudio (fill);
                view.timerCallback();
            }

            paint();
        }

        void render (juce::AudioBuffer<float>& buffer, juce::int64 start)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto t = (double) (start + i) / sampleRate;
                const auto bass = 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t);
                const auto tone = 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 880.0 * t);
                buffer.setSample (0, i, (float) (bass + tone));
                buffer.setSample (1, i, (float) (bass - tone));
            }
        }

        // One block from the audio thread, then the view's tick.
        void tick()
        {
            render (block, played);
            played += tickSamples;
            ppq += tickSamples * beatsPerSample;
            view.pushAudio (block);
            view.setTransportState (ppq, true);
            view.timerCallback();
        }

        void paint()
        {
            juce::Graphics g (image);
            view.paint (g);
        }

        OscilloscopeView view;
        juce::AudioBuffer<float> block;
        juce::Image image;
        double ppq;
        juce::int64 played = 0;
    };

    void reportPerTick (benchmark::State& state, double seconds, double count)
    {
        const auto ms = seconds / count * 1000.0;
        state.counters["ms_per_tick"] = ms;
        state.counters["frame_percent"] = 100.0 * ms / frameMs;
    }

    double secondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

// Args: channel mode (0 M/S, 2 TRN), colouring (0, 1).
static void BM_OscilloscopeTickWhilePlaying (benchmark::State& state)
{
    PlayingScope scope ((int) state.range (0), state.range (1) != 0, 0.0);
    double seconds = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        scope.tick();
        seconds += secondsSince (start);

        // The view paints after every tick on screen; not counted here.
        state.PauseTiming();
        scope.paint();
        state.ResumeTiming();
    }

    reportPerTick (state, seconds, (double) state.iterations());
}

BENCHMARK (BM_OscilloscopeTickWhilePlaying)
    ->ArgsProduct ({ { 0, 2 }, { 0, 1 } })
    ->ArgNames ({ "mode", "colouring" })
    ->Unit (benchmark::kMillisecond);

static void BM_OscilloscopePaint (benchmark::State& state)
{
    PlayingScope scope ((int) state.range (0), state.range (1) != 0, 0.0);

    for (int i = 0; i < 200; ++i)
        scope.tick();

    scope.paint();
    double seconds = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        scope.paint();
        seconds += secondsSince (start);
    }

    const auto ms = seconds / (double) state.iterations() * 1000.0;
    state.counters["ms_per_paint"] = ms;
    state.counters["frame_percent"] = 100.0 * ms / frameMs;
}

BENCHMARK (BM_OscilloscopePaint)
    ->ArgsProduct ({ { 0, 2 }, { 0, 1 } })
    ->ArgNames ({ "mode", "colouring" })
    ->Unit (benchmark::kMillisecond);

// The cursor at 31.7 of 32 beats; each iteration first takes the hues back to none (a tempo
// nudge resizes the window), then times the tick after colouring is switched on.
static void BM_OscilloscopeWorstTickAfterColouringOn (benchmark::State& state)
{
    PlayingScope scope ((int) state.range (0), false, 31.7 - 2.0 * tickSamples * beatsPerSample);
    double seconds = 0.0, worst = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        scope.view.setSpectralColouring (false);
        scope.view.setBpm (120.5);
        scope.tick();
        scope.view.setBpm (120.0);
        scope.ppq -= tickSamples * beatsPerSample;
        scope.tick();
        scope.paint();
        scope.view.setSpectralColouring (true);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        scope.tick();
        const auto elapsed = secondsSince (start);
        seconds += elapsed;
        worst = std::max (worst, elapsed);

        state.PauseTiming();
        scope.paint();
        scope.ppq -= 2.0 * tickSamples * beatsPerSample;
        state.ResumeTiming();
    }

    reportPerTick (state, seconds, (double) state.iterations());
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["cursor"] = scope.view.getWritePosition();
}

BENCHMARK (BM_OscilloscopeWorstTickAfterColouringOn)
    ->Arg (0)->Arg (2)
    ->ArgName ("mode")
    ->Unit (benchmark::kMillisecond);

// One hue: 2048 windowed samples, one transform, the centroid. Without the spreading, a
// late switch in an "8bar" window would cost 2 x 1500 of these in one tick.
static void BM_SpectralCentroidHue (benchmark::State& state)
{
    SpectralCentroid centroid;
    std::vector<float> trace (8192);

    for (size_t i = 0; i < trace.size(); ++i)
        trace[i] = (float) std::sin (0.13 * (double) i);

    for (auto _ : state)
        benchmark::DoNotOptimize (centroid.computeHue (trace.data(), 8192, 4096, sampleRate));
}

BENCHMARK (BM_SpectralCentroidHue)->Unit (benchmark::kMicrosecond);
