/*
 * Drives a real FooterBar between a real audio processor and two logging views. A click or menu
 * choice can end in the views' logs, in the processor's display tree, parameters or DSP, and in
 * the bar's own callbacks, and the tests compare those ends with exact expected values. State that
 * the bar must find at construction is put into the processor first. Parameter changes reach the
 * buttons later, through the message loop, so tests that wait for a strike-through pump messages
 * until it appears.
 */
#include "FakeViewControls.h"

#include "engine/ParameterLayout.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/HostRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RealtimeScope.h"
#include "ui/editor/FooterBar.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct FooterRig
    {
        // The prepare function runs before the bar exists, so whatever it sets is what the bar's
        // constructor finds.
        explicit FooterRig (std::function<void (TalvenorAudioProcessor&)> prepare = {})
        {
            if (prepare != nullptr)
                prepare (processor);

            footer = std::make_unique<FooterBar> (processor, &spectrum, &scope);
            footer->setBounds (0, 0, 1076, 52);
            footer->onViewModeChanged = [this] (int mode) { viewModeCalls.add (juce::String (mode)); };
            footer->onChannelModeChanged = [this] (int mode) { channelModeCalls.add (juce::String (mode)); };
            // Constructing the bar already sends the channel states to both views. They are
            // dropped here, so a test sees only the calls it causes itself.
            clearLogs();
        }

        void clearLogs()
        {
            spectrum.log.clear();
            scope.log.clear();
            viewModeCalls.clear();
            channelModeCalls.clear();
        }

        // True selects the secondary output, which belongs to channel 2; false selects the primary
        // one of channel 1.
        juce::RangedAudioParameter& output (bool secondary)
        {
            return *processor.parameters.getParameter (secondary ? ParameterIds::outputSecondaryEnable
                                                                 : ParameterIds::outputPrimaryEnable);
        }

        // Members are destroyed in reverse order, so the footer goes before the two views and the
        // processor it was given. Keep it declared after them.
        TalvenorAudioProcessor processor;
        FakeSpectrumControls spectrum;
        FakeOscilloscopeControls scope;
        std::unique_ptr<FooterBar> footer;
        juce::StringArray viewModeCalls, channelModeCalls;
    };
}

TEST (FooterBar, StartsWithTheDocumentedControlStates)
{
    FooterRig rig;
    auto& f = *rig.footer;

    // SAVE is disabled because HOLD is off, and TARGET because no curve has been loaded yet. GHOST
    // and both channels start on.
    struct { const char* name; juce::Button& button; const char* text; bool on; bool enabled; } toggles[] = {
        { "channel 1", f.channel1Button, "MID", true, true },
        { "channel 2", f.channel2Button, "SIDE", true, true },
        { "REF", f.referenceButton, "REF", false, true },
        { "GHOST", f.ghostButton, "GHOST", true, true },
        { "FREEZE", f.freezeButton, "FREEZE", false, true },
        { "HOLD", f.holdButton, "HOLD", false, true },
        { "SAVE", f.saveButton, "SAVE", false, false },
        { "LOAD", f.loadButton, "LOAD", false, true },
        { "TARGET", f.targetButton, "TARGET", false, false },
        { "SPECTRAL", f.spectralButton, "SPECTRAL", false, true },
        { "LUFS", f.lufsButton, "LUFS", false, true },
        { "STEREO", f.stereoButton, "STEREO", false, true },
    };

    for (const auto& t : toggles)
    {
        EXPECT_EQ (t.button.getButtonText(), t.text) << t.name;
        EXPECT_EQ (t.button.getToggleState(), t.on) << t.name;
        EXPECT_EQ (t.button.isEnabled(), t.enabled) << t.name;
    }

    // The index counts from 0, so 1 is the second scale in the menu. Results passed to menuResult
    // count from 1 instead.
    struct { const char* name; DropdownPill& pill; int index; const char* label; } pills[] = {
        { "view mode", f.viewModePill, 0, "SPEC" },
        { "channel mode", f.channelModePill, 0, "M/S" },
        { "vertical scale", f.verticalScalePill, 1, "0.75X" },
        { "time division", f.timeDivisionPill, 2, "1/4" },
    };

    for (const auto& p : pills)
    {
        EXPECT_EQ (p.pill.getSelectedIndex(), p.index) << p.name;
        EXPECT_EQ (p.pill.getLabelText(), p.label) << p.name;
    }

    // SAVE and LOAD are actions with no lasting state. Channel 1 does have one, but the button
    // must not flip it by itself: a click with Alt or Shift mutes the output and has to leave the
    // toggle as it was.
    EXPECT_FALSE (f.saveButton.getClickingTogglesState());
    EXPECT_FALSE (f.loadButton.getClickingTogglesState());
    EXPECT_FALSE (f.channel1Button.getClickingTogglesState());
    EXPECT_TRUE (f.channel1Button.handlesModifierClicks());
    EXPECT_TRUE (f.freezeButton.getClickingTogglesState());
}

