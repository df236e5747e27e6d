/*
 * Builds the settings controls and ties each to the object it edits. Initial values are read from
 * the settings interfaces, the parameter tree, Theme and Settings, and are put into the controls
 * without notification, so opening the panel does not write anything back through the handlers.
 * After that a control's handler passes its new value on at once; the transient slider does so
 * through an attachment instead. The interfaces and the tree are borrowed, not owned, and have to
 * outlive the panel.
 */
#include "PreferencePanel.h"

#include "engine/ParameterLayout.h"
#include "services/Settings.h"
#include "ui/toolkit/Theme.h"

// Construction: the snapshot first, then every control with its range, text and handler.

namespace
{
    void setUpLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredRight);
    }

    void setUpSlider (juce::Slider& slider, double minimum, double maximum, double step,
                      const juce::String& suffix, int boxWidth, int boxHeight)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        // The false leaves the text box editable, so a value can be typed as well as dragged.
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, boxWidth, boxHeight);
        slider.setRange (minimum, maximum, step);
        slider.setTextValueSuffix (suffix);
    }

    // The selection is silent, and callers assign onChange only afterwards, so filling a box
    // cannot fire its handler.
    void setUpBox (juce::ComboBox& box, const juce::StringArray& items, int selectedId, const char* id)
    {
        // Ids start at 1 because a ComboBox uses 0 for no selection. Item i has id i + 1, which
        // the id conversions further down depend on: reordering the items changes what a pick
        // means.
        for (int i = 0; i < items.size(); ++i)
            box.addItem (items[i], i + 1);

        box.setSelectedId (selectedId, juce::dontSendNotification);
        box.setComponentID (id);
    }

    // Indexed by the Tab enum, so a new tab needs its name at the same position here.
    const char* const tabNames[] { "Look", "Spectrum", "Ref Lines", "System", "Keys" };
    // In the order of the getter and setter tables in setUpTraceSwatches.
    const char* const swatchLabels[] { "Prim", "Sec", "Ref P", "Ref S" };
    // Indexed by reference row; each text names the slope of the line that the toggle in that row
    // controls.
    const char* const referenceToggleTexts[] { "0", "+3", "+4.5", "+6" };
}

// The scope may be null, and then only the stored split setting is used. The tree comes as a
// reference, so the pointer kept to it is not null. The three public callbacks are still empty
// while this runs, since the owner can assign them only once the panel exists.
PreferencePanel::PreferencePanel (ISpectrumDisplaySettings& displaySettings, IColorSettings& colours,
                                  IFftSettings& fft, IReferenceLineSettings& referenceLines,
                                  juce::AudioProcessorValueTreeState& parameterTree,
                                  IOscilloscopeControls* scope, std::function<void()> themeChanged)
    : display (displaySettings),
      colourSettings (colours),
      fftSettings (fft),
      lineSettings (referenceLines),
      parameters (&parameterTree),
      scopeControls (scope),
      keyCodes (UIController::getDefaultKeyCodes()),
      onThemeChanged (std::move (themeChanged))
{
    setOpaque (true);

    // The snapshot is taken before any control exists. The requested lowest frequency is
    // kept, so that putting it back does not move the range (the effective one is limited
    // by the bin width).
    snapshot.minDb = display.getMinDb();
    snapshot.maxDb = display.getMaxDb();
    snapshot.minFrequency = display.getRequestedMinFrequency();
    snapshot.maxFrequency = display.getMaxFrequency();
    snapshot.primaryColour = colourSettings.getPrimaryColour();
    snapshot.secondaryColour = colourSettings.getSecondaryColour();
    snapshot.referencePrimaryColour = colourSettings.getReferencePrimaryColour();
    snapshot.referenceSecondaryColour = colourSettings.getReferenceSecondaryColour();
    snapshot.smoothingMode = fftSettings.getSmoothingMode();
    snapshot.theme = Theme::current;

    // The raw value is the real one, not normalised to 0..1, so it can go straight into the
    // slider. The set-up calls below read this field and splitView, which is one reason the
    // snapshot has to come first.
    if (auto* length = parameters->getRawParameterValue (ParameterIds::transientLength))
        snapshot.transientLengthMs = length->load();

    snapshot.solidFill = display.isSolidFill();
    // With no scope to ask, the stored setting stands in for the live state.
    snapshot.splitView = scopeControls != nullptr ? scopeControls->isSplitView() : Settings::getSplitView();

    const auto defaults = ReferenceLine::defaultRows();

    // The slope is taken from the default rows, while the on state, anchor, colour and label are
    // the live ones.
    for (int i = 0; i < ReferenceLine::numRows; ++i)
    {
        auto& line = snapshot.referenceLines[(size_t) i];
        line.slope = defaults[(size_t) i].slope;
        line.enabled = lineSettings.isReferenceLineEnabled (i);
        line.anchorDb = lineSettings.getReferenceLineAnchorDb (i);
        line.colour = lineSettings.getReferenceLineColour (i);
        line.label = lineSettings.getReferenceLineLabel (i);
    }

    setUpRangeControls();
    setUpTraceSwatches();
    setUpSmoothTransientAndTheme();
    setUpSystemBoxesAndToggles();
    setUpReferenceRows();
    setUpKeyRows();
    setUpButtons();

    // Every control was made visible as it was added, so the tabs are sorted out only after the
    // last set-up call; a control added later would need this call again.
    updateTabVisibility();
    applyThemeColours();
}

