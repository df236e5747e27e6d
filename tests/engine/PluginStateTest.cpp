#include "engine/ParameterListener.h"
#include "engine/PluginState.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"
#include "support/RecordingDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    juce::MemoryBlock blockOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    juce::MemoryBlock blockOf (const juce::ValueTree& tree)
    {
        return blockOf (*tree.createXml());
    }

    juce::ValueTree pluginState()
    {
        juce::ValueTree root { StateIds::PluginState };
        root.setProperty (StateIds::version, 1, nullptr);
        return root;
    }

    juce::ValueTree paramChild (const char* identifier, const juce::var& value)
    {
        juce::ValueTree param { "PARAM" };
        param.setProperty ("id", identifier, nullptr);
        param.setProperty ("value", value, nullptr);
        return param;
    }

    std::vector<float> valuesOf (TalvenorAudioProcessor& processor)
    {
        std::vector<float> values;

        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    float realValue (TalvenorAudioProcessor& processor, const char* identifier)
    {
        return processor.parameters.getRawParameterValue (identifier)->load();
    }

    class StateFixture : public ::testing::Test
    {
    protected:
        // Lets the test see what reaches the DSP object through the processor's listener.
        void watchTheDsp()
        {
            processor.parameterListener = std::make_unique<ParameterListener> (processor.parameters, dsp);
        }

        void restore (const juce::MemoryBlock& block)
        {
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        std::unique_ptr<juce::XmlElement> savedXml()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }

        RecordingDsp dsp;
        TalvenorAudioProcessor processor;
    };
}

TEST_F (StateFixture, FreshProcessorSavesVersionOneWithTwelveParamsAndAnEmptyDisplay)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), 4), "VC2!");
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    const auto root = juce::ValueTree::fromXml (*xml);

    EXPECT_EQ (root.getType().toString(), "PluginState");
    EXPECT_EQ (root.getProperty ("version").toString(), "1");
    ASSERT_EQ (root.getNumChildren(), 2);

    const auto parameters = root.getChild (0);
    EXPECT_EQ (parameters.getType().toString(), "Parameters");
    ASSERT_EQ (parameters.getNumChildren(), 12);

    for (const auto& param : parameters)
    {
        EXPECT_EQ (param.getType().toString(), "PARAM");
        EXPECT_NE (processor.parameters.getParameter (param.getProperty ("id").toString()), nullptr);
        EXPECT_TRUE (param.hasProperty ("value"));
    }

    const auto display = root.getChild (1);
    EXPECT_EQ (display.getType().toString(), "Display");
    EXPECT_EQ (display.getNumProperties(), 0);
    EXPECT_EQ (display.getNumChildren(), 0);
}

