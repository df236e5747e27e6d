#pragma once

#include <juce_graphics/juce_graphics.h>

// The spectrum's static background: level and frequency grids with their labels, a finer
// logarithmic grid, the named band strip and the plot border, drawn into a cached image.
// Keeps no state; the analyser owns the image and decides when it is rebuilt. [message thread]
namespace SpectrumGrid
{
    struct GridParams
    {
        juce::Rectangle<float> plotArea;  // in component coordinates
        float minFrequency = 20.0f;       // effective lowest frequency
        float maxFrequency = 20000.0f;
        float octaveSpan = 9.965784f;
        float minDb = -70.0f;
        float maxDb = 3.0f;
        juce::Colour gridColour;
        juce::Colour labelColour;
        int highlightedBand = -1;         // index into kAuditionBands, -1 for none
        bool showBandNames = true;
        int leftMargin = 40;
        int bottomMargin = 26;
    };

    // Level grid positions in dB, paired by index with kLevelAxisLabels.
    inline constexpr float levelGridDb[] { -90.0f, -80.0f, -70.0f, -60.0f, -50.0f, -40.0f, -30.0f, -20.0f,
                                           -10.0f, -6.0f, -3.0f, 0.0f, 3.0f, 6.0f, 10.0f };

    // Frequency grid positions in Hz, paired by index with kFrequencyAxisLabels.
    inline constexpr float frequencyGridHz[] { 20.0f, 40.0f, 80.0f, 120.0f, 200.0f, 500.0f,
                                               1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f };

    // Replaces the image with a transparent rendering of width x height component pixels at
    // the display scale. A width or height of 0 or less leaves the image as it was.
    void renderGridImage (juce::Image& image, int width, int height, float scale, const GridParams& params);

    // The four layers, in component coordinates.
    void drawBandNames (juce::Graphics&, const GridParams&);
    void drawMinorGrid (juce::Graphics&, const GridParams&);
    void drawFrequencyGrid (juce::Graphics&, const GridParams&);
    void drawLevelGrid (juce::Graphics&, const GridParams&);

    // The mapping every layer uses, in component coordinates.
    float xOf (float frequency, const GridParams&) noexcept;
    float yOf (float db, const GridParams&) noexcept;
}
