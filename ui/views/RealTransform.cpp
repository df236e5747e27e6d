#include "RealTransform.h"

#include <cmath>
#include <cstring>

RealTransform::RealTransform (int order)
    : size (1 << order),
      fft (order - 1),
      twiddleCos ((size_t) size / 2),
      twiddleSin ((size_t) size / 2)
{
    for (int k = 0; k < size / 2; ++k)
    {
        const auto angle = 2.0 * juce::MathConstants<double>::pi * k / size;
        twiddleCos[(size_t) k] = (float) std::cos (angle);
        twiddleSin[(size_t) k] = (float) std::sin (angle);
    }
}

namespace
{
    // conj Z[M-k] is needed beside Z[k]: the pairs (as 8-byte units) in reverse order first,
    // so that the unfolding itself reads forwards only and both loops vectorise.
    void reversePairs (const float* __restrict z, float* __restrict reversed, int half) noexcept
    {
        for (int k = 1; k < half; ++k)
            std::memcpy (reversed + 2 * k, z + 2 * (half - k), 2 * sizeof (float));
    }

    // x holds Z[M-k] at pair k and receives X[k] there.
    void unfold (const float* __restrict z, float* __restrict x, const float* __restrict c,
                 const float* __restrict s, int half) noexcept
    {
        for (int k = 1; k < half; ++k)
        {
            const auto ar = z[2 * k], ai = z[2 * k + 1];
            const auto br = x[2 * k], bi = -x[2 * k + 1];
            const auto er = (ar + br) * 0.5f, ei = (ai + bi) * 0.5f;
            const auto oddRe = (ai - bi) * 0.5f, oddIm = (br - ar) * 0.5f;
            x[2 * k] = er + (c[k] * oddRe + s[k] * oddIm);
            x[2 * k + 1] = ei + (c[k] * oddIm - s[k] * oddRe);
        }
    }
}

void RealTransform::perform (float* work) const noexcept
{
    // The samples read as N/2 complex ones z[n] = x[2n] + i x[2n+1]; their transform Z goes to
    // the upper half. With E and O the spectra of the even and odd samples and M = N/2,
    // E[k] = (Z[k] + conj Z[M-k]) / 2, O[k] = (Z[k] - conj Z[M-k]) / 2i, X[k] = E[k] + W^k O[k].
    using Complex = juce::dsp::Complex<float>;
    const auto half = size / 2;
    auto* x = work;
    const auto* z = work + size;
    fft.perform (reinterpret_cast<const Complex*> (x), reinterpret_cast<Complex*> (work + size), false);

    const auto z0 = z[0];
    const auto z1 = z[1];

    // Bins 1..M-1 land in floats 2..N-1, below Z; bins 0 and M come last.
    reversePairs (z, x, half);
    unfold (z, x, twiddleCos.data(), twiddleSin.data(), half);

    x[0] = z0 + z1;
    x[1] = 0.0f;
    x[size] = z0 - z1;
    x[size + 1] = 0.0f;
}
