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

    constexpr int lanesPerGroup = 4;

    // The sections of up to two pairs in series over one group of up to four channels, one
    // channel per lane. Each section: y = x b0 + z1; z1 = x b1 - y a1 + z2; z2 = x b2 - y a2.
    template <int numSections>
    struct SectionRun
    {
        const std::array<float, 5>* coefficients[numSections];
        float* z1[numSections];
        float* z2[numSections];

        // Returns a bit per lane whose output at the last sample is not finite: bit 0-3 for the
        // first pair's output, bit 4-7 for the second pair's.
        int run (float* const* channels, int numLanes, size_t numSamples) const noexcept
        {
           #if defined (__SSE2__)
            __m128 b0[numSections], b1[numSections], b2[numSections], a1[numSections], a2[numSections];
            __m128 s1[numSections], s2[numSections];

            for (int k = 0; k < numSections; ++k)
            {
                const auto& c = *coefficients[k];
                b0[k] = _mm_set1_ps (c[0]);
                b1[k] = _mm_set1_ps (c[1]);
                b2[k] = _mm_set1_ps (c[2]);
                a1[k] = _mm_set1_ps (c[3]);
                a2[k] = _mm_set1_ps (c[4]);
                s1[k] = _mm_loadu_ps (z1[k]);
                s2[k] = _mm_loadu_ps (z2[k]);
            }

            const auto load = [channels, numLanes] (size_t i) noexcept
            {
                switch (numLanes)
                {
                    case 1:  return _mm_load_ss (channels[0] + i);
                    case 2:  return _mm_unpacklo_ps (_mm_load_ss (channels[0] + i), _mm_load_ss (channels[1] + i));
                    case 3:  return _mm_set_ps (0.0f, channels[2][i], channels[1][i], channels[0][i]);
                    default: return _mm_set_ps (channels[3][i], channels[2][i], channels[1][i], channels[0][i]);
                }
            };

            const auto store = [channels, numLanes] (size_t i, __m128 v) noexcept
            {
                alignas (16) float values[lanesPerGroup];
                _mm_store_ps (values, v);

                for (int lane = 0; lane < numLanes; ++lane)
                    channels[lane][i] = values[lane];
            };

            auto afterFirstPair = _mm_setzero_ps();
            auto x = _mm_setzero_ps();

            for (size_t i = 0; i < numSamples; ++i)
            {
                x = load (i);

                for (int k = 0; k < numSections; ++k)
                {
                    const auto y = _mm_add_ps (_mm_mul_ps (x, b0[k]), s1[k]);
                    s1[k] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, b1[k]), _mm_mul_ps (y, a1[k])), s2[k]);
                    s2[k] = _mm_sub_ps (_mm_mul_ps (x, b2[k]), _mm_mul_ps (y, a2[k]));
                    x = y;

                    if (k == 1)
                        afterFirstPair = y;
                }

                store (i, x);
            }

            // Only the lanes in use: a channel outside the block keeps its states.
            for (int k = 0; k < numSections; ++k)
            {
                alignas (16) float values1[lanesPerGroup], values2[lanesPerGroup];
                _mm_store_ps (values1, s1[k]);
                _mm_store_ps (values2, s2[k]);

                for (int lane = 0; lane < numLanes; ++lane)
                {
                    z1[k][lane] = values1[lane];
                    z2[k][lane] = values2[lane];
                }
            }

            if (numSamples == 0)
                return 0;

            const auto lanes = (1 << numLanes) - 1;
            const auto nonFinite = [lanes] (__m128 v) noexcept
            {
                return ~_mm_movemask_ps (_mm_cmpeq_ps (_mm_sub_ps (v, v), _mm_setzero_ps())) & lanes;
            };

            return nonFinite (afterFirstPair) | (numSections > 2 ? nonFinite (x) << 4 : 0);
           #else
            int result = 0;

            for (int lane = 0; lane < numLanes; ++lane)
            {
                auto* samples = channels[lane];
                float afterFirstPair = 0.0f, x = 0.0f;

                for (size_t i = 0; i < numSamples; ++i)
                {
                    x = samples[i];

                    for (int k = 0; k < numSections; ++k)
                    {
                        const auto& c = *coefficients[k];
                        auto& s1 = z1[k][lane];
                        auto& s2 = z2[k][lane];
                        const auto y = x * c[0] + s1;
                        s1 = x * c[1] - y * c[3] + s2;
                        s2 = x * c[2] - y * c[4];
                        x = y;

                        if (k == 1)
                            afterFirstPair = y;
                    }

                    samples[i] = x;
                }

                if (numSamples > 0)
                    result |= (std::isfinite (afterFirstPair) ? 0 : 1 << lane)
                            | (numSections > 2 && ! std::isfinite (x) ? 1 << (lane + 4) : 0);
            }

            return result;
           #endif
        }
    };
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

    // Whole groups of lanes, so the audio thread reads and writes the states four at a time.
    const auto numStates = ((size_t) spec.numChannels + lanesPerGroup - 1) / lanesPerGroup * lanesPerGroup;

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
    const auto numSamples = block.getNumSamples();
    bool nonFinite[2] = { false, false };

    for (int group = 0; group < numChannels; group += lanesPerGroup)
    {
        float* channels[lanesPerGroup] = {};
        const auto numLanes = juce::jmin (lanesPerGroup, numChannels - group);

        for (int lane = 0; lane < numLanes; ++lane)
            channels[lane] = block.getChannelPointer ((size_t) (group + lane));

        const auto statesOf = [group] (States& section) { return std::make_pair (section.z1.data() + group, section.z2.data() + group); };
        int flags = 0;

        if (numPairs == 1)
        {
            auto& p = *pairs[0];
            SectionRun<2> sections { { &p.coefficients, &p.coefficients },
                                     { statesOf (p.first).first, statesOf (p.second).first },
                                     { statesOf (p.first).second, statesOf (p.second).second } };
            flags = sections.run (channels, numLanes, numSamples);
        }
        else
        {
            auto& p = *pairs[0];
            auto& r = *pairs[1];
            SectionRun<4> sections { { &p.coefficients, &p.coefficients, &r.coefficients, &r.coefficients },
                                     { statesOf (p.first).first, statesOf (p.second).first, statesOf (r.first).first, statesOf (r.second).first },
                                     { statesOf (p.first).second, statesOf (p.second).second, statesOf (r.first).second, statesOf (r.second).second } };
            flags = sections.run (channels, numLanes, numSamples);
        }

        nonFinite[0] = nonFinite[0] || (flags & 0x0f) != 0;
        nonFinite[1] = nonFinite[1] || (flags & 0xf0) != 0;
    }

    for (int p = 0; p < numPairs; ++p)
        pairs[p]->endBlock (nonFinite[p]);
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
