#pragma once

#include "CurveElements.h"
#include "ui/toolkit/ScanlineCoverage.h"
#include "ui/toolkit/StrokeOutline.h"

#include <vector>

// Brings a kept stroke coverage from one version of an open curve to the next where the two
// differ in a few places (a peak hold rising in a few columns): only the columns where the
// outline changed are built again, each from the outline of the stretch of curve around them,
// and spliced into the coverage, which then holds what a build from the whole new outline
// would. [message thread]
class StrokePatch
{
public:
    // False, leaving the coverage as it was, when the two curves do not have as many elements,
    // too much changed for a patch to pay, or the transform is more than a scale and
    // an offset. The coverage must have been built from the stroke of the first curve under
    // this transform; accuracy is the stroke's flattening accuracy.
    bool apply (ScanlineCoverage& coverage, const CurveElements& before, const CurveElements& after,
                const juce::PathStrokeType& type, float accuracy, const juce::AffineTransform& transform);

private:
    struct Strip
    {
        int x0, x1;
    };

    // Where, in x, the stroke of elements first to last of the curve reaches.
    juce::Range<float> outlineReach (const CurveElements& curve, int first, int last,
                                     const juce::PathStrokeType& type, float accuracy);

    // The strips, in x order; false when there are none or too many for a patch to pay.
    bool findStrips (const CurveElements& before, const CurveElements& after, const juce::PathStrokeType& type,
                     float accuracy, const juce::AffineTransform& transform, juce::Rectangle<int> bounds, float reach);

    bool straysMeet (const ScanlineCoverage& coverage, float reach) const;

    std::vector<Strip> strips;
    std::vector<ScanlineCoverage> patchCoverages;
    std::vector<ScanlineCoverage::Patch> patches;
    juce::Path stretch, outline;
    StrokeOutline outlineLines;   // the outline as lines, for the strokes it follows
};
