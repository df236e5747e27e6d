#include "CachedStroke.h"

#include "CoverageFill.h"
#include "KeptPath.h"

CachedStroke::CachedStroke (juce::PathStrokeType strokeType)
    : type (strokeType)
{
}

bool CachedStroke::isBuiltFor (const juce::Path& path, float scale) const
{
    return built && builtScale == scale && source == path;
}

void CachedStroke::stroke (juce::Graphics& g, const juce::Path& path)
{
    // The outline's flattening follows the pixel density, as strokePath's does.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! isBuiltFor (path, scale))
    {
        copyIntoKept (source, path);

        type.createStrokedPath (outline, path, {}, scale);
        builtScale = scale;
        built = true;
        coverage.forget();
    }

    if (! CoverageFill::fillPath (g, outline, coverage, true))
        g.fillPath (outline);
}
