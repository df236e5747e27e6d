#include "engine/ParameterLayout.h"
#include "engine/ParameterListener.h"
#include "support/BareProcessor.h"
#include "support/RecordingDsp.h"

#include <gtest/gtest.h>

namespace
{
    void setReal (juce::AudioProcessorValueTreeState& parameters, const char* identifier, float value)
    {
        auto* parameter = parameters.getParameter (identifier);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    class ListenerFixture : public ::testing::Test
    {
    protected:
        BareProcessor processor;
        juce::AudioProcessorValueTreeState parameters { processor, nullptr, "Parameters", createParameterLayout() };
        RecordingDsp dsp;
    };
}

TEST_F (ListenerFixture, PushSendsAllSixEngineParametersInOrder)
{
    ParameterListener listener (parameters, dsp);
    EXPECT_TRUE (dsp.calls.empty()); // the owner decides when to push

    listener.pushAllParameters();

    const std::vector<std::pair<std::string, double>> expected = {
        { "setGainDb", 0.0 },
        { "setDryWetMix", 1.0 },
        { "setBypassed", 0.0 },
        { "setPrimaryOutputEnabled", 1.0 },
        { "setSecondaryOutputEnabled", 1.0 },
        { "setTransientLengthMs", 1.0 },
    };

    ASSERT_EQ (dsp.calls.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (dsp.calls[i].setter, expected[i].first);
        EXPECT_NEAR (dsp.calls[i].value, expected[i].second, 1e-6);
    }
}

TEST_F (ListenerFixture, ParameterChangesReachTheDspConverted)
{
    ParameterListener listener (parameters, dsp);

    struct { const char* identifier; float real; const char* setter; double expected; } cases[] = {
        { "gain", -12.5f, "setGainDb", -12.5 },
        { "dryWet", 50.0f, "setDryWetMix", 0.5 },
        { "dryWet", 0.0f, "setDryWetMix", 0.0 },
        { "bypass", 1.0f, "setBypassed", 1.0 },
        { "outputPrimaryEnable", 0.0f, "setPrimaryOutputEnabled", 0.0 },
        { "outputSecondaryEnable", 0.0f, "setSecondaryOutputEnabled", 0.0 },
        { "transientLength", 7.5f, "setTransientLengthMs", 7.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier);
        dsp.calls.clear();
        setReal (parameters, c.identifier, c.real);

        ASSERT_EQ (dsp.calls.size(), 1u);
        EXPECT_EQ (dsp.calls[0].setter, c.setter);
        EXPECT_NEAR (dsp.calls[0].value, c.expected, 1e-6);
    }
}

TEST_F (ListenerFixture, BoolsAreOnOnlyStrictlyAboveTheMiddle)
{
    ParameterListener listener (parameters, dsp);

    struct { float value; bool on; } cases[] = { { 0.5f, false }, { 0.49f, false }, { 0.5001f, true }, { 1.0f, true } };

    for (const auto* identifier : { "bypass", "outputPrimaryEnable", "outputSecondaryEnable" })
    {
        for (const auto& c : cases)
        {
            dsp.calls.clear();
            listener.parameterChanged (identifier, c.value);
            ASSERT_EQ (dsp.calls.size(), 1u);
            EXPECT_EQ (dsp.calls[0].value != 0.0, c.on) << identifier << " at " << c.value;
        }
    }
}

TEST_F (ListenerFixture, TestSignalAndUnknownParametersAreIgnored)
{
    ParameterListener listener (parameters, dsp);

    setReal (parameters, "testSignalEnable", 1.0f);
    setReal (parameters, "testSignalFreq", 440.0f);
    setReal (parameters, "testSignalType", 3.0f);
    listener.parameterChanged ("noSuchParameter", 1.0f);
    listener.parameterChanged ("Gain", 1.0f);

    EXPECT_TRUE (dsp.calls.empty());
}

TEST_F (ListenerFixture, StopsListeningWhenDestroyed)
{
    {
        ParameterListener listener (parameters, dsp);
    }

    setReal (parameters, "gain", -3.0f);
    setReal (parameters, "bypass", 1.0f);
    EXPECT_TRUE (dsp.calls.empty());
}

TEST (ParameterListener, PushSkipsParametersTheTreeDoesNotHave)
{
    BareProcessor processor;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "dryWet", 1 }, "Dry/Wet", 0.0f, 100.0f, 25.0f));
    juce::AudioProcessorValueTreeState parameters { processor, nullptr, "Parameters", std::move (layout) };
    RecordingDsp dsp;

    ParameterListener listener (parameters, dsp);
    listener.pushAllParameters();

    ASSERT_EQ (dsp.calls.size(), 1u);
    EXPECT_EQ (dsp.calls[0].setter, "setDryWetMix");
    EXPECT_NEAR (dsp.calls[0].value, 0.25, 1e-6);
}
