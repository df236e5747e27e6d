#include "DoubledImage.h"

#include <cstring>

#if defined (__SSE2__) && JUCE_LITTLE_ENDIAN && ! JUCE_ANDROID
 #include <emmintrin.h>
 #define TALVENOR_SSE2_DOUBLING 1
#else
 #define TALVENOR_SSE2_DOUBLING 0
#endif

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
    auto whole = newBackground != background;
    background = newBackground;

    if (! source.isValid())
    {
        image = {};
        return;
    }

    const auto width = source.getWidth() * 2;
    const auto height = source.getHeight() * 2;

    if (! image.isValid() || image.getWidth() != width || image.getHeight() != height)
    {
        image = juce::Image (juce::Image::RGB, width, height, false);
        whole = true;
    }

    const auto argb = source.getFormat() == juce::Image::ARGB ? source : source.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData src (argb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dest (image, juce::Image::BitmapData::writeOnly);
    const auto maxX = src.width - 1;
    const auto maxY = src.height - 1;

    // Each kept row depends on one or two source rows: those that did not change leave it as
    // it is.
    const auto rowBytes = (size_t) (src.width * src.pixelStride);
    whole = whole || rendered.size() != rowBytes * (size_t) src.height;
    rendered.resize (rowBytes * (size_t) src.height);
    changed.assign ((size_t) src.height, false);
    auto anyChanged = false;

    for (int n = 0; n < src.height; ++n)
    {
        auto* kept = rendered.data() + rowBytes * (size_t) n;

        if (whole || std::memcmp (kept, src.getLinePointer (n), rowBytes) != 0)
        {
            std::memcpy (kept, src.getLinePointer (n), rowBytes);
            changed[(size_t) n] = true;
            anyChanged = true;
        }
    }

    if (! anyChanged)
        return;

    const auto rowChanged = [this, maxY] (int n) { return (bool) changed[(size_t) juce::jlimit (0, maxY, n)]; };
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

    // Rows and columns at the picture's edges take the renderer's edge and corner cases.
    const auto edgeRow = [&] (int y)
    {
        auto* line = dest.getLinePointer (y);

        for (int x = 0; x < width; ++x)
            put (line, x, sample (x, tapFor (y)));
    };

    if (rowChanged (0))
        edgeRow (0);

    if (height > 1 && rowChanged (maxY))
        edgeRow (height - 1);

    if (maxY < 1)
        return;

    for (int y = 1; y < height - 1; ++y)
    {
        const auto ty = tapFor (y);

        if (! rowChanged (ty.low) && ! rowChanged (ty.low + 1))
            continue;

        auto* line = dest.getLinePointer (y);
        put (line, 0, sample (0, ty));
        put (line, width - 1, sample (width - 1, ty));
    }

    if (maxX < 1)
        return;

    // Inside, device rows 2n + 1 and 2n + 2 lie between source rows n and n + 1, a quarter and
    // three quarters of the way down, and device columns 2c + 1 and 2c + 2 likewise between
    // columns c and c + 1. The renderer's weights are then multiples of 4096, so its sum
    // (32768 + w0 a + w1 b + w2 c + w3 d) >> 16 is exactly (8 + 9a + 3b + 3d + c) >> 4: taken
    // as 3a + d down each column, then three of one column and one of the next across, with
    // the four channels of a pixel in 16-bit lanes of one 64-bit word (no lane exceeds 4088).
    const auto underR = (uint32) under.getRed(), underG = (uint32) under.getGreen(), underB = (uint32) under.getBlue();
    const auto columns = (size_t) src.width;
    down.resize (columns * 2);
    auto* nearTop = down.data();            // 3 top + bottom, for row 2n + 1
    auto* nearBottom = nearTop + columns;   // top + 3 bottom, for row 2n + 2
    constexpr juce::uint64 rounding = 0x0008000800080008ull;
    constexpr juce::uint64 lowBytes = 0x00ff00ff00ff00ffull;

    const auto spread = [] (const juce::uint8* p)
    {
        return (juce::uint64) p[0] | ((juce::uint64) p[1] << 16) | ((juce::uint64) p[2] << 32) | ((juce::uint64) p[3] << 48);
    };

    const auto lane = [] (juce::uint64 v, int index) { return (uint32) (v >> (16 * index)) & 0xff; };

    const auto store = [&] (juce::uint8* line, int x, juce::uint64 sum)
    {
        const auto p = (sum >> 4) & lowBytes;
        auto* out = reinterpret_cast<juce::PixelRGB*> (line + x * dest.pixelStride);
        const auto alpha = lane (p, juce::PixelARGB::indexA);
        const auto red = lane (p, juce::PixelARGB::indexR), green = lane (p, juce::PixelARGB::indexG), blue = lane (p, juce::PixelARGB::indexB);

        // An opaque result hides the background entirely (it keeps 1/256 of a value below 256).
        if (alpha == 255)
        {
            out->setARGB (255, (juce::uint8) red, (juce::uint8) green, (juce::uint8) blue);
            return;
        }

        const auto keep = 256 - alpha;
        const auto over = [keep] (uint32 value, uint32 beneath) { return (juce::uint8) juce::jmin<uint32> (255, value + ((beneath * keep) >> 8)); };
        out->setARGB (255, over (red, underR), over (green, underG), over (blue, underB));
    };

    // ARGB source pixels of four bytes, RGB kept pixels of three.
    const auto packed = src.pixelStride == 4 && dest.pixelStride == 3;
    juce::ignoreUnused (packed);

    for (int n = 0; n < maxY; ++n)
    {
        if (! changed[(size_t) n] && ! changed[(size_t) n + 1])
            continue;

        const auto* top = src.getLinePointer (n);
        const auto* bottom = src.getLinePointer (n + 1);
        size_t c = 0;

       #if TALVENOR_SSE2_DOUBLING
        // Two columns at a time, each pixel's bytes in 16-bit lanes.
        for (; packed && c + 2 <= columns; c += 2)
        {
            const auto zero = _mm_setzero_si128();
            const auto a = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (top + c * 4)), zero);
            const auto d = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (bottom + c * 4)), zero);
            const auto a3 = _mm_add_epi16 (a, _mm_add_epi16 (a, a)), d3 = _mm_add_epi16 (d, _mm_add_epi16 (d, d));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (nearTop + c), _mm_add_epi16 (a3, d));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (nearBottom + c), _mm_add_epi16 (a, d3));
        }
       #endif

        for (; c < columns; ++c)
        {
            const auto a = spread (top + c * (size_t) src.pixelStride);
            const auto d = spread (bottom + c * (size_t) src.pixelStride);
            nearTop[c] = 3 * a + d;
            nearBottom[c] = a + 3 * d;
        }

        for (const auto& [y, v] : { std::pair { 2 * n + 1, nearTop }, std::pair { 2 * n + 2, nearBottom } })
        {
            auto* line = dest.getLinePointer (y);
            size_t k = 0;

           #if TALVENOR_SSE2_DOUBLING
            // Device columns 2k + 1 and 2k + 2 together: 3 v[k] + v[k + 1] and v[k] + 3 v[k + 1]
            // in one register, then over the background as store does (an opaque result keeps
            // nothing of it), two RGB pixels written at once.
            const auto roundingLanes = _mm_set1_epi16 (8);
            const auto underLanes = _mm_setr_epi16 ((short) underB, (short) underG, (short) underR, 0,
                                                    (short) underB, (short) underG, (short) underR, 0);
            const auto full = _mm_set1_epi16 (256);

            for (; packed && k + 1 < columns; ++k)
            {
                const auto pair = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (v + k));
                const auto swapped = _mm_shuffle_epi32 (pair, _MM_SHUFFLE (1, 0, 3, 2));
                const auto sum = _mm_add_epi16 (_mm_add_epi16 (pair, _mm_add_epi16 (pair, pair)), _mm_add_epi16 (swapped, roundingLanes));
                const auto value = _mm_srli_epi16 (sum, 4);
                const auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (value, _MM_SHUFFLE (3, 3, 3, 3)), _MM_SHUFFLE (3, 3, 3, 3));
                const auto kept = _mm_srli_epi16 (_mm_mullo_epi16 (underLanes, _mm_sub_epi16 (full, alpha)), 8);
                const auto bytes = _mm_packus_epi16 (_mm_add_epi16 (value, kept), _mm_setzero_si128());

                juce::uint64 twoPixels;
                std::memcpy (&twoPixels, &bytes, sizeof (twoPixels));
                twoPixels = (twoPixels & 0xffffffull) | ((twoPixels >> 8) & 0xffffff000000ull);
                std::memcpy (line + (2 * k + 1) * 3, &twoPixels, 6);
            }
           #endif

            for (; k + 1 < columns; ++k)
            {
                const auto x = 2 * (int) k + 1;
                store (line, x, rounding + 3 * v[k] + v[k + 1]);
                store (line, x + 1, rounding + v[k] + 3 * v[k + 1]);
            }
        }
    }
}
