#pragma once

#include <juce_graphics/juce_graphics.h>

// juce::PixelRGB::blend for runs of pixels in one colour: out = min (255, source + dest * keep
// / 256) channel by channel, the source premultiplied, eight pixels at a time where the
// pixel code steps one by one. The bytes written are the same. [message thread]
class RgbRowBlend
{
public:
    struct Source
    {
        juce::uint32 b, g, r, keep;
    };

    // What PixelRGB::blend (colour) adds and keeps.
    static Source of (juce::PixelARGB colour) noexcept
    {
        return { colour.getBlue(), colour.getGreen(), colour.getRed(), 0x100u - colour.getAlpha() };
    }

    explicit RgbRowBlend (Source source) noexcept;

    void apply (juce::PixelRGB* pixels, int width) const noexcept;

private:
    Source s;
    juce::uint64 evenSource[3] {}, oddSource[3] {};
};
