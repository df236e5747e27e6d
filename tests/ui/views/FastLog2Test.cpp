#include "ui/views/FastLog2.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    float fromBits (std::uint32_t bits)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        return x;
    }

    // 10 log10 (2): a power's dB per unit of log2; levels within 0.0001 dB need log2 within 3.3e-5.
    constexpr double dbPerLog2 = 3.0102999566398120;
}

TEST (FastLog2, EveryMantissaIsWithinItsBound)
{
    // All 2^24 floats of [0.5, 2): every mantissa, on both sides of the fold at sqrt(1/2).
    auto worst = 0.0;

    for (auto bits = 0x3f000000u; bits < 0x40000000u; ++bits)
    {
        const auto x = fromBits (bits);
        int exponent;
        float fraction;
        FastLog2::split (x, exponent, fraction);

        worst = std::max (worst, std::abs ((double) exponent + (double) fraction - std::log2 ((double) x)));
        ASSERT_LE (std::abs (fraction), 0.5f) << x;
    }

    EXPECT_LT (worst, 3.0e-7);
    EXPECT_LT (worst * dbPerLog2, 1.0e-6); // in dB: a hundredth of the levels' 0.0001 dB
}

TEST (FastLog2, TheExponentIsExactOverTheWholeNormalRange)
{
    // The exponent comes from the bits alone, so the mantissa bound holds at every scale:
    // from the smallest normal float (-379 dB as a power) to the largest (+385 dB).
    struct Case { float x; double expected; };

    const Case exact[] = {
        { 1.0f, 0.0 }, { 2.0f, 1.0 }, { 0.5f, -1.0 }, { 1024.0f, 10.0 },
        { FLT_MIN, -126.0 }, { 0x1p127f, 127.0 }, { 0x1p-100f, -100.0 },
    };

    for (const auto& c : exact)
        EXPECT_NEAR (FastLog2::of (c.x), c.expected, 1.0e-12) << c.x;

    auto worst = 0.0;

    for (auto bits = 0x00800000u; bits < 0x7f800000u; bits += 4099u)
    {
        const auto x = fromBits (bits);
        worst = std::max (worst, std::abs (FastLog2::of (x) - std::log2 ((double) x)));
    }

    EXPECT_LT (worst, 3.0e-7);
}
