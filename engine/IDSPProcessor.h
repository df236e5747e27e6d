#pragma once

#include "IPeakLevelSource.h"

#include <juce_dsp/juce_dsp.h>

// How the processor and its parameter listener drive the DSP object.
class IDSPProcessor : public IPeakLevelSource
{
public:
    ~IDSPProcessor() override = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (juce::AudioBuffer<float>& buffer) = 0; // [audio thread]
    virtual void reset() = 0;
    virtual void setChannelMode (int mode) = 0; // 0 mid/side, 1 left/right, 2 tonal/transient
    virtual void setGainDb (float gainDb) = 0;
    virtual void setDryWetMix (float mix) = 0; // 0 to 1
    virtual void setBypassed (bool shouldBeBypassed) = 0;
    virtual void setPrimaryOutputEnabled (bool enabled) = 0;
    virtual void setSecondaryOutputEnabled (bool enabled) = 0;
    virtual void setTransientLengthMs (float milliseconds) = 0;
};
