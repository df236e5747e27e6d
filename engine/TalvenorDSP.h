#pragma once

#include "FilterPair.h"
#include "IChannelModeStrategy.h"
#include "IDSPProcessor.h"
#include "LoudnessMeter.h"

#include <atomic>
#include <functional>
#include <memory>

// The signal path after the analysis views: mid/side peaks, output gain inside a dry/wet
// mix, the two audition band-pass pairs, the channel-mode split and the loudness meter.
//
// Setters may run on any thread; they write atomics that process() reads once per block.
// Channel-mode strategies are built on the message thread, handed to the audio thread
// through pendingStrategy and handed back through retiredStrategy to be freed.
class TalvenorDSP : public IDSPProcessor
{
public:
    // Builds the strategy of a channel mode (0..2) on the message thread; the DSP object
    // owns what it returns.
    using StrategyFactory = std::function<std::unique_ptr<IChannelModeStrategy> (int mode)>;

    // The strategies of the three modes; any other mode is mid/side.
    static std::unique_ptr<IChannelModeStrategy> makeStrategy (int mode);

    explicit TalvenorDSP (StrategyFactory factory = makeStrategy);
    ~TalvenorDSP() override;

    float getMidPeakDb() const override;
    float getSidePeakDb() const override;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override; // [message thread]
    void process (juce::AudioBuffer<float>& buffer) override;      // [audio thread]
    void reset() override;                                         // [message thread]
    void setChannelMode (int mode) override;                       // [message thread]

    // [any thread] Parameter setters; process() picks the values up at its next block.
    void setGainDb (float gainDb) override;
    void setDryWetMix (float newMix) override;
    void setBypassed (bool shouldBeBypassed) override;
    void setPrimaryOutputEnabled (bool enabled) override;
    void setSecondaryOutputEnabled (bool enabled) override;
    void setTransientLengthMs (float milliseconds) override;

    // [message thread] Band-pass auditions of the spectrum view.
    void setFrequencyAudition (bool active, float frequencyHz, float q);
    void setBandAudition (bool active, float frequencyHz, float q);

    int getChannelMode() const noexcept { return channelMode; }

    LoudnessMeter& getLoudnessMeter() noexcept { return loudnessMeter; }
    const LoudnessMeter& getLoudnessMeter() const noexcept { return loudnessMeter; }

private:
    IChannelModeStrategy* createStrategy (int mode);         // [message thread]
    void destroyStrategy (IChannelModeStrategy* strategy);   // [message thread]
    void takePendingStrategy() noexcept;                     // [audio thread]
    void applySettings() noexcept;                           // [audio thread]
    void measurePeaks (const juce::AudioBuffer<float>& buffer) noexcept;
    void processSection (juce::dsp::AudioBlock<float> block, bool primaryOn, bool secondaryOn) noexcept;
    float computeAttackCoefficient (float milliseconds) const noexcept;

    StrategyFactory strategyFactory;
    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    std::atomic<bool> prepared { false };
    std::atomic<bool> bypassed { false };
    std::atomic<bool> primaryEnabled { true };
    std::atomic<bool> secondaryEnabled { true };
    int channelMode = 0;
    IChannelModeStrategy* currentStrategy = nullptr;
    std::atomic<IChannelModeStrategy*> pendingStrategy { nullptr };
    std::atomic<IChannelModeStrategy*> retiredStrategy { nullptr };
    juce::SmoothedValue<float> primaryGain { 0.0f };
    juce::SmoothedValue<float> secondaryGain { 0.0f };
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;
    float attackCoefficient = 0.02f;
    const float releaseCoefficient = 0.0003f;
    std::atomic<float> transientLengthMs { -1.0f }; // -1 until a length is set
    float appliedTransientLengthMs = -1.0f;
    juce::dsp::Gain<float> blockGain;
    juce::dsp::DryWetMixer<float> dryWetMixer;
    juce::SmoothedValue<float> gainRamp { 1.0f };
    std::atomic<float> targetGain { 1.0f };
    float appliedGain = 1.0f;
    std::atomic<float> mix { 1.0f };
    float appliedMix = 1.0f;
    FilterPair frequencyAudition;
    FilterPair bandAudition;
    std::atomic<float> midPeakDb { -100.0f };
    std::atomic<float> sidePeakDb { -100.0f };
    LoudnessMeter loudnessMeter;

    JUCE_DECLARE_NON_COPYABLE (TalvenorDSP)
};
