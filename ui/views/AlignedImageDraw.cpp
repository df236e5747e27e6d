#include "AlignedImageDraw.h"

#include "ui/toolkit/SoftwareRendererAccess.h"

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

#if JUCE_LITTLE_ENDIAN && (defined (__x86_64__) || defined (__i386__)) && (defined (__GNUC__) || defined (__clang__))
 #include <immintrin.h>
 #define TALVENOR_SSSE3_ROWS 1
#else
 #define TALVENOR_SSSE3_ROWS 0
#endif

namespace
{
    using State = SoftwareRendererAccess::State;

   #if TALVENOR_SSSE3_ROWS
    // Four pixels a byte shuffle: b, g, r into b, g, r, a, then a set opaque. Each load reads
    // 16 bytes for the 12 it uses, so the last pixels of a row are left to the caller.
    // Returns how many pixels were copied.
    __attribute__ ((target ("ssse3")))
    int copyRowShuffled (juce::uint8* out, const juce::uint8* in, int width) noexcept
    {
        const auto spread = _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        const auto opaque = _mm_set1_epi32 ((int) 0xff000000u);
        int i = 0;

        for (; i + 18 <= width; i += 16, in += 48, out += 64)
        {
            const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in));
            const auto b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + 12));
            const auto c = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + 24));
            const auto d = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + 36));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm_or_si128 (_mm_shuffle_epi8 (a, spread), opaque));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + 16), _mm_or_si128 (_mm_shuffle_epi8 (b, spread), opaque));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + 32), _mm_or_si128 (_mm_shuffle_epi8 (c, spread), opaque));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + 48), _mm_or_si128 (_mm_shuffle_epi8 (d, spread), opaque));
        }

        return i;
    }

    bool hasShuffle() noexcept
    {
        static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports ("ssse3") != 0);
        return has;
    }

    // Eight pixels from 24 bytes (reading 28), four in each 128-bit lane.
    __attribute__ ((target ("avx2")))
    inline __m256i eightShuffled (const juce::uint8* from, __m256i spread, __m256i opaque) noexcept
    {
        const auto lanes = _mm256_inserti128_si256 (_mm256_castsi128_si256 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (from))),
                                                    _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + 12)), 1);
        return _mm256_or_si256 (_mm256_shuffle_epi8 (lanes, spread), opaque);
    }

    // The same shuffle eight pixels at a time; returns how many pixels were copied.
    __attribute__ ((target ("avx2")))
    int copyRowShuffledAvx2 (juce::uint8* out, const juce::uint8* in, int width) noexcept
    {
        const auto spread = _mm256_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                              0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        const auto opaque = _mm256_set1_epi32 ((int) 0xff000000u);
        int i = 0;

        for (; i + 34 <= width; i += 32, in += 96, out += 128)
        {
            const auto a = eightShuffled (in, spread, opaque), b = eightShuffled (in + 24, spread, opaque);
            const auto c = eightShuffled (in + 48, spread, opaque), d = eightShuffled (in + 72, spread, opaque);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out), a);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + 32), b);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + 64), c);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + 96), d);
        }

        return i;
    }

    bool hasAvx2() noexcept
    {
        static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2") != 0);
        return has;
    }
   #endif

    void copyRow (juce::PixelARGB* dest, const juce::PixelRGB* src, int width) noexcept
    {
        // As PixelARGB::blend (PixelRGB) does: the colour, fully opaque. In memory an RGB pixel
        // is b, g, r and an ARGB one b, g, r, a, so eight pixels are three 64-bit words in and
        // four out.
       #if JUCE_LITTLE_ENDIAN && ! JUCE_ANDROID
        static_assert (sizeof (juce::PixelRGB) == 3 && sizeof (juce::PixelARGB) == 4);
        const auto* in = reinterpret_cast<const juce::uint8*> (src);
        auto* out = reinterpret_cast<juce::uint8*> (dest);
        constexpr juce::uint64 opaque = 0xff000000ff000000ull, pixel = 0xffffffull;
        int i = 0;

       #if TALVENOR_SSSE3_ROWS
        if (width >= 34 && hasAvx2())
        {
            i = copyRowShuffledAvx2 (out, in, width);
            in += 3 * i;
            out += 4 * i;
        }

        if (hasShuffle())
        {
            const auto copied = copyRowShuffled (out, in, width - i);
            i += copied;
            in += 3 * copied;
            out += 4 * copied;
        }
       #endif

        for (; i + 8 <= width; i += 8, in += 24, out += 32)
        {
            juce::uint64 w[3];
            std::memcpy (w, in, sizeof (w));
            const juce::uint64 p[4] {
                (w[0] & pixel) | (((w[0] >> 24) & pixel) << 32) | opaque,
                ((w[0] >> 48) | ((w[1] & 0xff) << 16)) | (((w[1] >> 8) & pixel) << 32) | opaque,
                ((w[1] >> 32) & pixel) | (((w[1] >> 56) | ((w[2] & 0xffff) << 8)) << 32) | opaque,
                ((w[2] >> 16) & pixel) | (((w[2] >> 40) & pixel) << 32) | opaque
            };
            std::memcpy (out, p, sizeof (p));
        }

        for (; i < width; ++i)
            dest[i].set (src[i]);
       #else
        for (int i = 0; i < width; ++i)
            dest[i].set (src[i]);
       #endif
    }

    // As PixelARGB::blend (PixelARGB) does: out = min (255, source + dest * (256 - source
    // alpha) / 256) channel by channel, four pixels at a time where SSE2 is there.
    void blendRow (juce::PixelARGB* dest, const juce::PixelARGB* src, int width) noexcept
    {
        int i = 0;

       #if defined (__SSE2__)
        const auto zero = _mm_setzero_si128();
        const auto full = _mm_set1_epi16 (256);
        const auto over = [&] (__m128i source, __m128i beneath)
        {
            const auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (source, _MM_SHUFFLE (3, 3, 3, 3)), _MM_SHUFFLE (3, 3, 3, 3));
            return _mm_add_epi16 (source, _mm_srli_epi16 (_mm_mullo_epi16 (beneath, _mm_sub_epi16 (full, alpha)), 8));
        };

        for (; i + 4 <= width; i += 4)
        {
            const auto s = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i));
            auto* at = reinterpret_cast<__m128i*> (dest + i);
            const auto d = _mm_loadu_si128 (at);
            _mm_storeu_si128 (at, _mm_packus_epi16 (over (_mm_unpacklo_epi8 (s, zero), _mm_unpacklo_epi8 (d, zero)),
                                                    over (_mm_unpackhi_epi8 (s, zero), _mm_unpackhi_epi8 (d, zero))));
        }
       #endif

        for (; i < width; ++i)
            dest[i].blend (src[i]);
    }
}