TEST (FooterBar, FirstStatePushedToTheViewsIsTheChannelTogglesNotGhost)
{
    // Built by hand because FooterRig clears the logs after construction, and the calls made
    // during construction are what this test is about.
    TalvenorAudioProcessor processor;
    processor.setDisplayProperty ("secondaryVisible", false);
    FakeSpectrumControls spectrum;
    FakeOscilloscopeControls scope;

    FooterBar footer (processor, &spectrum, &scope);

    // An exact match, so a "ghost(1)" sent at startup would fail here even though the ghost toggle
    // is on.
    EXPECT_EQ (spectrum.log.joined(), "primary(1) secondary(0)");
    EXPECT_EQ (scope.log.joined(), "primary(1) secondary(0)");
    EXPECT_TRUE (footer.ghostButton.getToggleState());
}

TEST (FooterBar, ChannelTogglesTakeOnlyNumbersFromTheDisplayTree)
{
    // Text counts when it parses as a number, so "0" hides the channel. Whatever gives no usable
    // number, including NaN as a value or as text, falls back to shown.
    struct { const char* name; juce::var stored; bool expected; } cases[] = {
        { "absent", juce::var(), true },
        { "false", false, false },
        { "true", true, true },
        { "zero text", "0", false },
        { "one text", "1", true },
        { "not a number", "abc", true },
        { "NaN", std::nan (""), true },
        { "NaN text", "nan", true },
    };

    for (const auto& c : cases)
    {
        FooterRig rig ([&c] (TalvenorAudioProcessor& p)
        {
            // The void case stores nothing, so the property is truly absent from the tree.
            if (! c.stored.isVoid())
                p.setDisplayProperty ("primaryVisible", c.stored);
        });

        EXPECT_EQ (rig.footer->channel1Button.getToggleState(), c.expected) << c.name;
    }
}

