#pragma once

#include "ScanlineCoverage.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <vector>

// Fills of paths that are drawn again and again (an icon's shapes), served from coverages kept
// between paints. Drawing goes through a context that passes every call on to the real one,
// so every transform, clip and fill is the renderer's own; only a fill of a path already seen,
// under the clip and transform it was seen with, skips building the path's edge table again.
// The pixels are those of juce::Graphics::fillPath. [message thread]
class KeptFills
{
public:
    // Runs draw with a juce::Graphics over g's context through which paths are filled from kept
    // coverages. draw leaves the context's state as it found it (saves and restores what it
    // changes), as juce::Drawable::draw does.
    void paint (juce::Graphics& g, const std::function<void (juce::Graphics&)>& draw);

    // Forgets every kept coverage (the paths drawn are new).
    void clear() { kept.clear(); }

private:
    class Context;

    struct Kept
    {
        const juce::Path* address = nullptr;
        juce::Path path;
        ScanlineCoverage coverage;
    };

    // The kept coverage for the path at its address, forgotten when the path there changed.
    ScanlineCoverage& coverageFor (const juce::Path& path);

    std::vector<std::unique_ptr<Kept>> kept;
};
