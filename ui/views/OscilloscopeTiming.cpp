/*
 * Stateless conversions between tempo, beats, milliseconds and samples. Both lookups in the beats
 * table clamp the division first, so an index out of range uses the nearest end of the table.
 * Callers supply a tempo above zero, as it is a divisor.
 */
#include "OscilloscopeTiming.h"

#include <algorithm>
#include <cmath>

int OscilloscopeTiming::clampDivision (int division) noexcept
{
    return std::clamp (division, 0, kNumTimeDivisions - 1);
}

float OscilloscopeTiming::windowLengthMs (double bpm, int division) noexcept
{
    // At 120 bpm a beat lasts 500 ms, so division 4, four beats, gives 2000 ms.
    return (float) (60000.0 / bpm) * kBeatsPerDivision[clampDivision (division)];
}

int OscilloscopeTiming::displaySampleCount (float windowMs, double sampleRate, int historySize) noexcept
{
    const auto windowSamples = (double) windowMs * sampleRate / 1000.0;

    if (! (windowSamples > 0.0) || historySize <= 0)
        return 0;

    // The limit is applied in double, before the cast, so a very long window cannot overflow the
    // int.
    return (int) std::min ((double) historySize, windowSamples);
}

double OscilloscopeTiming::beatPhase (double ppqPosition, int division) noexcept
{
    const auto beats = (double) kBeatsPerDivision[clampDivision (division)];
    auto phase = std::fmod (ppqPosition, beats);

    // fmod keeps the sign of the position: -0.5 in a four-beat window becomes 3.5.
    if (phase < 0.0)
        phase += beats;

    return phase;
}

std::optional<int> OscilloscopeTiming::cursorPosition (double ppqPosition, int division, double bpm, double sampleRate,
                                                       int displayCount, int samplesSinceClear) noexcept
{
    if (! std::isfinite (ppqPosition))
        return std::nullopt;

    // Positions within a millionth of a sample of the next count as it: a host position such
    // as 5.3 is not exact in binary and would otherwise land one sample early.
    constexpr double wholeSampleTolerance = 1.0e-6;
    // Beats to samples: phase 0.5 at 120 bpm and 48000 Hz is sample 12000.
    const auto exact = beatPhase (ppqPosition, division) * 60.0 * sampleRate / bpm;
    const auto samples = std::floor (exact + wholeSampleTolerance);

    if (! (samples >= 0.0))
        return 0;

    const auto pos = (int) std::min (samples, (double) std::max (displayCount, 0));
    return std::min (pos, samplesSinceClear);
}