TEST_F (StateFixture, RoundTripReproducesEveryParameterAndDisplayProperty)
{
    struct { const char* identifier; float real; } changes[] = {
        { "gain", -7.3f }, { "dryWet", 42.0f }, { "bypass", 1.0f }, { "outputPrimaryEnable", 0.0f },
        { "outputSecondaryEnable", 0.0f }, { "transientLength", 4.2f }, { "testSignalEnable", 1.0f },
        { "testSignalType", 3.0f }, { "testSignalFreq", 123.45f }, { "testSignalLevelDb", -33.3f },
        { "testSignalStereoMode", 5.0f }, { "testSignalSweepRate", 25.5f },
    };

    for (const auto& change : changes)
    {
        auto* parameter = processor.parameters.getParameter (change.identifier);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (change.real));
    }

    auto& display = processor.displayState;
    display.setProperty (StateIds::channelMode, 2, nullptr);
    display.setProperty (StateIds::viewMode, 1, nullptr);
    display.setProperty (StateIds::vScale, 4, nullptr);
    display.setProperty (StateIds::timeDivision, 7, nullptr);
    display.setProperty (StateIds::spectralColoring, true, nullptr);
    display.setProperty (StateIds::fftOrder, 12, nullptr);
    display.setProperty (StateIds::overlapFactor, 8, nullptr);
    display.setProperty (StateIds::curveDecay, (double) 0.95f, nullptr);
    display.setProperty (StateIds::slope, 4.5, nullptr);
    display.setProperty ("presetName", "Mix Bus", nullptr);
    display.setProperty ("primaryVisible", false, nullptr);
    display.setProperty ("secondaryVisible", true, nullptr);

    juce::MemoryBlock block;
    processor.getStateInformation (block);

    RecordingDsp otherDsp;
    TalvenorAudioProcessor other;
    other.parameterListener = std::make_unique<ParameterListener> (other.parameters, otherDsp);
    other.setStateInformation (block.getData(), (int) block.getSize());

    for (const auto& change : changes)
        EXPECT_NEAR (realValue (other, change.identifier), realValue (processor, change.identifier), 1e-4f) << change.identifier;

    EXPECT_EQ (valuesOf (other), valuesOf (processor));
    EXPECT_NEAR (realValue (other, "testSignalFreq"), 123.45f, 1e-3f);

    ASSERT_EQ (other.displayState.getNumProperties(), 12);
    EXPECT_TRUE (other.displayState.isEquivalentTo (processor.displayState));
    EXPECT_DOUBLE_EQ ((double) other.displayState.getProperty (StateIds::curveDecay), 0.949999988079071);
    EXPECT_FALSE ((bool) other.displayState.getProperty ("primaryVisible"));

    // The engine parameters were pushed once the state was in.
    ASSERT_GE (otherDsp.calls.size(), 6u);
    const auto lastPush = otherDsp.calls.end() - 6;
    EXPECT_EQ (lastPush->setter, "setGainDb");
    EXPECT_NEAR (lastPush->value, -7.3, 1e-4);
    EXPECT_NEAR ((lastPush + 1)->value, 0.42, 1e-6);

    juce::MemoryBlock again;
    other.getStateInformation (again);
    EXPECT_EQ (again, block);
}

TEST_F (StateFixture, RejectedBlocksChangeNothingAndPushNothing)
{
    auto* gain = processor.parameters.getParameter ("gain");
    gain->setValueNotifyingHost (gain->convertTo0to1 (-5.0f));
    processor.displayState.setProperty (StateIds::viewMode, 1, nullptr);
    watchTheDsp();

    auto valid = pluginState();
    juce::ValueTree validParameters { "Parameters" };
    validParameters.appendChild (paramChild ("gain", -1.0), nullptr);
    valid.appendChild (validParameters, nullptr);
    const auto validBlock = blockOf (valid);

    auto eightBytes = validBlock;
    eightBytes.setSize (8);

    auto zeroLength = validBlock;
    static_cast<char*> (zeroLength.getData())[4] = 0;
    static_cast<char*> (zeroLength.getData())[5] = 0;
    static_cast<char*> (zeroLength.getData())[6] = 0;
    static_cast<char*> (zeroLength.getData())[7] = 0;

    auto wrongMagic = validBlock;
    static_cast<char*> (wrongMagic.getData())[3] = '?';

    auto topBitLength = validBlock;
    static_cast<unsigned char*> (topBitLength.getData())[7] = 0x80;

    juce::ValueTree otherRoot { "Preset" };
    otherRoot.appendChild (juce::ValueTree { "Parameters" }, nullptr);
    otherRoot.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::viewMode, 0, nullptr), nullptr);

    const juce::String notXml ("this is not xml at all");
    juce::MemoryBlock textBlock;
    textBlock.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) notXml.getNumBytesAsUTF8() + 1);
    textBlock.append (&length, 4);
    textBlock.append (notXml.toRawUTF8(), notXml.getNumBytesAsUTF8() + 1);

    struct { const char* name; juce::MemoryBlock block; } cases[] = {
        { "8 bytes", eightBytes },
        { "length 0", zeroLength },
        { "wrong magic", wrongMagic },
        { "length with its top bit set", topBitLength },
        { "root not PluginState", blockOf (otherRoot) },
        { "not XML", textBlock },
        { "empty", juce::MemoryBlock() },
    };

    const auto before = valuesOf (processor);
    const auto displayBefore = processor.displayState;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* data = c.block.getSize() > 0 ? c.block.getData() : nullptr;
        restore (c.block);
        EXPECT_FALSE (loadPluginState (processor.parameters, processor.displayState, data, (int) c.block.getSize()));

        EXPECT_EQ (valuesOf (processor), before);
        EXPECT_EQ (processor.displayState, displayBefore); // the same tree, not merely an equal one
        EXPECT_TRUE (dsp.calls.empty());
    }
}

