#pragma once

#include "ui/views/AudioFifo.h"
#include "ui/views/SpectrumFrameScheduler.h"
#include "ui/views/SpectrumProcessor.h"

#include <cmath>
#include <functional>
#include <vector>

// The spectrum analyser's analysis road without its component: FIFO, history rings,
// frame scheduling and the frame engine, dimensioned as the analyser does on an order change.
struct SpectrumRig
{
    SpectrumRig (int order, int overlapFactor, double sampleRate, float floorDb)
    {
        processor.setFftOrder (order, floorDb);
        processor.setSampleRate (sampleRate);
        processor.setDecay (0.95f);

        const auto n = processor.getFftSize();
        fifo.resizeHistory (SpectrumFrameScheduler::historySizeFor (n, 2 * n));
        fifo.resetFifo (2 * n);
        scheduler.setHopSize (SpectrumFrameScheduler::hopSizeFor (n, overlapFactor));
        scheduler.restart (n);

        primary.assign ((size_t) processor.getNumBins(), floorDb);
        secondary = primary;
    }

    // One view tick after the audio thread delivered this block; returns the frames run.
    int tick (const float* left, const float* right, int numSamples)
    {
        fifo.push (left, right, numSamples);
        const auto pulled = fifo.pullToHistory();

        return scheduler.schedule (pulled, fifo.getHistoryWriteIndex(), fifo.getHistorySize(),
                                   processor.getFftSize(), [this] (int start)
                                   {
                                       processor.processFrame (fifo.getHistoryLeft(), fifo.getHistoryRight(),
                                                               start, primary, secondary);
                                       if (onFrame)
                                           onFrame();
                                   });
    }

    AudioFifo fifo { 32768, 1 };
    SpectrumFrameScheduler scheduler;
    SpectrumProcessor processor;
    std::vector<float> primary, secondary;
    std::function<void()> onFrame;
};

// A continuous sine, block after block.
struct SineSource
{
    SineSource (double frequency, double sampleRate, float amplitude = 1.0f)
        : increment (2.0 * 3.14159265358979323846 * frequency / sampleRate), gain (amplitude) {}

    void fill (std::vector<float>& block)
    {
        for (auto& s : block)
        {
            s = gain * (float) std::sin (phase);
            phase += increment;
        }
    }

    double phase = 0.0, increment;
    float gain;
};
