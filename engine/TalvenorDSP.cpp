#include "TalvenorDSP.h"

void TalvenorDSP::prepare (const juce::dsp::ProcessSpec& spec)
{
    loudnessMeter.prepare (spec.sampleRate);
    prepared = true;
}

void TalvenorDSP::process (juce::AudioBuffer<float>& buffer)
{
    if (! prepared || bypassed.load())
        return;

    loudnessMeter.process (buffer);
}

void TalvenorDSP::setFrequencyAudition (bool active, float frequencyHz, float q)
{
    juce::ignoreUnused (active, frequencyHz, q);
}

void TalvenorDSP::setBandAudition (bool active, float frequencyHz, float q)
{
    juce::ignoreUnused (active, frequencyHz, q);
}
