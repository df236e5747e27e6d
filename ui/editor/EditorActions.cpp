/*
 * Gives the keyboard controller a set of callbacks into the editor and carries out what they ask.
 * A handler typically works out the new state, then sets the footer control and the views that
 * show it, so that they stay in step. Sidechain changes arrive through the same set and always end
 * in setReference(false). The reference flag is the one state changed here that is handed to the
 * audio thread.
 */
#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"
#include "services/Settings.h"

// What the keyboard shortcuts do, and the sidechain coming and going. Toggles that a
// shortcut flips are set without notification: the shortcut does what their click would.

UIController::Callbacks TalvenorAudioProcessorEditor::makeShortcutCallbacks()
{
    // Every lambda captures this, so the set must not be called once the editor is gone.
    UIController::Callbacks c;
    c.isSidechainAvailable = [this] { return audioProcessor.sidechainPresent.load(); };
    c.onSidechainChanged = [this] (bool available) { onSidechainAvailabilityChanged (available); };
    c.getPillState = [this] { return getPillState(); };
    c.setFrozen = [this] (bool on) { setFrozen (on); };
    // triggerClick() posts the click for later, so getPillState() called straight after it still
    // returns the old state. The button's own click handler does the work.
    c.toggleChannel1 = [this] { footerBar.channel1Button.triggerClick(); };
    c.toggleChannel2 = [this] { footerBar.channel2Button.triggerClick(); };
    // The argument picks the channel: false is the first, true the second.
    c.toggleChannel1Output = [this] { footerBar.toggleOutputEnable (false); };
    c.toggleChannel2Output = [this] { footerBar.toggleOutputEnable (true); };
    c.setReference = [this] (bool on) { setReference (on); };
    c.toggleGhost = [this] { toggleGhost(); };
    c.toggleHold = [this] { toggleHold(); };
    c.toggleFullscreen = [this] { setFullscreen (! fullscreen); };
    c.cycleChannelMode = [this] { cycleChannelMode(); };
    c.cycleSlope = [this] { advanceSlopePill(); };
    c.cycleDecay = [this] { advanceDecayPill(); };
    c.cycleOverlap = [this] { advanceOverlapPill(); };
    c.cycleFftSize = [this] { advanceFftPill(); };
    c.toggleTarget = [this] { toggleTarget(); };
    c.togglePerformance = [this] { togglePerformance(); };
    c.toggleViewMode = [this] { toggleViewMode(); };
    c.toggleSpectralColour = [this] { toggleSpectralColour(); };
    c.toggleSplitView = [this] { toggleSplitView(); };
    return c;
}

// Frozen comes from the analyser, the other four from the footer buttons, so those buttons have to
// be kept up to date by whatever changes the state.
UIController::PillState TalvenorAudioProcessorEditor::getPillState() const
{
    UIController::PillState state;
    state.frozen = spectrumAnalyzer.isFrozen();
    state.channel1 = footerBar.channel1Button.getToggleState();
    state.channel2 = footerBar.channel2Button.getToggleState();
    state.reference = footerBar.referenceButton.getToggleState();
    state.stereo = footerBar.stereoButton.getToggleState();
    return state;
}

// Sets the processor and both views but leaves the footer alone; setReference() is the one that
// includes it.
void TalvenorAudioProcessorEditor::applyReference (bool on)
{
    // The audio thread reads the flag once per block.
    audioProcessor.referenceActive.exchange (on);
    spectrumAnalyzer.setReferenceMode (on);
    oscilloscope.setReferenceMode (on);
}

void TalvenorAudioProcessorEditor::setReference (bool on)
{
    footerBar.setReferenceState (on);
    applyReference (on);
}

