/*
 * Divides a panel size into stacked sections, serving the goniometer first and clipping the lower
 * two to what remains.
 */
#include "StereoPanelLayout.h"

StereoPanelLayout StereoPanelLayout::forSize (int w, int h)
{
    StereoPanelLayout layout;
    // At 300 by 400 this gives min (300, 242) = 242; below a height of 218 it stays at 60.
    const auto s = h - 158 < 60 ? 60 : juce::jmin (w, h - 158);

    layout.goniometerSize = s;
    layout.goniometerArea = { 0, 0, w, juce::jmin (h, s) };
    layout.correlationArea = { 0, s, w, juce::jmin (juce::jmax (0, h - s), correlationHeight) };
    layout.widthArea = { 0, s + correlationHeight, w, juce::jmax (0, h - s - correlationHeight) };

    const auto a = juce::jmax (1, juce::jmin (w, s - titleHeight));
    const auto& g = layout.goniometerArea;
    layout.goniometerImageArea = { g.getX() + (g.getWidth() - a) / 2,
                                   g.getY() + titleHeight + (juce::jmax (0, g.getHeight() - titleHeight) - a) / 2,
                                   a, a };
    return layout;
}
