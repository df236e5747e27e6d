#pragma once

#include "services/Settings.h"
#include "ui/views/ISpectrumControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The editor's seventeen keyboard actions, a one-shot key capture for learning a new key,
// the sidechain poll and the Ctrl rule (Ctrl pressed with a sidechain present flips the
// reference). It knows no component: everything it does goes through the callback bundle
// that the editor fills. Message thread only.
class UIController
{
public:
    enum Action
    {
        primary = 0,
        secondary,
        reference,
        ghost,
        freeze,
        hold,
        cycleMode,
        cycleSlope,
        cycleDecay,
        cycleOverlap,
        cycleFft,
        fullscreen,
        target,
        performance,
        viewMode,
        spectralColour,
        splitView,
        numActions
    };

    using KeyCodes = std::array<int, numActions>;
    static_assert (std::tuple_size<KeyCodes>::value == std::tuple_size<Settings::KeyRemaps>::value);

    struct PillState
    {
        bool frozen = false;
        bool channel1 = false;
        bool channel2 = false;
        bool reference = false;
        bool stereo = false;
    };

    // Every member may be empty; the controller checks before each call.
    struct Callbacks
    {
        std::function<bool()> isSidechainAvailable;
        std::function<void (bool available)> onSidechainChanged;
        std::function<PillState()> getPillState;
        std::function<void (bool frozen)> setFrozen;
        std::function<void()> toggleChannel1;
        std::function<void()> toggleChannel2;
        std::function<void()> toggleChannel1Output;
        std::function<void()> toggleChannel2Output;
        std::function<void (bool on)> setReference;
        std::function<void()> toggleGhost;
        std::function<void()> toggleHold;
        std::function<void()> toggleFullscreen;
        std::function<void()> cycleChannelMode;
        std::function<void()> cycleSlope;
        std::function<void()> cycleDecay;
        std::function<void()> cycleOverlap;
        std::function<void()> cycleFftSize;
        std::function<void()> toggleTarget;
        std::function<void()> togglePerformance;
        std::function<void()> toggleViewMode;
        std::function<void()> toggleSpectralColour;
        std::function<void()> toggleSplitView;
    };

    UIController();
    ~UIController();

    void setCallbacks (Callbacks newCallbacks);
    void setSpectrumControls (ISpectrumControls* controls);

    // [message thread] True when the key was taken: by a pending capture, or by matching
    // an action's key (even when its callback is missing). Modifiers take no part in the
    // match; Shift only turns the Primary and Secondary actions into output toggles.
    bool handleKeyPress (const juce::KeyPress& key);

    // [message thread] The Ctrl rule: the reference flips once per press of Ctrl while a
    // sidechain is present. True when a key went down while Ctrl is held.
    bool handleModifierKeysChanged (bool keyDown);

    // [message thread] Reports the sidechain state at the first poll, later only changes.
    void pollSidechain();

    // Empty outside 0..16.
    static juce::String getActionName (int index);
    static KeyCodes getDefaultKeyCodes();

    // Read and replaced by the preference panel; codes as ShortcutKeys::normalise gives them.
    KeyCodes keyCodes;

    // When set, the next key press goes to it alone, and it is cleared before it runs.
    std::function<bool (const juce::KeyPress&)> keyCapture;

private:
    void runAction (int index, bool shiftDown);

    ISpectrumControls* spectrumControls = nullptr;
    bool lastSidechainState = false;
    bool sidechainPolled = false;
    bool ctrlWasDown = false;
    Callbacks callbacks;

    JUCE_DECLARE_NON_COPYABLE (UIController)
};
