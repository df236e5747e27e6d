#include "TestSignalGenerator.h"

#include <cmath>

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double halfPi = juce::MathConstants<double>::halfPi;

    constexpr double sweepLowHz = 20.0;
    constexpr double sweepHighHz = 20000.0;
    constexpr double sweepSpanHz = sweepHighHz - sweepLowHz;

    // Limits to [low, high]; NaN takes the lower bound.
    float limitTo (float low, float high, float value) noexcept
    {
        return value >= low ? (value <= high ? value : high) : low;
    }

    // Back within [0, 2 pi) whatever the step that took the phase past it.
    double wrapped (double phase) noexcept
    {
        return phase >= twoPi ? std::fmod (phase, twoPi) : phase;
    }

    float whiteSample (juce::Random& random) noexcept
    {
        return random.nextFloat() * 2.0f - 1.0f;
    }
}

void TestSignalGenerator::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    reset();
}

void TestSignalGenerator::reset()
{
    // The random generators run on: noise after a reset continues rather than repeats.
    phase = 0.0;
    secondPhase = 0.0;
    sweepFrequencyHz = sweepLowHz;
    firstPink.reset();
    secondPink.reset();
}

double TestSignalGenerator::nextSweepPhaseStep (double sweepStep) noexcept
{
    sweepFrequencyHz += sweepStep;

    while (sweepFrequencyHz > sweepHighHz)
        sweepFrequencyHz -= sweepSpanHz;

    while (sweepFrequencyHz < sweepLowHz)
        sweepFrequencyHz += sweepSpanHz;

    return sweepFrequencyHz * twoPi / sampleRate;
}

void TestSignalGenerator::render (juce::AudioBuffer<float>& bus)
{
    const auto numSamples = bus.getNumSamples();
    const auto numChannels = bus.getNumChannels();

    if (! enabled || numSamples <= 0 || numChannels <= 0)
        return;

    const auto gain = levelDb > -100.0f ? std::pow (10.0f, levelDb * 0.05f) : 0.0f;

    // A linear sweep over the three decades in 3 x sweepRate seconds.
    const auto sweepStep = sweepSpanHz / ((double) limitTo (1.0f, 60.0f, sweepRate) * 3.0 * sampleRate);
    const auto phaseStep = (double) limitTo (20.0f, 20000.0f, frequencyHz) * twoPi / sampleRate;

    auto* left = bus.getWritePointer (0);
    auto* right = numChannels >= 2 ? bus.getWritePointer (1) : nullptr;
    const auto twoSources = stereoMode == decorrelated || stereoMode == quadrature;

    for (int i = 0; i < numSamples; ++i)
    {
        float a = 0.0f;
        float b = 0.0f;

        if (type == sine || type == sweep)
        {
            const auto step = type == sine ? phaseStep : nextSweepPhaseStep (sweepStep);
            phase = wrapped (phase + step);
            a = (float) std::sin (phase);

            if (stereoMode == quadrature)
            {
                left[i] = a * gain;

                if (right != nullptr)
                    right[i] = (float) std::sin (phase - halfPi) * gain;

                continue;
            }

            if (stereoMode == decorrelated)
            {
                secondPhase = wrapped (secondPhase + step);
                b = (float) std::sin (secondPhase);
            }
        }
        else if (type == whiteNoise)
        {
            a = whiteSample (firstRandom);

            if (twoSources)
                b = whiteSample (secondRandom);
        }
        else if (type == pinkNoise)
        {
            a = firstPink.process (whiteSample (firstRandom));

            if (twoSources)
                b = secondPink.process (whiteSample (secondRandom));
        }

        const auto s = a * gain;
        auto l = 0.0f;
        auto r = 0.0f;

        switch (stereoMode)
        {
            case mono:         l = s;    r = s;        break;
            case antiPhase:    l = s;    r = -s;       break;
            case leftOnly:     l = s;    r = 0.0f;     break;
            case rightOnly:    l = 0.0f; r = s;        break;
            case decorrelated:
            case quadrature:   l = s;    r = b * gain; break;
            default:           break;
        }

        left[i] = l;

        if (right != nullptr)
            right[i] = r;
    }

    for (int channel = 2; channel < numChannels; ++channel)
        bus.clear (channel, 0, numSamples);
}