void TalvenorAudioProcessorEditor::onSidechainAvailabilityChanged (bool available)
{
    // REF and GHOST enabled with the sidechain; the ghost curves follow GHOST only while it is there.
    footerBar.setSidechainAvailable (available);
    // Both views learn of the change before the reference is switched off. If REF was on when the
    // sidechain went, it stays off after the sidechain returns until it is switched on again.
    spectrumAnalyzer.setSidechainAvailable (available);
    oscilloscope.setSidechainAvailable (available);

    // Every appearance and disappearance switches the reference off.
    setReference (false);
}

// Takes the wanted state instead of flipping each part, so the two views and the button cannot end
// up opposite to each other.
void TalvenorAudioProcessorEditor::setFrozen (bool on)
{
    spectrumAnalyzer.setFrozen (on);
    oscilloscope.setFrozen (on);
    footerBar.freezeButton.setToggleState (on, juce::dontSendNotification);
}

// The button's state is the starting point, and both views get its inverse, so one press also
// brings back in line a view that differed.
void TalvenorAudioProcessorEditor::toggleGhost()
{
    auto& ghost = footerBar.ghostButton;
    const auto on = ! ghost.getToggleState();
    ghost.setToggleState (on, juce::dontSendNotification);
    spectrumAnalyzer.setGhostVisible (on);
    oscilloscope.setGhostVisible (on);
}

void TalvenorAudioProcessorEditor::toggleHold()
{
    // SAVE keeps its state: only a click on HOLD enables or disables it.
    auto& hold = footerBar.holdButton;
    const auto on = ! hold.getToggleState();
    hold.setToggleState (on, juce::dontSendNotification);
    // Peak hold concerns the analyser alone; the oscilloscope is not told.
    spectrumAnalyzer.setPeakHold (on);
}

void TalvenorAudioProcessorEditor::cycleChannelMode()
{
    // The pill's own handler makes the full change, usage event included.
    auto& pill = footerBar.channelModePill;
    // Steps 0, 1, 2 and back to 0. The pill gets the new index before its handler runs, so a
    // handler that reads the pill sees the new mode.
    const auto mode = (pill.getSelectedIndex() + 1) % 3;
    pill.setSelectedIndex (mode);
    pill.repaint();

    if (pill.onIndexChanged != nullptr)
        pill.onIndexChanged (mode);
}

void TalvenorAudioProcessorEditor::toggleTarget()
{
    auto& target = footerBar.targetButton;

    // The state is set directly rather than by a click, so the button's disabled state would not
    // stop the shortcut without this test.
    if (! target.isEnabled())
        return;

    const auto on = ! target.getToggleState();
    target.setToggleState (on, juce::dontSendNotification);
    spectrumAnalyzer.setTargetVisible (on);
}

void TalvenorAudioProcessorEditor::togglePerformance()
{
    performanceVisible = ! performanceVisible;
    performanceDisplay.setVisible (performanceVisible);

    // False raises the display without taking the keyboard focus.
    if (performanceVisible)
        performanceDisplay.toFront (false);
}

void TalvenorAudioProcessorEditor::toggleViewMode()
{
    // Only two modes exist here: 0 becomes 1, and anything else becomes 0.
    const auto mode = viewMode == 0 ? 1 : 0;
    setViewMode (mode);
    footerBar.setDisplayMode (mode);
}

void TalvenorAudioProcessorEditor::toggleSpectralColour()
{
    // Outside mode 1 nothing changes, not even the button, so it keeps matching the oscilloscope.
    if (viewMode != 1)
        return;

    auto& spectral = footerBar.spectralButton;
    const auto on = ! spectral.getToggleState();
    spectral.setToggleState (on, juce::dontSendNotification);
    oscilloscope.setSpectralColouring (on);
}

void TalvenorAudioProcessorEditor::toggleSplitView()
{
    if (viewMode != 1)
        return;

    // The oscilloscope itself holds this state, as no footer button is involved, and the choice is
    // written to the settings at once.
    const auto split = ! oscilloscope.isSplitView();
    oscilloscope.setSplitView (split);
    Settings::setSplitView (split);
}