namespace
{
    // A block holding the given XML text, as copyXmlToBinary lays it out.
    juce::MemoryBlock blockOfText (const juce::String& text)
    {
        juce::MemoryBlock block;
        block.append ("VC2!", 4);
        const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.getNumBytesAsUTF8() + 1);
        block.append (&length, 4);
        block.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
        return block;
    }

    // Raw bytes as a block's text; without the zero byte, the declared length ends the text.
    juce::MemoryBlock blockOfBytes (const std::string& bytes, bool withZero)
    {
        juce::MemoryBlock block;
        block.append ("VC2!", 4);
        const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) bytes.size());
        block.append (&length, 4);
        block.append (bytes.data(), bytes.size());

        if (withZero)
            block.append ("", 1);

        return block;
    }

    // A valid state that would set gain to -1 dB and viewMode to 0, with extra text inside
    // its Display element.
    juce::String stateTextWithDisplayHolding (const juce::String& insideDisplay)
    {
        return "<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-1.0\"/></Parameters>"
               "<Display viewMode=\"0\">" + insideDisplay + "</Display></PluginState>";
    }

    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("<n>", depth) + juce::String::repeatedString ("</n>", depth);
    }

    struct HostileBlock
    {
        const char* name;
        juce::MemoryBlock block;
    };

    std::vector<HostileBlock> nestedOversizedAndTruncatedBlocks()
    {
        const auto valid = blockOfText (stateTextWithDisplayHolding ("<n><n/></n>"));
        auto halfBlock = valid;
        halfBlock.setSize (valid.getSize() / 2);
        auto lastTagCut = valid;
        lastTagCut.setSize (valid.getSize() - 5);

        return {
            // 6 levels inside PluginState and Display: 8 in all
            { "nested one level too deep", blockOfText (stateTextWithDisplayHolding (nested (7))) },
            { "nested 100000 levels (700 KB)", blockOfText (stateTextWithDisplayHolding (nested (100000))) },
            { "nested and never closed", blockOfText (stateTextWithDisplayHolding (juce::String::repeatedString ("<n>", 100000))) },
            { "over 1 MiB", blockOfText (stateTextWithDisplayHolding ("<n text=\"" + juce::String::repeatedString ("x", 1 << 20) + "\"/>")) },
            { "cut in half", halfBlock },
            { "cut inside its last tag", lastTagCut },
            { "processing instruction then text", blockOfText (stateTextWithDisplayHolding ("<?x?>b")) },
            { "entity holding markup", blockOfText ("<!DOCTYPE PluginState [<!ENTITY e \"<n><n><n><n><n><n><n>\">]>"
                                                    + stateTextWithDisplayHolding ("&e;")) },
            { "ends inside a UTF-8 sequence", blockOfBytes (stateTextWithDisplayHolding ("").toStdString() + "\xe2\x82", true) },
            { "ends in &#x, no zero byte", blockOfBytes (stateTextWithDisplayHolding ("").toStdString() + "&#x", false) },
            { "two value attributes", blockOfText ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"-1.0\" value=\"-2.0\"/>"
                                                   "</Parameters><Display viewMode=\"0\"/></PluginState>") },
            { "exponent of ten digits", blockOfText ("<PluginState version=\"1\"><Parameters><PARAM id=\"gain\" value=\"1e4294967297\"/>"
                                                     "</Parameters><Display viewMode=\"0\"/></PluginState>") },
        };
    }

    // Runs a function on a thread with a small stack, as some hosts give their workers.
    void onThreadWithStack (size_t stackBytes, std::function<void()> function)
    {
        struct Worker : juce::Thread
        {
            Worker (size_t stack, std::function<void()> f) : juce::Thread ("small stack", stack), work (std::move (f)) {}
            void run() override { work(); }
            std::function<void()> work;
        };

        Worker worker (stackBytes, std::move (function));
        ASSERT_TRUE (worker.startThread());
        worker.waitForThreadToExit (-1);
    }
}

