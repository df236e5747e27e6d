// An icon filled from its kept shapes paints what its drawable paints, through every change of
// colour, place, scale, clip and icon.
#include "ToolkitIcons.h"
#include "support/ComponentSnapshot.h"
#include "ui/toolkit/TintedIcon.h"

#include <gtest/gtest.h>

#include <functional>

TEST (TintedIcon, PaintsWhatItsDrawablePaints)
{
    struct Context
    {
        const char* name;
        juce::Image::PixelFormat format;
        float scale;
        std::function<void (juce::Graphics&)> prepare;
    };

    const auto none = [] (juce::Graphics&) {};
    const Context contexts[] {
        { "RGB", juce::Image::RGB, 1.0f, none },
        { "RGB again", juce::Image::RGB, 1.0f, none },
        { "ARGB", juce::Image::ARGB, 1.0f, none },
        { "at 2x", juce::Image::RGB, 2.0f, none },
        { "at 1.5x", juce::Image::RGB, 1.5f, none },
        { "moved", juce::Image::RGB, 1.0f, [] (juce::Graphics& g) { g.setOrigin (3, -2); } },
        { "a clip through it", juce::Image::RGB, 1.0f, [] (juce::Graphics& g) { g.reduceClipRegion (0, 0, 30, 27); } },
        { "two clip rectangles", juce::Image::RGB, 2.0f, [] (juce::Graphics& g) { g.excludeClipRegion ({ 20, 0, 4, 60 }); } },
        { "back to RGB", juce::Image::RGB, 1.0f, none },
    };

    const struct
    {
        const char* svg;
        juce::Colour colour;
        juce::Rectangle<float> area;
    } draws[] {
        { mixedShapesSvg, juce::Colour (0xffe0e4ec), { 6.0f, 5.0f, 36.0f, 36.0f } },
        { mixedShapesSvg, juce::Colour (0xffe0e4ec), { 6.0f, 5.0f, 36.0f, 36.0f } },
        { mixedShapesSvg, juce::Colour (0x9040c0ff), { 6.0f, 5.0f, 36.0f, 36.0f } },
        { mixedShapesSvg, juce::Colour (0x9040c0ff), { 6.5f, 4.25f, 30.0f, 30.0f } },
        { solidSquareSvg, juce::Colour (0xffff8040), { 6.5f, 4.25f, 30.0f, 30.0f } },
        { mixedShapesSvg, juce::Colour (0xffff8040), { 6.5f, 4.25f, 30.0f, 30.0f } },
    };

    for (const auto& c : contexts)
    {
        TintedIcon icon;
        const char* svg = nullptr;

        for (size_t i = 0; i < std::size (draws); ++i)
        {
            const auto& d = draws[i];
            SCOPED_TRACE (juce::String (c.name) + ", draw " + juce::String ((int) i));

            if (d.svg != svg)
            {
                icon.setFromSvg (d.svg);
                svg = d.svg;
            }

            const auto paint = [&] (const std::function<void (juce::Graphics&)>& draw)
            {
                juce::Image image (c.format, (int) std::ceil (50 * c.scale), (int) std::ceil (50 * c.scale), true);
                juce::Graphics g (image);
                g.fillAll (juce::Colour (0xff1a1c24));
                g.addTransform (juce::AffineTransform::scale (c.scale));
                c.prepare (g);
                draw (g);
                return image;
            };

            const auto fromIcon = paint ([&] (juce::Graphics& g) { icon.draw (g, d.area, d.colour); });
            const auto fromDrawable = paint ([&] (juce::Graphics& g)
            {
                const auto drawable = juce::Drawable::createFromSVG (*juce::XmlDocument::parse (d.svg));
                drawable->replaceColour (juce::Colours::black, d.colour);
                drawable->drawWithin (g, d.area, juce::RectanglePlacement::centred, 1.0f);
            });

            EXPECT_EQ (countDifferingPixels (fromIcon, fromDrawable), 0);
        }
    }
}
