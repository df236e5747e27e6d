#include "StringTables.h"

const juce::StringArray kChannelModeLabels { "M/S", "L/R", "TRN" };
const juce::StringArray kViewModeLabels { "SPEC", "SCOPE" };
const juce::StringArray kVerticalScaleLabels { "0.5x", "0.75x", "1x", "2x", "5x" };
const juce::StringArray kTimeDivisionLabels { "1/16", "1/8", "1/4", "1/2", "1bar", "2bar", "4bar", "8bar" };
const juce::String kInitPresetName { "Init" };
const juce::StringArray kTestSignalTypes { "Sine", "Sweep", "White Noise", "Pink Noise", "Silence" };
const juce::StringArray kTestSignalStereoModes { "Mono", "Anti-Phase", "L Only", "R Only", "Decorrelated", "Quadrature" };
const juce::StringArray kFrequencyAxisLabels { "20", "40", "80", "120", "200", "500", "1k", "2k", "5k", "10k", "20k" };
const juce::StringArray kLevelAxisLabels { "-90", "-80", "-70", "-60", "-50", "-40", "-30", "-20",
                                           "-10", "-6", "-3", "0", "+3", "+6", "+10" };

namespace StateIds
{
    const juce::Identifier Display { "Display" };
    const juce::Identifier channelMode { "channelMode" };
    const juce::Identifier viewMode { "viewMode" };
    const juce::Identifier vScale { "vScale" };
    const juce::Identifier timeDivision { "timeDivision" };
    const juce::Identifier spectralColoring { "spectralColoring" };
    const juce::Identifier fftOrder { "fftOrder" };
    const juce::Identifier overlapFactor { "overlapFactor" };
    const juce::Identifier curveDecay { "curveDecay" };
    const juce::Identifier slope { "slope" };
    const juce::Identifier presetName { "presetName" };
    const juce::Identifier PluginState { "PluginState" };
    const juce::Identifier version { "version" };
}

namespace ParameterTexts
{
    const juce::String gainName { "Gain" };
    const juce::String dryWetName { "Dry/Wet" };
    const juce::String bypassName { "Bypass" };
    const juce::String primaryEnableName { "mid" };
    const juce::String secondaryEnableName { "Side" };
    const juce::String transientLengthName { "Transient Length" };
    const juce::String testSignalEnableName { "Test Signal" };
    const juce::String testSignalTypeName { "Test Type" };
    const juce::String testSignalFreqName { "Test Freq" };
    const juce::String testSignalLevelName { "Test Level" };
    const juce::String testSignalStereoModeName { "Stereo" };
    const juce::String testSignalSweepRateName { "Sweep Rate" };

    const juce::String decibelLabel { " dB" };
    const juce::String percentLabel { "%" };
    const juce::String millisecondLabel { " ms" };
    const juce::String hertzLabel { " Hz" };
    const juce::String dbfsLabel { " dBFS" };
    const juce::String secondsPerDecadeLabel { " s/dec" };
}
