#include "OscilloscopeComposite.h"

void OscilloscopeComposite::markWaveformStale (juce::Rectangle<int> area)
{
    staleWaveform.add (area);

    // Ticks without a paint (a window that is not shown) would add a strip each: their
    // bounds are composed again instead.
    if (staleWaveform.getNumRectangles() > maxStaleAreas)
        staleWaveform = juce::RectangleList<int> (staleWaveform.getBounds());
}

bool OscilloscopeComposite::sameLayers (const Layers& other) const noexcept
{
    // Images compare by their pixel data: a rebuilt grid or a new waveform image is a change.
    return image.isValid() && image.getBounds() == other.grid.getBounds() && layers.background == other.background
        && layers.grid == other.grid && layers.waveform == other.waveform && layers.plot == other.plot;
}

const juce::Image& OscilloscopeComposite::update (const Layers& newLayers)
{
    juce::RectangleList<int> stale;

    if (sameLayers (newLayers))
    {
        for (const auto& r : staleWaveform)
            stale.add (r + layers.plot.getPosition());

        stale.clipTo (layers.plot);
    }
    else
    {
        if (! image.isValid() || image.getBounds() != newLayers.grid.getBounds())
            image = juce::Image (juce::Image::RGB, newLayers.grid.getWidth(), newLayers.grid.getHeight(), false);

        layers = newLayers;
        stale.add (image.getBounds());
    }

    staleWaveform.clear();

    if (stale.isEmpty())
        return image;

    // The same steps as painting the layers one over the other, so every pixel is the same.
    juce::Graphics g (image);
    g.reduceClipRegion (stale);
    g.fillAll (layers.background);
    g.drawImageAt (layers.grid, 0, 0);

    if (layers.waveform.isValid())
    {
        g.reduceClipRegion (layers.plot);
        g.drawImageAt (layers.waveform, layers.plot.getX(), layers.plot.getY());
    }

    return image;
}
