#pragma once

#include "ui/toolkit/ScanlineCoverage.h"

// A fill whose coverage is kept between paints: a curve that has not changed since the last
// paint (a redraw for one curve leaves the others as they were) is filled from the kept
// coverage. The pixels are those of juce::Graphics::fillPath. [message thread]
class CachedFill
{
public:
    // Fills the path in the current colour or gradient, as juce::Graphics::fillPath does.
    void fill (juce::Graphics& g, const juce::Path& path);

    // The same with a vertical ramp as the fill (see VerticalRampFill).
    void fillWithRamp (juce::Graphics& g, const juce::Path& path);

private:
    void follow (const juce::Path& path);

    juce::Path source;   // the path the coverage was built from
    ScanlineCoverage coverage;
};
