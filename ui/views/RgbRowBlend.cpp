#include "RgbRowBlend.h"

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

#if JUCE_LITTLE_ENDIAN && ! JUCE_ANDROID
 #define TALVENOR_WORD_BLEND 1
#else
 #define TALVENOR_WORD_BLEND 0
#endif

// Each byte in its own 16-bit lane of a 64-bit word, as the pixel code does it in 32 bits:
// three words of b, g, r bytes hold eight pixels. Bytes 0, 2, 4, 6 of the first word are
// b, r, g, b and its odd bytes g, b, r, g; the other words continue the pattern.
RgbRowBlend::RgbRowBlend (Source source) noexcept
    : s (source)
{
    const auto lanes = [] (juce::uint64 a, juce::uint64 b, juce::uint64 c, juce::uint64 d)
    {
        return a | (b << 16) | (c << 32) | (d << 48);
    };

    const auto brgb = lanes (s.b, s.r, s.g, s.b), rgbr = lanes (s.r, s.g, s.b, s.r), gbrg = lanes (s.g, s.b, s.r, s.g);
    evenSource[0] = brgb;  evenSource[1] = rgbr;  evenSource[2] = gbrg;
    oddSource[0] = gbrg;   oddSource[1] = brgb;   oddSource[2] = rgbr;
}

void RgbRowBlend::apply (juce::PixelRGB* pixels, int width) const noexcept
{
    auto* bytes = reinterpret_cast<juce::uint8*> (pixels);
    const auto count = width * 3;
    int i = 0;

   #if defined (__SSE2__)
    // Sixteen pixels (48 bytes) at a time, each byte widened to a 16-bit lane; the saturating
    // pack gives the min (255, ...).
    if (count >= 48)
    {
        const auto zero = _mm_setzero_si128();
        const auto keep = _mm_set1_epi16 ((short) s.keep);
        const auto b = (short) s.b, g = (short) s.g, r = (short) s.r;
        // The eight bytes from byte 8m on start on a blue, red or green byte as m mod 3 is 0,
        // 1 or 2.
        const __m128i source[3] { _mm_setr_epi16 (b, g, r, b, g, r, b, g),
                                  _mm_setr_epi16 (r, b, g, r, b, g, r, b),
                                  _mm_setr_epi16 (g, r, b, g, r, b, g, r) };

        const auto blend8 = [&] (__m128i dest, __m128i add)
        {
            return _mm_add_epi16 (add, _mm_srli_epi16 (_mm_mullo_epi16 (dest, keep), 8));
        };

        for (; i + 48 <= count; i += 48)
        {
            for (int j = 0; j < 3; ++j)
            {
                auto* at = bytes + i + 16 * j;
                const auto v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (at));
                const auto low = blend8 (_mm_unpacklo_epi8 (v, zero), source[(2 * j) % 3]);
                const auto high = blend8 (_mm_unpackhi_epi8 (v, zero), source[(2 * j + 1) % 3]);
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (at), _mm_packus_epi16 (low, high));
            }
        }
    }
   #endif

   #if TALVENOR_WORD_BLEND
    static_assert (sizeof (juce::PixelRGB) == 3);
    constexpr juce::uint64 lanes = 0x00ff00ff00ff00ffull, carry = 0x0100010001000100ull;
    const auto clamp = [] (juce::uint64 v) { return (v | (carry - ((v >> 8) & lanes))) & lanes; };

    for (; i + 24 <= count; i += 24)
    {
        for (int j = 0; j < 3; ++j)
        {
            juce::uint64 w;
            std::memcpy (&w, bytes + i + 8 * j, sizeof (w));
            const auto even = clamp (evenSource[j] + ((((w & lanes) * s.keep) >> 8) & lanes));
            const auto odd = clamp (oddSource[j] + (((((w >> 8) & lanes) * s.keep) >> 8) & lanes));
            w = even | (odd << 8);
            std::memcpy (bytes + i + 8 * j, &w, sizeof (w));
        }
    }
   #endif

    // The last pixels one by one (i is on a pixel's first byte: every block above is a
    // multiple of three bytes).
    const auto blendByte = [this] (juce::uint8& byte, juce::uint32 source)
    {
        byte = (juce::uint8) juce::jmin (255u, source + ((byte * s.keep) >> 8));
    };

    for (; i < count; i += 3)
    {
        blendByte (bytes[i], s.b);
        blendByte (bytes[i + 1], s.g);
        blendByte (bytes[i + 2], s.r);
    }
}
