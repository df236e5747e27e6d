/*
 * Runs each block through gain, dry/wet mix, auditions and the channel-mode strategy, with peaks
 * measured before this chain and loudness after it. Settings arrive in atomics and are compared
 * with their applied copies at the start of a block, so a value stays fixed within it and work is
 * done only on a change. Strategies move between threads by pointer exchange, which spares the
 * audio thread from allocating or freeing. Until prepare() has succeeded, process() leaves the
 * buffer as it is.
 */
#include "TalvenorDSP.h"

#include "ChannelMode.h"
#include "LRStereoStrategy.h"
#include "MidSideStrategy.h"
#include "TonalTransientStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // Half of full scale gives about -6 dB. Zero has no logarithm and returns the floor of -100
    // dB, to which quieter peaks are also raised.
    float peakToDb (float peak) noexcept
    {
        return peak > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (peak)) : -100.0f;
    }
}

std::unique_ptr<IChannelModeStrategy> TalvenorDSP::makeStrategy (int mode)
{
    switch (ChannelMode::fromInt (mode))
    {
        case ChannelMode::leftRight:      return std::make_unique<LRStereoStrategy>();
        case ChannelMode::tonalTransient: return std::make_unique<TonalTransientStrategy>();
        default:                          return std::make_unique<MidSideStrategy>();
    }
}

TalvenorDSP::TalvenorDSP (StrategyFactory factory)
    : strategyFactory (factory != nullptr ? std::move (factory) : StrategyFactory (makeStrategy))
{
    // No ramp of its own: gainRamp smooths the changes, and blockGain only applies the settled
    // value.
    blockGain.setRampDurationSeconds (0.0);
    blockGain.setGainLinear (targetGain.load());
}

TalvenorDSP::~TalvenorDSP()
{
    // A strategy sits in just one of the three slots, so emptying each slot frees every strategy
    // once.
    destroyStrategy (pendingStrategy.exchange (nullptr));
    destroyStrategy (retiredStrategy.exchange (nullptr));
    destroyStrategy (currentStrategy);
}

float TalvenorDSP::getMidPeakDb() const { return midPeakDb.load (std::memory_order_relaxed); }
float TalvenorDSP::getSidePeakDb() const { return sidePeakDb.load (std::memory_order_relaxed); }

// A factory that returns null falls back to the built-in strategy, so callers can use the result
// unchecked. The raw pointer passes ownership to the slots, which are freed through
// destroyStrategy().
IChannelModeStrategy* TalvenorDSP::createStrategy (int mode)
{
    auto strategy = strategyFactory (ChannelMode::fromInt (mode));
    return strategy != nullptr ? strategy.release() : makeStrategy (mode).release();
}

void TalvenorDSP::destroyStrategy (IChannelModeStrategy* strategy)
{
    delete strategy;
}

// One-pole smoothing coefficient for a time constant in ms. At 48000 Hz, 10 ms are 480 samples,
// giving 1 - exp(-1/480), about 0.00208. A length of 0 gives 1 and avoids the division by zero.
float TalvenorDSP::computeAttackCoefficient (float milliseconds) const noexcept
{
    const auto samples = (float) spec.sampleRate * milliseconds * 0.001f;
    return samples > 0.0f ? 1.0f - std::exp (-1.0f / samples) : 1.0f;
}

