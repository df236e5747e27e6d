// Loads the built Talvenor.vst3 in-process through JUCE's own VST3 hosting.

#include "support/HeadlessX11.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
    // Makes a fresh instance on each call. Returns null when the file holds no plug-in type or the
    // instance cannot be created; a creation error is also recorded as a failure here, but that
    // does not stop the test, so callers assert on the pointer themselves.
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

    // The order of the input buses matters: main first, sidechain second. A disabled channel set
    // keeps the sidechain's place in the list while marking the bus as off.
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
    // The version is written out here, so it has to change together with the one the plug-in
    // reports.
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

    // Main input and output must both be stereo, and the sidechain must be stereo or off. The
    // refused layouts break this in turn: mono throughout, mono into stereo, and a mono sidechain
    // beside a stereo main pair.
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
        // 4096 is the largest block announced for this instance, and the sizes below stay within
        // it. They change from block to block without another prepareToPlay, as a host may do.
        auto plugin = loadPlugin (rate, 4096);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 4096);

        // processBlock reads its input from the buffer and writes its output to the same one, so
        // the buffer needs the larger of the two channel counts: 4 inputs and 2 outputs would take
        // 4 channels.
        const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::MidiBuffer midi;

        for (const auto size : { 512, 1, 17, 0, 4096 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (size) + " samples");
            juce::AudioBuffer<float> buffer (channels, size);

            // The channel number shifts the phase of the sine, so the channels differ and a swap
            // or mix between them would show up.
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < size; ++i)
                    buffer.setSample (c, i, 0.5f * (float) std::sin (0.05 * i + c));

            // The copy is needed because processing overwrites the buffer. With its parameters
            // untouched the plug-in must pass the main pair through unchanged from the first
            // sample, so a delay or a fade-in would fail here. For size 0 the comparison has
            // nothing to loop over, and the call only has to return.
            juce::AudioBuffer<float> original (buffer);
            plugin->processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    ASSERT_FLOAT_EQ (buffer.getSample (c, i), original.getSample (c, i));
        }

        plugin->releaseResources();
    }
}

namespace
{
    // The host keeps the plug-in's own block, base64, under "IComponent"; the wrapper may
    // append private data after it, which the plug-in's XML reader ignores.
    std::unique_ptr<juce::XmlElement> pluginXmlOf (const juce::MemoryBlock& hostState)
    {
        // The state is wrapped twice: the outer block decodes to the host's XML, and the text of
        // its IComponent element decodes to a second block that holds the plug-in's XML. Null
        // means that one of the layers could not be read.
        const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

        if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
            return nullptr;

        juce::MemoryBlock component;
        component.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText());
        return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    }

    // The reverse of pluginXmlOf: puts edited plug-in XML back into a copy of the host's state.
    // The state must already have passed through pluginXmlOf, because the outer XML and its
    // IComponent element are used here without a null check. The component is rebuilt from the XML
    // alone, so private data the wrapper had appended is not carried over.
    juce::MemoryBlock withPluginXml (const juce::MemoryBlock& hostState, const juce::XmlElement& pluginXml)
    {
        auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock component;
        juce::AudioProcessor::copyXmlToBinary (pluginXml, component);

        auto* element = host->getChildByName ("IComponent");
        // The old text has to go first: getAllSubText joins all the text inside the element, so
        // the old and new base64 would be read as one string.
        element->deleteAllChildElements();
        // MemoryBlock has its own base64 form, with the size in front, so the text must be written
        // by toBase64Encoding for fromBase64Encoding to read it.
        element->addTextElement (component.toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*host, result);
        return result;
    }
}

TEST (Vst3Host, SeesTheTwelveParametersAndItsOwnBypass)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 13);
    // The host's bypass is the extra parameter at index 12, separate from the plug-in's parameter
    // named "Bypass" at index 2.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[12]);

    // Order and spelling both count, down to the lower-case "mid". The state test below picks
    // parameters by these same indices, so a new or moved parameter affects both tests.
    const char* names[] = { "Gain", "Dry/Wet", "Bypass", "mid", "Side", "Transient Length",
                            "Test Signal", "Test Type", "Test Freq", "Test Level", "Stereo", "Sweep Rate" };

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (100), names[i]);
        // Indices 0 to 5, "Gain" to "Transient Length", must be open to automation and 6 to 11
        // must not.
        EXPECT_EQ (parameters[i]->isAutomatable(), i < 6) << names[i];
    }
}

