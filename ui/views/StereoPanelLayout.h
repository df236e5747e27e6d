#pragma once

#include <juce_graphics/juce_graphics.h>

// The stereo panel's three stacked sections for a given size: the goniometer (a square
// picture under a 20 px title), the correlation meter (62 px) and the width bars below.
struct StereoPanelLayout
{
    static constexpr int titleHeight = 20;
    static constexpr int correlationHeight = 62;

    static StereoPanelLayout forSize (int width, int height);

    int goniometerSize = 0;   // s: the goniometer section's height before clipping
    juce::Rectangle<int> goniometerArea, correlationArea, widthArea, goniometerImageArea;
};