// A captureIndex of -1 means no capture is pending here, and the controller's callback is then
// left as it is.
PreferencePanel::~PreferencePanel()
{
    // The controller's capture refers to this panel.
    if (uiController != nullptr && captureIndex >= 0)
        uiController->keyCapture = nullptr;
}

// Each slider gets its range before its value, because a slider limits the value to the range it
// has at that moment. Handlers come last, and the two sliders of a pair share one, as the display
// takes both ends together.
void PreferencePanel::setUpRangeControls()
{
    setUpSlider (minDbSlider, -120.0, -12.0, 1.0, {}, 90, 24);
    setUpSlider (maxDbSlider, -24.0, 12.0, 1.0, {}, 90, 24);
    minDbSlider.setValue (display.getMinDb(), juce::dontSendNotification);
    maxDbSlider.setValue (display.getMaxDb(), juce::dontSendNotification);
    minDbSlider.onValueChange = [this] { rangeChanged(); };
    maxDbSlider.onValueChange = [this] { rangeChanged(); };
    minDbSlider.setComponentID ("minDb");
    maxDbSlider.setComponentID ("maxDb");
    addAndMakeVisible (minDbSlider);
    addAndMakeVisible (maxDbSlider);
    setUpLabel (minDbLabel, "Min dB");
    setUpLabel (maxDbLabel, "Max dB");
    addAndMakeVisible (minDbLabel);
    addAndMakeVisible (maxDbLabel);

    // The two ranges cannot meet: the highest minimum, 200 Hz, is far below the lowest maximum,
    // 5000 Hz.
    setUpSlider (minHzSlider, 10.0, 200.0, 1.0, " Hz", 90, 24);
    setUpSlider (maxHzSlider, 5000.0, 24000.0, 100.0, " Hz", 90, 24);
    // Moving either slider sends both values, so this one has to hold the requested frequency.
    // With the effective one here, a move of the maximum alone would overwrite the request.
    minHzSlider.setValue (display.getRequestedMinFrequency(), juce::dontSendNotification);
    maxHzSlider.setValue (display.getMaxFrequency(), juce::dontSendNotification);
    minHzSlider.onValueChange = [this] { frequencyRangeChanged(); };
    maxHzSlider.onValueChange = [this] { frequencyRangeChanged(); };
    minHzSlider.setComponentID ("minHz");
    maxHzSlider.setComponentID ("maxHz");
    addAndMakeVisible (minHzSlider);
    addAndMakeVisible (maxHzSlider);
    setUpLabel (minHzLabel, "Min Hz");
    setUpLabel (maxHzLabel, "Max Hz");
    addAndMakeVisible (minHzLabel);
    addAndMakeVisible (maxHzLabel);
}

void PreferencePanel::setUpTraceSwatches()
{
    using Getter = juce::Colour (IColorSettings::*)() const;
    using Setter = void (IColorSettings::*) (juce::Colour);
    // Pointers to members let one loop serve all four colours. Position i picks the label, getter
    // and setter together, so the three tables must keep the same order.
    const Getter getters[] { &IColorSettings::getPrimaryColour, &IColorSettings::getSecondaryColour,
                             &IColorSettings::getReferencePrimaryColour, &IColorSettings::getReferenceSecondaryColour };
    const Setter setters[] { &IColorSettings::setPrimaryColour, &IColorSettings::setSecondaryColour,
                             &IColorSettings::setReferencePrimaryColour, &IColorSettings::setReferenceSecondaryColour };

    for (size_t i = 0; i < traceSwatches.size(); ++i)
    {
        auto& swatch = traceSwatches[i];
        swatch.label = swatchLabels[i];
        swatch.colour = (colourSettings.*getters[i])();
        // The setter is copied into the lambda because the table is a local that is gone when a
        // colour is picked. onColoursChanged is tested at call time, as it is assigned after
        // construction, and it runs after the new colour has been handed over.
        swatch.onChange = [this, setter = setters[i]] (juce::Colour colour)
        {
            (colourSettings.*setter) (colour);

            if (onColoursChanged)
                onColoursChanged();
        };
        swatch.setComponentID ("colour" + juce::String ((int) i));
        addAndMakeVisible (swatch);
    }

    setUpLabel (coloursLabel, "Colours");
    addAndMakeVisible (coloursLabel);
}

