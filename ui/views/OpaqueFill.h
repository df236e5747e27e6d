#pragma once

#include <juce_graphics/juce_graphics.h>

// juce::Graphics::fillAll with an opaque colour on JUCE's software renderer under a clip of
// rectangles, writing whole rows at once where the renderer sets pixel by pixel. The pixels
// written are the same. [message thread]
class OpaqueFill
{
public:
    // False, having drawn nothing, where the caller must fill the usual way (a see-through
    // colour, a clip of another shape, another renderer or pixel format).
    static bool fillAll (juce::Graphics& g, juce::Colour colour);

    // Fills the clip with the colour one way or the other.
    static void fillAllOrDraw (juce::Graphics& g, juce::Colour colour)
    {
        if (! fillAll (g, colour))
            g.fillAll (colour);
    }
};