TEST (FooterBar, ControlReactions)
{
    // The two strings are the whole text each view's log must equal, so an unexpected call fails a
    // case just as a missing one does.
    struct Case
    {
        const char* name;
        std::function<void (FooterBar&)> act;
        const char* spectrum;
        const char* scope;
    };

    // menuResult counts from 1, so result 8 becomes division 7, while onIndexChanged takes the
    // index itself, so 8 there is past the end and is dropped. Entering oscilloscope mode sends
    // the current scale again, which is why "scale(0.75)" comes before "spectral(1)". A sidechain
    // change reaches the views as ghost on or off, not as a sidechain call.
    const Case cases[] = {
        { "channel 1 off", [] (FooterBar& f) { clickOn (f.channel1Button); }, "primary(0)", "primary(0)" },
        { "channel 2 off", [] (FooterBar& f) { clickOn (f.channel2Button); }, "secondary(0)", "secondary(0)" },
        { "ghost off", [] (FooterBar& f) { clickOn (f.ghostButton); }, "ghost(0)", "ghost(0)" },
        { "freeze on", [] (FooterBar& f) { clickOn (f.freezeButton); }, "frozen(1)", "frozen(1)" },
        { "hold on", [] (FooterBar& f) { clickOn (f.holdButton); }, "hold(1)", "" },
        { "save while hold is off", [] (FooterBar& f) { clickOn (f.saveButton); }, "", "" },
        { "save while hold is on", [] (FooterBar& f) { clickOn (f.holdButton); clickOn (f.saveButton); }, "hold(1) saveTarget()", "" },
        { "load", [] (FooterBar& f) { clickOn (f.loadButton); }, "loadTarget()", "" },
        { "scale 2x", [] (FooterBar& f) { f.verticalScalePill.menuResult (4); }, "", "scale(2)" },
        { "scale 0.5x", [] (FooterBar& f) { f.verticalScalePill.menuResult (1); }, "", "scale(0.5)" },
        { "division 8bar", [] (FooterBar& f) { f.timeDivisionPill.menuResult (8); }, "", "division(7)" },
        { "division outside the table", [] (FooterBar& f) { f.timeDivisionPill.onIndexChanged (8); }, "", "" },
        { "scale outside the table", [] (FooterBar& f) { f.verticalScalePill.onIndexChanged (-1); }, "", "" },
        { "spectral on", [] (FooterBar& f) { f.setDisplayMode (1); clickOn (f.spectralButton); }, "", "scale(0.75) spectral(1)" },
        { "spectral hidden in spectrum mode", [] (FooterBar& f) { clickOn (f.spectralButton); }, "", "" },
        { "sidechain gone", [] (FooterBar& f) { f.setSidechainAvailable (false); }, "ghost(0)", "ghost(0)" },
        { "sidechain back", [] (FooterBar& f) { f.setSidechainAvailable (true); }, "ghost(1)", "ghost(1)" },
        { "REF, LUFS and STEREO are the editor's",
          [] (FooterBar& f) { clickOn (f.referenceButton); clickOn (f.lufsButton); clickOn (f.stereoButton); }, "", "" },
    };

    for (const auto& c : cases)
    {
        // A new rig for each case, so a toggle switched by one case cannot change what the next
        // one sends.
        FooterRig rig;
        c.act (*rig.footer);
        EXPECT_EQ (rig.spectrum.log.joined(), c.spectrum) << c.name;
        EXPECT_EQ (rig.scope.log.joined(), c.scope) << c.name;
    }
}

TEST (FooterBar, ChannelTogglesWriteTheDisplayTree)
{
    FooterRig rig;

    clickOn (rig.footer->channel2Button);
    // Hiding the channel must store an explicit false, because an absent value would read as
    // shown.
    EXPECT_FALSE ((bool) rig.processor.getDisplayProperty ("secondaryVisible"));
    EXPECT_FALSE (rig.footer->channel2Button.getToggleState());

    clickOn (rig.footer->channel2Button);
    EXPECT_TRUE ((bool) rig.processor.getDisplayProperty ("secondaryVisible"));
    // Only the channel that was clicked is written. The other stays absent from the tree, so its
    // default still applies.
    EXPECT_FALSE (rig.processor.copyDisplayState().hasProperty ("primaryVisible"));
}

TEST (FooterBar, HoldEnablesSaveAndChangesItsHint)
{
    FooterRig rig;
    HintManager hints;
    rig.footer->setHintManager (&hints);
    auto& save = rig.footer->saveButton;

    // Enters and leaves the button within one call, reading the hint in between. The hint is
    // therefore chosen anew on each hover and reflects the current state of HOLD.
    const auto hoverSave = [&]
    {
        rig.footer->mouseEnter (mouseEventAt (save, {}));
        const auto text = hints.getCurrentHint().text;
        rig.footer->mouseExit (mouseEventAt (save, {}));
        return text;
    };

    // The button is disabled here and still gives a hint, which tells the user how to enable it.
    EXPECT_EQ (hoverSave(), "Enable HOLD to capture peaks");

    clickOn (rig.footer->holdButton);
    EXPECT_TRUE (save.isEnabled());
    EXPECT_EQ (hoverSave(), "Save peak hold as target curve");

    // Switching HOLD off again takes SAVE back with it.
    clickOn (rig.footer->holdButton);
    EXPECT_FALSE (save.isEnabled());
}

