#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// An image drawn at twice its size over an opaque colour, pixel for pixel as JUCE's software
// renderer draws it through a 2x transform at its default (bilinear) resampling quality. Kept
// in device pixels, so that a 2x screen copies it instead of resampling it on every paint.
// [message thread]
class DoubledImage
{
public:
    // The source (ARGB) doubled over the background (opaque) into the kept image. Only the
    // rows that depend on source rows changed since the last render are worked out again.
    void render (const juce::Image& source, juce::Colour background);

    // Opaque, twice the source's size; null before the first render.
    const juce::Image& getImage() const noexcept    { return image; }
    juce::Colour getBackground() const noexcept     { return background; }

private:
    juce::Image image;
    juce::Colour background;
    std::vector<juce::uint64> down;   // one source row pair weighted down each column
    std::vector<juce::uint8> rendered; // the source as last rendered
    std::vector<bool> changed;         // source rows that differ from it
};
