#include "support/ComponentSnapshot.h"
#include "ui/views/DoubledImage.h"

#include <gtest/gtest.h>

namespace
{
    // Opaque and translucent pixels of every kind, as a trail or any ARGB image holds them; a
    // sparse picture is mostly one colour, as a faded trail is.
    juce::Image noiseImage (int width, int height, bool opaque, int seed, bool sparse = false)
    {
        juce::Random random (seed);
        juce::Image image (juce::Image::ARGB, width, height, true);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (sparse && random.nextInt (10) != 0)
                    image.setPixelAt (x, y, juce::Colour (0xff1a1c24));
                else
                    image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                      (juce::uint8) random.nextInt (256),
                                                      opaque ? (juce::uint8) 255 : (juce::uint8) random.nextInt (256)));

        return image;
    }

    // What a paint on a 2x screen leaves: the area filled, then the image drawn at (x, y).
    juce::Image paintedAt2x (const juce::Image& source, juce::Colour background, juce::Point<int> at, juce::Image::PixelFormat screen)
    {
        juce::Image image (screen, (at.x + source.getWidth() + 2) * 2, (at.y + source.getHeight() + 2) * 2, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        g.setColour (background);
        g.fillRect (source.getBounds() + at);
        g.drawImageAt (source, at.x, at.y);
        return image;
    }

    // The doubled image copied to the same place of the same screen.
    juce::Image copiedAt2x (const DoubledImage& doubled, juce::Point<int> at, juce::Image::PixelFormat screen, juce::Rectangle<int> size)
    {
        juce::Image image (screen, (at.x + size.getWidth() + 2) * 2, (at.y + size.getHeight() + 2) * 2, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        g.drawImageTransformed (doubled.getImage(), juce::AffineTransform::scale (0.5f).translated (at.toFloat()));
        return image;
    }
}

TEST (DoubledImage, EveryPixelAsTheRendererDrawsTheImageAt2x)
{
    struct Case
    {
        int width, height;
        bool opaque;
        juce::Point<int> at;
        bool sparse = false;
    };

    // Single rows and columns take the renderer's edge and corner paths only.
    const Case cases[] {
        { 1, 1, true, { 3, 4 } },   { 2, 2, true, { 0, 0 } },    { 1, 7, false, { 5, 1 } },
        { 9, 1, true, { 2, 2 } },   { 17, 13, false, { 7, 3 } }, { 160, 160, true, { 10, 31 } },
        { 160, 160, true, { 10, 20 }, true },  { 40, 30, false, { 1, 1 }, true },
    };

    for (const auto screen : { juce::Image::ARGB, juce::Image::RGB })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.opaque ? " opaque" : " translucent")
                          + (c.sparse ? ", sparse" : "")
                          + (screen == juce::Image::RGB ? ", RGB screen" : ", ARGB screen"));
            const auto source = noiseImage (c.width, c.height, c.opaque, c.width * 31 + c.height, c.sparse);
            const juce::Colour background (0xff1a1c24);

            DoubledImage doubled;
            doubled.render (source, background);
            ASSERT_EQ (doubled.getImage().getBounds(), juce::Rectangle<int> (c.width * 2, c.height * 2));

            const auto expected = paintedAt2x (source, background, c.at, screen);
            const auto actual = copiedAt2x (doubled, c.at, screen, source.getBounds());
            EXPECT_EQ (countDifferingPixels (expected, actual), 0);
        }
    }
}

// A trail changes in some rows from one paint to the next: rendering again into the same kept
// image gives what the renderer draws of the new picture, whichever rows changed, and a new
// background changes every pixel that is not opaque.
TEST (DoubledImage, RendersAgainWhereTheSourceChanged)
{
    for (const auto opaque : { true, false })
    {
        SCOPED_TRACE (opaque ? "opaque" : "translucent");
        auto source = noiseImage (40, 30, opaque, 5, true);
        auto background = juce::Colour (0xff1a1c24);
        DoubledImage doubled;
        doubled.render (source, background);

        const auto expectSame = [&]
        {
            const juce::Point<int> at (3, 2);
            EXPECT_EQ (countDifferingPixels (paintedAt2x (source, background, at, juce::Image::RGB),
                                             copiedAt2x (doubled, at, juce::Image::RGB, source.getBounds())), 0);
        };

        expectSame();
        juce::Random random (11);

        // One inside row, the first, the last, two neighbours, none.
        for (const auto& rows : std::vector<std::vector<int>> { { 12 }, { 0 }, { 29 }, { 7, 8 }, {} })
        {
            for (const auto row : rows)
                for (int x = 0; x < source.getWidth(); ++x)
                    source.setPixelAt (x, row, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                             (juce::uint8) random.nextInt (256),
                                                             opaque ? (juce::uint8) 255 : (juce::uint8) random.nextInt (256)));

            doubled.render (source, background);
            expectSame();
        }

        background = juce::Colour (0xff606870);
        doubled.render (source, background);
        expectSame();
    }
}
