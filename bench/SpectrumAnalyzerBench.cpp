// Cost of the spectrum view on the message thread: one 16 ms tick with main and ghost input
// at order 13, and one paint with peak hold and ghost on (JUCE's software renderer), then
// with every overlay on as well (four reference lines, a target curve of another FFT length,
// the hover readout and a frequency audition), each in ms of the thread's CPU time and as a
// share of the 16 ms frame the view's timer allows.
#include "ui/views/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int tickSamples = 768;
    constexpr double frameMs = 16.0;

    void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    }

    // An analyser laid out at the size, hold and ghost on, fed until curves and holds exist.
    void prepare (SpectrumAnalyzer& analyzer, int width, int height)
    {
        analyzer.stopTimer();
        analyzer.setSize (width, height);
        analyzer.setSampleRate (sampleRate);
        analyzer.setPeakHold (true);
        analyzer.setGhostVisible (true);
        analyzer.setSmoothingMode (1);

        juce::Random random (1);
        juce::AudioBuffer<float> main (2, tickSamples), ghost (2, tickSamples);

        for (int t = 0; t < 40; ++t)
        {
            fillNoise (main, random);
            fillNoise (ghost, random);
            analyzer.pushAudio (main);
            analyzer.pushGhostAudio (ghost);
            analyzer.timerCallback();
        }
    }

    // Every overlay on: the target saved from the holds at order 12 is drawn at order 13.
    void showOverlays (SpectrumAnalyzer& analyzer, const juce::File& targetFile)
    {
        analyzer.setFftOrder (12);
        prepare (analyzer, analyzer.getWidth(), analyzer.getHeight());
        analyzer.saveTargetCurveToFile (targetFile);
        analyzer.setFftOrder (13);
        prepare (analyzer, analyzer.getWidth(), analyzer.getHeight());
        analyzer.loadTargetCurveFromFile (targetFile);

        for (int row = 0; row < 4; ++row)
            analyzer.setReferenceLineEnabled (row, true);

        const auto plot = analyzer.getPlotArea();
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::Point<float> p, juce::ModifierKeys mods)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &analyzer, &analyzer, now, p, now, 1, false);
        };

        analyzer.mouseMove (event (plot.getCentre(), {}));
        analyzer.mouseDown (event (plot.getCentre().translated (100.0f, 0.0f), juce::ModifierKeys::rightButtonModifier));
        analyzer.mouseMove (event (plot.getCentre(), {}));
    }

    // CPU time of the calling thread: a loaded machine stretches wall time, not this.
    double threadSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    void reportFrameShare (benchmark::State& state, double seconds, double count)
    {
        const auto ms = seconds / count * 1000.0;
        state.counters["ms"] = ms;
        state.counters["frame_percent"] = 100.0 * ms / frameMs;
    }
}

// One tick: 768 new samples on each input; a frame runs on every hop of 2048 samples, so
// the mean covers ticks with and without frames.
static void BM_SpectrumAnalyzerTick (benchmark::State& state)
{
    SpectrumAnalyzer analyzer;
    prepare (analyzer, 1100, 600);

    juce::Random random (2);
    juce::AudioBuffer<float> main (2, tickSamples), ghost (2, tickSamples);
    fillNoise (main, random);
    fillNoise (ghost, random);
    double seconds = 0.0;

    for (auto _ : state)
    {
        analyzer.pushAudio (main);
        analyzer.pushGhostAudio (ghost);

        const auto start = threadSeconds();
        analyzer.timerCallback();
        const auto elapsed = threadSeconds() - start;
        state.SetIterationTime (elapsed);
        seconds += elapsed;
    }

    reportFrameShare (state, seconds, (double) state.iterations());
}

BENCHMARK (BM_SpectrumAnalyzerTick)->UseManualTime()->Unit (benchmark::kMicrosecond);

// One paint of the whole view into an image of its size; the third argument turns every
// overlay on. With the fourth argument 0 the curves stay as they are between paints (the view
// repaints at its timer's rate, faster than frames arrive); with 1 a frame has rebuilt every
// curve before each paint (the frame itself is not counted).
static void BM_SpectrumAnalyzerPaint (benchmark::State& state)
{
    const auto width = (int) state.range (0);
    const auto height = (int) state.range (1);
    const auto newFrameEachPaint = state.range (3) != 0;
    SpectrumAnalyzer analyzer;
    prepare (analyzer, width, height);

    const juce::TemporaryFile target (".json");

    if (state.range (2) != 0)
        showOverlays (analyzer, target.getFile());

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Random random (3);
    juce::AudioBuffer<float> main (2, analyzer.getHopSize()), ghost (2, analyzer.getHopSize());
    double seconds = 0.0;

    for (auto _ : state)
    {
        if (newFrameEachPaint)
        {
            fillNoise (main, random);
            fillNoise (ghost, random);
            analyzer.pushAudio (main);
            analyzer.pushGhostAudio (ghost);
            analyzer.timerCallback();
        }

        const auto start = threadSeconds();
        {
            juce::Graphics g (image);
            analyzer.paintEntireComponent (g, true);
        }
        const auto elapsed = threadSeconds() - start;
        state.SetIterationTime (elapsed);
        seconds += elapsed;
    }

    reportFrameShare (state, seconds, (double) state.iterations());
}

BENCHMARK (BM_SpectrumAnalyzerPaint)
    ->Args ({ 1100, 600, 0, 0 })->Args ({ 2200, 1200, 0, 0 })->Args ({ 1100, 600, 1, 0 })->Args ({ 2200, 1200, 1, 0 })
    ->Args ({ 1100, 600, 0, 1 })->Args ({ 1100, 600, 1, 1 })
    ->UseManualTime()->Unit (benchmark::kMicrosecond);
