#pragma once

#include <juce_core/juce_core.h>

struct fftwf_plan_s;

// The forward transform of N real samples on FFTW's real-to-complex transform, out of place,
// on SIMD-aligned buffers of its own. The plan is FFTW's estimate (FFTW_ESTIMATE), made in a
// few milliseconds, so that building one on the message thread does not stall the editor.
// Build and destroy off the audio thread (any thread: FFTW's planner is made thread-safe);
// perform allocates nothing and takes no lock.
class RealTransform
{
public:
    explicit RealTransform (int order);
    ~RealTransform();

    int getSize() const noexcept            { return size; }
    int getNumBins() const noexcept         { return size / 2 + 1; }

    // The N samples the next transform reads; perform leaves them as they are.
    float* getInput() noexcept              { return input; }
    const float* getInput() const noexcept  { return input; }

    // Bins 0..N/2 of the last transform as (re, im) pairs: N + 2 floats.
    const float* getBins() const noexcept   { return bins; }

    void perform() noexcept;

private:
    int size;
    float* input = nullptr;
    float* bins = nullptr;
    fftwf_plan_s* plan = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RealTransform)
};
