// A kept label draws the pixels drawText draws, and follows every change of text, font, area,
// justification and cutting short.
#include "support/ComponentSnapshot.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/KeptText.h"

#include <gtest/gtest.h>

namespace
{
    struct Label
    {
        const char* name;
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification;
        bool ellipses;
    };

    juce::Image painted (const Label& l, float scale, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, (int) (160 * scale), (int) (40 * scale), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff1a1c24));
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colour (0xffe0e4ec));
        g.setFont (l.font);
        draw (g);
        return image;
    }
}

TEST (KeptText, DrawsWhatDrawTextDraws)
{
    // One kept label through every change in turn, as a label that is drawn on every paint.
    const Label labels[] {
        { "centred", "Goniometer", Fonts::mono (14.0f), { 10.0f, 4.0f, 120.0f, 22.0f }, juce::Justification::centred, true },
        { "the same again", "Goniometer", Fonts::mono (14.0f), { 10.0f, 4.0f, 120.0f, 22.0f }, juce::Justification::centred, true },
        { "another text", "Correlation", Fonts::mono (14.0f), { 10.0f, 4.0f, 120.0f, 22.0f }, juce::Justification::centred, true },
        { "another font", "Correlation", Fonts::monoBold (12.0f), { 10.0f, 4.0f, 120.0f, 22.0f }, juce::Justification::centred, true },
        { "moved by a fraction", "Correlation", Fonts::monoBold (12.0f), { 10.5f, 4.25f, 120.0f, 22.0f }, juce::Justification::centred, true },
        { "right", "+1", Fonts::mono (11.0f), { 0.0f, 10.0f, 150.0f, 20.0f }, juce::Justification::centredRight, true },
        { "cut short", "a label far too long for its box", Fonts::mono (14.0f), { 5.0f, 5.0f, 70.0f, 20.0f }, juce::Justification::centredLeft, true },
        { "too long, not cut", "a label far too long for its box", Fonts::mono (14.0f), { 5.0f, 5.0f, 70.0f, 20.0f }, juce::Justification::centredLeft, false },
        { "outside the picture", "gone", Fonts::mono (14.0f), { 300.0f, 5.0f, 50.0f, 20.0f }, juce::Justification::centred, true },
        { "empty", "", Fonts::mono (14.0f), { 5.0f, 5.0f, 70.0f, 20.0f }, juce::Justification::centred, true },
    };

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        KeptText kept;

        for (const auto& l : labels)
        {
            SCOPED_TRACE (juce::String (l.name) + " at " + juce::String (scale));
            const auto fromKept = painted (l, scale, [&] (juce::Graphics& g) { kept.draw (g, l.text, l.area, l.justification, l.ellipses); });
            const auto fromDrawText = painted (l, scale, [&] (juce::Graphics& g) { g.drawText (l.text, l.area, l.justification, l.ellipses); });
            EXPECT_EQ (countDifferingPixels (fromKept, fromDrawText), 0);
        }
    }
}

// The glyphs a label keeps follow the colour (a bright one is drawn heavier), the origin, a
// fractional shift, the scale, the target's format and a clip that cuts a glyph.
TEST (KeptText, KeptGlyphsFollowTheContext)
{
    struct Context
    {
        const char* name;
        juce::Image::PixelFormat format;
        juce::Colour colour;
        std::function<void (juce::Graphics&)> prepare;
    };

    const auto none = [] (juce::Graphics&) {};
    const Context contexts[] {
        { "bright", juce::Image::ARGB, juce::Colour (0xffe0e4ec), none },
        { "bright again", juce::Image::ARGB, juce::Colour (0xffe0e4ec), none },
        { "dark", juce::Image::ARGB, juce::Colour (0xff202a40), none },
        { "see-through and bright", juce::Image::RGB, juce::Colour (0x80ffffff), none },
        { "moved", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.setOrigin (7, 3); } },
        { "shifted by a fraction", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.3f, 0.6f)); } },
        { "at 2x", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); } },
        { "stretched", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f, 1.0f)); } },
        { "a clip through the glyphs", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.reduceClipRegion (0, 0, 60, 17); } },
        { "a clip around them", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.reduceClipRegion (5, 2, 150, 30); } },
        { "two clip rectangles", juce::Image::RGB, juce::Colour (0xffe0e4ec), [] (juce::Graphics& g) { g.excludeClipRegion ({ 40, 0, 10, 40 }); } },
        { "bright at last", juce::Image::ARGB, juce::Colour (0xffe0e4ec), none },
    };

    KeptText kept;
    const juce::String text ("Width -12.5 dB");
    const juce::Rectangle<float> area (8.0f, 6.0f, 140.0f, 22.0f);

    for (const auto& c : contexts)
    {
        SCOPED_TRACE (c.name);
        const auto paint = [&] (const std::function<void (juce::Graphics&)>& draw)
        {
            juce::Image image (c.format, 320, 80, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff1a1c24));
            c.prepare (g);
            g.setColour (c.colour);
            g.setFont (Fonts::mono (13.0f));
            draw (g);
            return image;
        };

        const auto fromKept = paint ([&] (juce::Graphics& g) { kept.draw (g, text, area, juce::Justification::centredLeft, true); });
        const auto fromDrawText = paint ([&] (juce::Graphics& g) { g.drawText (text, area, juce::Justification::centredLeft, true); });
        EXPECT_EQ (countDifferingPixels (fromKept, fromDrawText), 0);
    }
}
