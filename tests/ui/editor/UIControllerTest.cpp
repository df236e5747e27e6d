/*
 * Feeds key presses, modifier changes and sidechain polls into the controller and compares what it
 * calls with an expected log. A recording bundle stands in for the editor and writes each command
 * it receives as text; the logs are compared whole, so an extra, missing or reordered call fails.
 * The bundle answers questions about the pills and the sidechain from plain fields that a test can
 * change at any time, while the frozen state comes from a real SpectrumAnalyzer. Recorded commands
 * do not change those answers, so a switch repeated in one test asks for the same value again.
 */
#include "support/X11KeyPress.h"
#include "ui/editor/UIController.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    using Log = std::vector<juce::String>;

    // A bundle whose every member writes its name (and argument) into a log.
    struct RecordingCallbacks
    {
        Log log;
        UIController::PillState pills;
        bool sidechain = false;

        // The lambdas hold a pointer to this recorder, so it must stay where it is and outlive the
        // controller that has the bundle. The tests therefore declare it before the controller.
        UIController::Callbacks make()
        {
            UIController::Callbacks c;
            // Gives a callback without arguments that logs a fixed name. The pointer is kept, not
            // the text, so the name has to be a string literal or live as long.
            const auto record = [this] (const char* name) { return [this, name] { log.push_back (name); }; };

            // Reads the field when asked, not when the bundle is made, so a test may change it
            // after setCallbacks. The pill state works the same way.
            c.isSidechainAvailable = [this] { return sidechain; };
            // Switches log their argument as 0 or 1, so a call with the wrong direction does not
            // match.
            c.onSidechainChanged = [this] (bool on) { log.push_back ("onSidechainChanged " + juce::String ((int) on)); };
            c.getPillState = [this] { return pills; };
            c.setFrozen = [this] (bool on) { log.push_back ("setFrozen " + juce::String ((int) on)); };
            c.toggleChannel1 = record ("toggleChannel1");
            c.toggleChannel2 = record ("toggleChannel2");
            c.toggleChannel1Output = record ("toggleChannel1Output");
            c.toggleChannel2Output = record ("toggleChannel2Output");
            c.setReference = [this] (bool on) { log.push_back ("setReference " + juce::String ((int) on)); };
            c.toggleGhost = record ("toggleGhost");
            c.toggleHold = record ("toggleHold");
            c.toggleFullscreen = record ("toggleFullscreen");
            c.cycleChannelMode = record ("cycleChannelMode");
            c.cycleSlope = record ("cycleSlope");
            c.cycleDecay = record ("cycleDecay");
            c.cycleOverlap = record ("cycleOverlap");
            c.cycleFftSize = record ("cycleFftSize");
            c.toggleTarget = record ("toggleTarget");
            c.togglePerformance = record ("togglePerformance");
            c.toggleViewMode = record ("toggleViewMode");
            c.toggleSpectralColour = record ("toggleSpectralColour");
            c.toggleSplitView = record ("toggleSplitView");
            return c;
        }
    };

    struct ActionCase
    {
        // Equals the row's position in the table; the test with two actions on one key depends on
        // that when it uses action indices to pick rows.
        int index;
        const char* name;
        int key;
        const char* runs;
        const char* withShift;   // what Shift+key runs instead; null: the same
    };

    // Pill state used by the table: reference off, so R switches it on; the analyser is
    // not frozen, so Z freezes.
    const ActionCase actionCases[] = {
        { 0, "Primary", '1', "toggleChannel1", "toggleChannel1Output" },
        { 1, "Secondary", '2', "toggleChannel2", "toggleChannel2Output" },
        { 2, "Reference", 'R', "setReference 1", nullptr },
        { 3, "Ghost", 'G', "toggleGhost", nullptr },
        { 4, "Freeze", 'Z', "setFrozen 1", nullptr },
        { 5, "Hold", 'H', "toggleHold", nullptr },
        { 6, "Cycle Mode", 9, "cycleChannelMode", nullptr },
        { 7, "Cycle Slope", 'S', "cycleSlope", nullptr },
        { 8, "Cycle Decay", 'D', "cycleDecay", nullptr },
        { 9, "Cycle Overlap", 'O', "cycleOverlap", nullptr },
        { 10, "Cycle FFT", 'F', "cycleFftSize", nullptr },
        { 11, "Fullscreen", 'W', "toggleFullscreen", nullptr },
        { 12, "Target", 'T', "toggleTarget", nullptr },
        { 13, "Performance", 'P', "togglePerformance", nullptr },
        { 14, "View Mode", 'V', "toggleViewMode", nullptr },
        { 15, "Spectral Color", 'C', "toggleSpectralColour", nullptr },
        { 16, "Split View", 'X', "toggleSplitView", nullptr },
    };

    struct ModifierCase
    {
        const char* name;
        int flags;
    };

    // Ctrl and Alt must make no difference to which action runs. Ctrl+Shift is listed because
    // Shift has to count there too: '1' then runs the output toggle.
    const ModifierCase modifierCases[] = {
        { "plain", 0 },
        { "Shift", juce::ModifierKeys::shiftModifier },
        { "Ctrl", juce::ModifierKeys::ctrlModifier },
        { "Alt", juce::ModifierKeys::altModifier },
        { "Ctrl+Shift", juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier },
    };
}

