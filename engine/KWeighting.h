#pragma once

#include <array>

// The K-weighting of a stereo pair: per channel a high shelf and then a high pass, each a
// biquad in transposed direct form II in double precision, each stage's output rounded to
// single precision. Both channels run side by side in one two-lane vector where SSE2 is
// there; the results are the same as one channel after the other in scalar code.
class KWeighting
{
public:
    struct Coefficients
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    // Computes both stages for the rate and clears the states.
    void prepare (double sampleRate) noexcept;

    // Both channels restart from silence.
    void reset() noexcept;

    // [audio thread] Weights numSamples of both channels, adds the sum of the squared outputs
    // of each sample to energy and raises peak to the largest absolute input. A non-finite
    // input sample counts as silence; a channel whose filter turns non-finite (a value too
    // large for a float) restarts from silence at that sample, and that sample adds nothing.
    void process (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept;

private:
    // Lane 0 left, lane 1 right.
    struct States
    {
        std::array<double, 2> shelfZ1 {}, shelfZ2 {}, highPassZ1 {}, highPassZ2 {};
    };

    // Without a check per sample; false, having changed nothing, when an input, a state or
    // the energy is not finite.
    bool processPlain (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept;

    // Checks every sample and restarts a channel the moment its filter turns non-finite.
    void processChecked (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept;

    Coefficients shelf, highPass;
    States states;
};
