#include "ControlPaint.h"

namespace ControlPaint
{
    juce::Rectangle<float> bodyOf (const juce::Component& c)
    {
        return { 0.5f, 0.5f, (float) juce::jmax (c.getWidth() - 1, 0), (float) juce::jmax (c.getHeight() - 1, 0) };
    }

    void fillHover (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour colour)
    {
        const auto top = colour.brighter (0.1f);
        const auto bottom = juce::Colour::fromRGBA ((juce::uint8) (top.getRed() / 2), (juce::uint8) (top.getGreen() / 2),
                                                    (juce::uint8) (top.getBlue() / 2), top.getAlpha());

        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, body.getHeight(), false));
        g.fillRoundedRectangle (body, bodyCorner);
    }

    float glyphWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, false).getWidth();
    }
}
