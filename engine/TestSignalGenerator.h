#pragma once

#include "PinkNoiseFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Calibration signals that replace the main input: sine, sweep, white or pink noise, or
// silence, in one of six stereo arrangements. The processor copies the six test-signal
// parameters into the public fields at the start of every block.
class TestSignalGenerator
{
public:
    enum Type { sine = 0, sweep, whiteNoise, pinkNoise, silence };
    enum StereoMode { mono = 0, antiPhase, leftOnly, rightOnly, decorrelated, quadrature };

    bool enabled = false;
    int type = sine;
    int stereoMode = mono;
    float frequencyHz = 1000.0f;
    float levelDb = -18.0f;
    float sweepRate = 10.0f; // seconds per decade

    void prepare (double newSampleRate);          // [message thread]
    void reset();                                 // [message thread]
    void render (juce::AudioBuffer<float>& bus);  // [audio thread]

private:
    double nextSweepPhaseStep (double sweepStep) noexcept;

    double sampleRate = 44100.0;
    double phase = 0.0;
    double secondPhase = 0.0;
    double sweepFrequencyHz = 0.0;
    juce::Random firstRandom { 0x12345679 };
    juce::Random secondRandom { 0x7abcdef1 };
    PinkNoiseFilter firstPink, secondPink;
};