bool AlignedImageDraw::draw (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement)
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    const auto sourceFormat = source.getFormat();

    if (state == nullptr || (sourceFormat != juce::Image::RGB && sourceFormat != juce::Image::ARGB)
        || ! state->fillType.isColour() || state->fillType.colour.getAlpha() != 0xff)
        return false;

    const auto* clip = dynamic_cast<const State::RectangleListRegionType*> (state->clip.get());

    if (clip == nullptr)
        return false;

    // The renderer's test for a plain blit, and its rounding of the offset.
    const auto t = state->transform.getTransformWith (placement);

    if (! State::isOnlyTranslationAllowingError (t, 0.002f))
        return false;

    auto tx = (int) (t.getTranslationX() * 256.0f);
    auto ty = (int) (t.getTranslationY() * 256.0f);

    if (state->interpolationQuality != juce::Graphics::lowResamplingQuality && ((tx | ty) & 224) != 0)
        return false;

    tx = (tx + 128) >> 8;
    ty = (ty + 128) >> 8;

    const auto destFormat = state->image.getFormat();

    // An ARGB image over an RGB target is left to the renderer.
    if ((destFormat != juce::Image::ARGB && destFormat != juce::Image::RGB)
        || (sourceFormat == juce::Image::ARGB && destFormat != juce::Image::ARGB))
        return false;

    const auto area = juce::Rectangle<int> (tx, ty, source.getWidth(), source.getHeight())
                          .getIntersection (state->image.getBounds());

    if (area.isEmpty())
        return true;

    const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);

    // Packed pixels only (a window surface may pad its RGB pixels).
    if (src.pixelStride != (sourceFormat == juce::Image::RGB ? 3 : 4) || dest.pixelStride != (destFormat == juce::Image::RGB ? 3 : 4))
        return false;

    for (const auto& r : clip->clip)
    {
        const auto part = r.getIntersection (area);

        for (int y = part.getY(); y < part.getBottom(); ++y)
        {
            const auto* from = src.getPixelPointer (part.getX() - tx, y - ty);
            auto* to = dest.getPixelPointer (part.getX(), y);

            if (sourceFormat == juce::Image::ARGB)
                blendRow (reinterpret_cast<juce::PixelARGB*> (to), reinterpret_cast<const juce::PixelARGB*> (from), part.getWidth());
            else if (destFormat == juce::Image::RGB)
                std::memcpy (to, from, (size_t) (part.getWidth() * src.pixelStride));
            else
                copyRow (reinterpret_cast<juce::PixelARGB*> (to), reinterpret_cast<const juce::PixelRGB*> (from), part.getWidth());
        }
    }

    return true;
}
