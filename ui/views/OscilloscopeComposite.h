#pragma once

#include <juce_graphics/juce_graphics.h>

// The oscilloscope's background colour, grid image and waveform image flattened into one
// opaque picture in device pixels, so that a repaint copies a single image. Only what went
// stale since the last update is composed again: everything after a change of size, colour or
// image, else the waveform areas marked stale. [message thread]
class OscilloscopeComposite
{
public:
    struct Layers
    {
        juce::Colour background;            // opaque
        juce::Image grid;                   // the picture's size, drawn at the origin
        juce::Image waveform;               // may be null; drawn at plot's corner, clipped to plot
        juce::Rectangle<int> plot;
    };

    // Part of the waveform image (in its own pixels) changed in place.
    void markWaveformStale (juce::Rectangle<int> area);

    // The picture of these layers, composed again where stale.
    const juce::Image& update (const Layers&);

private:
    bool sameLayers (const Layers&) const noexcept;

    static constexpr int maxStaleAreas = 16;

    juce::Image image;
    Layers layers;
    juce::RectangleList<int> staleWaveform;
};
