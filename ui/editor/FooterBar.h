#pragma once

#include "ui/toolkit/DropdownPill.h"
#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/ToggleButton.h"
#include "ui/toolkit/VerticalDivider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <optional>

class TalvenorAudioProcessor;
class ISpectrumControls;
class IOscilloscopeControls;
class IVisualizerControls;

// The control strip along the bottom of the editor: view and channel mode, the channel
// toggles, REF, GHOST, FREEZE, then the spectrum group (HOLD, SAVE, LOAD, TARGET) or the
// oscilloscope group (scale, time division, SPECTRAL), and LUFS and STEREO at the right end.
// Either view may be absent (null); its commands are then dropped. [message thread]
class FooterBar : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener,
                  private juce::Timer
{
public:
    FooterBar (TalvenorAudioProcessor& processor, ISpectrumControls* spectrum, IOscilloscopeControls* scope);
    ~FooterBar() override;

    // Called after the view-mode pill changed, also to the mode already shown.
    std::function<void (int)> onViewModeChanged;
    // Called at the end of every channel-mode change.
    std::function<void (int)> onChannelModeChanged;

    void setDisplayMode (int mode);
    void setChannelMode (int mode);
    void setHintManager (HintManager* manager);
    void updateColours();
    void setSidechainAvailable (bool available);
    void toggleOutputEnable (bool secondary);
    void setReferenceState (bool on);
    void updateModeVisibility();

    int getViewMode() const noexcept { return viewMode; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // [any thread] Notes the new mute state of an output; the bar's timer shows it.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Index of verticalScalePill -> amplitude factor.
    static constexpr float verticalScales[] { 0.5f, 0.75f, 1.0f, 2.0f, 5.0f };
    static constexpr int numVerticalScales = 5;
    static constexpr int numTimeDivisions = 8;
    static constexpr int strikeThroughPollMs = 30;

private:
    TalvenorAudioProcessor& processor;
    ISpectrumControls* spectrumControls;
    IOscilloscopeControls* scopeControls;
    int viewMode = 0;

public:
    DropdownPill viewModePill;
    VerticalDivider divider1;
    DropdownPill channelModePill;
    ToggleButton channel1Button;
    ToggleButton channel2Button;
    VerticalDivider divider2;
    ToggleButton referenceButton;
    ToggleButton ghostButton;
    VerticalDivider divider3;
    ToggleButton freezeButton;
    VerticalDivider divider4;
    ToggleButton holdButton;
    ToggleButton saveButton;
    VerticalDivider divider5;
    ToggleButton loadButton;
    ToggleButton targetButton;
    VerticalDivider divider6;
    DropdownPill verticalScalePill;
    DropdownPill timeDivisionPill;
    ToggleButton spectralButton;
    ToggleButton lufsButton;
    ToggleButton stereoButton;

private:
    void buildModeControls();
    void buildChannelToggles();
    void buildSpectrumGroup();
    void buildScopeGroup();
    void buildChannelToggle (ToggleButton& button, const juce::Identifier& visibleProperty,
                             const juce::String& outputParameter, bool secondary);
    void channelClicked (bool secondary);
    void forEachView (const std::function<void (IVisualizerControls&)>& command);
    std::optional<HintManager::HintContent> hintFor (const juce::Component* component) const;
    void applyStrikeThrough (ToggleButton& button, std::atomic<int>& muted);
    void timerCallback() override;

    HintManager* hintManager = nullptr;
    HintManager::ScopedHint hoverHint;

    // -1 nothing new, 0 unmuted, 1 muted: written by the parameter listener on any thread.
    std::atomic<int> primaryMuted { -1 };
    std::atomic<int> secondaryMuted { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterBar)
};
