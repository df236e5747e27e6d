#include "ui/views/DecibelScale.h"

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

    struct Case
    {
        const char* name;
        double dbPerOctave;
        double offsetDb;
    };

    // Powers and magnitudes with the level offsets of the spectrum's three sizes
    // (20 log10 (5.5749 / N)), and none.
    const Case cases[] = {
        { "power, 2048 points", 3.0102999566398120, 20.0 * std::log10 (5.5749 / 2048.0) },
        { "power, 8192 points", 3.0102999566398120, 20.0 * std::log10 (5.5749 / 8192.0) },
        { "magnitude, 4096 points", 6.0205999132796240, 20.0 * std::log10 (5.5749 / 4096.0) },
        { "magnitude, no offset", 6.0205999132796240, 0.0 },
    };
}

TEST (DecibelScale, LevelsStayWellWithinATenThousandthOfADecibelOverTheWholeNormalRange)
{
    // Every mantissa of one octave, and a sweep over every exponent from the smallest normal
    // float to the largest. Levels the spectrum shows (within +-256 dB) keep within 2e-5 dB
    // (half a float step there is 7.6e-6 dB), the most extreme ones (down to -760 dB) within
    // 5e-5 dB: a fifth and a half of the levels' 0.0001 dB.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const DecibelScale toDb (c.dbPerOctave, c.offsetDb);
        auto worstShown = 0.0, worstAnywhere = 0.0;

        const auto check = [&] (std::uint32_t bits)
        {
            const auto x = fromBits (bits);
            const auto exact = c.dbPerOctave * std::log2 ((double) x) + c.offsetDb;
            const auto error = std::abs ((double) toDb (x) - exact);
            worstAnywhere = std::max (worstAnywhere, error);

            if (std::abs (exact) < 256.0)
                worstShown = std::max (worstShown, error);
        };

        for (auto bits = 0x3f000000u; bits < 0x3f800000u; ++bits)
            check (bits);

        for (auto bits = 0x00800000u; bits < 0x7f800000u; bits += 1021u)
            check (bits);

        check (0x7f7fffffu);
        EXPECT_LT (worstShown, 2.0e-5);
        EXPECT_LT (worstAnywhere, 5.0e-5);
    }
}
