#pragma once

#include "MeterColours.h"

// How the loudness panel writes and colours a reading. A value at or below noReading stands
// for "nothing measured yet" (the meter's floor is -100).
class LufsValueRules
{
public:
    static constexpr float noReading = -99.5f;

    static bool hasReading (float value) noexcept   { return value > noReading; }

    // "--" without a reading, else one digit after the point.
    static juce::String formatValue (float value);

    // Short-term, integrated and maximum loudness: red from -1, orange from -8, green from -23.
    static juce::Colour loudnessColour (float value);

    // Peak-to-loudness differences: red below 4, orange below 8, green from 8.
    static juce::Colour rangeColour (float value);

    // Sample peak: red from 0, orange from -1, green below.
    static juce::Colour peakColour (float value);
};