TEST (UIController, StartsWithTheDefaultKeysAndNamesEachAction)
{
    const UIController controller;
    // The codes are indexed by the table's rows below, so a mismatch stops the test here.
    ASSERT_EQ (controller.keyCodes, UIController::getDefaultKeyCodes());

    for (const auto& c : actionCases)
    {
        EXPECT_EQ (UIController::getActionName (c.index), c.name);
        EXPECT_EQ (controller.keyCodes[(size_t) c.index], c.key) << c.name;
    }

    // 17 is the first index after the last action. Names outside the range are empty, so a caller
    // may ask without checking first.
    for (const int outside : { -1, 17, 1000 })
        EXPECT_EQ (UIController::getActionName (outside), juce::String()) << outside;

    EXPECT_FALSE (controller.keyCapture);
}

TEST (UIController, EachActionRunsItsCallbackWhateverTheModifiersAndShiftTurnsChannelsIntoOutputs)
{
    SpectrumAnalyzer analyzer;   // for Freeze: not frozen

    for (const auto& c : actionCases)
    {
        for (const auto& m : modifierCases)
        {
            // Sends each key once in the form the X11 helper builds and once as the stored code
            // itself, so both have to lead to the same action.
            for (const bool asX11 : { true, false })
            {
                // A new recorder and controller for each of the 17 x 5 x 2 = 170 combinations
                // keeps remembered state from leaking into the next.
                RecordingCallbacks recording;
                UIController controller;
                controller.setCallbacks (recording.make());
                controller.setSpectrumControls (&analyzer);

                const auto press = asX11 ? x11Press (c.key, m.flags)
                                         : juce::KeyPress (c.key, juce::ModifierKeys (m.flags), 0);
                const bool shift = (m.flags & juce::ModifierKeys::shiftModifier) != 0;
                // Shift matters only where the row names a second command: with Shift, '1' expects
                // toggleChannel1Output, while 'G' still expects toggleGhost.
                const juce::String expected = shift && c.withShift != nullptr ? c.withShift : c.runs;

                SCOPED_TRACE (juce::String (c.name) + ", " + m.name + (asX11 ? ", as X11 gives it" : ", upper case")
                              + ", code " + juce::String (press.getKeyCode()));
                EXPECT_TRUE (controller.handleKeyPress (press));
                EXPECT_EQ (recording.log, Log { expected });
            }
        }
    }
}

TEST (UIController, ReferenceAndFreezeSwitchToTheOppositeOfTheirCurrentState)
{
    SpectrumAnalyzer analyzer;
    RecordingCallbacks recording;
    UIController controller;
    controller.setCallbacks (recording.make());
    controller.setSpectrumControls (&analyzer);

    // Both states are set after the controller got its callbacks and controls, so it has to ask at
    // the moment of the key press. As both are on, the expected arguments are 0.
    recording.pills.reference = true;
    analyzer.setFrozen (true);
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('r')));
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('z')));

    EXPECT_EQ (recording.log, (Log { "setReference 0", "setFrozen 0" }));
}