TEST (FooterBar, SuccessfulLoadShowsTheTargetAndAFailedOneChangesNothing)
{
    for (const auto loaded : { false, true })
    {
        FooterRig rig;
        clickOn (rig.footer->loadButton);
        // The fake only holds the callback, so nothing has finished yet. The next line ends the
        // load with the outcome under test.
        ASSERT_TRUE (rig.spectrum.pendingLoad != nullptr);
        rig.spectrum.pendingLoad (loaded);

        // The outcome doubles as the expected value: true enables the toggle, switches it on and
        // sends "target(1)", while false leaves it disabled, off and silent.
        EXPECT_EQ (rig.footer->targetButton.isEnabled(), loaded);
        EXPECT_EQ (rig.footer->targetButton.getToggleState(), loaded);
        EXPECT_EQ (rig.spectrum.log.joined(), loaded ? "loadTarget() target(1)" : "loadTarget()");
    }
}

TEST (FooterBar, LoadFinishingAfterTheBarIsGoneDoesNothing)
{
    FooterRig rig;
    clickOn (rig.footer->loadButton);
    // A copy of the callback that outlives the bar, as a file dialog's answer might.
    auto completion = rig.spectrum.pendingLoad;
    rig.footer.reset();
    // Leaves out the "loadTarget()" from the click, so anything logged after this came from the
    // late completion.
    rig.spectrum.log.clear();

    completion (true);
    EXPECT_EQ (rig.spectrum.log.joined(), "");
}

TEST (FooterBar, ChannelModeRelabelsAndSwitchesViewsDspAndTree)
{
    // The requested value is what the pill hands over, and mode is what the bar must make of it.
    // Both 7 and -1 lie outside the three modes and become 0.
    struct { const char* name; int requested; int mode; const char* first; const char* second; } cases[] = {
        { "M/S", 0, 0, "MID", "SIDE" },
        { "L/R", 1, 1, "LEFT", "RIGHT" },
        { "TRN", 2, 2, "TRANS", "TONAL" },
        { "above the modes", 7, 0, "MID", "SIDE" },
        { "below the modes", -1, 0, "MID", "SIDE" },
    };

    for (const auto& c : cases)
    {
        FooterRig rig;
        // Starting the DSP in mode 1 means the cases that expect 0 pass only if the bar really
        // writes to it.
        rig.processor.dsp.setChannelMode (1);
        rig.footer->channelModePill.setSelectedIndex (c.requested);
        // The callback is called directly so that values no menu entry can give, 7 and -1, reach
        // the bar too.
        rig.footer->channelModePill.onIndexChanged (c.requested);

        const auto expectedCall = "mode(" + juce::String (c.mode) + ")";
        EXPECT_EQ (rig.footer->channel1Button.getButtonText(), c.first) << c.name;
        EXPECT_EQ (rig.footer->channel2Button.getButtonText(), c.second) << c.name;
        // The pill was set to the requested index above, so for 7 and -1 this shows that the bar
        // puts the pill back to 0 as well.
        EXPECT_EQ (rig.footer->channelModePill.getSelectedIndex(), c.mode) << c.name;
        EXPECT_EQ (rig.spectrum.log.joined(), expectedCall) << c.name;
        EXPECT_EQ (rig.scope.log.joined(), expectedCall) << c.name;
        EXPECT_EQ (rig.processor.dsp.getChannelMode(), c.mode) << c.name;
        // The cast on the next line would also accept text such as "1", so the stored type is
        // checked separately.
        EXPECT_TRUE (rig.processor.getDisplayProperty (StateIds::channelMode).isInt()) << c.name;
        EXPECT_EQ ((int) rig.processor.getDisplayProperty (StateIds::channelMode), c.mode) << c.name;
        // One entry means one callback, and it carries the corrected mode rather than the
        // requested one.
        EXPECT_EQ (rig.channelModeCalls.joinIntoString (","), juce::String (c.mode)) << c.name;
    }
}

