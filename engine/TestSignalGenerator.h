#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Calibration signals that replace the main input. The processor copies the six
// test-signal parameters into the public fields at the start of every block.
// Placeholder until the generator lands: it writes nothing.
class TestSignalGenerator
{
public:
    bool enabled = false;
    int type = 0;
    int stereoMode = 0;
    float frequencyHz = 1000.0f;
    float levelDb = -18.0f;
    float sweepRate = 10.0f;

    void prepare (double newSampleRate);                // [message thread]
    void reset();                                       // [message thread]
    void render (juce::AudioBuffer<float>& bus);        // [audio thread]

private:
    double sampleRate = 44100.0;
};
