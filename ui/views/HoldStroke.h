#pragma once

#include "CachedStroke.h"

// A peak-hold curve's look: three strokes of widths 5, 2.5 and 1 with rising opacity (a soft
// glow under a thin core), mitered joints and flat ends, in the pair colour lightened
// towards white. The outlines are kept between paints. [message thread]
class HoldStroke
{
public:
    void paint (juce::Graphics& g, const juce::Path& path, juce::Colour pairColour);

private:
    static juce::PathStrokeType strokeOf (float width)
    {
        return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    }

    CachedStroke wide { strokeOf (5.0f) }, middle { strokeOf (2.5f) }, core { strokeOf (1.0f) };
};
