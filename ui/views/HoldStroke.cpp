/*
 * Strokes go from widest and faintest to narrowest and strongest, so that the core lies on top of
 * its glow.
 */
#include "HoldStroke.h"

void HoldStroke::paint (juce::Graphics& g, const juce::Path& path, juce::Colour pairColour)
{
    const auto colour = pairColour.interpolatedWith (juce::Colours::white, 0.45f);

    g.setColour (colour.withAlpha (0.06f));
    wide.stroke (g, path);
    g.setColour (colour.withAlpha (0.15f));
    middle.stroke (g, path);
    g.setColour (colour.withAlpha (0.8f));
    core.stroke (g, path);
}
