#pragma once

#include "UIController.h"
#include "ui/toolkit/PillButton.h"
#include "ui/views/IColorSettings.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"
#include "ui/views/ReferenceLine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <functional>
#include <memory>

// The settings overlay: five tabs of controls that act at once on the spectrum analyser,
// the oscilloscope's split view, the theme, the transient length and three settings-file
// entries, plus the keyboard-shortcut bindings. Save stores and closes, Cancel puts back
// what was in force at opening and closes, Reset stores the factory values and stays open.
// The owner sets the bounds and deletes the panel from onClose. [message thread]
class PreferencePanel : public juce::Component
{
public:
    // What was in force when the panel was built.
    struct Snapshot
    {
        float minDb = 0.0f, maxDb = 0.0f;
        float minFrequency = 0.0f, maxFrequency = 0.0f;
        juce::Colour primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour;
        int smoothingMode = 0;
        int theme = 0;
        float transientLengthMs = 0.0f;
        bool solidFill = false;
        bool splitView = false;
        std::array<ReferenceLine, ReferenceLine::numRows> referenceLines;
    };

    // A colour field; a click opens a colour selector in a call-out that edits it live.
    class ColourSwatch : public juce::Component,
                         public juce::ChangeListener
    {
    public:
        ColourSwatch();
        ~ColourSwatch() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

        // The selector of the open call-out, if any.
        juce::ColourSelector* getSelector() const noexcept { return selector.getComponent(); }

        juce::Colour colour { 0x00000000 };
        juce::String label;
        std::function<void (juce::Colour)> onChange;

    private:
        juce::Component::SafePointer<juce::ColourSelector> selector;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSwatch)
    };

    // A key row's button. It paints with its own colour ids (the editor's look-and-feel
    // paints every text button alike), so the armed row and shared keys show.
    class KeyButton : public juce::TextButton
    {
    public:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    // One row of the Keys tab: the action's name and the button with its key's name.
    struct KeyRow
    {
        juce::Label label;
        KeyButton button;
    };

    enum Tab
    {
        lookTab = 0,
        spectrumTab,
        referenceLinesTab,
        systemTab,
        keysTab,
        numTabs
    };

    static constexpr int numKeyRows = UIController::numActions;
    static constexpr int keyRowsHeight = 574;

    PreferencePanel (ISpectrumDisplaySettings& display, IColorSettings& colours, IFftSettings& fft,
                     IReferenceLineSettings& referenceLines, juce::AudioProcessorValueTreeState& parameters,
                     IOscilloscopeControls* scopeControls, std::function<void()> onThemeChanged);
    ~PreferencePanel() override;

    std::function<void()> onSaved;
    std::function<void()> onClose;
    std::function<void()> onColoursChanged;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Ends a pending key capture, puts back the snapshot, then onClose: the panel may be
    // gone when it returns.
    void cancel();
    // Stores everything, then onSaved and onClose: the panel may be gone when it returns.
    void saveAndClose();
    // Factory values, applied and stored at once; the panel stays open.
    void resetToDefaults();

    void setTab (int tab);
    int getCurrentTab() const noexcept { return currentTab; }
    const Snapshot& getSnapshot() const noexcept { return snapshot; }

    // Keys tab (PreferencePanelKeys.cpp)
    void setUIController (UIController* controller);
    void loadKeyBindings();
    void startKeyCapture (int row);
    bool onKeyCaptured (int row, const juce::KeyPress& key);
    void cancelKeyCapture();
    void highlightDuplicateKeys();
    void commitKeyBindings();
    void resetKeyBindings();
    int getCaptureIndex() const noexcept { return captureIndex; }
    const UIController::KeyCodes& getKeyCodes() const noexcept { return keyCodes; }
    static juce::String getKeyName (int keyCode);

    static constexpr juce::uint32 duplicateKeyColour = 0xffcc5500;
    static constexpr juce::uint32 armedKeyColour = 0xffe8a020;

private:
    // Construction (PreferencePanel.cpp)
    void setUpRangeControls();
    void setUpTraceSwatches();
    void setUpSmoothTransientAndTheme();
    void setUpSystemBoxesAndToggles();
    void setUpReferenceRows();
    void setUpKeyRows();
    void setUpButtons();
    void addRow (juce::Component& control, juce::Label& label, const juce::String& text);
    void rangeChanged();
    void frequencyRangeChanged();
    void themeChosen();
    static int themeToId (int theme);
    static int idToTheme (int id);
    static int smoothingToId (int mode);
    static int idToSmoothing (int id);

    // Save, cancel and reset (PreferencePanelActions.cpp)
    void restoreSnapshot();
    void setTransientLength (float milliseconds);

    // Look (PreferencePanelLayout.cpp)
    void updateTabVisibility();
    void applyThemeColours();
    void layOutKeyRows (juce::Rectangle<int> content);
    juce::Array<juce::Component*> controlsOfTab (int tab);

    ISpectrumDisplaySettings& display;
    IColorSettings& colourSettings;
    IFftSettings& fftSettings;
    IReferenceLineSettings& lineSettings;
    juce::AudioProcessorValueTreeState* parameters;

    Snapshot snapshot;

    juce::Slider minDbSlider, maxDbSlider;
    juce::Label minDbLabel, maxDbLabel;
    juce::Slider minHzSlider, maxHzSlider;
    juce::Label minHzLabel, maxHzLabel;
    std::array<ColourSwatch, 4> traceSwatches;
    juce::Label coloursLabel;
    juce::ComboBox smoothBox;
    juce::Label smoothLabel;
    juce::Slider transientSlider;
    juce::Label transientLabel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transientAttachment;
    juce::ComboBox themeBox;
    juce::Label themeLabel;
    juce::ComboBox analyticsBox;
    juce::Label analyticsLabel;
    juce::ComboBox shortcutsBox;
    juce::Label shortcutsLabel;
    juce::ToggleButton solidFillToggle;
    juce::Label solidFillLabel;
    juce::ToggleButton splitScopeToggle;
    juce::Label splitScopeLabel;
    IOscilloscopeControls* scopeControls;

    std::array<juce::ToggleButton, ReferenceLine::numRows> referenceToggles;
    std::array<ColourSwatch, ReferenceLine::numRows> referenceSwatches;
    std::array<juce::TextEditor, ReferenceLine::numRows> referenceEditors;
    std::array<juce::Slider, ReferenceLine::numRows> referenceSliders;

    int currentTab = lookTab;
    std::array<std::unique_ptr<PillButton>, numTabs> tabPills;

    std::array<KeyRow, numKeyRows> keyRows;
    juce::Component keyRowsContent;
    juce::Viewport keyViewport;
    UIController* uiController = nullptr;
    UIController::KeyCodes keyCodes;
    int captureIndex = -1;

    std::unique_ptr<PillButton> saveButton, cancelButton, resetButton;

    std::function<void()> onThemeChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencePanel)
};
