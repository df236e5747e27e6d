#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The goniometer's persistent square picture: every plot fades the old dots a little towards
// the background (until they reach it exactly) and adds a dot of mid against side for every
// fourth sample. A change of background colour clears the trail. [message thread]
class GoniometerTrail
{
public:
    static constexpr juce::uint8 fadeAlpha = 0x26;
    static constexpr int sampleStep = 4;

    // A fresh picture of side x side pixels in the background colour (side at least 1).
    void reset (int side, juce::Colour background);

    // Plots the rings' samples (in ring order); a sample pair that is not finite plots nothing.
    // Returns false when the picture came out exactly as it was (a settled trail in silence).
    bool plot (const std::vector<float>& left, const std::vector<float>& right,
               juce::Colour background, juce::Colour dot);

    const juce::Image& getImage() const noexcept  { return image; }

private:
    void fade (const juce::Image::BitmapData& pixels, juce::Colour background);
    void keepPixels (const juce::Image::BitmapData& pixels);
    bool samePixels (const juce::Image::BitmapData& pixels) const;

    juce::Image image;
    std::vector<juce::uint8> before;  // the picture as the last plot found it
    std::vector<juce::uint32> backgroundRow;
    juce::Colour imageBackground { 0 };
};
