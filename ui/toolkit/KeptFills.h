#pragma once

#include "ScanlineCoverage.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <vector>

// Fills of paths that are drawn again and again (an icon's shapes, a control's body), served
// from coverages kept between paints for the last few paths filled. A fill of a path already
// seen (the same elements), under the clip and transform it was seen with, skips building the
// path's edge table again; the pixels are those of juce::Graphics::fillPath. [message thread]
class KeptFills
{
public:
    // As g.fillPath (path).
    void fillPath (juce::Graphics& g, const juce::Path& path);

    // As the juce::Graphics calls of the same names, which fill such paths.
    void fillRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
    {
        juce::Path p;
        p.addRoundedRectangle (area, cornerSize);
        fillPath (g, p);
    }

    void fillEllipse (juce::Graphics& g, juce::Rectangle<float> area)
    {
        juce::Path p;
        p.addEllipse (area);
        fillPath (g, p);
    }

    void drawLine (juce::Graphics& g, juce::Line<float> line, float thickness)
    {
        juce::Path p;
        p.addLineSegment (line, thickness);
        fillPath (g, p);
    }

    // Runs draw with a juce::Graphics through which paths are filled as fillPath fills them;
    // every other call goes to g's context as it is, so every transform, clip and fill is the
    // renderer's own. draw leaves the context's state as it found it (saves and restores what it
    // changes), as juce::Drawable::draw does.
    void paint (juce::Graphics& g, const std::function<void (juce::Graphics&)>& draw);

    // Forgets every kept coverage (the paths drawn are new).
    void clear() { kept.clear(); }

private:
    class Context;

    struct Kept
    {
        juce::Path path;
        ScanlineCoverage coverage;
        juce::uint32 lastUse = 0;
    };

    // The coverage kept for a path like this one; the one used longest ago makes room for a
    // new path once maxKept are kept.
    ScanlineCoverage& coverageFor (const juce::Path& path);

    static constexpr size_t maxKept = 16;
    std::vector<std::unique_ptr<Kept>> kept;
    juce::uint32 uses = 0;
};
