// Loads the built Talvenor.vst3 in-process through JUCE's own VST3 hosting.

#include "support/HeadlessX11.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, TALVENOR_VST3_PATH);

        if (types.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::AudioPluginInstance::BusesLayout layoutOf (juce::AudioChannelSet input,
                                                     juce::AudioChannelSet sidechain,
                                                     juce::AudioChannelSet output)
    {
        juce::AudioPluginInstance::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.inputBuses.add (sidechain);
        layout.outputBuses.add (output);
        return layout;
    }
}

TEST (Vst3Host, DescribesItselfAsTheTalvenorEffect)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, TALVENOR_VST3_PATH);

    ASSERT_EQ (types.size(), 1);
    const auto& description = *types[0];
    EXPECT_EQ (description.name, "Talvenor");
    EXPECT_EQ (description.manufacturerName, "Cindervale");
    EXPECT_EQ (description.version, "1.0.8");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx"));

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Talvenor");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST (Vst3Host, AcceptsStereoWithOptionalStereoSidechainOnly)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();

    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (stereo, off, stereo)));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (stereo, stereo, stereo)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (mono, off, mono)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (mono, off, stereo)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (stereo, mono, stereo)));
}

TEST (Vst3Host, ProcessesEveryRateAndBlockSizeAHostUses)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto plugin = loadPlugin (rate, 4096);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 4096);

        const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::MidiBuffer midi;

        for (const auto size : { 512, 1, 17, 0, 4096 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (size) + " samples");
            juce::AudioBuffer<float> buffer (channels, size);

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < size; ++i)
                    buffer.setSample (c, i, 0.5f * (float) std::sin (0.05 * i + c));

            juce::AudioBuffer<float> original (buffer);
            plugin->processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    ASSERT_FLOAT_EQ (buffer.getSample (c, i), original.getSample (c, i));
        }

        plugin->releaseResources();
    }
}

TEST (Vst3Host, StateSurvivesARoundTripThroughTheHost)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto other = loadPlugin();
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());

    juce::MemoryBlock restored;
    other->getStateInformation (restored);
    EXPECT_EQ (state, restored);

    const auto& parameters = plugin->getParameters();
    const auto& otherParameters = other->getParameters();
    ASSERT_EQ (parameters.size(), otherParameters.size());

    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), otherParameters[i]->getValue());
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    prepareX11ForTests();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
