#include "UIController.h"

#include "ShortcutKeys.h"

namespace
{
    struct ActionInfo
    {
        const char* name;
        int defaultKey;
    };

    constexpr ActionInfo actionTable[UIController::numActions] = {
        { "Primary", '1' },
        { "Secondary", '2' },
        { "Reference", 'R' },
        { "Ghost", 'G' },
        { "Freeze", 'Z' },
        { "Hold", 'H' },
        { "Cycle Mode", 9 },   // Tab
        { "Cycle Slope", 'S' },
        { "Cycle Decay", 'D' },
        { "Cycle Overlap", 'O' },
        { "Cycle FFT", 'F' },
        { "Fullscreen", 'W' },
        { "Target", 'T' },
        { "Performance", 'P' },
        { "View Mode", 'V' },
        { "Spectral Color", 'C' },
        { "Split View", 'X' },
    };

    template <typename... Args>
    void callIfSet (const std::function<void (Args...)>& f, Args... args)
    {
        if (f)
            f (args...);
    }
}

UIController::UIController()
    : keyCodes (getDefaultKeyCodes())
{
}

UIController::~UIController() = default;

void UIController::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
}

void UIController::setSpectrumControls (ISpectrumControls* controls)
{
    spectrumControls = controls;
}

juce::String UIController::getActionName (int index)
{
    if (index < 0 || index >= numActions)
        return {};

    return actionTable[index].name;
}

UIController::KeyCodes UIController::getDefaultKeyCodes()
{
    KeyCodes codes {};

    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = actionTable[i].defaultKey;

    return codes;
}

bool UIController::handleKeyPress (const juce::KeyPress& key)
{
    if (keyCapture)
    {
        // Moved out first: the capture may set a new one, or the owner may go away.
        auto capture = std::move (keyCapture);
        keyCapture = nullptr;
        return capture (key);
    }

    const auto code = ShortcutKeys::normalise (key);

    for (int i = 0; i < numActions; ++i)
    {
        if (keyCodes[(size_t) i] == code)
        {
            runAction (i, key.getModifiers().isShiftDown());
            return true;
        }
    }

    return false;
}

void UIController::runAction (int index, bool shiftDown)
{
    switch (index)
    {
        case primary:       callIfSet (shiftDown ? callbacks.toggleChannel1Output : callbacks.toggleChannel1); break;
        case secondary:     callIfSet (shiftDown ? callbacks.toggleChannel2Output : callbacks.toggleChannel2); break;

        case reference:
            if (callbacks.getPillState && callbacks.setReference)
                callbacks.setReference (! callbacks.getPillState().reference);
            break;

        case ghost:         callIfSet (callbacks.toggleGhost); break;

        case freeze:
            if (callbacks.setFrozen && spectrumControls != nullptr)
                callbacks.setFrozen (! spectrumControls->isFrozen());
            break;

        case hold:          callIfSet (callbacks.toggleHold); break;
        case cycleMode:     callIfSet (callbacks.cycleChannelMode); break;
        case cycleSlope:    callIfSet (callbacks.cycleSlope); break;
        case cycleDecay:    callIfSet (callbacks.cycleDecay); break;
        case cycleOverlap:  callIfSet (callbacks.cycleOverlap); break;
        case cycleFft:      callIfSet (callbacks.cycleFftSize); break;
        case fullscreen:    callIfSet (callbacks.toggleFullscreen); break;
        case target:        callIfSet (callbacks.toggleTarget); break;
        case performance:   callIfSet (callbacks.togglePerformance); break;
        case viewMode:      callIfSet (callbacks.toggleViewMode); break;
        case spectralColour: callIfSet (callbacks.toggleSpectralColour); break;
        case splitView:     callIfSet (callbacks.toggleSplitView); break;
        default:            break;
    }
}

bool UIController::handleModifierKeysChanged (bool keyDown)
{
    if (! callbacks.isSidechainAvailable || ! callbacks.setReference)
        return false;

    const auto ctrl = juce::ModifierKeys::currentModifiers.isCtrlDown();
    const auto available = callbacks.isSidechainAvailable();

    if (ctrl && ! ctrlWasDown && available && callbacks.getPillState)
        callbacks.setReference (! callbacks.getPillState().reference);

    ctrlWasDown = ctrl;
    return keyDown && ctrl;
}

void UIController::pollSidechain()
{
    if (! callbacks.isSidechainAvailable)
        return;

    const auto available = callbacks.isSidechainAvailable();

    if (sidechainPolled && available == lastSidechainState)
        return;

    sidechainPolled = true;
    lastSidechainState = available;
    callIfSet (callbacks.onSidechainChanged, available);
}
