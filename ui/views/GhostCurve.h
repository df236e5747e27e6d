#pragma once

#include "AudioFifo.h"
#include "SpectrumFrameScheduler.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The ghost input of the spectrum analyser: its own FIFO, history rings and frame
// scheduling, and the two curves and paths analysed from it.
struct GhostCurve
{
    AudioFifo fifo { 32768, 1 };
    SpectrumFrameScheduler scheduler;
    std::vector<float> primaryDb, secondaryDb;
    juce::Path primaryPath, secondaryPath;

    // [message thread] Rings of historySize zeros, the scheduler restarted with the given
    // warm-up, both curves fftSize / 2 + 1 values of fill.
    void resize (int fftSize, int historySize, float fill, int warmupSamples);
};
