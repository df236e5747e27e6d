#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws an opaque RGB image into a software-rendered context as
// juce::Graphics::drawImageTransformed does when the image lands on whole device pixels in an
// opaque colour under a rectangular clip, copying rows directly. The software renderer
// converts every pixel through its general blending loop when the target is ARGB (as an
// X11 window's surface is); the pixels written are the same. [message thread]
class OpaqueImageCopy
{
public:
    // False, having drawn nothing, when the context, clip, colour, transform or formats ask
    // for more than a copy; the caller then draws the image the usual way.
    static bool draw (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement);
};
