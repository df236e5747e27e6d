#pragma once

#include "IDSPProcessor.h"
#include "LoudnessMeter.h"

// The signal path after the analysis views: gain, dry/wet, audition filters, the
// channel-mode split and the loudness meter. For now it passes audio through and meters it.
class TalvenorDSP : public IDSPProcessor
{
public:
    TalvenorDSP() = default;

    float getMidPeakDb() const override { return -100.0f; }
    float getSidePeakDb() const override { return -100.0f; }

    void prepare (const juce::dsp::ProcessSpec& spec) override; // [message thread]
    void process (juce::AudioBuffer<float>& buffer) override;   // [audio thread]
    void reset() override {}
    void setChannelMode (int) override {}
    void setGainDb (float) override {}
    void setDryWetMix (float) override {}
    void setBypassed (bool shouldBeBypassed) override { bypassed.store (shouldBeBypassed); }
    void setPrimaryOutputEnabled (bool) override {}
    void setSecondaryOutputEnabled (bool) override {}
    void setTransientLengthMs (float) override {}

    void setFrequencyAudition (bool active, float frequencyHz, float q);
    void setBandAudition (bool active, float frequencyHz, float q);

    LoudnessMeter& getLoudnessMeter() noexcept { return loudnessMeter; }
    const LoudnessMeter& getLoudnessMeter() const noexcept { return loudnessMeter; }

private:
    bool prepared = false;
    std::atomic<bool> bypassed { false };
    LoudnessMeter loudnessMeter;

    JUCE_DECLARE_NON_COPYABLE (TalvenorDSP)
};
