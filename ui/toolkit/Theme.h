#pragma once

#include <juce_graphics/juce_graphics.h>

// The process-wide colour set. Painting code reads these variables when it paints;
// setTheme rewrites them and notifies nobody. [message thread]
namespace Theme
{
    struct Palette
    {
        juce::Colour background, panel, surface, border, grid;
        juce::Colour accent, traceSecondary, accentBlue, referencePrimary, referenceSecondary;
        juce::Colour textBright, text, textDim, textMuted;
        juce::Colour buttonBackground, textTitle, textSoft, marker;
    };

    enum Index
    {
        dark = 0,
        light = 1,
        balanced = 2
    };

    const Palette& darkPalette();
    const Palette& lightPalette();
    const Palette& balancedPalette();

    // The palette setTheme copies for an index: Light for 1, Balanced for 2, Dark otherwise.
    const Palette& paletteFor (int index);

    // Stores the index as given, then copies the palette it selects into the variables below.
    void setTheme (int index);

    extern int current;

    extern juce::Colour background, panel, surface, border, grid;
    extern juce::Colour accent, traceSecondary, accentBlue, referencePrimary, referenceSecondary;
    extern juce::Colour textBright, text, textDim, textMuted;
    extern juce::Colour buttonBackground, textTitle, textSoft, marker;
}
