#pragma once

#include "ui/views/SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A spectrum analyser laid out at a size and a rate, fed with sines tick by tick as the
// processor and the view's timer would feed it.
struct SpectrumAnalyzerRig
{
    static constexpr double rate = 48000.0;
    static constexpr int tickSamples = 768; // 16 ms at 48 kHz

    explicit SpectrumAnalyzerRig (int width = 1100, int height = 600)
    {
        analyzer.stopTimer();
        analyzer.setSize (width, height);
        analyzer.setSampleRate (rate);
        analyzer.timerCallback();
    }

    // One tick after the audio thread delivered one block to each given input.
    void tick (const juce::AudioBuffer<float>* main, const juce::AudioBuffer<float>* ghost = nullptr)
    {
        if (main != nullptr)
            analyzer.pushAudio (*main);

        if (ghost != nullptr)
            analyzer.pushGhostAudio (*ghost);

        analyzer.timerCallback();
    }

    // Sines of the given peak levels (dBFS) on both channels of each input, for a number of
    // ticks; a frequency of 0 leaves that input silent, a negative one leaves it unfed.
    void feed (double mainHz, float mainDb, double ghostHz, float ghostDb, int ticks)
    {
        juce::AudioBuffer<float> main (2, tickSamples), ghost (2, tickSamples);

        for (int t = 0; t < ticks; ++t)
        {
            fill (main, mainHz, mainDb, mainPhase);
            fill (ghost, ghostHz, ghostDb, ghostPhase);
            tick (mainHz >= 0.0 ? &main : nullptr, ghostHz >= 0.0 ? &ghost : nullptr);
        }
    }

    static void fill (juce::AudioBuffer<float>& buffer, double hz, float db, double& phase)
    {
        const auto gain = hz > 0.0 ? std::pow (10.0f, db / 20.0f) : 0.0f;
        const auto step = 2.0 * juce::MathConstants<double>::pi * juce::jmax (0.0, hz) / rate;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto s = gain * (float) std::sin (phase);
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
            phase += step;
        }
    }

    static int peakBin (const std::vector<float>& curve)
    {
        return (int) (std::max_element (curve.begin() + 1, curve.end()) - curve.begin());
    }

    // Component x of a frequency, as the analyser maps it.
    float xOf (float hz) const
    {
        return analyzer.getPlotArea().getX() + analyzer.getDisplayRange().frequencyToX (hz, analyzer.getPlotArea().getWidth());
    }

    float yOf (float db) const
    {
        return analyzer.getPlotArea().getY() + analyzer.getDisplayRange().levelToY (db, analyzer.getPlotArea().getHeight());
    }

    SpectrumAnalyzer analyzer;
    double mainPhase = 0.0, ghostPhase = 0.0;
};
