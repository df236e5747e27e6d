#pragma once

#include "SpectrumGrid.h"

#include <juce_graphics/juce_graphics.h>

// The spectrum's opaque backdrop: the background colour with the grid image over it, kept
// as one image at the pixel density of the context it is painted into, so that a repaint
// copies it instead of filling and blending. Rebuilt when the grid is re-rendered
// (invalidate), or the colour, the size or the density changes. [message thread]
class SpectrumBackdrop
{
public:
    // The grid was re-rendered: the next paint rebuilds the backdrop.
    void invalidate() noexcept                   { cached = {}; }

    // Draws the background and the grid over (0, 0, width, height). The grid image is used
    // as it is when it matches the context's density; otherwise the grid is drawn again at
    // that density from the same parameters.
    void paint (juce::Graphics& g, int width, int height, juce::Colour background,
                const juce::Image& grid, const SpectrumGrid::GridParams& params);

    const juce::Image& getImage() const noexcept { return cached; }

private:
    bool isCurrent (int width, int height, juce::Colour background, float scale) const noexcept;
    void rebuild (int width, int height, juce::Colour background, float scale,
                  const juce::Image& grid, const SpectrumGrid::GridParams& params);

    juce::Image cached;
    juce::Colour cachedBackground;
    int cachedWidth = 0, cachedHeight = 0;
    float cachedScale = 0.0f;
};
