#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

// One stretch of a test tone: its length and its peak level in dBFS, or a level that moves
// linearly in dB from levelDb to toLevelDb.
struct ToneSegment
{
    double seconds = 0.0;
    double levelDb = 0.0;
    double toLevelDb = std::numeric_limits<double>::quiet_NaN();
};

// Below this a segment is digital silence.
constexpr double silentDb = -1000.0;

// A sine of the given frequency through the segments, phase continuous across them,
// each segment rounded to whole samples.
inline std::vector<float> makeTone (double sampleRate, double frequency, const std::vector<ToneSegment>& segments)
{
    const double twoPi = 6.283185307179586476925286766559;
    std::vector<float> samples;
    std::size_t n = 0;

    for (const auto& segment : segments)
    {
        const auto length = (std::size_t) std::llround (segment.seconds * sampleRate);
        const double slopeDb = std::isnan (segment.toLevelDb) ? 0.0 : (segment.toLevelDb - segment.levelDb) / (double) length;

        for (std::size_t i = 0; i < length; ++i, ++n)
        {
            const double levelDb = segment.levelDb + slopeDb * (double) i;
            const double amplitude = levelDb <= silentDb ? 0.0 : std::pow (10.0, levelDb / 20.0);
            samples.push_back ((float) (amplitude * std::sin (twoPi * frequency * (double) n / sampleRate)));
        }
    }

    return samples;
}
