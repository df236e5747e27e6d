#include "RgbRowBlend.h"

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

#if defined (__SSE2__) && (defined (__x86_64__) || defined (__i386__)) && (defined (__GNUC__) || defined (__clang__))
 #include <immintrin.h>
 #define TALVENOR_AVX2_ROWS 1
#else
 #define TALVENOR_AVX2_ROWS 0
#endif

#if TALVENOR_AVX2_ROWS
namespace
{
    #define TALVENOR_AVX2 __attribute__ ((target ("avx2")))

    TALVENOR_AVX2 __m256i sourcesOf (const juce::uint16 (&fromPhase)[3][8], int lowHalf, int highHalf) noexcept
    {
        return _mm256_set_m128i (_mm_load_si128 (reinterpret_cast<const __m128i*> (fromPhase[highHalf])),
                                 _mm_load_si128 (reinterpret_cast<const __m128i*> (fromPhase[lowHalf])));
    }

    TALVENOR_AVX2 __m256i blend32 (const juce::uint8* at, __m256i lowSource, __m256i highSource, __m256i keep) noexcept
    {
        const auto zero = _mm256_setzero_si256();
        const auto v = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at));
        const auto low = _mm256_add_epi16 (lowSource, _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_unpacklo_epi8 (v, zero), keep), 8));
        const auto high = _mm256_add_epi16 (highSource, _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_unpackhi_epi8 (v, zero), keep), 8));
        return _mm256_packus_epi16 (low, high);
    }

    // Whole 96-byte stretches, 32 bytes at a time; returns how many bytes were blended. Each
    // 128-bit half of a register is unpacked on its own, so a block starting on phase p takes
    // its sources for bytes 0-7 on p, 16-23 on p + 1, 8-15 on p + 2 and 24-31 on p (mod 3).
    TALVENOR_AVX2 int blendWithAvx2 (juce::uint8* bytes, int count, const juce::uint16 (&fromPhase)[3][8], juce::uint32 keepFactor) noexcept
    {
        const auto keep = _mm256_set1_epi16 ((short) keepFactor);
        const auto low0 = sourcesOf (fromPhase, 0, 1), high0 = sourcesOf (fromPhase, 2, 0);
        const auto low2 = sourcesOf (fromPhase, 2, 0), high2 = sourcesOf (fromPhase, 1, 2);
        const auto low1 = sourcesOf (fromPhase, 1, 2), high1 = sourcesOf (fromPhase, 0, 1);
        int i = 0;

        for (; i + 96 <= count; i += 96)
        {
            const auto b0 = blend32 (bytes + i, low0, high0, keep);
            const auto b1 = blend32 (bytes + i + 32, low2, high2, keep);
            const auto b2 = blend32 (bytes + i + 64, low1, high1, keep);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (bytes + i), b0);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (bytes + i + 32), b1);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (bytes + i + 64), b2);
        }

        return i;
    }

    #undef TALVENOR_AVX2

    bool hasAvx2() noexcept
    {
        static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2") != 0);
        return has;
    }
}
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

        // Whole 96-byte stretches first where AVX2 is there; i stays a multiple of 48.
       #if TALVENOR_AVX2_ROWS
        if (count >= 96 && hasAvx2())
            i = blendWithAvx2 (bytes, count, fromPhase, s.keep);
       #endif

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
