#include "TestSignalGenerator.h"

void TestSignalGenerator::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    reset();
}

void TestSignalGenerator::reset()
{
}

void TestSignalGenerator::render (juce::AudioBuffer<float>& bus)
{
    juce::ignoreUnused (bus);
}
