#pragma once

#include "KeptFills.h"

#include <juce_gui_basics/juce_gui_basics.h>

// An icon parsed once from SVG drawn in opaque black, tinted when drawn by replacing the
// colour it was given last time with the one wanted now. [message thread]
class TintedIcon
{
public:
    // Text that is not XML keeps the current icon; XML that is not SVG leaves no icon.
    void setFromSvg (const juce::String& svgText);

    bool isEmpty() const noexcept { return drawable == nullptr; }
    juce::Colour getLastColour() const noexcept { return lastColour; }

    // Tints and draws the icon scaled proportionally and centred into the area.
    void draw (juce::Graphics&, juce::Rectangle<float> area, juce::Colour colour);

private:
    std::unique_ptr<juce::Drawable> drawable;
    KeptFills fills;   // of the drawable's shapes
    juce::Colour lastColour { 0xff000000 };
};
