#include "DoubledImage.h"

#include <cstring>

namespace
{
    using juce::uint32;

    // Weighted sums of premultiplied channels, rounded as the renderer rounds them.
    juce::PixelARGB average2 (juce::PixelARGB p, juce::PixelARGB q, uint32 sub) noexcept
    {
        const auto mix = [sub] (uint32 a, uint32 b) { return (juce::uint8) ((128 + (256 - sub) * a + sub * b) >> 8); };
        juce::PixelARGB out;
        out.setARGB (mix (p.getAlpha(), q.getAlpha()), mix (p.getRed(), q.getRed()),
                     mix (p.getGreen(), q.getGreen()), mix (p.getBlue(), q.getBlue()));
        return out;
    }

    juce::PixelARGB average4 (juce::PixelARGB topLeft, juce::PixelARGB topRight, juce::PixelARGB bottomRight,
                              juce::PixelARGB bottomLeft, uint32 subX, uint32 subY) noexcept
    {
        const uint32 w0 = (256 - subX) * (256 - subY), w1 = subX * (256 - subY), w2 = subX * subY, w3 = (256 - subX) * subY;
        const auto mix = [&] (uint32 a, uint32 b, uint32 c, uint32 d)
        {
            return (juce::uint8) ((256 * 128 + w0 * a + w1 * b + w2 * c + w3 * d) >> 16);
        };

        juce::PixelARGB out;
        out.setARGB (mix (topLeft.getAlpha(), topRight.getAlpha(), bottomRight.getAlpha(), bottomLeft.getAlpha()),
                     mix (topLeft.getRed(), topRight.getRed(), bottomRight.getRed(), bottomLeft.getRed()),
                     mix (topLeft.getGreen(), topRight.getGreen(), bottomRight.getGreen(), bottomLeft.getGreen()),
                     mix (topLeft.getBlue(), topRight.getBlue(), bottomRight.getBlue(), bottomLeft.getBlue()));
        return out;
    }

    // Where the renderer samples for device pixel i of a doubled image: the source pixel to
    // the left of (or above) the sample point in 1/256 units, and the fraction past it.
    struct Tap
    {
        int low;
        uint32 sub;
    };

    Tap tapFor (int i) noexcept
    {
        const auto hiRes = 128 * i - 64;   // (i + 0.5) / 2 - 0.5 source pixels
        return { hiRes >> 8, (uint32) (hiRes & 255) };
    }
}