TEST (Vst3Host, StateSavedByOneInstanceRestoresIntoAnother)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    // Normalised values a user might set: gain -6 dB, the second part muted, transient
    // length 10 ms, test frequency about 68 Hz, stereo mode "R Only".
    const std::pair<int, float> changes[] = { { 0, 0.75f }, { 4, 0.0f }, { 5, 1.0f }, { 8, 0.25f }, { 10, 0.6f } };
    auto& parameters = plugin->getParameters();

    // A VST3 host hands parameter changes to the processor along with an audio block, so the block
    // processed below has to run before the state is read.
    for (const auto& [index, value] : changes)
        parameters[index]->setValueNotifyingHost (value);

    juce::AudioBuffer<float> buffer (2, 512);
    // AudioBuffer does not clear the memory it allocates.
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    // The channel mode lives in the display part of the state, which only an editor writes.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    auto pluginXml = pluginXmlOf (state);
    ASSERT_NE (pluginXml, nullptr);
    ASSERT_NE (pluginXml->getChildByName ("Display"), nullptr);
    pluginXml->getChildByName ("Display")->setAttribute ("channelMode", 1);
    const auto edited = withPluginXml (state, *pluginXml);
    // The edited state goes through the plug-in and is read out again, so what the second instance
    // receives was written by the plug-in and not by this test.
    plugin->setStateInformation (edited.getData(), (int) edited.getSize());
    plugin->getStateInformation (state);

    auto other = loadPlugin();
    ASSERT_NE (other, nullptr);
    // Restored before prepareToPlay, so the state has to survive the later preparation as well.
    other->setStateInformation (state.getData(), (int) state.getSize());

    const auto& otherParameters = other->getParameters();
    ASSERT_EQ (parameters.size(), otherParameters.size());

    for (const auto& [index, value] : changes)
    {
        // Without this check, a second instance that ignored the state could pass if the changes
        // had been lost and both instances stood at their defaults.
        EXPECT_NE (otherParameters[index]->getValue(), otherParameters[index]->getDefaultValue()) << index;
        EXPECT_NEAR (otherParameters[index]->getValue(), value, 1e-3f) << index;
    }

    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), otherParameters[i]->getValue()) << i;

    juce::MemoryBlock restored;
    other->getStateInformation (restored);
    const auto restoredXml = pluginXmlOf (restored);
    ASSERT_NE (restoredXml, nullptr);
    ASSERT_NE (restoredXml->getChildByName ("Display"), nullptr);
    EXPECT_EQ (restoredXml->getChildByName ("Display")->getIntAttribute ("channelMode", -1), 1);
    // The false makes the order of attributes count too, so both instances must write the same
    // XML, not just the same values.
    EXPECT_TRUE (restoredXml->isEquivalentTo (pluginXmlOf (state).get(), false));

    // Reopened without an editor, it sounds as saved: left/right with the right muted, -6 dB.
    other->prepareToPlay (48000.0, 512);

    // 50 blocks of 512 samples are 25600 samples, about 0.53 s at 48 kHz, which leaves time for
    // levels to settle. Only the last block is measured. The input is written anew each time
    // because processing replaces it.
    for (int i = 0; i < 50; ++i)
    {
        // Opposite signs tell the channel modes apart. In a mid/side split this input is all side,
        // so muting the second part would silence both channels; in left/right it silences only
        // the right one.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c == 0 ? 0.5f : -0.5f, 512);

        other->processBlock (buffer, midi);
    }

    // -6 dB is a factor of about 0.501, so the left channel should peak near 0.251.
    EXPECT_NEAR (buffer.getMagnitude (0, 0, 512), 0.5f * juce::Decibels::decibelsToGain (-6.0f), 1e-3f);
    EXPECT_LT (buffer.getMagnitude (1, 0, 512), 1e-3f);

    other->releaseResources();
    plugin->releaseResources();
}

TEST (Vst3Host, OpensTheEditorResizableWithinItsLimits)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // The editor needs a native window of its own before the plug-in's view can be shown in it.
    editor->addToDesktop (0);
    editor->setVisible (true);

    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 600);

    // The host asks, the plug-in's limits answer.
    struct { int width, height, expectedWidth, expectedHeight; } sizes[] = {
        { 1500, 800, 1500, 800 },
        { 5000, 100, 2200, 600 },
        { 900, 2000, 1100, 1200 },
        { 1100, 600, 1100, 600 },
    };

    for (const auto& s : sizes)
    {
        // Width is held to 1100..2200 and height to 600..1200, each on its own: 5000 x 100 gives
        // 2200 x 600. The size is read straight after the call, so the limits must have been
        // applied by the time setSize returns.
        editor->setSize (s.width, s.height);
        EXPECT_EQ (editor->getWidth(), s.expectedWidth) << s.width << " x " << s.height;
        EXPECT_EQ (editor->getHeight(), s.expectedHeight) << s.width << " x " << s.height;
    }

    // createEditorIfNeeded leaves the editor to the caller, and an editor must be destroyed before
    // its processor.
    editor.reset();
    plugin->releaseResources();
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    // Runs before JUCE is initialised, because JUCE connects to the X display when its windowing
    // starts.
    prepareX11ForTests();
    // Stays alive until main returns, so the message manager that the editor and plug-in hosting
    // rely on outlasts the tests.
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
