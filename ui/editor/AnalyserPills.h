#pragma once

#include <array>

// The values behind the hint bar's four analyser pills (FFT, OVL, DCY, SLP), by pill index,
// and which index shows a given analyser value.
namespace AnalyserPills
{
    inline constexpr std::array<int, 3> fftOrders { 11, 12, 13 };
    inline constexpr std::array<int, 3> overlapFactors { 2, 4, 8 };
    inline constexpr std::array<float, 4> curveDecays { 0.0f, 0.85f, 0.95f, 0.99f };
    inline constexpr std::array<float, 3> slopes { 0.0f, 3.0f, 4.5f };

    // Order minus 11, limited to the list.
    int fftIndex (int fftOrder);
    // Position in the list, else the middle entry (1).
    int overlapIndex (int overlapFactor);
    // First entry within 0.001, else 2 (0.95).
    int decayIndex (float curveDecay);
    // First entry within 0.01, else 0 (flat).
    int slopeIndex (float slope);

    // The entry after index, wrapping after the last; an index outside the list starts over.
    int next (int index, int count);
}
