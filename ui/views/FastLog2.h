#pragma once

#include <cstdint>
#include <cstring>

// Base-2 logarithm of a float without a library call, in a form the compiler vectorises.
// The exponent comes from the bits (folded so the mantissa m lies in [sqrt(1/2), sqrt(2)));
// log2 (m) = 2 / ln 2 * atanh (t) with t = (m - 1) / (m + 1), |t| <= 0.1716, as the series
// t + t^3/3 + ... + t^9/9, whose remainder stays below 1e-9.
struct FastLog2
{
    // Valid for normal, positive, finite x; other inputs give a finite value with no meaning.
    // The fraction lies within +-0.5 and within 3e-7 of log2 (m) (checked over every mantissa).
    static inline void split (float x, int& exponent, float& fraction) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));

        // The bits of sqrt(1/2): mantissas from there up to sqrt(2) share one exponent.
        constexpr std::uint32_t foldPoint = 0x3f3504f3u;
        const auto offset = (std::int32_t) (bits - foldPoint);
        exponent = offset >> 23;

        const auto mantissaBits = bits - ((std::uint32_t) exponent << 23);
        float m;
        std::memcpy (&m, &mantissaBits, sizeof (m));

        const auto t = (m - 1.0f) / (m + 1.0f);
        const auto t2 = t * t;

        // 2 / (k ln 2) for k = 1, 3, 5, 7, 9.
        constexpr float c1 = 2.8853900817779268f;
        constexpr float c3 = 0.9617966939259756f;
        constexpr float c5 = 0.5770780163555854f;
        constexpr float c7 = 0.4121985831111324f;
        constexpr float c9 = 0.3205988979753252f;

        fraction = t * (c1 + t2 * (c3 + t2 * (c5 + t2 * (c7 + t2 * c9))));
    }

    // log2 (x), exponent and fraction added in double so that no float rounding of the sum
    // comes on top of the fraction's error.
    static inline double of (float x) noexcept
    {
        int exponent;
        float fraction;
        split (x, exponent, fraction);
        return (double) exponent + (double) fraction;
    }
};
