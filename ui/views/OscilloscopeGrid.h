#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where the oscilloscope's background puts its amplitude and time grid, the full-scale
// markers and the labels, for a plot, scale, lane layout, window length, zoom and scroll.
class OscilloscopeGrid
{
public:
    struct Params
    {
        juce::Rectangle<float> plot;
        float verticalScale = 0.75f;
        bool split = false;
        float windowMs = 500.0f;
        float zoom = 1.0f;
        float scrollOffset = 0.0f;
        juce::Colour gridColour;
        juce::Colour markerColour;
    };

    // A one-pixel line as the rectangle it fills.
    struct Line
    {
        juce::Rectangle<float> area;
        juce::Colour colour;
    };

    struct Label
    {
        juce::String text;
        juce::Rectangle<float> box;
        juce::Justification justification { juce::Justification::centred };
    };

    explicit OscilloscopeGrid (const Params&);

    // Amplitude lines and markers first, then the time lines, in drawing order.
    const std::vector<Line>& getLines() const noexcept        { return lines; }
    const std::vector<Label>& getLabels() const noexcept      { return labels; }

    // "0" for 0, else value / scale with two decimals.
    static juce::String amplitudeText (float value, float verticalScale);

    // "1.5s" from 1000 ms on, else whole milliseconds: "250ms".
    static juce::String timeText (double ms);

    // Every how many time lines a label stands at a zoom.
    static int labelStride (float zoom) noexcept;

private:
    void addHorizontal (float y, juce::Colour);
    void addAmplitudeLabel (float y, float value);
    void addSingleLane();
    void addSplitLanes();
    void addTimeGrid();

    Params params;
    std::vector<Line> lines;
    std::vector<Label> labels;
};
