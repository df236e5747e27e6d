#include "FilterPair.h"

#include <cmath>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // Tiny states become 0 after each block, so the filters never run on denormals.
    inline void snapToZero (float& x) noexcept
    {
        if (! (x < -1.0e-8f || x > 1.0e-8f))
            x = 0.0f;
    }

    // One pair's coefficients and its sections' states, from the group's first channel on.
    struct PairStates
    {
        const std::array<float, 5>* coefficients;
        float* firstZ1;
        float* firstZ2;
        float* secondZ1;
        float* secondZ2;
    };

    // runGroup: the pairs' sections in series over a group of channels. Returns a bit per
    // channel whose output at the last sample is not finite: from bit 0 for the first pair,
    // from bit 4 for the second. Each section: y = x b0 + z1; z1 = x b1 - y a1 + z2;
    // z2 = x b2 - y a2, as JUCE's IIR filter computes it.
   #if defined (__SSE2__)
    constexpr int channelsPerGroup = 2;

    // Lanes 0 and 1 hold the first section of channels 0 and 1 at sample t, lanes 2 and 3 the
    // second section of the same channels at sample t - 1. A second pair runs one more sample
    // behind, fed by the first pair's output. Where a lane has no sample (at the ends of the
    // block, or an unused channel) its states are kept.
    template <int numPairs>
    int runGroup (const PairStates* pairs, float* const* channels, int numChannels, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return 0;

        const auto laneStates = [numChannels] (const float* first, const float* second)
        {
            return _mm_set_ps (numChannels > 1 ? second[1] : 0.0f, second[0], numChannels > 1 ? first[1] : 0.0f, first[0]);
        };

        constexpr auto size = (std::size_t) numPairs;
        __m128 b0[size], b1[size], b2[size], a1[size], a2[size];
        __m128 z1[size], z2[size], previous[size], lastOutput[size];

        for (int p = 0; p < numPairs; ++p)
        {
            const auto& c = *pairs[p].coefficients;
            b0[p] = _mm_set1_ps (c[0]);
            b1[p] = _mm_set1_ps (c[1]);
            b2[p] = _mm_set1_ps (c[2]);
            a1[p] = _mm_set1_ps (c[3]);
            a2[p] = _mm_set1_ps (c[4]);
            z1[p] = laneStates (pairs[p].firstZ1, pairs[p].secondZ1);
            z2[p] = laneStates (pairs[p].firstZ2, pairs[p].secondZ2);
            previous[p] = lastOutput[p] = _mm_setzero_ps();
        }

        auto* left = channels[0];
        auto* right = numChannels > 1 ? channels[1] : nullptr;
        const auto usedLanes = _mm_castsi128_ps (numChannels > 1 ? _mm_set1_epi32 (-1) : _mm_set_epi32 (0, -1, 0, -1));

        const auto step = [&] (int t, bool masked)
        {
            auto input = _mm_setzero_ps();

            if (t < numSamples)
                input = right != nullptr ? _mm_unpacklo_ps (_mm_load_ss (left + t), _mm_load_ss (right + t))
                                         : _mm_load_ss (left + t);

            for (int p = 0; p < numPairs; ++p)
            {
                const auto x = _mm_movelh_ps (input, previous[p]);
                const auto y = _mm_add_ps (_mm_mul_ps (x, b0[p]), z1[p]);
                auto newZ1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, b1[p]), _mm_mul_ps (y, a1[p])), z2[p]);
                auto newZ2 = _mm_sub_ps (_mm_mul_ps (x, b2[p]), _mm_mul_ps (y, a2[p]));

                if (masked)
                {
                    // Pair p's first section is at sample t - p, its second at t - p - 1.
                    const auto firstRuns = t - p >= 0 && t - p < numSamples ? -1 : 0;
                    const auto secondRuns = t - p - 1 >= 0 && t - p - 1 < numSamples ? -1 : 0;
                    const auto runs = _mm_and_ps (usedLanes, _mm_castsi128_ps (_mm_set_epi32 (secondRuns, secondRuns, firstRuns, firstRuns)));
                    newZ1 = _mm_or_ps (_mm_and_ps (runs, newZ1), _mm_andnot_ps (runs, z1[p]));
                    newZ2 = _mm_or_ps (_mm_and_ps (runs, newZ2), _mm_andnot_ps (runs, z2[p]));
                }

                z1[p] = newZ1;
                z2[p] = newZ2;
                previous[p] = y;
                input = _mm_movehl_ps (y, y);   // the pair's output, in lanes 0 and 1

                if (t == numSamples + p)
                    lastOutput[p] = input;
            }

            if (t >= numPairs)
            {
                _mm_store_ss (left + t - numPairs, input);

                if (right != nullptr)
                    _mm_store_ss (right + t - numPairs, _mm_shuffle_ps (input, input, 1));
            }
        };

        const auto end = numSamples + numPairs;
        const auto steady = right != nullptr ? numSamples : numPairs;
        int t = 0;

        for (; t < numPairs; ++t)
            step (t, true);

        for (; t < steady; ++t)
            step (t, false);

        for (; t < end; ++t)
            step (t, true);

        int result = 0;

        for (int p = 0; p < numPairs; ++p)
        {
            alignas (16) float values1[4], values2[4];
            _mm_store_ps (values1, z1[p]);
            _mm_store_ps (values2, z2[p]);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                pairs[p].firstZ1[channel] = values1[channel];
                pairs[p].secondZ1[channel] = values1[channel + 2];
                pairs[p].firstZ2[channel] = values2[channel];
                pairs[p].secondZ2[channel] = values2[channel + 2];
            }

            const auto finite = _mm_movemask_ps (_mm_cmpeq_ps (_mm_sub_ps (lastOutput[p], lastOutput[p]), _mm_setzero_ps()));
            result |= (~finite & ((1 << numChannels) - 1)) << (4 * p);
        }

        return result;
    }
   #else
    constexpr int channelsPerGroup = 1;

    template <int numPairs>
    int runGroup (const PairStates* pairs, float* const* channels, int, int numSamples) noexcept
    {
        auto* samples = channels[0];
        int result = 0;

        for (int p = 0; p < numPairs; ++p)
        {
            const auto& c = *pairs[p].coefficients;
            float* z1[] = { pairs[p].firstZ1, pairs[p].secondZ1 };
            float* z2[] = { pairs[p].firstZ2, pairs[p].secondZ2 };
            float x = 0.0f;

            for (int i = 0; i < numSamples; ++i)
            {
                x = samples[i];

                for (int k = 0; k < 2; ++k)
                {
                    const auto y = x * c[0] + *z1[k];
                    *z1[k] = x * c[1] - y * c[3] + *z2[k];
                    *z2[k] = x * c[2] - y * c[4];
                    x = y;
                }

                samples[i] = x;
            }

            if (numSamples > 0 && ! std::isfinite (x))
                result |= 1 << (4 * p);
        }

        return result;
    }
   #endif
}

