#pragma once

#include "DisplayRange.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The note name of a frequency, "A4", "A4 +20¢", "A4 -40¢"; empty below 8.18 Hz.
juce::String frequencyToNoteName (float frequencyHz);

// The width of the text's glyph box laid out as one line, white space left out, rounded up.
int measureTextWidth (const juce::Font& font, const juce::String& text);

// What the spectrum shows under the mouse: a crosshair with a dot on each main curve, a box
// with frequency, level and note, and bars of how far the hovered level moved over the
// last twenty analysis updates. [message thread]
class HoverReadout
{
public:
    static constexpr int ringSize = 20;

    // The four trace colours: the main pair and the reference pair.
    struct Colours
    {
        juce::Colour primary, secondary, referencePrimary, referenceSecondary;
    };

    // The box and its three texts for the current position.
    struct Box
    {
        juce::Rectangle<float> bounds;
        juce::String frequencyText, levelText, noteText;
    };

    void setFromMouse (float mouseX, float mouseY, const DisplayRange& range, juce::Rectangle<float> plot);
    void deactivate() noexcept  { active = false; }

    // Stores the bin's value of each curve in the rings.
    void pushValues (int bin, const std::vector<float>& mainPrimary, const std::vector<float>& mainSecondary,
                     const std::vector<float>& ghostPrimary, const std::vector<float>& ghostSecondary) noexcept;
    void clearHistory() noexcept;

    void drawRangeBars (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayRange& range,
                        bool showPrimary, bool showSecondary, bool showGhost, bool referenceMode,
                        const Colours& colours) const;
    void drawCrosshair (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayRange& range,
                        int fftSize, int binCount, double sampleRate,
                        const std::vector<float>& mainPrimary, const std::vector<float>& mainSecondary,
                        bool showPrimary, bool showSecondary, bool referenceMode, const Colours& colours) const;

    Box layoutBox (juce::Rectangle<float> plot) const;

    // The bin nearest to the frequency (halves away from zero), within [0, binCount - 1].
    static int nearestBin (float frequencyHz, double sampleRate, int fftSize, int binCount) noexcept;

    bool isActive() const noexcept      { return active; }
    float getFrequency() const noexcept { return frequency; }
    float getLevelDb() const noexcept   { return levelDb; }
    int getNumValid() const noexcept    { return full ? ringSize : writeIndex; }

private:
    using Ring = std::array<float, ringSize>;

    bool active = false;
    float x = 0.0f, y = 0.0f;
    float frequency = 0.0f;
    float levelDb = 0.0f;
    Ring mainPrimary {}, mainSecondary {}, ghostPrimary {}, ghostSecondary {};
    int writeIndex = 0;
    bool full = false;
};
