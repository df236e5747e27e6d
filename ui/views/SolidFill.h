#pragma once

#include <juce_graphics/juce_graphics.h>

// juce::Graphics::fillAll with a colour on JUCE's software renderer under a clip of
// rectangles, row by row: an opaque colour written, a see-through one blended sixteen bytes at
// a time where the renderer goes pixel by pixel. The pixels written are the same.
// [message thread]
class SolidFill
{
public:
    // False, having drawn nothing, where the caller must fill the usual way (a clip of another
    // shape, another renderer or pixel format).
    static bool fillAll (juce::Graphics& g, juce::Colour colour);

    // Fills the clip with the colour one way or the other.
    static void fillAllOrDraw (juce::Graphics& g, juce::Colour colour)
    {
        if (! fillAll (g, colour))
            g.fillAll (colour);
    }
};
