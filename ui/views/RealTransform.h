#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// The forward transform of N real samples, run as juce::dsp::FFT's complex transform of N/2
// points out of place (which allocates nothing per call, where FFTW's in-place real
// transform takes a heap buffer every time) and unfolded into the N/2 + 1 bins.
class RealTransform
{
public:
    explicit RealTransform (int order);

    int getSize() const noexcept                    { return size; }
    const juce::dsp::FFT& getFft() const noexcept   { return fft; }

    // work holds 2N floats: the N samples at its start go in; bins 0..N/2 come out as
    // (re, im) pairs in its first N + 2 floats. The rest of the buffer is scratch.
    void perform (float* work) const noexcept;

private:
    int size;
    juce::dsp::FFT fft;
    std::vector<float> twiddleCos, twiddleSin;

    JUCE_DECLARE_NON_COPYABLE (RealTransform)
};