void FilterPair::set (bool shouldBeActive, float newFrequencyHz, float newQ) noexcept
{
    frequencyHz.store (newFrequencyHz, std::memory_order_relaxed);
    q.store (newQ, std::memory_order_relaxed);
    active.store (shouldBeActive, std::memory_order_release);
}

void FilterPair::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    const auto numStates = (size_t) spec.numChannels;

    for (auto* section : { &first, &second })
    {
        section->z1.assign (numStates, 0.0f);
        section->z2.assign (numStates, 0.0f);
    }

    coefficients = {};
    reset();
}

void FilterPair::reset() noexcept
{
    for (auto* section : { &first, &second })
    {
        std::fill (section->z1.begin(), section->z1.end(), 0.0f);
        std::fill (section->z2.begin(), section->z2.end(), 0.0f);
    }

    lastFrequencyHz = -1.0f;
    lastQ = -1.0f;
}

void FilterPair::updateCoefficients (float newFrequencyHz, float newQ) noexcept
{
    // b0, b1, b2, a0, a1, a2, normalised as JUCE's IIR coefficients are.
    const auto values = juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass (sampleRate, newFrequencyHz, newQ);
    const auto a0 = values[3];
    const auto a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;
    coefficients = { values[0] * a0Inverse, values[1] * a0Inverse, values[2] * a0Inverse,
                     values[4] * a0Inverse, values[5] * a0Inverse };
    lastFrequencyHz = newFrequencyHz;
    lastQ = newQ;
}

