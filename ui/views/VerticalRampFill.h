#pragma once

#include "ui/toolkit/ScanlineCoverage.h"

// Fills a path with a vertical linear colour ramp as juce::Graphics::fillPath does into an RGB
// image of JUCE's software renderer: the same coverage and colours, but every row blended
// with its one colour in a plain loop, where the renderer looks the colour up and steps
// through the row pixel by pixel in its general gradient filler. The pixels are the same.
// [message thread]
class VerticalRampFill
{
public:
    // False, having drawn nothing, when the context is not a software renderer drawing into a
    // packed RGB image, or its fill is not a linear ramp that runs straight down in device
    // space; the caller then fills the usual way. The coverage is built in the given storage
    // when the clip is one rectangle, or with reuse taken from it as CoverageFill::build does.
    static bool fillPath (juce::Graphics& g, const juce::Path& path, ScanlineCoverage& coverage, bool reuse = false);
};
