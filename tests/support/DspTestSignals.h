#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Signals and measurements shared by the DSP tests.
namespace dsptest
{
    inline juce::dsp::ProcessSpec makeSpec (double sampleRate, int maximumBlockSize, int numChannels = 2)
    {
        return { sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) numChannels };
    }

    inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float amplitude)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
    }

    inline void fillNoise (juce::AudioBuffer<float>& buffer, float amplitude, juce::int64 seed)
    {
        juce::Random random (seed);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
    }

    inline double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
    {
        double sum = 0.0;

        for (int i = start; i < start + length; ++i)
            sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);

        return std::sqrt (sum / juce::jmax (1, length));
    }

    inline float peak (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
    {
        auto largest = 0.0f;

        for (int i = start; i < start + length; ++i)
            largest = juce::jmax (largest, std::abs (buffer.getSample (channel, i)));

        return largest;
    }

    inline bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return false;

        return true;
    }

    // Runs a long buffer through a processor in consecutive blocks of the given sizes
    // (cycled), the way a host would, without copying.
    template <typename Processor>
    void processInBlocks (Processor& processor, juce::AudioBuffer<float>& buffer, const std::vector<int>& blockSizes)
    {
        int start = 0;

        for (size_t k = 0; start < buffer.getNumSamples(); ++k)
        {
            const auto length = juce::jmin (blockSizes[k % blockSizes.size()], buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            processor.process (block);
            start += length;
        }
    }
}