void PreferencePanel::setUpSmoothTransientAndTheme()
{
    setUpBox (smoothBox, { "Off", "1/3 Oct", "1/6 Oct", "1/12 Oct" }, smoothingToId (fftSettings.getSmoothingMode()), "smooth");
    smoothBox.onChange = [this] { fftSettings.setSmoothingMode (idToSmoothing (smoothBox.getSelectedId())); };
    addRow (smoothBox, smoothLabel, "Smooth");

    setUpSlider (transientSlider, 0.1, 10.0, 0.1, " ms", 90, 24);
    transientSlider.setNumDecimalPlacesToDisplay (1);
    transientSlider.setValue (snapshot.transientLengthMs, juce::dontSendNotification);
    transientSlider.setComponentID ("transientLength");
    addAndMakeVisible (transientSlider);
    // From here the attachment carries changes both ways between slider and parameter, which is
    // why no onValueChange is set. It is declared after the slider in the class and so is
    // destroyed before it, as it must be, since it refers to the slider.
    transientAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        *parameters, ParameterIds::transientLength, transientSlider);
    setUpLabel (transientLabel, "Trans Len");
    addAndMakeVisible (transientLabel);

    setUpBox (themeBox, { "Balanced", "Dark", "Light" }, themeToId (Theme::current), "theme");
    themeBox.onChange = [this] { themeChosen(); };
    addRow (themeBox, themeLabel, "Theme");
}

void PreferencePanel::setUpSystemBoxesAndToggles()
{
    // In both Off/On boxes id 1 is Off and id 2 is On, so the handlers store true for id 2 alone.
    setUpBox (analyticsBox, { "Off", "On" }, Settings::getAnalyticsConsent() ? 2 : 1, "analytics");
    analyticsBox.onChange = [this] { Settings::setAnalyticsConsent (analyticsBox.getSelectedId() == 2); };
    addRow (analyticsBox, analyticsLabel, "Analytics");

    setUpBox (shortcutsBox, { "Off", "On" }, Settings::getKeyboardShortcutsEnabled() ? 2 : 1, "shortcuts");
    shortcutsBox.onChange = [this] { Settings::setKeyboardShortcutsEnabled (shortcutsBox.getSelectedId() == 2); };
    addRow (shortcutsBox, shortcutsLabel, "Shortcuts");

    solidFillToggle.setToggleState (display.isSolidFill(), juce::dontSendNotification);
    solidFillToggle.onClick = [this] { display.setSolidFill (solidFillToggle.getToggleState()); };
    solidFillToggle.setComponentID ("solidFill");
    addRow (solidFillToggle, solidFillLabel, "Solid Fill");

    splitScopeToggle.setToggleState (snapshot.splitView, juce::dontSendNotification);
    // The setting is written even when there is no scope, so the choice is kept and the
    // constructor's fallback finds it the next time a panel is built.
    splitScopeToggle.onClick = [this]
    {
        const auto split = splitScopeToggle.getToggleState();

        if (scopeControls != nullptr)
            scopeControls->setSplitView (split);

        Settings::setSplitView (split);
    };
    splitScopeToggle.setComponentID ("splitScope");
    addRow (splitScopeToggle, splitScopeLabel, "Split Scope");
}

// The handlers hold the row number by value and their own control by reference. That works because
// the controls sit in fixed arrays of the panel, where they do not move, and each handler is owned
// by the very control it refers to.
void PreferencePanel::setUpReferenceRows()
{
    for (int i = 0; i < ReferenceLine::numRows; ++i)
    {
        const auto row = (size_t) i;
        const auto suffix = juce::String (i);

        auto& toggle = referenceToggles[row];
        toggle.setButtonText (referenceToggleTexts[row]);
        toggle.setToggleState (lineSettings.isReferenceLineEnabled (i), juce::dontSendNotification);
        toggle.onClick = [this, i, &toggle] { lineSettings.setReferenceLineEnabled (i, toggle.getToggleState()); };
        toggle.setComponentID ("refToggle" + suffix);
        addAndMakeVisible (toggle);

        auto& swatch = referenceSwatches[row];
        swatch.colour = lineSettings.getReferenceLineColour (i);
        swatch.onChange = [this, i] (juce::Colour colour) { lineSettings.setReferenceLineColour (i, colour); };
        swatch.setComponentID ("refColour" + suffix);
        addAndMakeVisible (swatch);

        auto& editor = referenceEditors[row];
        editor.setMultiLine (false);
        editor.setReturnKeyStartsNewLine (false);
        // The false stops the editor from sending a change message, so showing the stored label
        // does not count as an edit.
        editor.setText (lineSettings.getReferenceLineLabel (i), false);
        editor.onTextChange = [this, i, &editor] { lineSettings.setReferenceLineLabel (i, editor.getText()); };
        editor.setComponentID ("refLabel" + suffix);
        addAndMakeVisible (editor);

        auto& slider = referenceSliders[row];
        setUpSlider (slider, -60.0, 12.0, 1.0, "dB", 54, 20);
        slider.setValue (lineSettings.getReferenceLineAnchorDb (i), juce::dontSendNotification);
        slider.onValueChange = [this, i, &slider] { lineSettings.setReferenceLineAnchorDb (i, (float) slider.getValue()); };
        slider.setComponentID ("refAnchor" + suffix);
        addAndMakeVisible (slider);
    }
}