TEST (FooterBar, ChoosingTrnInThePillMenuActsAsSetChannelMode)
{
    FooterRig rig;
    // Menu results count from 1, so 3 is the third entry, mode 2.
    rig.footer->channelModePill.menuResult (3);

    EXPECT_EQ (rig.footer->channel1Button.getButtonText(), "TRANS");
    EXPECT_EQ (rig.processor.dsp.getChannelMode(), 2);
    EXPECT_EQ (rig.channelModeCalls.joinIntoString (","), "2");
}

TEST (FooterBar, ViewModeSwitchesTheGroupsAndAlwaysCallsBack)
{
    FooterRig rig;
    auto& f = *rig.footer;
    // These two groups take turns in the same stretch of the row. Controls outside both lists are
    // visible in either mode and are not checked here.
    const std::vector<juce::Component*> spectrumGroup { &f.divider4, &f.holdButton, &f.saveButton, &f.divider5, &f.loadButton, &f.targetButton };
    const std::vector<juce::Component*> scopeGroup { &f.divider6, &f.verticalScalePill, &f.timeDivisionPill, &f.spectralButton };

    // True only when one group is completely visible and the other completely hidden, so a single
    // control left behind by a mode switch makes it false.
    const auto groupsShow = [&] (bool spectrumShown)
    {
        for (auto* c : spectrumGroup)
            if (c->isVisible() != spectrumShown)
                return false;
        for (auto* c : scopeGroup)
            if (c->isVisible() == spectrumShown)
                return false;
        return true;
    };

    EXPECT_TRUE (groupsShow (true));

    // Setting the index this way does not notify the bar. The scope hears of the new scale only at
    // the mode switch below, as the single "scale(2)".
    f.verticalScalePill.setSelectedIndex (3);
    f.viewModePill.menuResult (2);
    EXPECT_TRUE (groupsShow (false));
    EXPECT_EQ (f.getViewMode(), 1);
    EXPECT_EQ (rig.scope.log.joined(), "scale(2)");
    EXPECT_EQ (rig.viewModeCalls.joinIntoString (","), "1");
    // The scale pill takes the place HOLD has in spectrum mode, so showing the group also has to
    // lay the row out again.
    EXPECT_EQ (f.verticalScalePill.getX(), 600);

    rig.clearLogs();
    f.viewModePill.menuResult (1);
    // Choosing the mode that is already current still calls back, which gives the second 0.
    f.viewModePill.menuResult (1);
    EXPECT_TRUE (groupsShow (true));
    EXPECT_EQ (rig.viewModeCalls.joinIntoString (","), "0,0");
    // Leaving oscilloscope mode sends no scale.
    EXPECT_EQ (rig.scope.log.joined(), "");
}

