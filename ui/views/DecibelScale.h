#pragma once

#include "FastLog2.h"

#include <cmath>


// log2 (x) times a number of dB per octave, plus an offset, in single precision and in a form
// the compiler vectorises. The exponent's share is split into a part with few mantissa bits,
// whose product with any exponent is exact, and a small rest, so that the sum is rounded
// about once. For normal, positive, finite x only (see FastLog2).
struct DecibelScale
{
    // dbPerOctave: 10 log10 2 for powers, 20 log10 2 for magnitudes.
    DecibelScale (double dbPerOctave, double offset) noexcept
        : perOctave ((float) dbPerOctave),
          perOctaveHigh ((float) (std::round (dbPerOctave * 4096.0) / 4096.0)),
          perOctaveLow ((float) (dbPerOctave - std::round (dbPerOctave * 4096.0) / 4096.0)),
          offsetDb ((float) offset)
    {
    }

    float operator() (float x) const noexcept
    {
        int exponent;
        float fraction;
        FastLog2::split (x, exponent, fraction);
        const auto e = (float) exponent;
        return e * perOctaveHigh + (e * perOctaveLow + (fraction * perOctave + offsetDb));
    }

    float perOctave, perOctaveHigh, perOctaveLow, offsetDb;
};
