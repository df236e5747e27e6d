#include "CachedStroke.h"

#include "ui/toolkit/CoverageFill.h"

#include <utility>

CachedStroke::CachedStroke (juce::PathStrokeType strokeType)
    : type (strokeType)
{
}

bool CachedStroke::isBuiltFor (const juce::Path& path, float scale) const
{
    return built && builtScale == scale && source == path;
}

// The kept coverage brought to the new path where only a few places changed: the outline
// itself is then not built, until a fill needs it.
bool CachedStroke::patch (juce::Graphics& g, const juce::Path& path, float scale)
{
    if (! built || builtScale != scale || sourceElements.size() == 0 || path.isUsingNonZeroWinding() != source.isUsingNonZeroWinding())
        return false;

    const auto transform = CoverageFill::servedTransform (g, coverage);

    if (! transform.has_value() || ! newElements.assign (path))
        return false;

    if (! patcher.apply (coverage, sourceElements, newElements, type, scale, *transform))
        return false;

    std::swap (sourceElements, newElements);
    outlineIsBehind = true;
    return true;
}

// A new outline's coverage built from its lines as the stroker gives them, the outline itself
// left behind until a fill needs it.
bool CachedStroke::buildFromLines (juce::Graphics& g, const juce::Path& path, float scale)
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || state->fillType.isTiledImage() || ! StrokeOutline::handles (type))
        return false;

    return CoverageFill::buildStroke (*state, type, path, scale, outlineLines, coverage) != CoverageFill::Shape::declined;
}

void CachedStroke::stroke (juce::Graphics& g, const juce::Path& path)
{
    // The outline's flattening follows the pixel density, as strokePath's does.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! isBuiltFor (path, scale))
    {
        if (! patch (g, path, scale))
        {
            coverage.forget();
            outlineIsBehind = buildFromLines (g, path, scale);

            if (! outlineIsBehind)
                type.createStrokedPath (outline, path, {}, scale);

            sourceElements.assign (path);   // holds nothing when the path is not an open curve
        }

        source = path;
        builtScale = scale;
        built = true;
    }

    // A coverage built without the outline serves only its own clip and transform; anywhere
    // else the outline is built first.
    if (outlineIsBehind && CoverageFill::fillKept (g, coverage))
        return;

    if (outlineIsBehind)
    {
        type.createStrokedPath (outline, source, {}, scale);
        coverage.forget();
        outlineIsBehind = false;
    }

    if (! CoverageFill::fillPath (g, outline, coverage, true))
        g.fillPath (outline);
}