TEST (FooterBar, RowLayoutInBothModes)
{
    FooterRig rig;
    auto& f = *rig.footer;

    struct Expected { juce::Component* component; juce::Rectangle<int> bounds; };

    // The row runs left to right with gaps of 4: the view pill ends at 84, the divider covers 88
    // to 100 and the next pill starts at 104. LUFS and STEREO are placed from the right edge
    // instead: 1076 - 84 = 992 for STEREO, then 992 - 4 - 64 = 924 for LUFS. At this width LUFS
    // touches the end of TARGET.
    const Expected spectrum[] = {
        { &f.viewModePill, { 0, 12, 84, 28 } },     { &f.divider1, { 88, 12, 12, 28 } },
        { &f.channelModePill, { 104, 12, 84, 28 } }, { &f.channel1Button, { 192, 12, 64, 28 } },
        { &f.channel2Button, { 260, 12, 64, 28 } },  { &f.divider2, { 328, 12, 12, 28 } },
        { &f.referenceButton, { 344, 12, 64, 28 } }, { &f.ghostButton, { 412, 12, 64, 28 } },
        { &f.divider3, { 480, 12, 12, 28 } },        { &f.freezeButton, { 496, 12, 84, 28 } },
        { &f.divider4, { 584, 12, 12, 28 } },        { &f.holdButton, { 600, 12, 84, 28 } },
        { &f.saveButton, { 688, 12, 64, 28 } },      { &f.divider5, { 756, 12, 12, 28 } },
        { &f.loadButton, { 772, 12, 64, 28 } },      { &f.targetButton, { 840, 12, 84, 28 } },
        { &f.lufsButton, { 924, 12, 64, 28 } },      { &f.stereoButton, { 992, 12, 84, 28 } },
    };

    for (const auto& e : spectrum)
        EXPECT_EQ (e.component->getBounds(), e.bounds) << "spectrum mode " << e.component->getName();

    f.setDisplayMode (1);
    // The wider bar separates the two anchors: controls placed from the left keep their x, and the
    // pair on the right moves by 124.
    f.setSize (1200, 52);

    // From the right edge: 1200 - 84 = 1116 for STEREO and 1116 - 4 - 64 = 1048 for LUFS.
    const Expected scope[] = {
        { &f.freezeButton, { 496, 12, 84, 28 } },     { &f.divider6, { 584, 12, 12, 28 } },
        { &f.verticalScalePill, { 600, 12, 64, 28 } }, { &f.timeDivisionPill, { 668, 12, 64, 28 } },
        { &f.spectralButton, { 736, 12, 84, 28 } },
        { &f.lufsButton, { 1048, 12, 64, 28 } },       { &f.stereoButton, { 1116, 12, 84, 28 } },
    };

    for (const auto& e : scope)
        EXPECT_EQ (e.component->getBounds(), e.bounds) << "scope mode " << e.component->getName();
}

TEST (FooterBar, HoverHintsFollowTheControlUnderTheMouse)
{
    FooterRig rig;
    HintManager hints;
    // The default is what the manager reports while no entry is held, so reading "HOVER" later
    // means that the bar's hint was removed.
    hints.setDefaultHint ("HOVER", "To see tooltips");
    rig.footer->setHintManager (&hints);
    // Setting the same manager a second time must change nothing: each hover below still holds a
    // single entry.
    rig.footer->setHintManager (&hints);
    auto& f = *rig.footer;

    struct { juce::Component& control; const char* key; const char* text; } cases[] = {
        { f.viewModePill, "CLICK | KEY V", "Spectrum  |  Oscilloscope" },
        { f.referenceButton, "CLICK | KEY R", "Reference overlay (sidechain required)" },
        { f.ghostButton, "CLICK | KEY G", "Show / hide ghost spectrum" },
        { f.channelModePill, "CLICK | KEY Tab", "M/S  |  L/R  |  Transient" },
        { f.channel1Button, "CLICK | ALT | KEY 1", "Show/hide Ch1  |  ALT: mute audio" },
        { f.channel2Button, "CLICK | ALT | KEY 2", "Show/hide Ch2  |  ALT: mute audio" },
        { f.freezeButton, "CLICK | KEY Z", "Freeze / resume display" },
        { f.holdButton, "CLICK | KEY H", "Infinite peak hold" },
        { f.saveButton, "HOLD", "Enable HOLD to capture peaks" },
        { f.loadButton, "CLICK", "Load target curve from file" },
        { f.targetButton, "CLICK | KEY T", "Show / hide target curve" },
        { f.stereoButton, "CLICK", "Stereo metering panel" },
        { f.lufsButton, "CLICK", "LUFS loudness meter  |  maximize coach" },
        { f.verticalScalePill, "CLICK", "Vertical amplitude scale" },
        { f.timeDivisionPill, "CLICK", "Time division (musical)" },
        { f.spectralButton, "CLICK | KEY C", "Spectral coloring on waveform" },
    };

    for (const auto& c : cases)
    {
        // The event names the control under the mouse, and the bar finds the hint from that, as it
        // would when listening to its children.
        f.mouseEnter (mouseEventAt (c.control, {}));
        EXPECT_EQ (hints.getCurrentHint().key, c.key) << c.text;
        EXPECT_EQ (hints.getCurrentHint().text, c.text);
        EXPECT_EQ (hints.getEntries().size(), 1u) << c.text;

        f.mouseExit (mouseEventAt (c.control, {}));
        EXPECT_EQ (hints.getCurrentHint().key, "HOVER") << c.text;
    }

    // A divider or the bar itself leaves the hint that is held.
    f.mouseEnter (mouseEventAt (f.ghostButton, {}));
    f.mouseEnter (mouseEventAt (f.divider2, {}));
    f.mouseEnter (mouseEventAt (f, {}));
    EXPECT_EQ (hints.getCurrentHint().text, "Show / hide ghost spectrum");
    f.mouseExit (mouseEventAt (f, {}));
    EXPECT_EQ (hints.getCurrentHint().text, "Show / hide ghost spectrum");

    // The ghost hint is still held at this point, so the default can only come back if the bar
    // removes its entry while being destroyed.
    rig.footer.reset();
    EXPECT_EQ (hints.getCurrentHint().key, "HOVER");
}

