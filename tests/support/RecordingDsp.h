#pragma once

#include "engine/IDSPProcessor.h"

#include <string>
#include <vector>

// An IDSPProcessor that records every setter call, in order, as text and value.
class RecordingDsp : public IDSPProcessor
{
public:
    struct Call
    {
        std::string setter;
        double value = 0.0;
    };

    float getMidPeakDb() const override { return -100.0f; }
    float getSidePeakDb() const override { return -100.0f; }

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (juce::AudioBuffer<float>&) override {}
    void reset() override {}

    void setChannelMode (int mode) override { record ("setChannelMode", mode); }
    void setGainDb (float gainDb) override { record ("setGainDb", gainDb); }
    void setDryWetMix (float mix) override { record ("setDryWetMix", mix); }
    void setBypassed (bool shouldBeBypassed) override { record ("setBypassed", shouldBeBypassed); }
    void setPrimaryOutputEnabled (bool enabled) override { record ("setPrimaryOutputEnabled", enabled); }
    void setSecondaryOutputEnabled (bool enabled) override { record ("setSecondaryOutputEnabled", enabled); }
    void setTransientLengthMs (float milliseconds) override { record ("setTransientLengthMs", milliseconds); }

    std::vector<Call> calls;

private:
    void record (const char* setter, double value) { calls.push_back ({ setter, value }); }
};
