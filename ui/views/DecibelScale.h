#pragma once

#include "FastLog2.h"


// log2 (x) times a number of dB per octave, plus an offset, in a form the compiler vectorises.
// The fraction comes from FastLog2 in single precision; exponent, fraction and offset are
// added in double, so that the level is rounded to single precision once. For normal,
// positive, finite x only (see FastLog2).
struct DecibelScale
{
    // dbPerOctave: 10 log10 2 for powers, 20 log10 2 for magnitudes.
    DecibelScale (double dbPerOctave, double offset) noexcept
        : perOctave (dbPerOctave), offsetDb (offset)
    {
    }

    float operator() (float x) const noexcept
    {
        int exponent;
        float fraction;
        FastLog2::split (x, exponent, fraction);
        return (float) (((double) exponent + (double) fraction) * perOctave + offsetDb);
    }

    double perOctave, offsetDb;
};
