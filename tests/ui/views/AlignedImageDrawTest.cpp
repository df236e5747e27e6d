// Drawing an image row by row writes exactly what drawImageTransformed writes, and declines
// whatever asks for more.
#include "support/ComponentSnapshot.h"
#include "ui/views/AlignedImageDraw.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Opaque noise in an RGB image; in an ARGB one every alpha too, 0 and 255 among them.
    juce::Image noiseImage (int w, int h, juce::Image::PixelFormat format = juce::Image::RGB)
    {
        juce::Image image (format, w, h, false);
        juce::Random random (7);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const auto alpha = format == juce::Image::RGB ? 0xffu : (juce::uint32) (x % 5 == 0 ? 0 : x % 5 == 1 ? 255 : random.nextInt (256));
                image.setPixelAt (x, y, juce::Colour (((juce::uint32) random.nextInt() & 0xffffffu) | (alpha << 24)));
            }
        }

        return image;
    }

    // A target with something drawn on it already, so that what is not copied stays visible.
    juce::Image targetImage (juce::Image::PixelFormat format)
    {
        juce::Image image (format, 90, 70, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.5f), 0.0f, 0.0f,
                                                 juce::Colours::blue, 90.0f, 70.0f, false));
        g.fillAll();
        return image;
    }

    struct Case
    {
        const char* name;
        juce::Image::PixelFormat targetFormat;
        float scale;
        std::function<void (juce::Graphics&)> prepare;  // clip, origin, colour
        juce::Point<float> offset;                       // where the image goes, in user space
        int sourceWidth;                                 // at scale 1
        bool copies;
        juce::Image::PixelFormat sourceFormat = juce::Image::RGB;
    };
}

TEST (AlignedImageDraw, WritesWhatDrawImageWrites)
{
    const auto none = [] (juce::Graphics&) {};
    juce::RectangleList<int> twoRects;
    twoRects.add ({ 3, 4, 20, 15 });
    twoRects.add ({ 30, 25, 25, 30 });

    const Case cases[] {
        { "ARGB target", juce::Image::ARGB, 1.0f, none, { 5.0f, 6.0f }, 60, true },
        { "RGB target", juce::Image::RGB, 1.0f, none, { 5.0f, 6.0f }, 60, true },
        { "rows not a multiple of four pixels", juce::Image::ARGB, 1.0f, none, { 5.0f, 6.0f }, 57, true },
        { "at 2x", juce::Image::ARGB, 2.0f, none, { 5.0f, 6.0f }, 60, true },
        { "partly outside the target", juce::Image::ARGB, 1.0f, none, { -10.0f, 40.0f }, 60, true },
        { "wholly outside the target", juce::Image::ARGB, 1.0f, none, { 200.0f, 0.0f }, 60, true },
        { "clipped to a rectangle", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g) { g.reduceClipRegion (10, 12, 31, 20); }, { 5.0f, 6.0f }, 60, true },
        { "clipped to two rectangles", juce::Image::RGB, 1.0f, [&] (juce::Graphics& g) { g.reduceClipRegion (twoRects); }, { 0.0f, 0.0f }, 60, true },
        { "a hole in the clip", juce::Image::ARGB, 2.0f, [] (juce::Graphics& g) { g.excludeClipRegion ({ 10, 10, 8, 8 }); }, { 2.0f, 3.0f }, 60, true },
        { "moved origin", juce::Image::ARGB, 2.0f, [] (juce::Graphics& g) { g.setOrigin (7, 3); }, { 1.0f, 1.0f }, 60, true },
        { "translucent colour", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g) { g.setColour (juce::Colours::black.withAlpha (0.5f)); }, { 5.0f, 6.0f }, 60, false },
        { "between pixels", juce::Image::ARGB, 1.0f, none, { 5.5f, 6.0f }, 60, false },
        { "clipped to a path", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g)
          {
              juce::Path p;
              p.addEllipse (10.0f, 10.0f, 50.0f, 40.0f);
              g.reduceClipRegion (p);
          }, { 5.0f, 6.0f }, 60, false },
        { "alpha-only target", juce::Image::SingleChannel, 1.0f, none, { 5.0f, 6.0f }, 60, false },
        { "ARGB image", juce::Image::ARGB, 1.0f, none, { 5.0f, 6.0f }, 57, true, juce::Image::ARGB },
        { "ARGB image at 2x, a hole in the clip", juce::Image::ARGB, 2.0f, [] (juce::Graphics& g) { g.excludeClipRegion ({ 10, 10, 8, 8 }); }, { 2.0f, 3.0f }, 60, true, juce::Image::ARGB },
        { "ARGB image partly outside, two rectangles", juce::Image::ARGB, 1.0f, [&] (juce::Graphics& g) { g.reduceClipRegion (twoRects); }, { -10.0f, 4.0f }, 61, true, juce::Image::ARGB },
        { "ARGB image over an RGB target", juce::Image::RGB, 1.0f, none, { 5.0f, 6.0f }, 60, false, juce::Image::ARGB },
        { "ARGB image in a translucent colour", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g) { g.setColour (juce::Colours::black.withAlpha (0.5f)); }, { 5.0f, 6.0f }, 60, false, juce::Image::ARGB },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto source = noiseImage (juce::roundToInt ((float) c.sourceWidth * c.scale), juce::roundToInt (50 * c.scale), c.sourceFormat);
        const auto placement = juce::AffineTransform::scale (1.0f / c.scale).translated (c.offset);

        const auto paint = [&] (const std::function<bool (juce::Graphics&)>& draw)
        {
            auto target = targetImage (c.targetFormat);
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            c.prepare (g);
            const auto copied = draw (g);
            return std::pair { target, copied };
        };

        const auto [copiedImage, copied] = paint ([&] (juce::Graphics& g)
        {
            if (AlignedImageDraw::draw (g, source, placement))
                return true;

            g.drawImageTransformed (source, placement);
            return false;
        });

        const auto drawnImage = paint ([&] (juce::Graphics& g)
        {
            g.drawImageTransformed (source, placement);
            return false;
        }).first;

        EXPECT_EQ (copied, c.copies);
        EXPECT_EQ (countDifferingPixels (copiedImage, drawnImage), 0);
    }
}

// Rows are drawn in blocks of sixteen, eight or four pixels with the rest one by one: every
// row length around those blocks writes what drawImage writes, over a target with something
// on it already.
TEST (AlignedImageDraw, EveryRowLength)
{
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        for (int width = 1; width <= 56; ++width)
        {
            SCOPED_TRACE (juce::String (width) + (format == juce::Image::RGB ? " RGB" : " ARGB"));
            const auto source = noiseImage (width, 3, format);
            auto copied = targetImage (juce::Image::ARGB), drawn = targetImage (juce::Image::ARGB);
            {
                juce::Graphics g (copied);
                EXPECT_TRUE (AlignedImageDraw::draw (g, source, juce::AffineTransform::translation (1.0f, 1.0f)));
            }
            {
                juce::Graphics g (drawn);
                g.drawImageTransformed (source, juce::AffineTransform::translation (1.0f, 1.0f));
            }

            EXPECT_EQ (countDifferingPixels (copied, drawn), 0);
        }
    }
}