void PreferencePanel::setUpButtons()
{
    for (int i = 0; i < numTabs; ++i)
    {
        auto& pill = tabPills[(size_t) i];
        pill = std::make_unique<PillButton> (tabNames[i], Theme::textMuted, 14.0f);
        // Buttons with the same non-zero group id under one parent exclude each other, so lighting
        // one pill turns the others off. The number itself only has to differ from other groups in
        // this panel.
        pill->setRadioGroupId (42);
        pill->setComponentID ("tab" + juce::String (i));
        pill->onClick = [this, i] { setTab (i); };
        addAndMakeVisible (*pill);
    }

    // Lit silently to match currentTab, which starts at lookTab; setTab is not run, as the
    // constructor updates the visibility itself afterwards.
    tabPills[lookTab]->setToggleState (true, juce::dontSendNotification);

    const auto makeButton = [this] (const char* text, const char* id, std::function<void()> action)
    {
        auto button = std::make_unique<PillButton> (text, Theme::textMuted, 14.0f);
        // These are plain actions, so a click must not leave the button lit as it does a tab pill.
        button->setClickingTogglesState (false);
        button->setComponentID (id);
        button->onClick = std::move (action);
        addAndMakeVisible (*button);
        return button;
    };

    // Save and Cancel end in onClose, where the owner may delete the panel and this button with
    // it. Their handlers therefore do nothing after the call.
    saveButton = makeButton ("Save", "save", [this] { saveAndClose(); });
    cancelButton = makeButton ("Cancel", "cancel", [this] { cancel(); });
    resetButton = makeButton ("Reset", "reset", [this] { resetToDefaults(); });
}

// The Theme box's ids: 1 Balanced, 2 Dark, 3 Light.
int PreferencePanel::themeToId (int theme)     { return theme == Theme::dark ? 2 : theme == Theme::light ? 3 : 1; }
// An id outside 1 to 3, including 0 for no selection, gives the balanced theme.
int PreferencePanel::idToTheme (int id)        { return id == 2 ? Theme::dark : id == 3 ? Theme::light : Theme::balanced; }

// The Smooth box's ids are the modes plus one; anything unknown reads as 1/3 octave.
int PreferencePanel::smoothingToId (int mode)  { return mode >= 0 && mode <= 3 ? mode + 1 : 2; }
// Mode 3 becomes id 4 and comes back as 3. An unknown mode such as 7 becomes id 2 and comes back
// as 1, and so does an empty selection with id 0.
int PreferencePanel::idToSmoothing (int id)    { return id >= 1 && id <= 4 ? id - 1 : 1; }

void PreferencePanel::addRow (juce::Component& control, juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (control);
    setUpLabel (label, text);
    addAndMakeVisible (label);
}

// The index is clamped before it is stored, so a wild one still lands on a real tab: 7 becomes 4,
// the Keys tab, and -1 becomes 0.
void PreferencePanel::setTab (int tab)
{
    currentTab = juce::jlimit (0, numTabs - 1, tab);
    updateTabVisibility();
}

void PreferencePanel::rangeChanged()
{
    display.setDbRange ((float) minDbSlider.getValue(), (float) maxDbSlider.getValue());
}

void PreferencePanel::frequencyRangeChanged()
{
    display.setFrequencyRange ((float) minHzSlider.getValue(), (float) maxHzSlider.getValue());
}

// The order matters: the theme is switched first so that applyThemeColours works from the new one,
// and the owner is told last, when the panel has already been recoloured.
void PreferencePanel::themeChosen()
{
    Theme::setTheme (idToTheme (themeBox.getSelectedId()));
    applyThemeColours();
    repaint();

    if (onThemeChanged)
        onThemeChanged();
}
