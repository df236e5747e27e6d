#pragma once

// Turns white noise into pink noise (-3 dB per octave): Paul Kellet's refined filter,
// in single precision.
class PinkNoiseFilter
{
public:
    float process (float white) noexcept; // [audio thread]
    void reset() noexcept;

private:
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f;
};
