#pragma once

#include <juce_graphics/juce_graphics.h>

// juce::Graphics::drawImageTransformed on JUCE's software renderer for an image that lands on
// whole device pixels in an opaque colour under a clip of rectangles, row by row: an RGB image
// copied, an ARGB one blended over an ARGB target. The renderer converts or blends every
// pixel through its general loop when the target is ARGB (as an X11 window's surface is);
// the pixels written are the same. [message thread]
class AlignedImageDraw
{
public:
    // False, having drawn nothing, when the context, clip, colour, transform or formats ask
    // for more; the caller then draws the image the usual way.
    static bool draw (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement);

    // Draws the image one way or the other.
    static void drawOrDrawTransformed (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement)
    {
        if (! draw (g, source, placement))
            g.drawImageTransformed (source, placement);
    }
};
