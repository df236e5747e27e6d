#pragma once

#include "EditorLayout.h"
#include "EditorServices.h"
#include "FooterBar.h"
#include "HeaderBar.h"
#include "CalibrationPanel.h"
#include "HintBar.h"
#include "PreferencePanel.h"
#include "UIController.h"
#include "services/PresetManager.h"
#include "services/UpdateChecker.h"
#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/PanelBackdrop.h"
#include "ui/toolkit/PanelDivider.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/PerformanceDisplay.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/StereoMeteringPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TalvenorAudioProcessor;

// The plug-in's window: the views with the metering column beside them, the bars, the
// overlays, the display state kept in the processor and the window layout kept in the
// settings file. [message thread]
class TalvenorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::KeyListener,
                                     private juce::Timer
{
public:
    explicit TalvenorAudioProcessorEditor (TalvenorAudioProcessor& owner, EditorServices services = {});
    ~TalvenorAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originator) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originator) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    // The display state: the nine values the editor keeps in the processor's "Display" tree.
    void applyDisplayState (const juce::ValueTree& state);
    juce::ValueTree captureDisplayState() const;

    // Handlers of the children.
    void setViewMode (int mode);
    void trackChannelModeChange (int mode);
    void onReferenceClicked();
    void onStereoClicked();
    void onLufsClicked();
    void onMeteringDividerDragged (int step);
    void onSpectrumFullscreen (bool on);
    void onAuditionFrequency (bool active, float frequencyHz, float q);
    void onAuditionBand (bool active, float frequencyHz, float q);
    void refreshTheme();
    void syncOscilloscopeColours();
    void onSidechainAvailabilityChanged (bool available);

    // Presets, the help menu and the update check (EditorPresets.cpp, EditorHelp.cpp).
    void onPresetParametersLoaded();
    void trackPresetLoaded (const juce::String& name);
    void showSavePresetDialog();
    void savePresetDialogFinished (const juce::String& name);
    void showAboutBox();
    void openDownloadPage();
    void openManual();
    void onUpdateCheckResult (const juce::String& latestVersion, bool updateAvailable);
    void togglePreferencePanel();
    void toggleCalibrationPanel();

    // The hint bar's four analyser pills (EditorHintPills.cpp). Each handler takes the
    // pill's index, sets the analyser and keeps the choice in the settings file.
    void syncHintBarPills();
    void onFftPillChanged (int index);
    void onOverlapPillChanged (int index);
    void onDecayPillChanged (int index);
    void onSlopePillChanged (int index);

    // The cycle shortcuts: each pill moves to its next entry (wrapping) and runs its handler.
    void advanceFftPill();
    void advanceOverlapPill();
    void advanceDecayPill();
    void advanceSlopePill();

    // What tests and the shortcut actions read.
    int getViewMode() const noexcept               { return viewMode; }
    bool isStereoPanelVisible() const noexcept     { return stereoPanelVisible; }
    bool isLufsPanelVisible() const noexcept       { return lufsPanelVisible; }
    int getMeteringPanelWidth() const noexcept     { return meteringPanelWidth; }
    bool isFullscreen() const noexcept             { return fullscreen; }
    void setFullscreen (bool on);
    FooterBar& getFooterBar() noexcept             { return footerBar; }
    SpectrumAnalyzer& getSpectrumAnalyzer() noexcept      { return spectrumAnalyzer; }
    OscilloscopeView& getOscilloscope() noexcept          { return oscilloscope; }
    StereoMeteringPanel& getStereoPanel() noexcept        { return stereoPanel; }
    LufsMeterPanel& getLufsPanel() noexcept               { return lufsPanel; }
    PerformanceDisplay& getPerformanceDisplay() noexcept  { return performanceDisplay; }
    HintManager& getHintManager() noexcept         { return hintManager; }
    HintBar& getHintBar() noexcept                 { return hintBar; }
    HeaderBar* getHeaderBar() noexcept             { return headerBar.get(); }
    PreferencePanel* getPreferencePanel() noexcept { return preferencePanel.get(); }
    CalibrationPanel* getCalibrationPanel() noexcept { return calibrationPanel.get(); }
    PanelBackdrop* getPanelBackdrop() noexcept     { return panelBackdrop.get(); }
    PresetManager& getPresetManager() noexcept     { return presetManager; }
    UIController& getUIController() noexcept       { return uiController; }
    PanelDivider& getMeteringDivider() noexcept    { return meteringDivider; }
    juce::Rectangle<int> getHeaderBarBounds() const noexcept { return headerBarBounds; }
    juce::Rectangle<int> getHintBarBounds() const noexcept   { return hintBarBounds; }

    static constexpr int timerIntervalMs = 200;

private:
    // Construction and destruction (TalvenorAudioProcessorEditor.cpp)
    void registerSinks();
    void unregisterSinks();
    void installCallbacks();

    // Header bar, preset manager and update check (EditorPresets.cpp, EditorHelp.cpp)
    void buildHeaderBar();
    void connectPresetManager();
    void connectHeaderBar();
    void startUpdateCheck();
    void openPage (const juce::String& address);
    void advanceHintBarPill (DropdownPill& pill, int count, void (TalvenorAudioProcessorEditor::*handler) (int));

    // Settings file (EditorSettings.cpp)
    void loadAnalyzerSettings();
    void loadMeteringColumn();
    void loadWindowSize();
    void saveWindowSettings();

    // Panels (EditorPanels.cpp): true when Escape closed an open panel.
    bool cancelOpenPanel();
    void closePreferencePanel();
    void closeCalibrationPanel();
    void showPanel (juce::Component& panel, std::function<void()> dismiss);

    // Layout (EditorLayoutApply.cpp)
    void applyLayout (const EditorLayout&);
    void meteringToggleClicked (bool stereo);

    // Timer (EditorTimer.cpp)
    void timerCallback() override;

    // Keys (EditorKeys.cpp)
    void installShortcuts();

    // What the shortcuts do (EditorActions.cpp)
    UIController::Callbacks makeShortcutCallbacks();
    UIController::PillState getPillState() const;
    void applyReference (bool on);
    void setReference (bool on);
    void setFrozen (bool on);
    void toggleGhost();
    void toggleHold();
    void cycleChannelMode();
    void toggleTarget();
    void togglePerformance();
    void toggleViewMode();
    void toggleSpectralColour();
    void toggleSplitView();

    TalvenorAudioProcessor& audioProcessor;
    UIController uiController;
    TalvenorLookAndFeel lookAndFeel;
    SpectrumAnalyzer spectrumAnalyzer;
    OscilloscopeView oscilloscope;
    int viewMode = 0;
    StereoMeteringPanel stereoPanel;
    bool stereoPanelVisible = false;
    LufsMeterPanel lufsPanel;
    bool lufsPanelVisible = false;
    int meteringPanelWidth = 180;
    PresetManager presetManager;
    std::unique_ptr<HeaderBar> headerBar;
    std::unique_ptr<UpdateChecker> updateChecker;
    FooterBar footerBar;
    HintManager hintManager;
    HintBar hintBar;
    std::unique_ptr<PreferencePanel> preferencePanel;
    std::unique_ptr<CalibrationPanel> calibrationPanel;
    std::unique_ptr<PanelBackdrop> panelBackdrop;
    PanelDivider meteringDivider;
    PerformanceDisplay performanceDisplay;
    bool performanceVisible = false;
    bool fullscreen = false;

    juce::Rectangle<int> headerBarBounds, hintBarBounds;
    const EditorServices services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvenorAudioProcessorEditor)
};
