#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Stereo noise with a common part and a smaller part of opposite sign in each channel:
// left = common + spread * other, right = common - spread * other (each part within +-0.5).
inline juce::AudioBuffer<float> wideStereoNoise (int samples, float spread, juce::int64 seed)
{
    juce::AudioBuffer<float> block (2, samples);
    juce::Random random (seed);

    for (int i = 0; i < samples; ++i)
    {
        const auto common = random.nextFloat() - 0.5f;
        const auto other = spread * (random.nextFloat() - 0.5f);
        block.setSample (0, i, common + other);
        block.setSample (1, i, common - other);
    }

    return block;
}
