/*
 * Joins the footer's controls to the hint manager and to the two output-enable parameters. Pointer
 * events on the controls reach mouseEnter, which looks the control up in hintFor and keeps the
 * pushed hint in hoverHint until mouseExit resets it. Parameter changes take a two-step path,
 * because they may arrive off the message thread: parameterChanged leaves the mute state in an
 * atomic, and the timer later collects it and updates the button. toggleOutputEnable only writes
 * the parameter.
 */
#include "FooterBar.h"

#include "engine/ParameterLayout.h"
#include "engine/TalvenorAudioProcessor.h"

// Hover hints, the output-enable parameters and their strike-through.

void FooterBar::setHintManager (HintManager* manager)
{
    hintManager = manager;

    for (auto* control : std::initializer_list<juce::Component*> {
             &referenceButton, &ghostButton, &channel1Button, &channel2Button, &freezeButton, &holdButton,
             &saveButton, &loadButton, &targetButton, &stereoButton, &lufsButton, &spectralButton,
             &channelModePill, &viewModePill, &verticalScalePill, &timeDivisionPill })
    {
        // Adding twice would deliver each event twice.
        control->removeMouseListener (this);
        // With false, events from a control's own children are not forwarded, so eventComponent is
        // the control itself and hintFor can find it by address.
        control->addMouseListener (this, false);
    }
}

// Matches by address, not by name or type. A component without an entry gives nullopt, and
// mouseEnter then pushes nothing.
std::optional<HintManager::HintContent> FooterBar::hintFor (const juce::Component* component) const
{
    using Hint = HintManager::HintContent;

    if (component == &viewModePill)      return Hint { "CLICK | KEY V", "Spectrum  |  Oscilloscope" };
    if (component == &referenceButton)   return Hint { "CLICK | KEY R", "Reference overlay (sidechain required)" };
    if (component == &ghostButton)       return Hint { "CLICK | KEY G", "Show / hide ghost spectrum" };
    if (component == &channelModePill)   return Hint { "CLICK | KEY Tab", "M/S  |  L/R  |  Transient" };
    if (component == &channel1Button)    return Hint { "CLICK | ALT | KEY 1", "Show/hide Ch1  |  ALT: mute audio" };
    if (component == &channel2Button)    return Hint { "CLICK | ALT | KEY 2", "Show/hide Ch2  |  ALT: mute audio" };
    if (component == &freezeButton)      return Hint { "CLICK | KEY Z", "Freeze / resume display" };
    if (component == &holdButton)        return Hint { "CLICK | KEY H", "Infinite peak hold" };
    if (component == &loadButton)        return Hint { "CLICK", "Load target curve from file" };
    if (component == &targetButton)      return Hint { "CLICK | KEY T", "Show / hide target curve" };
    if (component == &stereoButton)      return Hint { "CLICK", "Stereo metering panel" };
    if (component == &lufsButton)        return Hint { "CLICK", "LUFS loudness meter  |  maximize coach" };
    if (component == &verticalScalePill) return Hint { "CLICK", "Vertical amplitude scale" };
    if (component == &timeDivisionPill)  return Hint { "CLICK", "Time division (musical)" };
    if (component == &spectralButton)    return Hint { "CLICK | KEY C", "Spectral coloring on waveform" };

    // The text is chosen when the pointer enters. If HOLD changes the button's enabled state
    // during the hover, the new text appears at the next enter.
    if (component == &saveButton)
        return saveButton.isEnabled() ? Hint { "CLICK", "Save peak hold as target curve" }
                                      : Hint { "HOLD", "Enable HOLD to capture peaks" };

    return std::nullopt;
}

void FooterBar::mouseEnter (const juce::MouseEvent& event)
{
    if (hintManager == nullptr || event.eventComponent == this)
        return;

    if (const auto hint = hintFor (event.eventComponent))
        hoverHint = hintManager->push (hint->key, hint->text);
}

void FooterBar::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent == this || hintManager == nullptr)
        return;

    hoverHint.reset();
}

// Below 0.5 counts as muted: 0.0 stores 1 and 1.0 stores 0. If several changes fall between two
// timer ticks, the last one wins.
void FooterBar::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Host automation calls this on the audio thread: one atomic store, nothing else.
    const auto muted = newValue < 0.5f ? 1 : 0;

    if (parameterID == ParameterIds::outputPrimaryEnable)
        primaryMuted.store (muted);
    else if (parameterID == ParameterIds::outputSecondaryEnable)
        secondaryMuted.store (muted);
}

void FooterBar::applyStrikeThrough (ToggleButton& button, std::atomic<int>& muted)
{
    // Reading and clearing in one step keeps a value stored in between from being lost. A stored 1
    // is returned once; the next tick gets -1 and leaves the button alone.
    const auto state = muted.exchange (-1);

    if (state >= 0 && button.isStruckThrough() != (state == 1))
    {
        button.setStruckThrough (state == 1);
        button.repaint();
    }
}

void FooterBar::timerCallback()
{
    applyStrikeThrough (channel1Button, primaryMuted);
    applyStrikeThrough (channel2Button, secondaryMuted);
}

void FooterBar::toggleOutputEnable (bool secondary)
{
    auto* output = processor.parameters.getParameter (secondary ? ParameterIds::outputSecondaryEnable
                                                                : ParameterIds::outputPrimaryEnable);

    if (output == nullptr)
        return;

    // One gesture, so that hosts record the change.
    output->beginChangeGesture();
    // getValue is normalised to 0..1, so 0.5 and above counts as on and flips to 0.0. The button
    // is not touched here.
    output->setValueNotifyingHost (output->getValue() >= 0.5f ? 0.0f : 1.0f);
    output->endChangeGesture();
}