void DoubledImage::render (const juce::Image& source, juce::Colour newBackground)
{
    background = newBackground;

    if (! source.isValid())
    {
        image = {};
        return;
    }

    const auto width = source.getWidth() * 2;
    const auto height = source.getHeight() * 2;

    if (! image.isValid() || image.getWidth() != width || image.getHeight() != height)
        image = juce::Image (juce::Image::RGB, width, height, false);

    const auto argb = source.getFormat() == juce::Image::ARGB ? source : source.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData src (argb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dest (image, juce::Image::BitmapData::writeOnly);
    const auto maxX = src.width - 1;
    const auto maxY = src.height - 1;
    const auto at = [&src] (int x, int y) { return *reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (x, y)); };
    const auto under = background.getPixelARGB();

    const auto put = [&dest, under] (juce::uint8* line, int x, juce::PixelARGB p)
    {
        auto pixel = under;
        pixel.blend (p);
        reinterpret_cast<juce::PixelRGB*> (line + x * dest.pixelStride)->set (pixel);
    };

    // The same four cases as the renderer: inside, at a top or bottom edge, at a left or right
    // edge, and at a corner (the nearest pixel).
    const auto sample = [&] (int x, Tap ty)
    {
        const auto tx = tapFor (x);
        const auto rowInside = juce::isPositiveAndBelow (ty.low, maxY);

        if (juce::isPositiveAndBelow (tx.low, maxX))
        {
            if (rowInside)
                return average4 (at (tx.low, ty.low), at (tx.low + 1, ty.low), at (tx.low + 1, ty.low + 1),
                                 at (tx.low, ty.low + 1), tx.sub, ty.sub);

            const auto edgeRow = ty.low < 0 ? 0 : maxY;
            return average2 (at (tx.low, edgeRow), at (tx.low + 1, edgeRow), tx.sub);
        }

        if (rowInside)
            return average2 (at (tx.low < 0 ? 0 : maxX, ty.low), at (tx.low < 0 ? 0 : maxX, ty.low + 1), ty.sub);

        return at (juce::jlimit (0, maxX, tx.low), juce::jlimit (0, maxY, ty.low));
    };

    const auto underR = (uint32) under.getRed(), underG = (uint32) under.getGreen(), underB = (uint32) under.getBlue();

    for (int y = 0; y < height; ++y)
    {
        const auto ty = tapFor (y);
        auto* line = dest.getLinePointer (y);

        if (! juce::isPositiveAndBelow (ty.low, maxY) || maxX < 1)
        {
            for (int x = 0; x < width; ++x)
                put (line, x, sample (x, ty));

            continue;
        }

        put (line, 0, sample (0, ty));
        put (line, width - 1, sample (width - 1, ty));

        // Inside: the renderer's weighted sum of four pixels, channels packed two to a 64-bit
        // word, from columns (x - 1) / 2 and the next with the fraction 64 (odd x) or 192 (even x)
        // past the first. Four equal pixels give that pixel exactly (the weights sum to 65536).
        const auto* top = src.getLinePointer (ty.low);
        const auto* bottom = src.getLinePointer (ty.low + 1);
        const juce::uint64 sy = ty.sub;
        constexpr juce::uint64 rounding = (juce::uint64 (128 * 256) << 32) | (128 * 256);

        for (int x = 1; x < width - 1; ++x)
        {
            const auto offset = ((x - 1) >> 1) * src.pixelStride;
            const auto* a = top + offset;
            const auto* d = bottom + offset;
            const auto* b = a + src.pixelStride;
            const auto* c = d + src.pixelStride;
            auto* out = reinterpret_cast<juce::PixelRGB*> (line + x * dest.pixelStride);

            uint32 pa, pb, pc, pd;
            std::memcpy (&pa, a, 4);
            std::memcpy (&pb, b, 4);
            std::memcpy (&pc, c, 4);
            std::memcpy (&pd, d, 4);

            if (pa == pb && pa == pc && pa == pd)
            {
                put (line, x, *reinterpret_cast<const juce::PixelARGB*> (a));
                continue;
            }

            const juce::uint64 sx = (x & 1) != 0 ? 64 : 192;
            const juce::uint64 w0 = (256 - sx) * (256 - sy), w1 = sx * (256 - sy), w2 = sx * sy, w3 = (256 - sx) * sy;
            const auto pack = [] (const juce::uint8* q, int high, int low) { return ((juce::uint64) q[high] << 32) | q[low]; };
            const auto sum = [&] (int high, int low)
            {
                return rounding + w0 * pack (a, high, low) + w1 * pack (b, high, low) + w2 * pack (c, high, low) + w3 * pack (d, high, low);
            };

            const auto redBlue = sum (juce::PixelARGB::indexR, juce::PixelARGB::indexB);
            const auto alphaGreen = sum (juce::PixelARGB::indexA, juce::PixelARGB::indexG);
            const auto channel = [] (juce::uint64 v, int lane) { return (uint32) (v >> (lane * 32 + 16)) & 0xff; };

            const auto keep = 256 - channel (alphaGreen, 1);
            const auto over = [keep] (uint32 value, uint32 beneath) { return (juce::uint8) juce::jmin<uint32> (255, value + ((beneath * keep) >> 8)); };
            out->setARGB (255, over (channel (redBlue, 1), underR), over (channel (alphaGreen, 0), underG),
                          over (channel (redBlue, 0), underB));
        }
    }
}
