#include "RgbRowBlend.h"

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

// The sources of eight bytes from a blue, green or red byte on, each in a 16-bit lane.
RgbRowBlend::RgbRowBlend (Source source) noexcept
    : s (source)
{
    const auto b = (juce::uint16) s.b, g = (juce::uint16) s.g, r = (juce::uint16) s.r;
    const juce::uint16 run[10] { b, g, r, b, g, r, b, g, r, b };

    for (int phase = 0; phase < 3; ++phase)
        std::memcpy (fromPhase[phase], run + phase, sizeof (fromPhase[phase]));
}

void RgbRowBlend::apply (juce::PixelRGB* pixels, int width) const noexcept
{
    auto* bytes = reinterpret_cast<juce::uint8*> (pixels);
    const auto count = width * 3;
    int i = 0;

   #if defined (__SSE2__)
    // Sixteen bytes at a time, each byte widened to a 16-bit lane; the saturating pack gives
    // the min (255, ...). Every block is blended from the bytes as they were: a last block
    // that overlaps the one before it is worked out first and stored last.
    if (count >= 16)
    {
        const auto zero = _mm_setzero_si128();
        const auto keep = _mm_set1_epi16 ((short) s.keep);
        const auto phase = [this] (int p) { return _mm_load_si128 (reinterpret_cast<const __m128i*> (fromPhase[p])); };
        const __m128i p0 = phase (0), p1 = phase (1), p2 = phase (2);

        // A block whose first byte has the low pattern's phase; its second half starts two
        // phases on.
        const auto blend16 = [&] (int at, __m128i lowSource, __m128i highSource)
        {
            const auto v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (bytes + at));
            const auto low = _mm_add_epi16 (lowSource, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (v, zero), keep), 8));
            const auto high = _mm_add_epi16 (highSource, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (v, zero), keep), 8));
            return _mm_packus_epi16 (low, high);
        };

        const auto store = [bytes] (int at, __m128i v) { _mm_storeu_si128 (reinterpret_cast<__m128i*> (bytes + at), v); };
        const auto ragged = count % 16 != 0;
        const auto lastAt = count - 16;
        __m128i last {};

        if (ragged)
        {
            const auto p = lastAt % 3;
            last = blend16 (lastAt, p == 0 ? p0 : p == 1 ? p1 : p2, p == 0 ? p2 : p == 1 ? p0 : p1);
        }

        for (; i + 48 <= count; i += 48)
        {
            const auto b0 = blend16 (i, p0, p2), b1 = blend16 (i + 16, p1, p0), b2 = blend16 (i + 32, p2, p1);
            store (i, b0);
            store (i + 16, b1);
            store (i + 32, b2);
        }

        // i is a multiple of 48, so these blocks start on phases 0 and 1.
        if (i + 16 <= count)
        {
            store (i, blend16 (i, p0, p2));
            i += 16;
        }

        if (i + 16 <= count)
            store (i, blend16 (i, p1, p0));

        if (ragged)
            store (lastAt, last);

        return;
    }
   #endif

    // The last pixels one by one (i is on a pixel's first byte: every block above is a
    // multiple of three bytes), blue and red in the halves of one word as the pixel code has
    // them.
    const auto sourceBlueRed = s.b | (s.r << 16);

    for (; i < count; i += 3)
    {
        const auto blueRed = juce::clampPixelComponents (sourceBlueRed + juce::maskPixelComponents ((bytes[i] | ((juce::uint32) bytes[i + 2] << 16)) * s.keep));
        bytes[i] = (juce::uint8) blueRed;
        bytes[i + 1] = (juce::uint8) juce::jmin (255u, s.g + ((bytes[i + 1] * s.keep) >> 8));
        bytes[i + 2] = (juce::uint8) (blueRed >> 16);
    }
}
