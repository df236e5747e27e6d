#include "ParameterLayout.h"

#include "StringTables.h"

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    constexpr int parameterVersion = 1;

    juce::ParameterID idOf (const char* identifier)
    {
        return { identifier, parameterVersion };
    }

    void addFloat (Layout& layout, const char* identifier, const juce::String& name,
                   juce::NormalisableRange<float> range, float defaultValue,
                   const juce::String& label, bool automatable)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (idOf (identifier), name, range, defaultValue,
                                                                 juce::AudioParameterFloatAttributes()
                                                                     .withLabel (label)
                                                                     .withAutomatable (automatable)));
    }

    void addBool (Layout& layout, const char* identifier, const juce::String& name,
                  bool defaultValue, bool automatable)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (idOf (identifier), name, defaultValue,
                                                                juce::AudioParameterBoolAttributes()
                                                                    .withAutomatable (automatable)));
    }

    void addChoice (Layout& layout, const char* identifier, const juce::String& name,
                    const juce::StringArray& choices, bool automatable)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (identifier), name, choices, 0,
                                                                  juce::AudioParameterChoiceAttributes()
                                                                      .withAutomatable (automatable)));
    }

    // 1000 Hz sits at the middle of the knob's travel; the skew is computed in float.
    juce::NormalisableRange<float> testFrequencyRange()
    {
        juce::NormalisableRange<float> range { 20.0f, 20000.0f, 0.0f, 1.0f };
        range.setSkewForCentre (1000.0f);
        return range;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParameterTexts;
    constexpr bool automatable = true;
    constexpr bool hidden = false;

    Layout layout;

    addFloat (layout, ParameterIds::gain, gainName, { -60.0f, 12.0f, 0.1f, 1.0f }, 0.0f, decibelLabel, automatable);
    addFloat (layout, ParameterIds::dryWet, dryWetName, { 0.0f, 100.0f, 1.0f, 1.0f }, 100.0f, percentLabel, automatable);
    addBool (layout, ParameterIds::bypass, bypassName, false, automatable);
    addBool (layout, ParameterIds::outputPrimaryEnable, primaryEnableName, true, automatable);
    addBool (layout, ParameterIds::outputSecondaryEnable, secondaryEnableName, true, automatable);
    addFloat (layout, ParameterIds::transientLength, transientLengthName, { 0.1f, 10.0f, 0.1f, 1.0f }, 1.0f, millisecondLabel, automatable);

    addBool (layout, ParameterIds::testSignalEnable, testSignalEnableName, false, hidden);
    addChoice (layout, ParameterIds::testSignalType, testSignalTypeName, kTestSignalTypes, hidden);
    addFloat (layout, ParameterIds::testSignalFreq, testSignalFreqName, testFrequencyRange(), 1000.0f, hertzLabel, hidden);
    addFloat (layout, ParameterIds::testSignalLevelDb, testSignalLevelName, { -60.0f, 0.0f, 0.1f, 1.0f }, -18.0f, dbfsLabel, hidden);
    addChoice (layout, ParameterIds::testSignalStereoMode, testSignalStereoModeName, kTestSignalStereoModes, hidden);
    addFloat (layout, ParameterIds::testSignalSweepRate, testSignalSweepRateName, { 1.0f, 60.0f, 0.5f, 1.0f }, 10.0f, secondsPerDecadeLabel, hidden);

    return layout;
}