void TalvenorDSP::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepared.store (false);

    // Written as a negation so that NaN is refused along with zero and negative rates; the object
    // then stays unprepared.
    if (! (newSpec.sampleRate > 0.0))
        return;

    // Room for a stereo pair and at least one sample, whatever the host announced.
    spec = newSpec;
    // process() advances by this size, so a value of 0 would keep its loop from ever ending.
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    spec.numChannels = juce::jmax ((juce::uint32) 2, spec.numChannels);

    // The gain and mix in force apply at once: no ramp from unity after a prepare.
    appliedGain = targetGain.load();
    blockGain.setGainLinear (appliedGain);
    blockGain.prepare (spec);

    appliedMix = mix.load();
    // Set before prepare(), which resets the mixer's smoothing to its target; set afterwards, the
    // mix would glide there.
    dryWetMixer.setWetMixProportion (appliedMix);
    dryWetMixer.prepare (spec);

    primaryGain.reset (spec.sampleRate, 0.01);
    primaryGain.setCurrentAndTargetValue (primaryEnabled.load() ? 1.0f : 0.0f);
    secondaryGain.reset (spec.sampleRate, 0.01);
    secondaryGain.setCurrentAndTargetValue (secondaryEnabled.load() ? 1.0f : 0.0f);

    gainRamp.reset (spec.sampleRate, 0.05);
    gainRamp.setCurrentAndTargetValue (appliedGain);

    frequencyAudition.prepare (spec);
    bandAudition.prepare (spec);

    // Dropping a waiting strategy loses no mode change, as setChannelMode() has already stored the
    // mode from which a new one is built here.
    destroyStrategy (pendingStrategy.exchange (nullptr));
    destroyStrategy (retiredStrategy.exchange (nullptr));

    auto* strategy = createStrategy (channelMode);
    destroyStrategy (currentStrategy);
    currentStrategy = strategy;
    currentStrategy->prepare (spec);

    // The transient length is kept in ms, so a new rate or an earlier setting takes effect.
    appliedTransientLengthMs = transientLengthMs.load();

    // A negative length means none was set, so the initial attack coefficient stays.
    if (appliedTransientLengthMs >= 0.0f)
        attackCoefficient = computeAttackCoefficient (appliedTransientLengthMs);

    loudnessMeter.prepare (spec.sampleRate);
    // Comes last: once process() sees this flag, everything set above is visible to it.
    prepared.store (true);
}

void TalvenorDSP::takePendingStrategy() noexcept
{
    // The retired slot holds one strategy; a new one waits until the message thread empties it.
    if (retiredStrategy.load (std::memory_order_acquire) != nullptr)
        return;

    // The exchange empties the slot as it reads it, so a strategy is taken once. The old one is
    // only parked, since freeing memory could stall the audio thread.
    if (auto* next = pendingStrategy.exchange (nullptr, std::memory_order_acq_rel))
    {
        retiredStrategy.store (currentStrategy, std::memory_order_release);
        currentStrategy = next;
    }
}

void TalvenorDSP::applySettings() noexcept
{
    const auto gain = targetGain.load (std::memory_order_relaxed);

    if (gain != appliedGain)
    {
        appliedGain = gain;
        // Restarts the 50 ms ramp from the value reached so far, so a change during a ramp causes
        // no jump. blockGain gets the target at once and is ready when the ramp ends.
        gainRamp.setTargetValue (gain);
        blockGain.setGainLinear (gain);
    }

    const auto newMix = mix.load (std::memory_order_relaxed);

    if (newMix != appliedMix)
    {
        appliedMix = newMix;
        dryWetMixer.setWetMixProportion (newMix);
    }

    const auto lengthMs = transientLengthMs.load (std::memory_order_relaxed);

    if (lengthMs != appliedTransientLengthMs)
    {
        appliedTransientLengthMs = lengthMs;
        attackCoefficient = computeAttackCoefficient (lengthMs);
    }
}

