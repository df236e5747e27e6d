#pragma once

#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/views/ColumnMapping.h"
#include "ui/views/OscilloscopeView.h"

#include "support/ComponentSnapshot.h"

#include <cmath>
#include <functional>
#include <vector>

// An oscilloscope as the editor shows it (visible, its look-and-feel, 48 kHz), fed the way
// the processor and the view's timer do: a block from the audio thread, then a tick.
// The default size gives a plot of 960 x 400 pixels at (40, 24).
struct ScopeRig
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int plotWidth = 960;
    static constexpr int plotHeight = 400;
    static constexpr int plotX = 40;
    static constexpr int plotY = 24;

    explicit ScopeRig (int width = plotWidth + 62, int height = plotHeight + 50)
    {
        view.setLookAndFeel (&lookAndFeel);
        view.setSize (width, height);
        view.setVisible (true);
        view.setSampleRate (sampleRate);
        view.timerCallback();
    }

    ~ScopeRig() { view.setLookAndFeel (nullptr); }

    // Sample n of the signal for the left and the right channel.
    using Signal = std::function<std::pair<float, float> (juce::int64 n)>;

    // Feeds numSamples of the signal from sample position `played` on, in blocks with a tick
    // after each; the transport state, when given, is set before each tick as the audio
    // thread would at the block's end.
    void feed (const Signal& signal, int numSamples, int blockSize = 1024,
               const std::function<void (juce::int64 endPosition)>& beforeTick = {})
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int done = 0; done < numSamples;)
        {
            const auto n = std::min (blockSize, numSamples - done);
            block.setSize (2, n, false, false, true);

            for (int i = 0; i < n; ++i)
            {
                const auto [l, r] = signal (played + i);
                block.setSample (0, i, l);
                block.setSample (1, i, r);
            }

            view.pushAudio (block);
            played += n;
            done += n;

            if (beforeTick)
                beforeTick (played);

            view.timerCallback();
        }
    }

    // Feeds while the host plays at the given tempo, its position following the samples.
    void feedPlaying (const Signal& signal, int numSamples, double startPpq, double bpm = 120.0)
    {
        const auto startSample = played;
        feed (signal, numSamples, 1024, [&] (juce::int64 end)
        {
            view.setTransportState (startPpq + (double) (end - startSample) / sampleRate * bpm / 60.0, true);
        });
    }

    juce::Image snapshot() { return snapshotOf (view); }

    // The column the cursor line stands in, in component pixels.
    int cursorColumn() const
    {
        const ColumnMapping mapping (view.getDisplayCount(), view.getZoom(), view.getScrollOffset(), plotWidth);
        const auto x = mapping.cursorX (view.getWritePosition(), (float) plotWidth);
        return x.has_value() ? plotX + (int) *x : -1;
    }

    static Signal sine (double hz, float amplitude, double phase = 0.0)
    {
        return [=] (juce::int64 n)
        {
            const auto v = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) n / sampleRate + phase);
            return std::pair<float, float> { v, v };
        };
    }

    static Signal silence()
    {
        return [] (juce::int64) { return std::pair<float, float> { 0.0f, 0.0f }; };
    }

    TalvenorLookAndFeel lookAndFeel;
    OscilloscopeView view;
    juce::int64 played = 0;
};
