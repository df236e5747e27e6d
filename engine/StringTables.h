/*
 * Declares the label tables, a preset name, the state identifiers and the parameter texts as
 * constants with a single definition each, so every including file reads the same objects. The
 * label arrays are looked up by number, while the two namespaces hold single names. These objects
 * have constructors, so a static object in another source file must not read them during its own
 * construction: the language does not fix which of the two is built first.
 */
#pragma once

#include <juce_core/juce_core.h>

// The product's fixed vocabulary, built once at start-up and shared read-only by every
// thread and every processor in the process.

extern const juce::StringArray kChannelModeLabels;     // index = channel mode
// The order of entries matters as much as their text: moving one would give an existing index
// another label.
extern const juce::StringArray kViewModeLabels;        // index = view mode
extern const juce::StringArray kVerticalScaleLabels;   // index = "vScale"
extern const juce::StringArray kTimeDivisionLabels;    // index = oscilloscope time division
extern const juce::String kInitPresetName;
extern const juce::StringArray kTestSignalTypes;       // index = generator type
extern const juce::StringArray kTestSignalStereoModes; // index = generator stereo mode
extern const juce::StringArray kFrequencyAxisLabels;
extern const juce::StringArray kLevelAxisLabels;

namespace StateIds
{
    // An empty tree of this type is what TalvenorAudioProcessor starts with as its displayState,
    // until a saved state replaces it.
    extern const juce::Identifier Display;
    extern const juce::Identifier channelMode;
    extern const juce::Identifier viewMode;
    extern const juce::Identifier vScale;
    extern const juce::Identifier timeDivision;
    extern const juce::Identifier spectralColoring;
    extern const juce::Identifier fftOrder;
    extern const juce::Identifier overlapFactor;
    extern const juce::Identifier curveDecay;
    extern const juce::Identifier slope;
    extern const juce::Identifier presetName;
    extern const juce::Identifier PluginState;
    extern const juce::Identifier version;
}

namespace ParameterTexts
{
    extern const juce::String gainName;
    extern const juce::String dryWetName;
    extern const juce::String bypassName;
    extern const juce::String primaryEnableName;
    extern const juce::String secondaryEnableName;
    extern const juce::String transientLengthName;
    extern const juce::String testSignalEnableName;
    extern const juce::String testSignalTypeName;
    extern const juce::String testSignalFreqName;
    extern const juce::String testSignalLevelName;
    extern const juce::String testSignalStereoModeName;
    extern const juce::String testSignalSweepRateName;

    extern const juce::String decibelLabel;
    extern const juce::String percentLabel;
    extern const juce::String millisecondLabel;
    extern const juce::String hertzLabel;
    extern const juce::String dbfsLabel;
    extern const juce::String secondsPerDecadeLabel;
}
