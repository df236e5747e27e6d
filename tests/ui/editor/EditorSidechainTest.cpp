// The editor's 200 ms poll of the sidechain, fed by the processor's real audio road.

#include "EditorStateProbe.h"

#include "support/X11KeyPress.h"

using namespace EditorProbe;

namespace
{
    void setSidechainBus (TalvenorAudioProcessor& processor, bool enabled)
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (1) = enabled ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
        ASSERT_TRUE (processor.setBusesLayout (layout));
        prepareLikeAHost (processor, 48000.0, 512);
    }

    void processOneBlock (TalvenorAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // REF and GHOST enabled, the views' ghost curves, the reference everywhere it lives.
    std::string sidechainState (EditorRig& rig)
    {
        auto& editor = rig.get();
        auto& footer = editor.getFooterBar();
        return bits ({ footer.referenceButton.isEnabled(), footer.ghostButton.isEnabled() }) + " ghost "
             + stateOf (rig).at ("ghost") + " reference " + stateOf (rig).at ("reference");
    }
}

TEST (EditorSidechain, FirstTickWithoutASidechainDisablesRefAndGhostAndSwitchesTheReferenceOff)
{
    EditorRig rig;
    auto& editor = rig.open (false);

    // Switched on before the first tick: the tick's report switches it off again.
    editor.getFooterBar().referenceButton.setToggleState (true, juce::dontSendNotification);
    editor.onReferenceClicked();
    ASSERT_EQ (stateOf (rig).at ("reference"), "1111");

    ASSERT_TRUE (pumpUntil ([&] { return ! editor.getFooterBar().referenceButton.isEnabled(); }));
    EXPECT_EQ (sidechainState (rig), "00 ghost 100 reference 0000");
}

TEST (EditorSidechain, EachAppearanceAndDisappearanceSwitchesTheReferenceOffAndSetsRefAndGhost)
{
    EditorRig rig;
    auto& editor = openPolled (rig);
    auto& footer = editor.getFooterBar();

    // The sidechain arrives with the first block that carries it.
    setSidechainBus (rig.processor, true);
    processOneBlock (rig.processor);
    ASSERT_TRUE (pumpUntil ([&] { return footer.referenceButton.isEnabled(); }));
    EXPECT_EQ (sidechainState (rig), "11 ghost 111 reference 0000");

    // R switches the reference on; it stays on while nothing changes.
    EXPECT_TRUE (editor.keyPressed (x11Press ('R'), &editor));
    processOneBlock (rig.processor);
    pumpMessages (3 * TalvenorAudioProcessorEditor::timerIntervalMs);
    EXPECT_EQ (sidechainState (rig), "11 ghost 111 reference 1111");

    // GHOST off, then the sidechain goes: disabled, reference off, ghost curves hidden.
    EXPECT_TRUE (editor.keyPressed (x11Press ('G'), &editor));
    setSidechainBus (rig.processor, false);
    processOneBlock (rig.processor);
    ASSERT_TRUE (pumpUntil ([&] { return ! footer.referenceButton.isEnabled(); }));
    EXPECT_EQ (sidechainState (rig), "00 ghost 000 reference 0000");

    // Back again: the ghost curves follow the GHOST toggle, which stayed off.
    setSidechainBus (rig.processor, true);
    EXPECT_TRUE (editor.keyPressed (x11Press ('R'), &editor));
    processOneBlock (rig.processor);
    ASSERT_TRUE (pumpUntil ([&] { return footer.referenceButton.isEnabled(); }));
    EXPECT_EQ (sidechainState (rig), "11 ghost 000 reference 0000");
}

TEST (EditorSidechain, ANewEditorReportsTheSidechainAtItsFirstTick)
{
    EditorRig rig;
    setSidechainBus (rig.processor, true);
    processOneBlock (rig.processor);

    for (int opening = 0; opening < 2; ++opening)
    {
        auto& editor = rig.open (false);
        ASSERT_TRUE (pumpUntil ([&] { return editor.getOscilloscope().isGhostVisible(); })) << "opening " << opening;
        EXPECT_EQ (sidechainState (rig), "11 ghost 111 reference 0000") << "opening " << opening;
    }
}
