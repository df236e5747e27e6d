#include "KWeighting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // A non-finite sample counts as silence, so one NaN cannot poison the filters.
    inline float finiteOrZero (float x) noexcept
    {
        return std::abs (x) <= std::numeric_limits<float>::max() ? x : 0.0f;
    }

    struct Biquad
    {
        const KWeighting::Coefficients& c;
        double& z1;
        double& z2;

        double run (double in) noexcept
        {
            const double y = c.b0 * in + z1;
            z1 = c.b1 * in - c.a1 * y + z2;
            z2 = c.b2 * in - c.a2 * y;
            return (double) (float) y;
        }
    };
}

void KWeighting::prepare (double sampleRate) noexcept
{
    // From the analogue parameters, valid for any rate.
    {
        const double k = std::tan (5284.078578647628 / sampleRate);
        const double vh = std::pow (10.0, 0.19999219269865);
        const double vb = std::pow (vh, 0.4996667741545416);
        const double q = 0.7071752369554196;
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }

    {
        const double k = std::tan (119.8061151453059 / sampleRate);
        const double q = 0.5003270373238773;
        const double a0 = 1.0 + k / q + k * k;
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }

    reset();
}

void KWeighting::reset() noexcept
{
    states = {};
}

void KWeighting::process (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept
{
    // A value too large for a float stays in a filter state once it got there, so checking
    // the states and the energy after the run finds every sample the checked path would
    // have caught. The plain path changes nothing when it fails, and that rare run is done
    // again sample by sample.
    if (! processPlain (left, right, numSamples, energy, peak))
        processChecked (left, right, numSamples, energy, peak);
}

void KWeighting::processChecked (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept
{
    auto& s = states;

    const auto weight = [this] (double& shelfZ1, double& shelfZ2, double& highPassZ1, double& highPassZ2, float x) noexcept
    {
        const auto out = Biquad { highPass, highPassZ1, highPassZ2 }.run (Biquad { shelf, shelfZ1, shelfZ2 }.run ((double) x));

        if (std::isfinite (out + shelfZ1 + shelfZ2 + highPassZ1 + highPassZ2))
            return out;

        shelfZ1 = shelfZ2 = highPassZ1 = highPassZ2 = 0.0;
        return 0.0;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const float inLeft = finiteOrZero (left[i]);
        const float inRight = finiteOrZero (right[i]);

        const auto outLeft = weight (s.shelfZ1[0], s.shelfZ2[0], s.highPassZ1[0], s.highPassZ2[0], inLeft);
        const auto outRight = weight (s.shelfZ1[1], s.shelfZ2[1], s.highPassZ1[1], s.highPassZ2[1], inRight);

        peak = std::max (peak, std::max (std::abs (inLeft), std::abs (inRight)));
        energy += outLeft * outLeft + outRight * outRight;
    }
}

#if defined (__SSE2__)

namespace
{
    // The largest magnitude of a channel's samples into largest; false when one is not finite.
    bool raiseToLargestFinite (const float* samples, int numSamples, __m128& largest) noexcept
    {
        const auto magnitudeBits = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const auto largestFloat = _mm_set1_ps (std::numeric_limits<float>::max());
        auto outOfRange = _mm_setzero_ps();
        int i = 0;

        for (; i + 4 <= numSamples; i += 4)
        {
            const auto magnitude = _mm_and_ps (_mm_loadu_ps (samples + i), magnitudeBits);
            outOfRange = _mm_or_ps (outOfRange, _mm_cmpnle_ps (magnitude, largestFloat));   // inf and NaN
            largest = _mm_max_ps (largest, magnitude);
        }

        for (; i < numSamples; ++i)
        {
            const auto magnitude = _mm_and_ps (_mm_load_ss (samples + i), magnitudeBits);
            outOfRange = _mm_or_ps (outOfRange, _mm_cmpnle_ss (magnitude, largestFloat));
            largest = _mm_max_ss (largest, magnitude);
        }

        return _mm_movemask_ps (outOfRange) == 0;
    }
}

bool KWeighting::processPlain (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept
{
    // Inputs first: a non-finite one sends the whole run to the checked path.
    auto largest = _mm_set1_ps (peak);

    if (! raiseToLargestFinite (left, numSamples, largest) || ! raiseToLargestFinite (right, numSamples, largest))
        return false;

    largest = _mm_max_ps (largest, _mm_movehl_ps (largest, largest));
    largest = _mm_max_ss (largest, _mm_shuffle_ps (largest, largest, 1));

    // The same operations in the same order as processChecked, one lane per channel. The
    // high pass's numerator (1, -2, 1) is exact in any form: -2s - a1 y is -(2s + a1 y).
    const auto sb0 = _mm_set1_pd (shelf.b0), sb1 = _mm_set1_pd (shelf.b1), sb2 = _mm_set1_pd (shelf.b2);
    const auto sa1 = _mm_set1_pd (shelf.a1), sa2 = _mm_set1_pd (shelf.a2);
    const auto ha1 = _mm_set1_pd (highPass.a1), ha2 = _mm_set1_pd (highPass.a2);

    auto sz1 = _mm_loadu_pd (states.shelfZ1.data()), sz2 = _mm_loadu_pd (states.shelfZ2.data());
    auto hz1 = _mm_loadu_pd (states.highPassZ1.data()), hz2 = _mm_loadu_pd (states.highPassZ2.data());
    auto sum = _mm_set_sd (energy);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));

        const auto ys = _mm_add_pd (_mm_mul_pd (sb0, x), sz1);
        sz1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (sb1, x), _mm_mul_pd (sa1, ys)), sz2);
        sz2 = _mm_sub_pd (_mm_mul_pd (sb2, x), _mm_mul_pd (sa2, ys));
        const auto s = _mm_cvtps_pd (_mm_cvtpd_ps (ys));

        const auto yh = _mm_add_pd (s, hz1);
        hz1 = _mm_sub_pd (hz2, _mm_add_pd (_mm_add_pd (s, s), _mm_mul_pd (ha1, yh)));
        hz2 = _mm_sub_pd (s, _mm_mul_pd (ha2, yh));
        const auto out = _mm_cvtps_pd (_mm_cvtpd_ps (yh));

        const auto squares = _mm_mul_pd (out, out);
        sum = _mm_add_sd (sum, _mm_add_sd (squares, _mm_unpackhi_pd (squares, squares)));
    }

    // x × 0 is 0 exactly when x is finite.
    const auto zero = _mm_setzero_pd();
    const auto finite = [zero] (__m128d v) { return _mm_cmpeq_pd (_mm_mul_pd (v, zero), zero); };
    const auto allFinite = _mm_and_pd (_mm_and_pd (finite (sz1), finite (sz2)),
                                       _mm_and_pd (finite (hz1), _mm_and_pd (finite (hz2), finite (sum))));

    if (_mm_movemask_pd (allFinite) != 3)
        return false;

    _mm_storeu_pd (states.shelfZ1.data(), sz1);
    _mm_storeu_pd (states.shelfZ2.data(), sz2);
    _mm_storeu_pd (states.highPassZ1.data(), hz1);
    _mm_storeu_pd (states.highPassZ2.data(), hz2);
    energy = _mm_cvtsd_f64 (sum);
    peak = _mm_cvtss_f32 (largest);
    return true;
}

#else

bool KWeighting::processPlain (const float* left, const float* right, int numSamples, double& energy, float& peak) noexcept
{
    processChecked (left, right, numSamples, energy, peak);
    return true;
}

#endif