// Takes mid as |L + R| / 2 and side as |L - R| / 2. With L = 0.8 and R = 0.4 they are 0.6 and 0.2,
// or about -4.4 and -14 dB. Each block replaces the readings, and a buffer with fewer than two
// channels leaves them unchanged.
void TalvenorDSP::measurePeaks (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() < 2)
        return;

    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (1);
    const auto numSamples = buffer.getNumSamples();
    auto largestMid = 0.0f;
    auto largestSide = 0.0f;
    int i = 0;

   #if defined (__SSE2__)
    {
        // Four samples at a time; NaN and inf count as 0, as below.
        const auto magnitudeBits = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const auto largestFloat = _mm_set1_ps (std::numeric_limits<float>::max());
        const auto half = _mm_set1_ps (0.5f);
        auto mids = _mm_setzero_ps(), sides = _mm_setzero_ps();

        const auto finitePart = [&] (__m128 v)
        {
            const auto magnitude = _mm_mul_ps (_mm_and_ps (v, magnitudeBits), half);
            // The comparison fails for NaN and infinity and yields an all-zero mask, which turns
            // that lane into 0.
            return _mm_and_ps (magnitude, _mm_cmple_ps (magnitude, largestFloat));
        };

        // Stops at the last full group of four and leaves i there: of 10 samples, 8 are done here
        // and 2 by the loop below. The loads accept unaligned channel pointers.
        for (; i + 4 <= numSamples; i += 4)
        {
            const auto l = _mm_loadu_ps (left + i);
            const auto r = _mm_loadu_ps (right + i);
            mids = _mm_max_ps (mids, finitePart (_mm_add_ps (l, r)));
            sides = _mm_max_ps (sides, finitePart (_mm_sub_ps (l, r)));
        }

        alignas (16) float mid[4], side[4];
        _mm_store_ps (mid, mids);
        _mm_store_ps (side, sides);

        // Each lane holds the maximum of every fourth sample, so the four must be merged.
        for (int lane = 0; lane < 4; ++lane)
        {
            largestMid = std::max (largestMid, mid[lane]);
            largestSide = std::max (largestSide, side[lane]);
        }
    }
   #endif

    for (; i < numSamples; ++i)
    {
        const auto mid = std::abs (left[i] + right[i]) * 0.5f;
        const auto side = std::abs (left[i] - right[i]) * 0.5f;

        // NaN never compares greater; inf is skipped so the readout stays a number.
        if (mid > largestMid && std::isfinite (mid))
            largestMid = mid;

        if (side > largestSide && std::isfinite (side))
            largestSide = side;
    }

    midPeakDb.store (peakToDb (largestMid), std::memory_order_relaxed);
    sidePeakDb.store (peakToDb (largestSide), std::memory_order_relaxed);
}

void TalvenorDSP::processSection (juce::dsp::AudioBlock<float> block, bool primaryOn, bool secondaryOn) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> context (block);

    // Must precede the gain, because the block is changed in place. A mix of 0 thus returns the
    // input without gain, and 1 the signal with it.
    dryWetMixer.pushDrySamples (block);

    if (gainRamp.isSmoothing())
    {
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // Advances once per sample and serves all channels, so the ramp keeps its length and
            // the channels stay matched.
            const auto g = gainRamp.getNextValue();

            for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
                block.getChannelPointer (channel)[i] *= g;
        }
    }
    else
    {
        blockGain.process (context);
    }

    dryWetMixer.mixWetSamples (block);

    // Follows the mix, so an audition filters the dry share too.
    FilterPair::processInSeries (frequencyAudition, bandAudition, context);

    // The envelopes belong to this class, so they carry on across sections and a change of
    // strategy.
    if (currentStrategy != nullptr)
        currentStrategy->process (context, primaryOn, secondaryOn, primaryGain, secondaryGain,
                                  attackCoefficient, releaseCoefficient, fastEnvelope, slowEnvelope);
}

