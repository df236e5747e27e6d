#pragma once

#include "engine/PinkNoiseFilter.h"

#include <juce_core/juce_core.h>

#include <vector>

// Ten seconds of stereo pink noise at 48 kHz (independent channels, about -20 dBFS RMS),
// looped for longer runs: the loudness benchmarks' programme. Held as two channels and
// interleaved, for libebur128.
struct StereoPinkNoise
{
    static constexpr double sampleRate = 48000.0;

    std::vector<float> left, right, interleaved;

    StereoPinkNoise()
    {
        juce::Random random (42);
        PinkNoiseFilter filterLeft, filterRight;
        const auto length = (std::size_t) (sampleRate * 10.0);
        left.resize (length);
        right.resize (length);
        interleaved.resize (length * 2);

        for (std::size_t i = 0; i < length; ++i)
        {
            left[i] = filterLeft.process (random.nextFloat() * 2.0f - 1.0f) * 0.35f;
            right[i] = filterRight.process (random.nextFloat() * 2.0f - 1.0f) * 0.35f;
            interleaved[2 * i] = left[i];
            interleaved[2 * i + 1] = right[i];
        }
    }

    std::size_t size() const { return left.size(); }

    static const StereoPinkNoise& get()
    {
        static const StereoPinkNoise noise;
        return noise;
    }
};
