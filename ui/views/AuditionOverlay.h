#pragma once

#include "DisplayRange.h"

#include <juce_graphics/juce_graphics.h>

// The right-button frequency audition on the spectrum: where the mouse is sets the band-pass
// frequency (x) and Q (y); the view draws the filter's response and a frequency label.
// [message thread]
class AuditionOverlay
{
public:
    // The overlay colour is the theme's bright text colour at construction.
    AuditionOverlay();

    // Press: starts at the position as it is.
    void begin (juce::Point<float> position, juce::Rectangle<float> plot, const DisplayRange& range);
    // Drag: only while active; the position is first clamped into the plot.
    void setFromMouse (juce::Point<float> position, juce::Rectangle<float> plot, const DisplayRange& range);
    // Ends the audition; frequency, Q and label stay.
    void reset();

    void updateLabel();
    void rebuildPath (float plotWidth, float plotHeight, const DisplayRange& range);

    // Two equal second-order band-pass sections in series, 0 dB at the centre.
    float responseDb (float frequencyHz) const noexcept;

    void paint (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayRange& range, juce::Colour labelBoxColour) const;

    // The label box in component coordinates: centred over the peak, 6 px above 0 dB.
    juce::Rectangle<float> labelBounds (juce::Rectangle<float> plot, const DisplayRange& range) const;

    bool isActive() const noexcept                  { return active; }
    float getFrequency() const noexcept             { return frequency; }
    float getQ() const noexcept                     { return q; }
    const juce::String& getLabel() const noexcept   { return label; }
    int getLabelWidth() const noexcept              { return labelWidth; }
    const juce::Path& getResponsePath() const noexcept { return responsePath; }
    juce::Colour getColour() const noexcept         { return colour; }

    static constexpr int numPoints = 256;

private:
    void setFrom (float dx, float dy, juce::Rectangle<float> plot, const DisplayRange& range);

    bool active = false;
    float frequency = 1000.0f;
    float q = 4.0f;
    juce::Path responsePath;
    juce::Colour colour;
    juce::String label;
    int labelWidth = 0;
};
