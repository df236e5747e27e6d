#pragma once

#include "CachedStroke.h"
#include "DisplayRange.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// One of the spectrum's reference slope lines: a straight line on the log-frequency axis
// through anchorDb at 1 kHz. Only enabled, anchorDb, colour and label change after construction.
struct ReferenceLine
{
    float slope = 0.0f;        // dB per octave, fixed per row
    float anchorDb = 0.0f;     // level at 1000 Hz
    juce::Colour colour;
    juce::String label;        // legend text; empty for no legend entry
    bool enabled = false;

    static constexpr int numRows = 4;

    // "Flat", "Pink", "Beige" and "Brown", all off.
    static std::array<ReferenceLine, numRows> defaultRows();

    // The line over the plot tilted by the display slope too, in pieces where it leaves the
    // plot (by more than 1 px) and comes back; empty when no sample is visible.
    juce::Path buildPath (juce::Rectangle<float> plot, const DisplayRange& range, float displaySlope) const;

    // y of the line at 3 % of the plot width, where the legend names it; not limited to the plot.
    float legendY (juce::Rectangle<float> plot, const DisplayRange& range, float displaySlope) const;
};

// A legend entry of the reference lines.
struct ReferenceLegendEntry
{
    float y = 0.0f;
    juce::String label;
    juce::Colour colour;
};

// The legend of the drawn, labelled rows, top to bottom by their level at the left edge.
std::vector<ReferenceLegendEntry> referenceLegend (const std::array<ReferenceLine, ReferenceLine::numRows>& rows,
                                                   juce::Rectangle<float> plot, const DisplayRange& range,
                                                   float displaySlope);

// Entry n of the legend is drawn in this rectangle.
juce::Rectangle<float> referenceLegendSlot (juce::Rectangle<float> plot, int n);

// Each row's halo and core strokes, their outlines kept between paints.
struct ReferenceLineStrokes
{
    struct Row
    {
        CachedStroke halo { juce::PathStrokeType (2.5f) }, core { juce::PathStrokeType (1.0f) };
    };

    std::array<Row, ReferenceLine::numRows> rows;
};

// The enabled rows as halo and core strokes, and their legend at the plot's left edge.
void drawReferenceLines (const std::array<ReferenceLine, ReferenceLine::numRows>& rows, juce::Graphics& g,
                         juce::Rectangle<float> plot, const DisplayRange& range, float displaySlope,
                         ReferenceLineStrokes& strokes);