TEST_F (StateFixture, NestedOversizedAndTruncatedBlocksChangeNothing)
{
    auto* gain = processor.parameters.getParameter ("gain");
    gain->setValueNotifyingHost (gain->convertTo0to1 (-5.0f));
    processor.displayState.setProperty (StateIds::viewMode, 1, nullptr);
    watchTheDsp();

    // The same state without the hostile part is read: each case fails only for its fault.
    restore (blockOfText (stateTextWithDisplayHolding (nested (6))));
    ASSERT_FLOAT_EQ (realValue (processor, "gain"), -1.0f);
    ASSERT_EQ ((int) processor.displayState.getProperty (StateIds::viewMode), 0);
    gain->setValueNotifyingHost (gain->convertTo0to1 (-5.0f));
    processor.displayState = juce::ValueTree { StateIds::Display }.setProperty (StateIds::viewMode, 1, nullptr);
    dsp.calls.clear();

    const auto before = valuesOf (processor);
    const auto displayBefore = processor.displayState;

    for (const auto& c : nestedOversizedAndTruncatedBlocks())
    {
        SCOPED_TRACE (c.name);
        restore (c.block);

        EXPECT_EQ (valuesOf (processor), before);
        EXPECT_EQ (processor.displayState, displayBefore); // the same tree, not merely an equal one
        EXPECT_EQ ((int) processor.displayState.getProperty (StateIds::viewMode), 1);
        EXPECT_TRUE (dsp.calls.empty());
    }
}

TEST (PluginState, HostileBlocksAreRefusedOnAOneMegabyteStack)
{
    TalvenorAudioProcessor processor;
    auto* gain = processor.parameters.getParameter ("gain");
    gain->setValueNotifyingHost (gain->convertTo0to1 (-5.0f));
    const auto displayBefore = processor.displayState;

    for (const auto& c : nestedOversizedAndTruncatedBlocks())
    {
        SCOPED_TRACE (c.name);
        auto loaded = true;

        onThreadWithStack (1u << 20, [&]
        {
            loaded = loadPluginState (processor.parameters, processor.displayState, c.block.getData(), (int) c.block.getSize());
        });

        EXPECT_FALSE (loaded);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("gain")->load(), -5.0f);
        EXPECT_EQ (processor.displayState, displayBefore);
    }
}

TEST_F (StateFixture, ParametersWithoutDisplayLeaveTheDisplayTree)
{
    processor.displayState.setProperty (StateIds::fftOrder, 11, nullptr);
    const auto displayBefore = processor.displayState;
    watchTheDsp();

    auto state = pluginState();
    juce::ValueTree parameters { "Parameters" };
    parameters.appendChild (paramChild ("gain", -12.0), nullptr);
    state.appendChild (parameters, nullptr);

    EXPECT_TRUE (loadPluginState (processor.parameters, processor.displayState,
                                  blockOf (state).getData(), (int) blockOf (state).getSize()));
    EXPECT_FLOAT_EQ (realValue (processor, "gain"), -12.0f);
    EXPECT_EQ (processor.displayState, displayBefore);

    // Through the processor the parameters are pushed, the channel mode is left alone.
    dsp.calls.clear();
    restore (blockOf (state));
    ASSERT_EQ (dsp.calls.size(), 6u);
    EXPECT_EQ (dsp.calls[0].setter, "setGainDb");
    EXPECT_FLOAT_EQ ((float) dsp.calls[0].value, -12.0f);
}