TEST (FooterBar, ModifierClickMutesTheOutputInOneGestureWithoutFlipping)
{
    for (const auto secondary : { false, true })
    {
        for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::altModifier })
        {
            FooterRig rig;
            HostRecorder host;
            rig.processor.addListener (&host);
            auto& button = secondary ? rig.footer->channel2Button : rig.footer->channel1Button;
            auto& output = rig.output (secondary);
            // The host identifies a parameter by its index, so the expected text below is built
            // from it.
            const auto index = output.getParameterIndex();

            clickOn (button, modifier);

            EXPECT_EQ (output.getValue(), 0.0f);
            // The click mutes the audio and leaves the display alone: the toggle stays on and the
            // view receives no call.
            EXPECT_TRUE (button.getToggleState());
            EXPECT_EQ (rig.spectrum.log.joined(), "");
            // One begin, one value and one end, so a host can record the click as a single edit.
            // For index 5 the text would be "begin 5, value 5=0, end 5".
            EXPECT_EQ (host.events.joinIntoString (", "),
                       "begin " + juce::String (index) + ", value " + juce::String (index) + "=0, end " + juce::String (index));
            // The strike-through follows the parameter through the message loop, so it has to be
            // waited for, while the parameter value above is already set.
            EXPECT_TRUE (pumpUntil ([&] { return button.isStruckThrough(); }));

            // The same click again switches the output back on, without touching the toggle.
            clickOn (button, modifier);
            EXPECT_EQ (output.getValue(), 1.0f);
            EXPECT_TRUE (pumpUntil ([&] { return ! button.isStruckThrough(); }));
            EXPECT_TRUE (button.getToggleState());

            // The recorder is destroyed before the rig, so the processor must stop pointing to it
            // first.
            rig.processor.removeListener (&host);
        }
    }
}

TEST (FooterBar, MutedOutputAtConstructionIsStruckThrough)
{
    FooterRig rig ([] (TalvenorAudioProcessor& p)
    {
        // Set before the bar exists, so no change notification can reach it. The constructor has
        // to read the value itself, and the checks below run without pumping messages.
        p.parameters.getParameter (ParameterIds::outputSecondaryEnable)->setValueNotifyingHost (0.0f);
    });

    EXPECT_FALSE (rig.footer->channel1Button.isStruckThrough());
    EXPECT_TRUE (rig.footer->channel2Button.isStruckThrough());
}

TEST (FooterBarThread, AutomationFromAnotherThreadStrikesTheToggle)
{
    FooterRig rig;

    std::thread host ([&rig]
    {
        // The secondary output is switched off, while the primary goes off and straight back on.
        // The message thread waits in join meanwhile, so the bar must end up showing the last
        // value of each output and not an intermediate one.
        rig.output (true).setValueNotifyingHost (0.0f);
        rig.output (false).setValueNotifyingHost (0.0f);
        rig.output (false).setValueNotifyingHost (1.0f);
    });
    host.join();

    EXPECT_TRUE (pumpUntil ([&] { return rig.footer->channel2Button.isStruckThrough(); }));
    EXPECT_FALSE (rig.footer->channel1Button.isStruckThrough());
}