TEST (UIController, TwoActionsOnOneKeyRunOnlyTheLowerIndex)
{
    const auto defaults = UIController::getDefaultKeyCodes();
    SpectrumAnalyzer analyzer;

    // Goes through the 17 x 16 / 2 = 136 pairs, so the priority does not depend on which two
    // actions collide.
    for (int lower = 0; lower < UIController::numActions; ++lower)
    {
        for (int higher = lower + 1; higher < UIController::numActions; ++higher)
        {
            RecordingCallbacks recording;
            UIController controller;
            controller.setCallbacks (recording.make());
            controller.setSpectrumControls (&analyzer);
            // Moves the higher action onto the lower one's key. With Ghost (3) and Cycle Slope
            // (7), 'G' is then held by both and must log toggleGhost alone, and 'S' belongs to no
            // action.
            controller.keyCodes[(size_t) higher] = defaults[(size_t) lower];

            EXPECT_TRUE (controller.handleKeyPress (x11Press (defaults[(size_t) lower], 0)));
            EXPECT_EQ (recording.log, Log { actionCases[lower].runs }) << actionCases[higher].name << " moved onto "
                                                                       << actionCases[lower].name << "'s key";

            // The higher action's own old key is free now.
            recording.log.clear();
            EXPECT_FALSE (controller.handleKeyPress (x11Press (defaults[(size_t) higher], 0)))
                << actionCases[higher].name;
            EXPECT_TRUE (recording.log.empty());
        }
    }
}

TEST (UIController, AMatchedKeyIsTakenEvenWhenNothingCanRun)
{
    struct Case
    {
        const char* what;
        // Edits the complete bundle before the controller gets it, so a case removes just the
        // callbacks it names.
        std::function<void (UIController::Callbacks&)> change;
        bool withSpectrumControls;
        std::vector<int> silent;   // actions that can run nothing; empty: every action
    };

    // Reference needs two callbacks, one to read the present state and one to set the new one;
    // Freeze needs its setter and the spectrum controls. Primary loses both of its callbacks
    // because the loop below presses the key with and without Shift.
    const Case cases[] = {
        { "no callbacks at all", [] (UIController::Callbacks& c) { c = {}; }, true, {} },
        { "Reference without getPillState", [] (UIController::Callbacks& c) { c.getPillState = nullptr; }, true, { 2 } },
        { "Reference without setReference", [] (UIController::Callbacks& c) { c.setReference = nullptr; }, true, { 2 } },
        { "Freeze without setFrozen", [] (UIController::Callbacks& c) { c.setFrozen = nullptr; }, true, { 4 } },
        { "Freeze without the spectrum controls", [] (UIController::Callbacks&) {}, false, { 4 } },
        { "Primary without its callbacks", [] (UIController::Callbacks& c) { c.toggleChannel1 = c.toggleChannel1Output = nullptr; }, true, { 0 } },
    };

    SpectrumAnalyzer analyzer;

    for (const auto& c : cases)
    {
        RecordingCallbacks recording;
        auto bundle = recording.make();
        c.change (bundle);

        UIController controller;
        controller.setCallbacks (std::move (bundle));
        // A null pointer is a permitted value and means that there is no frozen state to invert.
        controller.setSpectrumControls (c.withSpectrumControls ? &analyzer : nullptr);

        for (const auto& a : actionCases)
        {
            // The actions not listed must still run, so one missing callback does not silence its
            // neighbours.
            const bool silent = c.silent.empty() || std::find (c.silent.begin(), c.silent.end(), a.index) != c.silent.end();

            for (const auto flags : { 0, (int) juce::ModifierKeys::shiftModifier })
            {
                recording.log.clear();
                // The key counts as handled because it matched, whether or not something ran.
                // Otherwise a shortcut that is idle for the moment would be passed on to another
                // handler.
                EXPECT_TRUE (controller.handleKeyPress (x11Press (a.key, flags))) << c.what << ", " << a.name;
                EXPECT_EQ (recording.log.empty(), silent) << c.what << ", " << a.name << ", modifiers " << flags;
            }
        }
    }
}

TEST (UIController, KeysOfNoActionAreLeftToOthers)
{
    RecordingCallbacks recording;
    UIController controller;
    controller.setCallbacks (recording.make());

    // '#' with Shift stands for '3', a digit that no action uses. The default keys take only '1'
    // and '2' from the digit row.
    for (const auto& key : { juce::KeyPress ('q'), juce::KeyPress ('Q'), juce::KeyPress (juce::KeyPress::escapeKey),
                             juce::KeyPress (juce::KeyPress::F1Key), juce::KeyPress ('3'),
                             juce::KeyPress ('#', juce::ModifierKeys::shiftModifier, 0),
                             juce::KeyPress ('!') /* '!' without Shift is no digit */,
                             juce::KeyPress (juce::KeyPress::returnKey) })
        EXPECT_FALSE (controller.handleKeyPress (key)) << key.getTextDescription();

    EXPECT_TRUE (recording.log.empty());
}

