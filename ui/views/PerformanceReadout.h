#pragma once

#include "engine/PerformanceStats.h"

#include <juce_graphics/juce_graphics.h>

// The two lines of the performance display and their colours, read once from the statistics.
struct PerformanceReadout
{
    static const juce::Colour good;
    static const juce::Colour warning;
    static const juce::Colour overload;

    // Good below 1 ms, warning below 3 ms, overload from 3 ms.
    static juce::Colour averageColour (double averageMs);

    // Good below 25 %, warning below 75 %, overload from 75 %.
    static juce::Colour cpuColour (double cpuPercent);

    static PerformanceReadout of (const PerformanceStats& stats);

    juce::String averageText;
    juce::Colour averageTextColour;
    juce::String cpuText;
    juce::Colour cpuTextColour;
};
