#pragma once

#include <array>

// The seven named bands of the spectrum's band strip.
struct AuditionBand
{
    const char* name;
    float lowHz;
    float highHz;

    float centre() const noexcept  { return (lowHz + highHz) * 0.5f; }
    float q() const noexcept       { return centre() / (highHz - lowHz); }
};

inline constexpr std::array<AuditionBand, 7> kAuditionBands { {
    { "Sub", 20.0f, 80.0f },
    { "Low", 80.0f, 300.0f },
    { "Low-Mid", 300.0f, 600.0f },
    { "Mid", 600.0f, 2000.0f },
    { "Hi-Mid", 2000.0f, 6000.0f },
    { "High", 6000.0f, 12000.0f },
    { "Air", 12000.0f, 20000.0f },
} };

// The first band with low <= f < high, or -1.
int findBandIndex (float frequencyHz) noexcept;
