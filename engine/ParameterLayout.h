#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Identifiers of the processor's twelve parameters.
namespace ParameterIds
{
    inline constexpr const char* gain = "gain";
    inline constexpr const char* dryWet = "dryWet";
    inline constexpr const char* bypass = "bypass";
    inline constexpr const char* outputPrimaryEnable = "outputPrimaryEnable";
    inline constexpr const char* outputSecondaryEnable = "outputSecondaryEnable";
    inline constexpr const char* transientLength = "transientLength";
    inline constexpr const char* testSignalEnable = "testSignalEnable";
    inline constexpr const char* testSignalType = "testSignalType";
    inline constexpr const char* testSignalFreq = "testSignalFreq";
    inline constexpr const char* testSignalLevelDb = "testSignalLevelDb";
    inline constexpr const char* testSignalStereoMode = "testSignalStereoMode";
    inline constexpr const char* testSignalSweepRate = "testSignalSweepRate";
}

// The processor's parameters, in the order the host lists them. The six test-signal
// parameters are hidden from host automation.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