TEST (UIController, APendingCaptureTakesTheNextKeyAloneThenDispatchResumes)
{
    // The capture's answer becomes the result of handleKeyPress. On false the key is refused but
    // still not dispatched, so the log stays empty in both rounds.
    for (const bool captureResult : { true, false })
    {
        RecordingCallbacks recording;
        UIController controller;
        controller.setCallbacks (recording.make());

        std::vector<juce::KeyPress> captured;
        controller.keyCapture = [&] (const juce::KeyPress& key)
        {
            EXPECT_FALSE (controller.keyCapture) << "cleared before it runs";
            captured.push_back (key);
            return captureResult;
        };

        // 'g' belongs to Ghost, so a press that slipped past the capture would show up in the log.
        const auto shortcutKey = juce::KeyPress ('g');
        EXPECT_EQ (controller.handleKeyPress (shortcutKey), captureResult);
        EXPECT_TRUE (recording.log.empty()) << "no action for the captured key";
        ASSERT_EQ (captured.size(), 1u);
        EXPECT_EQ (captured[0], shortcutKey);
        EXPECT_FALSE (controller.keyCapture);

        // The same key now reaches its action and the capture count stays at 1: a capture serves
        // one press and has to be set again for another.
        EXPECT_TRUE (controller.handleKeyPress (shortcutKey));
        EXPECT_EQ (recording.log, Log { "toggleGhost" });
        EXPECT_EQ (captured.size(), 1u);
    }
}

TEST (UIController, ACaptureMaySetTheNextCaptureFromInside)
{
    UIController controller;
    int calls = 0;

    // A named std::function, because the lambda has to copy itself into the controller. It
    // captures the variable by reference, so both must live through the presses below.
    std::function<bool (const juce::KeyPress&)> capture = [&] (const juce::KeyPress&)
    {
        if (++calls == 1)
            controller.keyCapture = capture;   // re-armed, e.g. for a key it refuses

        return true;
    };

    controller.keyCapture = capture;
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('a')));
    // The controller has to empty keyCapture before it makes the call. Emptying it afterwards
    // would wipe out the capture set from inside. The second call does not set another, so the
    // field ends up empty.
    EXPECT_TRUE (controller.keyCapture) << "the new capture stays";
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('a')));
    EXPECT_EQ (calls, 2);
    EXPECT_FALSE (controller.keyCapture);
}

TEST (UIController, CtrlFlipsTheReferenceOncePerPressWhileASidechainIsPresent)
{
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

    struct Step
    {
        // Becomes the current modifier state before the call. The handler is given just the key
        // flag, so it has to look up Ctrl itself.
        int modifiers;
        bool keyDown;
        bool sidechain;
        // True in the rows where Ctrl and a key are down together, even if nothing flips, as in
        // the first step of the case without a sidechain.
        bool returns;
    };

    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        Log expected;
    };

    // The flip belongs to the change from Ctrl up to Ctrl down. In the first case step one flips,
    // the two steps with Ctrl still held do not, and the release does not either. In the third
    // case the press came before the sidechain, so its arrival while Ctrl is held does not count
    // as a new press.
    const Case cases[] = {
        { "Ctrl pressed, then a key with Ctrl held, then released",
          { { ctrl, false, true, false }, { ctrl, true, true, true }, { ctrl, true, true, true }, { 0, false, true, false } },
          { "setReference 1" } },
        { "two presses flip twice",
          { { ctrl, false, true, false }, { 0, false, true, false }, { ctrl, true, true, true } },
          { "setReference 1", "setReference 1" } },   // the pill state is not changed by the recording
        { "without a sidechain nothing flips, but the press is remembered",
          { { ctrl, true, false, true }, { ctrl, true, true, true } },
          {} },
        { "keys without Ctrl never flip",
          { { 0, true, true, false }, { juce::ModifierKeys::shiftModifier, true, true, false },
            { juce::ModifierKeys::altModifier, true, true, false } },
          {} },
    };

    for (const auto& c : cases)
    {
        RecordingCallbacks recording;
        UIController controller;
        controller.setCallbacks (recording.make());
        ScopedModifiers modifiers (0);

        for (const auto& step : c.steps)
        {
            // Sidechain and modifiers are both set before the call, as the handler reads them
            // during it.
            recording.sidechain = step.sidechain;
            modifiers.set (step.modifiers);
            EXPECT_EQ (controller.handleModifierKeysChanged (step.keyDown), step.returns) << c.what;
        }

        EXPECT_EQ (recording.log, c.expected) << c.what;
    }
}

