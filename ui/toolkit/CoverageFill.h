#pragma once

#include "ScanlineCoverage.h"
#include "SoftwareRendererAccess.h"
#include "StrokeOutline.h"

#include <optional>

// juce::Graphics::fillPath on JUCE's software renderer, with the coverage built in a kept
// ScanlineCoverage instead of a new juce::EdgeTable, then filled by the renderer's own fillers:
// the same pixels. Taken only while the clip is one rectangle, as it is when a view draws
// into its own image. [message thread]
class CoverageFill
{
public:
    enum class Shape
    {
        declined,   // not a software renderer, or a clip this does not handle: nothing built
        empty,      // nothing would be drawn
        built       // coverage holds what the renderer would fill
    };

    // The coverage that fillPath would fill under the state's transform and clip. With reuse,
    // a coverage still built for the same clip and transform is taken as it is: the caller
    // forgets it whenever the path changes.
    static Shape build (SoftwareRendererAccess::State& state, const juce::Path& path, ScanlineCoverage& coverage,
                        bool reuse = false);

    // As build, for the outline that type.createStrokedPath (source, {}, extraAccuracy) gives
    // (a stroke StrokeOutline handles), without building that outline as a path.
    static Shape buildStroke (SoftwareRendererAccess::State& state, const juce::PathStrokeType& type, const juce::Path& source,
                              float extraAccuracy, StrokeOutline& outline, ScanlineCoverage& coverage);

    // Fills as juce::Graphics::fillPath does with a colour or gradient; false, having drawn
    // nothing, where the caller must fill the usual way.
    static bool fillPath (juce::Graphics& g, const juce::Path& path, ScanlineCoverage& coverage, bool reuse = false);

    // Fills a coverage kept from a build as fillPath with reuse would; false, having drawn
    // nothing, where servedTransform finds nothing.
    static bool fillKept (juce::Graphics& g, const ScanlineCoverage& coverage);

    // The transform under which fillPath with reuse would fill from the kept coverage as it
    // is (a software renderer, a fill handled here, the clip and transform it was built for);
    // nothing when it would not.
    static std::optional<juce::AffineTransform> servedTransform (juce::Graphics& g, const ScanlineCoverage& coverage);

private:
    static void fill (SoftwareRendererAccess::State& state, const ScanlineCoverage& coverage);
};