TEST_F (StateFixture, EverySavedParamHasAValueAfterAStateThatLackedSome)
{
    auto state = pluginState();
    juce::ValueTree parameters { "Parameters" };
    parameters.appendChild (paramChild ("gain", -9.0), nullptr);
    state.appendChild (parameters, nullptr);
    restore (blockOf (state));

    const auto saved = savedXml();
    ASSERT_NE (saved, nullptr);
    const auto* savedParameters = saved->getChildByName ("Parameters");
    ASSERT_EQ (savedParameters->getNumChildElements(), 12);

    for (auto* param : savedParameters->getChildIterator())
    {
        const auto id = param->getStringAttribute ("id");
        ASSERT_TRUE (param->hasAttribute ("value")) << id;
        EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), realValue (processor, id.toRawUTF8())) << id;
    }

    EXPECT_FLOAT_EQ (realValue (processor, "gain"), -9.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "transientLength"), 1.0f);
}

TEST_F (StateFixture, DisplayWithoutParametersReplacesOnlyTheDisplay)
{
    auto* dryWet = processor.parameters.getParameter ("dryWet");
    dryWet->setValueNotifyingHost (dryWet->convertTo0to1 (30.0f));
    const auto before = valuesOf (processor);
    watchTheDsp();

    auto state = pluginState();
    state.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::viewMode, 1, nullptr), nullptr);
    const auto block = blockOf (state);

    EXPECT_FALSE (loadPluginState (processor.parameters, processor.displayState, block.getData(), (int) block.getSize()));
    EXPECT_EQ ((int) processor.displayState.getProperty (StateIds::viewMode), 1);
    EXPECT_EQ (valuesOf (processor), before);

    restore (block);
    EXPECT_TRUE (dsp.calls.empty());
}

TEST_F (StateFixture, OlderDisplaySettingsIsReadAsDisplayAndALaterDisplayIsFound)
{
    auto older = pluginState();
    older.appendChild (juce::ValueTree { "Parameters" }, nullptr);
    older.appendChild (juce::ValueTree { "DisplaySettings" }
                           .setProperty (StateIds::channelMode, 1, nullptr)
                           .setProperty (StateIds::fftOrder, 12, nullptr), nullptr);
    restore (blockOf (older));

    EXPECT_EQ (processor.displayState.getType().toString(), "Display");
    EXPECT_EQ ((int) processor.displayState.getProperty (StateIds::channelMode), 1);
    EXPECT_EQ ((int) processor.displayState.getProperty (StateIds::fftOrder), 12);

    const auto saved = savedXml();
    ASSERT_NE (saved, nullptr);
    EXPECT_NE (saved->getChildByName ("Display"), nullptr);
    EXPECT_EQ (saved->getChildByName ("DisplaySettings"), nullptr);

    auto later = pluginState();
    later.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::channelMode, 2, nullptr), nullptr);
    restore (blockOf (later));

    EXPECT_EQ ((int) processor.displayState.getProperty (StateIds::channelMode), 2);
    EXPECT_FALSE (processor.displayState.hasProperty (StateIds::fftOrder));
}

TEST_F (StateFixture, DisplayWinsOverDisplaySettingsWhenBothAreThere)
{
    auto state = pluginState();
    state.appendChild (juce::ValueTree { "DisplaySettings" }.setProperty (StateIds::viewMode, 0, nullptr), nullptr);
    state.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::viewMode, 1, nullptr), nullptr);
    restore (blockOf (state));

    EXPECT_EQ ((int) processor.displayState.getProperty (StateIds::viewMode), 1);
}