TEST (FooterBarThread, ListenerAllocatesNothingOnTheAudioThread)
{
    FooterRig rig;

    // These strings are made before the realtime block, because building a juce::String from text
    // allocates.
    const juce::String primary (ParameterIds::outputPrimaryEnable), secondary (ParameterIds::outputSecondaryEnable), gain ("gain");

    std::thread audio ([&]
    {
        RealtimeScope realtime;
        // The listener is called directly and the parameters keep their values, so the
        // strike-through awaited below must come from the value passed in.
        rig.footer->parameterChanged (primary, 0.0f);
        rig.footer->parameterChanged (secondary, 0.0f);
        // A parameter that is neither of the two outputs must be ignored, also without allocating.
        rig.footer->parameterChanged (gain, 0.0f);
    });
    audio.join();

    // Updating the buttons is left to the message thread, so both strikes appear only once
    // messages are pumped.
    EXPECT_TRUE (pumpUntil ([&] { return rig.footer->channel1Button.isStruckThrough()
                                         && rig.footer->channel2Button.isStruckThrough(); }));
}

TEST (FooterBarThread, AutomationArrivingAsTheBarCloses)
{
    // Whether a change lands during the bar's destruction depends on timing, so the race is run
    // twenty times. There is nothing to compare: the test passes if it ends without a crash or a
    // hang.
    for (int round = 0; round < 20; ++round)
    {
        FooterRig rig;
        std::atomic<bool> stop { false };

        std::thread host ([&]
        {
            // Even steps drive the secondary output and odd steps the primary, and the value flips
            // after each pair: both get 0, then both get 1. Real changes therefore keep coming for
            // both.
            for (int i = 0; ! stop.load(); ++i)
                rig.output (i % 2 == 0).setValueNotifyingHost ((i / 2) % 2 == 0 ? 0.0f : 1.0f);
        });

        pumpMessages (5);
        // The bar goes while the other thread is still writing, and the stop flag is set only
        // afterwards. The processor has to outlive the join, because the thread uses it until
        // then.
        rig.footer.reset();
        stop.store (true);
        host.join();
    }
}

TEST (FooterBar, AbsentViewsAreSkipped)
{
    TalvenorAudioProcessor processor;
    // Either view may be null. A control then skips the call to the view but still does the rest
    // of its work.
    FooterBar footer (processor, nullptr, nullptr);
    footer.setBounds (0, 0, 1076, 52);

    clickOn (footer.channel1Button);
    clickOn (footer.freezeButton);
    clickOn (footer.holdButton);
    clickOn (footer.saveButton);
    clickOn (footer.loadButton);
    // The last of these menu results are one above the index they choose, so result 2 selects view
    // mode 1 and channel mode 1.
    footer.verticalScalePill.menuResult (3);
    footer.viewModePill.menuResult (2);
    footer.channelModePill.menuResult (2);
    footer.setSidechainAvailable (false);

    // With no view to tell, the mode must still reach the DSP.
    EXPECT_EQ (processor.dsp.getChannelMode(), 1);
    EXPECT_EQ (footer.getViewMode(), 1);
}

TEST (FooterBar, PaintsBackgroundAndBorderLines)
{
    FooterRig rig;
    const auto image = rig.footer->createComponentSnapshot ({ 0, 0, 1076, 52 }, false, 1.0f);
    // The border colour at alpha 0x4c, 76 of 255 or about 30 percent, blended over the background.
    const auto line = Theme::background.overlaidWith (Theme::border.withAlpha ((juce::uint8) 0x4c));

    // Column 1050 runs through STEREO, but the controls cover only rows 12 to 39. Rows 0, 5 and 51
    // show the bar itself, and 51 is the last row of a height of 52.
    EXPECT_TRUE (coloursNear (image.getPixelAt (1050, 0), line));
    EXPECT_TRUE (coloursNear (image.getPixelAt (1050, 51), line));
    EXPECT_TRUE (coloursNear (image.getPixelAt (1050, 5), Theme::background));
}
