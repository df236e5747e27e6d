#pragma once

#include <juce_graphics/juce_graphics.h>

// juce::PixelRGB::blend for runs of pixels in one colour: out = min (255, source + dest * keep
// / 256) channel by channel, the source premultiplied, sixteen bytes at a time (SSE2), or
// thirty-two where the processor has AVX2, where the pixel code steps pixel by pixel. The
// bytes written are the same. [message thread]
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
    alignas (16) juce::uint16 fromPhase[3][8] {};   // eight bytes' sources from a b, g or r byte on
};