TEST_F (StateFixture, ParamThatIsNotAFiniteNumberLeavesItsParameter)
{
    struct { const char* identifier; float kept; } parameters[] = {
        { "testSignalLevelDb", -24.0f }, { "gain", -5.0f }, { "dryWet", 40.0f },
    };

    const char* const badValues[] = { "nan", "NaN", "inf", "-inf", "1e999", "abc", "12abc", "-3 dB", "", " ", "." };
    auto round = 0;

    for (const auto& p : parameters)
    {
        for (const auto* bad : badValues)
        {
            SCOPED_TRACE (juce::String (p.identifier) + " = \"" + bad + "\"");
            const auto transientLength = 2.0 + (++round % 8); // differs from the last round's
            auto* parameter = processor.parameters.getParameter (p.identifier);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (p.kept));

            auto state = pluginState();
            juce::ValueTree parameterTree { "Parameters" };
            parameterTree.appendChild (paramChild (p.identifier, bad), nullptr);
            parameterTree.appendChild (paramChild ("transientLength", transientLength), nullptr);
            state.appendChild (parameterTree, nullptr);
            restore (blockOf (state));

            EXPECT_FLOAT_EQ (realValue (processor, p.identifier), p.kept);
            EXPECT_FLOAT_EQ (realValue (processor, "transientLength"), (float) transientLength);

            // The parameter tree still holds a PARAM for it with its kept value.
            const auto saved = savedXml();
            ASSERT_NE (saved, nullptr);
            int params = 0;

            for (auto* param : saved->getChildByName ("Parameters")->getChildIterator())
            {
                if (param->getStringAttribute ("id") == p.identifier)
                {
                    ++params;
                    EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), p.kept);
                }
            }

            EXPECT_EQ (params, 1);
        }
    }

    // Texts that are wholly a number count, surrounding spaces aside.
    for (const auto* text : { "-7.5", " -7.5 ", "-75e-1", "+3" })
    {
        SCOPED_TRACE (text);
        auto state = pluginState();
        juce::ValueTree parameterTree { "Parameters" };
        parameterTree.appendChild (paramChild ("gain", text), nullptr);
        state.appendChild (parameterTree, nullptr);
        restore (blockOf (state));
        EXPECT_FLOAT_EQ (realValue (processor, "gain"), juce::String (text).trim().getFloatValue());
    }

    // Out-of-range finite values are limited by the parameter itself.
    auto state = pluginState();
    juce::ValueTree parameterTree { "Parameters" };
    parameterTree.appendChild (paramChild ("testSignalLevelDb", 1.0e30), nullptr);
    state.appendChild (parameterTree, nullptr);
    restore (blockOf (state));
    EXPECT_FLOAT_EQ (realValue (processor, "testSignalLevelDb"), 0.0f);
}

TEST_F (StateFixture, RestoredChannelModeReachesTheDspWithoutAnEditor)
{
    struct { const char* name; juce::var mode; int expected; } cases[] = {
        { "left/right", 1, 1 },
        { "tonal/transient", 2, 2 },
        { "beyond the modes", 9, 0 },
        { "just beyond", 3, 0 },
        { "not a number", "nan", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.dsp.setChannelMode (c.expected == 0 ? 1 : 0);

        auto state = pluginState();
        state.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::channelMode, c.mode, nullptr), nullptr);
        restore (blockOf (state));

        EXPECT_EQ (processor.dsp.getChannelMode(), c.expected);
    }

    // A rejected block leaves the mode as it was.
    processor.dsp.setChannelMode (2);
    auto notState = juce::ValueTree { "Preset" };
    notState.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::channelMode, 1, nullptr), nullptr);
    restore (blockOf (notState));
    EXPECT_EQ (processor.dsp.getChannelMode(), 2);
}