void TalvenorDSP::process (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = (size_t) buffer.getNumSamples();

    // Bypass leaves before any other step, so a waiting strategy is not taken and the meters keep
    // their readings.
    if (! prepared.load (std::memory_order_acquire) || bypassed.load (std::memory_order_relaxed) || numSamples == 0)
        return;

    takePendingStrategy();
    applySettings();
    const auto primaryOn = primaryEnabled.load (std::memory_order_relaxed);
    const auto secondaryOn = secondaryEnabled.load (std::memory_order_relaxed);

    measurePeaks (buffer);

    // Channels beyond the prepared ones pass as they are; long blocks go in prepared-size sections.
    const auto numChannels = juce::jmin ((size_t) buffer.getNumChannels(), (size_t) spec.numChannels);

    if (numChannels > 0)
    {
        const juce::dsp::AudioBlock<float> whole (buffer.getArrayOfWritePointers(), numChannels, numSamples);
        const auto sectionLength = (size_t) spec.maximumBlockSize;

        // Splits a block longer than announced, since the mixer's dry buffer was sized in
        // prepare(). With 512 prepared, 1200 samples go in as 512, 512 and 176.
        for (size_t start = 0; start < numSamples; start += sectionLength)
            processSection (whole.getSubBlock (start, juce::jmin (sectionLength, numSamples - start)), primaryOn, secondaryOn);
    }

    // A NaN or inf in the input must not stick in the envelopes.
    if (! std::isfinite (fastEnvelope) || ! std::isfinite (slowEnvelope))
        fastEnvelope = slowEnvelope = 0.0f;

    loudnessMeter.process (buffer);
}

// Clears the signal history but keeps the settings, the chosen strategy and the loudness meter.
void TalvenorDSP::reset()
{
    if (! prepared.load())
        return;

    fastEnvelope = 0.0f;
    slowEnvelope = 0.0f;
    blockGain.reset();
    dryWetMixer.reset();
    frequencyAudition.reset();
    bandAudition.reset();

    if (currentStrategy != nullptr)
        currentStrategy->reset();
}

void TalvenorDSP::setChannelMode (int mode)
{
    destroyStrategy (retiredStrategy.exchange (nullptr));
    channelMode = ChannelMode::fromInt (mode);

    auto* strategy = createStrategy (mode);

    // Prepared here, before the audio thread can take it. Before the first prepare() this is
    // skipped, as prepare() builds its own strategy for the stored mode.
    if (prepared.load())
        strategy->prepare (spec);

    // If the mode changes twice between blocks, the exchange returns the first strategy, which was
    // never used, and it is freed here.
    destroyStrategy (pendingStrategy.exchange (strategy));

    // The audio thread may have retired a strategy meanwhile; free it now so the new
    // one is never held back waiting for the retired slot.
    destroyStrategy (retiredStrategy.exchange (nullptr));
}

void TalvenorDSP::setGainDb (float gainDb)
{
    // Levels of -100 dB or less become a gain of 0. A level so high that the gain overflows is
    // ignored and the previous gain stays.
    const auto gain = juce::Decibels::decibelsToGain (gainDb, -100.0f);

    if (std::isfinite (gain))
        targetGain.store (gain, std::memory_order_relaxed);
}

void TalvenorDSP::setDryWetMix (float newMix)
{
    // Clamping would not remove a NaN, so non-finite values are refused first; 1.5 becomes 1.
    if (std::isfinite (newMix))
        mix.store (juce::jlimit (0.0f, 1.0f, newMix), std::memory_order_relaxed);
}

void TalvenorDSP::setBypassed (bool shouldBeBypassed) { bypassed.store (shouldBeBypassed); }
void TalvenorDSP::setPrimaryOutputEnabled (bool enabled) { primaryEnabled.store (enabled); }
void TalvenorDSP::setSecondaryOutputEnabled (bool enabled) { secondaryEnabled.store (enabled); }

void TalvenorDSP::setTransientLengthMs (float milliseconds)
{
    if (std::isfinite (milliseconds))
        transientLengthMs.store (juce::jmax (0.0f, milliseconds), std::memory_order_relaxed);
}

void TalvenorDSP::setFrequencyAudition (bool active, float frequencyHz, float q)
{
    frequencyAudition.set (active, frequencyHz, q);
}

void TalvenorDSP::setBandAudition (bool active, float frequencyHz, float q)
{
    bandAudition.set (active, frequencyHz, q);
}
