#include "RgbRowBlend.h"

#include <cstring>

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

    for (; i < count; ++i)
    {
        const auto source = i % 3 == 0 ? s.b : i % 3 == 1 ? s.g : s.r;
        bytes[i] = (juce::uint8) juce::jmin (255u, source + ((bytes[i] * s.keep) >> 8));
    }
}