TEST_F (StateFixture, ProjectInLeftRightWithTheRightMutedPlaysTheSameWhenReopened)
{
    auto state = pluginState();
    juce::ValueTree parameters { "Parameters" };
    parameters.appendChild (paramChild ("outputSecondaryEnable", 0.0), nullptr);
    state.appendChild (parameters, nullptr);
    state.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::channelMode, 1, nullptr), nullptr);
    restore (blockOf (state));

    prepareLikeAHost (processor, 48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    // Let the part gains settle, then listen to one block.
    for (int i = 0; i < 50; ++i)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), c == 0 ? 0.5f : -0.25f, 512);

        processor.processBlock (block, midi);
    }

    EXPECT_NEAR (block.getMagnitude (0, 0, 512), 0.5f, 1e-3f);
    EXPECT_LT (block.getMagnitude (1, 0, 512), 1e-3f);
}

TEST (PluginState, ChannelModeOfTheDisplayOutsideTheThreeModesIsMidSide)
{
    struct { const char* name; juce::var value; int expected; } cases[] = {
        { "missing", juce::var(), 0 },
        { "mid/side", 0, 0 },
        { "left/right", 1, 1 },
        { "tonal/transient", 2, 2 },
        { "above", 7, 0 },
        { "just above", 3, 0 },
        { "below", -4, 0 },
        { "text", "1", 1 },
        { "text with spaces", " 2 ", 2 },
        { "not a number", "abc", 0 },
        { "number then text", "1abc", 0 },
        { "NaN text", "nan", 0 },
        { "bool", true, 1 },
        { "fraction", 1.75, 1 },
        { "NaN", std::nan (""), 0 },
        { "infinite", HUGE_VAL, 0 },
        { "huge", 1.0e300, 0 },
        { "fraction below 3", 2.5, 2 },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree display { "Display" };

        if (! c.value.isVoid())
            display.setProperty (StateIds::channelMode, c.value, nullptr);

        EXPECT_EQ (channelModeOf (display), c.expected) << c.name;
    }
}

TEST (PluginState, HostileBlocksNeitherCrashNorLeaveNonFiniteValues)
{
    TalvenorAudioProcessor processor;
    juce::Random random (0x5eed);

    auto seed = pluginState();
    juce::ValueTree parameters { "Parameters" };

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.appendChild (paramChild (ranged->getParameterID().toRawUTF8(), 0.5), nullptr);

    seed.appendChild (parameters, nullptr);
    seed.appendChild (juce::ValueTree { "Display" }.setProperty (StateIds::channelMode, 1, nullptr), nullptr);
    const auto valid = blockOf (seed);
    const char* const poison[] = { "nan", "inf", "-inf", "1e999", "-1e999", "", "x", "0x10" };

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock block;

        switch (round % 4)
        {
            case 0: // random bytes, sometimes behind a valid header
            {
                block.setSize ((size_t) random.nextInt (64), true);
                random.fillBitsRandomly (block.getData(), block.getSize());

                if (random.nextBool() && block.getSize() >= 8)
                    std::memcpy (block.getData(), valid.getData(), 8);
                break;
            }
            case 1: // a valid block cut short
                block = valid;
                block.setSize ((size_t) random.nextInt ((int) valid.getSize()));
                break;
            case 2: // a valid block with bytes flipped
            {
                block = valid;

                for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                    static_cast<char*> (block.getData())[random.nextInt ((int) block.getSize())] = (char) random.nextInt (256);
                break;
            }
            default: // well-formed XML with hostile values
            {
                auto tree = seed.createCopy();
                auto params = tree.getChildWithName ("Parameters");

                for (auto param : params)
                    if (random.nextBool())
                        param.setProperty ("value", poison[random.nextInt ((int) std::size (poison))], nullptr);

                if (random.nextBool())
                    params.appendChild (paramChild ("gain", "nan"), nullptr);

                block = blockOf (tree);
                break;
            }
        }

        processor.setStateInformation (block.getData(), (int) block.getSize());

        for (auto* parameter : processor.getParameters())
        {
            const auto normalised = parameter->getValue();
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
            ASSERT_TRUE (normalised >= 0.0f && normalised <= 1.0f) << id << " in round " << round;
            ASSERT_TRUE (std::isfinite (processor.parameters.getRawParameterValue (id)->load())) << id << " in round " << round;
        }
    }
}
