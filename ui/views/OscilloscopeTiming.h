#pragma once

#include <optional>

// Quarter notes shown by each time division, "1/16" .. "8bar".
inline constexpr float kBeatsPerDivision[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f };
inline constexpr int kNumTimeDivisions = 8;

// The oscilloscope's window arithmetic: window length from tempo and division, samples in the
// window, and where a host position puts the cursor in a synchronised window.
class OscilloscopeTiming
{
public:
    // The division kept within 0..7.
    static int clampDivision (int division) noexcept;

    // (60000 / bpm) in double, as float, times the division's beats.
    static float windowLengthMs (double bpm, int division) noexcept;

    // windowMs × rate / 1000 truncated and limited to the history; 0 when there is no window.
    static int displaySampleCount (float windowMs, double sampleRate, int historySize) noexcept;

    // The beat position within the division's window, in [0, beats); negative positions wrap.
    static double beatPhase (double ppqPosition, int division) noexcept;

    // The display sample a host position puts the cursor on, limited to the window and to the
    // samples seen since the last clearing; nothing for a position that is not finite.
    static std::optional<int> cursorPosition (double ppqPosition, int division, double bpm, double sampleRate,
                                              int displayCount, int samplesSinceClear) noexcept;
};
