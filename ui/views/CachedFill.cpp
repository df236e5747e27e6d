/*
 * Both fills drop the kept coverage once the path differs from its source, and use the plain fill
 * when the helper reports that it did not draw.
 */
#include "CachedFill.h"

#include "ui/toolkit/CoverageFill.h"
#include "VerticalRampFill.h"

void CachedFill::follow (const juce::Path& path)
{
    if (source == path)
        return;

    source = path;
    coverage.forget();
}

void CachedFill::fill (juce::Graphics& g, const juce::Path& path)
{
    follow (path);

    if (! CoverageFill::fillPath (g, path, coverage, true))
        g.fillPath (path);
}

void CachedFill::fillWithRamp (juce::Graphics& g, const juce::Path& path)
{
    follow (path);

    if (! VerticalRampFill::fillPath (g, path, coverage, true))
        g.fillPath (path);
}
