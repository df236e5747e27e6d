#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// One of the spectrum's reference slope lines: a straight line on the log-frequency axis
// through anchorDb at 1 kHz. Only enabled, anchorDb, colour and label change after construction.
struct ReferenceLine
{
    float slope = 0.0f;        // dB per octave, fixed per row
    float anchorDb = 0.0f;     // level at 1000 Hz
    juce::Colour colour;
    juce::String label;        // legend text; empty for no legend entry
    bool enabled = false;

    static constexpr int numRows = 4;

    // "Flat", "Pink", "Beige" and "Brown", all off.
    static std::array<ReferenceLine, numRows> defaultRows();
};