TEST (UIController, CtrlRuleNeedsTheSidechainAndReferenceCallbacks)
{
    ScopedModifiers modifiers (juce::ModifierKeys::ctrlModifier);

    // 0 takes away the question about the sidechain, 1 the reference setter. Ctrl and a key are
    // down in both rounds, which returns true with a complete bundle, so false shows that the rule
    // is skipped as a whole.
    for (const int missing : { 0, 1 })
    {
        RecordingCallbacks recording;
        recording.sidechain = true;
        auto bundle = recording.make();
        if (missing == 0)
            bundle.isSidechainAvailable = nullptr;
        else
            bundle.setReference = nullptr;

        UIController controller;
        controller.setCallbacks (std::move (bundle));
        EXPECT_FALSE (controller.handleModifierKeysChanged (true)) << missing;
        EXPECT_TRUE (recording.log.empty());
    }
}

TEST (UIController, SidechainPollReportsTheFirstResultThenOnlyChanges)
{
    struct Case
    {
        std::vector<bool> polls;
        Log expected;
    };

    // The first poll reports even false, so the starting state is "not known yet" and not
    // "absent". After that a repeated value is dropped: false, true, true, false, false, true
    // makes six polls but four reports.
    const Case cases[] = {
        { { false }, { "onSidechainChanged 0" } },
        { { true }, { "onSidechainChanged 1" } },
        { { false, false, false }, { "onSidechainChanged 0" } },
        { { false, true, true, false, false, true },
          { "onSidechainChanged 0", "onSidechainChanged 1", "onSidechainChanged 0", "onSidechainChanged 1" } },
    };

    for (const auto& c : cases)
    {
        RecordingCallbacks recording;
        UIController controller;
        controller.setCallbacks (recording.make());

        for (const bool available : c.polls)
        {
            recording.sidechain = available;
            controller.pollSidechain();
        }

        EXPECT_EQ (recording.log, c.expected);
    }
}

TEST (UIController, SidechainPollWithoutItsCallbacksDoesNothing)
{
    RecordingCallbacks recording;
    recording.sidechain = true;

    auto withoutQuestion = recording.make();
    withoutQuestion.isSidechainAvailable = nullptr;
    UIController first;
    first.setCallbacks (std::move (withoutQuestion));
    // With no way to ask, the poll has nothing to report, although a report callback is present.
    first.pollSidechain();
    EXPECT_TRUE (recording.log.empty());

    // Without the report the poll still remembers what it read.
    auto withoutReport = recording.make();
    withoutReport.onSidechainChanged = nullptr;
    UIController second;
    second.setCallbacks (std::move (withoutReport));
    second.pollSidechain();
    // A new bundle does not reset the remembered value. The first poll read true, and the second
    // reads true again, so it sees no change; a reset would log "onSidechainChanged 1" here.
    second.setCallbacks (recording.make());
    second.pollSidechain();
    EXPECT_TRUE (recording.log.empty());
}

TEST (UIController, NewCallbacksReplaceTheWholeBundle)
{
    RecordingCallbacks first, second;
    UIController controller;
    controller.setCallbacks (first.make());

    auto partial = second.make();
    partial.toggleGhost = nullptr;
    controller.setCallbacks (std::move (partial));

    // The key is still taken, but the gap left by the missing callback must not be filled from the
    // earlier bundle, which had one. The 'h' press then shows that the new bundle is in use.
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('g')));
    EXPECT_TRUE (controller.handleKeyPress (juce::KeyPress ('h')));
    EXPECT_TRUE (first.log.empty());
    EXPECT_EQ (second.log, Log { "toggleHold" });
}
