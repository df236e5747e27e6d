#include "ui/views/RealTransform.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

TEST (RealTransform, JuceFftRunsOnARealTransformEngine)
{
    // JUCE's own fallback engine computes every real transform as a full complex one and
    // writes all 2N floats; FFTW's real transform writes bins 0..N/2 only (N + 2 floats) and
    // leaves the rest of the buffer alone. Checked on the transform the analysis uses.
    for (const auto order : { 11, 12, 13 })
    {
        SCOPED_TRACE (order);
        const RealTransform transform (order);
        const auto& fft = transform.getFft();
        const auto n = fft.getSize();
        ASSERT_EQ (n, (1 << order) / 2);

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
        const RealTransform transform (order);
        const auto n = transform.getSize();
        ASSERT_EQ (n, 1 << order);

        juce::Random random (order);
        std::vector<float> samples ((size_t) n);

        for (auto& s : samples)
            s = random.nextFloat() * 2.0f - 1.0f;

        std::vector<float> work ((size_t) n * 2, 0.0f);
        std::copy (samples.begin(), samples.end(), work.begin());

        {
            ScopedAllocationCount count;
            transform.perform (work.data());
            EXPECT_EQ (count.allocations(), 0u);
        }

        // A handful of bins (edges, middle, odd ones) against the sum in double.
        for (const auto k : { 0, 1, 2, 3, n / 4 - 1, n / 4, n / 2 - 1, n / 2, 37, 1001 })
        {
            std::complex<double> sum;

            for (int i = 0; i < n; ++i)
                sum += (double) samples[(size_t) i] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * (double) k * i / n);

            // Rounding of a float transform of unit noise: a few 1e-7 of sqrt(N) log2(N).
            const auto tolerance = 2.0e-6 * std::sqrt ((double) n) * order;
            EXPECT_NEAR (work[(size_t) (2 * k)], sum.real(), tolerance) << "bin " << k;
            EXPECT_NEAR (work[(size_t) (2 * k + 1)], sum.imag(), tolerance) << "bin " << k;
        }
    }
}
