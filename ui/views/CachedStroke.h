#pragma once

#include "CurveElements.h"
#include "ui/toolkit/ScanlineCoverage.h"
#include "ui/toolkit/StrokeOutline.h"
#include "StrokePatch.h"

// A stroke whose outline and the outline's coverage are kept between paints. The software
// renderer strokes a path by building its outline and filling that; a curve that has not
// changed since the last paint (the display repaints more often than the analysis rebuilds
// curves, and a redraw for one curve leaves the others as they were) is filled from the kept
// coverage, and an open curve that changed in a few places only (a peak hold rising) has its
// coverage patched where the outline moved. The pixels are those of
// juce::Graphics::strokePath. [message thread]
class CachedStroke
{
public:
    explicit CachedStroke (juce::PathStrokeType strokeType);

    // Strokes the path in the current colour or fill, as juce::Graphics::strokePath does.
    void stroke (juce::Graphics& g, const juce::Path& path);

private:
    bool isBuiltFor (const juce::Path& path, float scale) const;
    bool patch (juce::Graphics& g, const juce::Path& path, float scale);
    bool buildFromLines (juce::Graphics& g, const juce::Path& path, float scale);

    juce::PathStrokeType type;
    juce::Path source;   // the path the coverage was built from
    juce::Path outline;  // its outline, unless outlineIsBehind
    StrokeOutline outlineLines;   // the outline as lines, for building a new coverage
    ScanlineCoverage coverage;   // of the outline, while the clip and transform stay
    float builtScale = 0.0f;
    bool built = false, outlineIsBehind = false;

    CurveElements sourceElements, newElements;   // source's, when it is an open curve
    StrokePatch patcher;
};