bool FilterPair::beginBlock() noexcept
{
    if (! active.load (std::memory_order_acquire))
    {
        if (lastFrequencyHz > 0.0f)
            reset();

        return false;
    }

    // Keep every section stable whatever the caller sends.
    const auto maximumFrequency = juce::jmax (minimumFrequencyHz, maximumFrequencyRatio * (float) sampleRate);
    auto f = frequencyHz.load (std::memory_order_relaxed);
    auto quality = q.load (std::memory_order_relaxed);
    f = std::isfinite (f) ? juce::jlimit (minimumFrequencyHz, maximumFrequency, f) : 1000.0f;
    quality = std::isfinite (quality) ? juce::jmax (minimumQ, quality) : 1.0f;

    if (std::abs (f - lastFrequencyHz) > 0.01f || std::abs (quality - lastQ) > 0.01f)
        updateCoefficients (f, quality);

    return true;
}

void FilterPair::endBlock (bool endedNonFinite) noexcept
{
    for (auto* section : { &first, &second })
    {
        for (auto& z : section->z1)
            snapToZero (z);

        for (auto& z : section->z2)
            snapToZero (z);
    }

    // A NaN or inf in the input would stay in the filter state for good.
    if (endedNonFinite)
    {
        for (auto* section : { &first, &second })
        {
            std::fill (section->z1.begin(), section->z1.end(), 0.0f);
            std::fill (section->z2.begin(), section->z2.end(), 0.0f);
        }
    }
}

void FilterPair::runSections (FilterPair* const* pairs, int numPairs, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = (int) juce::jmin (block.getNumChannels(), pairs[0]->first.z1.size());
    const auto numSamples = (int) block.getNumSamples();
    int flags = 0;

    for (int group = 0; group < numChannels; group += channelsPerGroup)
    {
        float* channels[channelsPerGroup] = {};
        const auto groupChannels = juce::jmin (channelsPerGroup, numChannels - group);

        for (int channel = 0; channel < groupChannels; ++channel)
            channels[channel] = block.getChannelPointer ((size_t) (group + channel));

        PairStates states[2] = {};

        for (int p = 0; p < numPairs; ++p)
        {
            auto& pair = *pairs[p];
            states[p] = { &pair.coefficients, pair.first.z1.data() + group, pair.first.z2.data() + group,
                          pair.second.z1.data() + group, pair.second.z2.data() + group };
        }

        flags |= numPairs == 1 ? runGroup<1> (states, channels, groupChannels, numSamples)
                               : runGroup<2> (states, channels, groupChannels, numSamples);
    }

    for (int p = 0; p < numPairs; ++p)
        pairs[p]->endBlock ((flags & (0x0f << (4 * p))) != 0);
}

void FilterPair::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    FilterPair* const running[] = { this };

    if (beginBlock())
        runSections (running, 1, context.getOutputBlock());
}

void FilterPair::processInSeries (FilterPair& firstPair, FilterPair& secondPair,
                                  const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    FilterPair* running[2] = {};
    int numRunning = 0;

    if (firstPair.beginBlock())
        running[numRunning++] = &firstPair;

    if (secondPair.beginBlock())
        running[numRunning++] = &secondPair;

    if (numRunning > 0)
        runSections (running, numRunning, context.getOutputBlock());
}
