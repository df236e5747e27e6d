#include "engine/ParameterLayout.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    enum class Kind { floating, boolean, choice };

    struct ParameterRow
    {
        const char* identifier;
        const char* name;
        Kind kind;
        float start, end, interval, defaultValue;
        const char* label;
        bool automatable;
    };

    const ParameterRow parameterTable[] = {
        { "gain",                  "Gain",             Kind::floating, -60.0f, 12.0f,    0.1f, 0.0f,    " dB",    true },
        { "dryWet",                "Dry/Wet",          Kind::floating, 0.0f,   100.0f,   1.0f, 100.0f,  "%",      true },
        { "bypass",                "Bypass",           Kind::boolean,  0.0f,   1.0f,     1.0f, 0.0f,    "",       true },
        { "outputPrimaryEnable",   "mid",              Kind::boolean,  0.0f,   1.0f,     1.0f, 1.0f,    "",       true },
        { "outputSecondaryEnable", "Side",             Kind::boolean,  0.0f,   1.0f,     1.0f, 1.0f,    "",       true },
        { "transientLength",       "Transient Length", Kind::floating, 0.1f,   10.0f,    0.1f, 1.0f,    " ms",    true },
        { "testSignalEnable",      "Test Signal",      Kind::boolean,  0.0f,   1.0f,     1.0f, 0.0f,    "",       false },
        { "testSignalType",        "Test Type",        Kind::choice,   0.0f,   4.0f,     1.0f, 0.0f,    "",       false },
        { "testSignalFreq",        "Test Freq",        Kind::floating, 20.0f,  20000.0f, 0.0f, 1000.0f, " Hz",    false },
        { "testSignalLevelDb",     "Test Level",       Kind::floating, -60.0f, 0.0f,     0.1f, -18.0f,  " dBFS",  false },
        { "testSignalStereoMode",  "Stereo",           Kind::choice,   0.0f,   5.0f,     1.0f, 0.0f,    "",       false },
        { "testSignalSweepRate",   "Sweep Rate",       Kind::floating, 1.0f,   60.0f,    0.5f, 10.0f,   " s/dec", false },
    };

    juce::RangedAudioParameter& parameterOf (TalvenorAudioProcessor& processor, const char* identifier)
    {
        auto* parameter = processor.parameters.getParameter (identifier);
        EXPECT_NE (parameter, nullptr) << identifier;
        return *parameter;
    }
}

TEST (ParameterLayout, HoldsTheTwelveParametersInOrderWithTheirRangesAndTexts)
{
    TalvenorAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), (int) std::size (parameterTable));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.identifier);

        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), row.identifier);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getLabel(), row.label);
        EXPECT_EQ (parameter->isAutomatable(), row.automatable);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (row.identifier)->load(), row.defaultValue);

        switch (row.kind)
        {
            case Kind::floating: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr); break;
            case Kind::boolean:  EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr); break;
            case Kind::choice:   EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (parameter), nullptr); break;
        }
    }
}

TEST (ParameterLayout, ChoicesAreTheFixedTestSignalLists)
{
    TalvenorAudioProcessor processor;
    auto* type = dynamic_cast<juce::AudioParameterChoice*> (&parameterOf (processor, "testSignalType"));
    auto* stereo = dynamic_cast<juce::AudioParameterChoice*> (&parameterOf (processor, "testSignalStereoMode"));
    ASSERT_NE (type, nullptr);
    ASSERT_NE (stereo, nullptr);

    EXPECT_EQ (type->choices, kTestSignalTypes);
    EXPECT_EQ (stereo->choices, kTestSignalStereoModes);
    EXPECT_EQ (type->getCurrentChoiceName(), "Sine");
    EXPECT_EQ (stereo->getCurrentChoiceName(), "Mono");
}

TEST (ParameterLayout, TestFrequencyPutsOneKilohertzAtTheMiddle)
{
    TalvenorAudioProcessor processor;
    const auto& frequency = parameterOf (processor, "testSignalFreq");

    const auto singlePrecisionSkew = std::log (0.5f) / std::log (980.0f / 19980.0f);
    EXPECT_FLOAT_EQ (frequency.getNormalisableRange().skew, singlePrecisionSkew);
    EXPECT_NEAR (frequency.getNormalisableRange().skew, 0.2299, 1e-4);

    struct { float normalised, hertz, tolerance; } points[] = {
        { 0.0f, 20.0f, 1e-3f },
        { 0.25f, 68.07f, 0.01f },
        { 0.5f, 1000.0f, 0.01f },
        { 0.75f, 5736.87f, 0.1f },
        { 1.0f, 20000.0f, 0.01f },
    };

    for (const auto& point : points)
        EXPECT_NEAR (frequency.convertFrom0to1 (point.normalised), point.hertz, point.tolerance) << point.normalised;
}

TEST (ParameterLayout, SteppedParametersSnapToTheirInterval)
{
    TalvenorAudioProcessor processor;

    struct { const char* identifier; float requested, expected; } cases[] = {
        { "gain", -6.04f, -6.0f },
        { "dryWet", 49.6f, 50.0f },
        { "transientLength", 2.26f, 2.3f },
        { "testSignalLevelDb", -20.06f, -20.1f },
        { "testSignalSweepRate", 12.3f, 12.5f },
        { "gain", 40.0f, 12.0f },
        { "testSignalSweepRate", -5.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto& parameter = parameterOf (processor, c.identifier);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (c.requested));
        EXPECT_NEAR (processor.parameters.getRawParameterValue (c.identifier)->load(), c.expected, 1e-4f) << c.identifier;
    }
}
