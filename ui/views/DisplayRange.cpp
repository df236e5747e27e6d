/*
 * Converts between plot pixels and values, counting octaves above minFrequency across and levels
 * linearly downwards.
 */
#include "DisplayRange.h"

#include <algorithm>
#include <cmath>

float DisplayRange::frequencyToX (float frequency, float width) const noexcept
{
    if (frequency <= 0.0f || octaveSpan == 0.0f)
        return 0.0f;

    // With the default range 200 Hz is 3.32 of 9.97 octaves up, a third of the width.
    return std::log2 (frequency / minFrequency) / octaveSpan * width;
}

float DisplayRange::xToFrequency (float x, float width) const noexcept
{
    // The edges exactly, whatever the rounding of the power below.
    if (x <= 0.0f)
        return minFrequency;

    if (x >= width)
        return maxFrequency;

    const auto f = minFrequency * std::exp2 (x / width * octaveSpan);
    // The bounds are sorted because std::clamp requires the lower one first.
    return std::clamp (f, std::min (minFrequency, maxFrequency), std::max (minFrequency, maxFrequency));
}

float DisplayRange::levelToY (float db, float height) const noexcept
{
    if (maxDb == minDb)
        return 0.0f;

    return (1.0f - (db - minDb) / (maxDb - minDb)) * height;
}
