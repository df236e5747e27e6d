#include "ui/views/RealTransform.h"

#include "support/AllocationCounter.h"

#include <juce_dsp/juce_dsp.h>

#include <fftw3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
    // Whether FFTW holds a measured plan for the transform the engine runs: planning with
    // FFTW_WISDOM_ONLY gives one only when a plan of at least that rigour was made before.
    bool measuredPlanExists (int size)
    {
        auto* in = fftwf_alloc_real ((size_t) size);
        auto* out = fftwf_alloc_complex ((size_t) size / 2 + 1);
        auto* plan = fftwf_plan_dft_r2c_1d (size, in, out, FFTW_MEASURE | FFTW_WISDOM_ONLY);
        const auto exists = plan != nullptr;

        if (plan != nullptr)
            fftwf_destroy_plan (plan);

        fftwf_free (out);
        fftwf_free (in);
        return exists;
    }
}

TEST (RealTransform, RunsOnFftwRealTransformOnAlignedBuffersWithoutMeasuring)
{
    // Not JUCE's FFT (which plans FFTW on unaligned buffers, or falls back to its own complex
    // transform): FFTW's real transform on SIMD-aligned buffers, planned without measuring,
    // which would stall the building thread for tenths of a second at each new size.
    fftwf_forget_wisdom();

    for (const auto order : { 11, 12, 13 })
    {
        SCOPED_TRACE (order);
        const auto n = 1 << order;

        RealTransform transform (order);
        EXPECT_FALSE (measuredPlanExists (n)) << "the transform was planned by measurement";
        EXPECT_EQ (fftwf_alignment_of (transform.getInput()), 0);
        EXPECT_EQ (fftwf_alignment_of (const_cast<float*> (transform.getBins())), 0);
        EXPECT_EQ (transform.getSize(), n);
        EXPECT_EQ (transform.getNumBins(), n / 2 + 1);
    }
}

TEST (RealTransform, JuceFftRunsOnFftwAsWell)
{
    // JUCE's own fallback engine computes every real transform as a full complex one and
    // writes all 2N floats; FFTW's real transform writes bins 0..N/2 only (N + 2 floats) and
    // leaves the rest of the buffer alone.
    for (const auto order : { 11, 12, 13 })
    {
        SCOPED_TRACE (order);
        const juce::dsp::FFT fft (order);
        const auto n = fft.getSize();

        constexpr auto untouched = 7.0f;
        std::vector<float> data ((size_t) n * 2, untouched);
        std::fill (data.begin(), data.begin() + n, 0.0f);
        data[1] = 1.0f;

        fft.performRealOnlyForwardTransform (data.data(), true);

        for (int i = n + 2; i < 2 * n; ++i)
            ASSERT_EQ (data[(size_t) i], untouched) << "the FFT engine is JUCE's fallback (float " << i << ")";
    }
}

TEST (RealTransform, MatchesTheDiscreteFourierTransformAndAllocatesNothing)
{
    for (const auto order : { 11, 12, 13 })
    {
        SCOPED_TRACE (order);
        RealTransform transform (order);
        const auto n = transform.getSize();

        juce::Random random (order);
        std::vector<float> samples ((size_t) n);

        for (auto& s : samples)
            s = random.nextFloat() * 2.0f - 1.0f;

        // Twice: the second transform must not depend on what the first left behind.
        for (const auto pass : { 0, 1 })
        {
            SCOPED_TRACE (pass);
            std::copy (samples.begin(), samples.end(), transform.getInput());

            {
                ScopedAllocationCount count;
                transform.perform();
                EXPECT_EQ (count.allocations(), 0u);
            }

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (transform.getInput()[i], samples[(size_t) i]) << "the input changed at " << i;

            const auto* bins = transform.getBins();

            // A handful of bins (edges, middle, odd ones) against the sum in double.
            for (const auto k : { 0, 1, 2, 3, n / 4 - 1, n / 4, n / 2 - 1, n / 2, 37, 1001 })
            {
                std::complex<double> sum;

                for (int i = 0; i < n; ++i)
                    sum += (double) samples[(size_t) i] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * (double) k * i / n);

                // Rounding of a float transform of unit noise: a few 1e-7 of sqrt(N) log2(N).
                const auto tolerance = 2.0e-6 * std::sqrt ((double) n) * order;
                EXPECT_NEAR (bins[2 * k], sum.real(), tolerance) << "bin " << k;
                EXPECT_NEAR (bins[2 * k + 1], sum.imag(), tolerance) << "bin " << k;
            }

            // The input for the second pass starts from other values in the buffers.
            std::fill (transform.getInput(), transform.getInput() + n, 1.0e6f);
            transform.perform();
        }
    }
}
