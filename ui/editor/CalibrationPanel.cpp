/*
 * Builds the test-signal controls, binds them to the processor's parameters and shows the reading
 * that ExpectedReading works out from type, level and frequency. The parameters hold the state:
 * attachments carry values both ways, and the controls' callbacks refresh the reading and the
 * sweep row. A timer refreshes the reading as well while a sweep is selected. For each bound
 * control the constructor adds the items or style first, then the callback, then the attachment,
 * because an attachment sets its control's value as soon as it is made.
 */
#include "CalibrationPanel.h"

#include "ExpectedReading.h"
#include "engine/ParameterLayout.h"
#include "engine/StringTables.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

namespace
{
    // Zero-based position in the type list, so it has to follow the order of kTestSignalTypes.
    constexpr int sweepTypeIndex = 1;
    constexpr int timerIntervalMs = 100;

    // JUCE reserves item id 0 for "nothing selected", so the text at index 0 gets id 1. The rest
    // of the panel works with indices, not ids.
    void addItems (juce::ComboBox& combo, const juce::StringArray& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            combo.addItem (texts[i], i + 1);
    }
}

CalibrationPanel::CalibrationPanel (Apvts& parametersToUse)
    : parameters (parametersToUse),
      closeButton ("Close", Theme::textMuted, 14.0f)
{
    setOpaque (true);

    addAndMakeVisible (enableToggle);
    enableToggle.setClickingTogglesState (true);
    // The repaint is for the strip along the panel's top edge, which paint() draws from the toggle
    // state; the button redraws only itself.
    enableToggle.onClick = [this]
    {
        updateExpectedReading();
        repaint();
    };
    enableAttachment = attach<Apvts::ButtonAttachment> (ParameterIds::testSignalEnable, enableToggle);

    addAndMakeVisible (typeCombo);
    addItems (typeCombo, kTestSignalTypes);
    // This can already run while the attachment below is being made, before the sliders are set
    // up. The updates at the end of the constructor settle the final state.
    typeCombo.onChange = [this]
    {
        updateSweepEnablement();
        updateExpectedReading();
    };
    // The items must be in the list by now, or the attachment would have no entry to select for
    // the parameter's value.
    typeAttachment = attach<Apvts::ComboBoxAttachment> (ParameterIds::testSignalType, typeCombo);
    setUpRowLabel (typeLabel, "Type");

    addAndMakeVisible (stereoCombo);
    addItems (stereoCombo, kTestSignalStereoModes);
    stereoCombo.onChange = [this] { updateExpectedReading(); };
    stereoAttachment = attach<Apvts::ComboBoxAttachment> (ParameterIds::testSignalStereoMode, stereoCombo);
    setUpRowLabel (stereoLabel, "Stereo");

    setUpSlider (freqSlider, " Hz");
    freqSlider.onValueChange = [this] { updateExpectedReading(); };
    freqAttachment = attach<Apvts::SliderAttachment> (ParameterIds::testSignalFreq, freqSlider);
    setUpRowLabel (freqLabel, "Freq");

    setUpSlider (levelSlider, " dBFS");
    levelSlider.onValueChange = [this] { updateExpectedReading(); };
    levelAttachment = attach<Apvts::SliderAttachment> (ParameterIds::testSignalLevelDb, levelSlider);
    setUpRowLabel (levelLabel, "Level");

    // No callback here: the sweep rate is not an input of the expected reading.
    setUpSlider (sweepSlider, " s/dec");
    sweepAttachment = attach<Apvts::SliderAttachment> (ParameterIds::testSignalSweepRate, sweepSlider);
    setUpRowLabel (sweepLabel, "Sweep");

    // An attachment shows the parameter's own text, seven decimals for a continuous range.
    for (auto* slider : { &freqSlider, &levelSlider, &sweepSlider })
    {
        // Must come after the attach calls, since each slider attachment installs its own text
        // function and would replace this one. updateText() then renews the text already shown: a
        // level of -18 reads -18.0 dBFS.
        slider->textFromValueFunction = [] (double value) { return juce::String (value, 1); };
        slider->updateText();
    }

    addAndMakeVisible (expectedHeading);
    expectedHeading.setText ("Expected meter reading", juce::dontSendNotification);
    expectedHeading.setJustificationType (juce::Justification::centredLeft);

    addAndMakeVisible (expectedValue);
    expectedValue.setJustificationType (juce::Justification::centredLeft);
    expectedValue.setMinimumHorizontalScale (1.0f);

    addAndMakeVisible (closeButton);
    closeButton.onClick = [this]
    {
        // Calling an empty std::function throws, so a panel without an owner's handler ignores the
        // click.
        if (onClose)
            onClose();
    };

    // Run once by hand, because a control without an attachment, or one whose value did not
    // change, has triggered no callback.
    styleControls();
    updateSweepEnablement();
    updateExpectedReading();
    startTimer (timerIntervalMs);
}

CalibrationPanel::~CalibrationPanel()
{
    // The timer is a base class and outlives the members, so it is stopped before the controls its
    // callback reads are destroyed.
    stopTimer();
    hint.reset();
    removeMouseListener (this);

    // Unbound from the parameters before the controls go.
    enableAttachment.reset();
    typeAttachment.reset();
    stereoAttachment.reset();
    freqAttachment.reset();
    levelAttachment.reset();
    sweepAttachment.reset();
}

// Returns null when the parameter does not exist; the destructor's reset() calls accept that. The
// attachment keeps a reference to the control, so it must not outlive it.
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> CalibrationPanel::attach (const char* parameterId, Control& control)
{
    // A parameter missing from the tree leaves its control working on its own.
    if (parameters.getParameter (parameterId) == nullptr)
        return {};

    return std::make_unique<Attachment> (parameters, parameterId, control);
}

void CalibrationPanel::setUpSlider (juce::Slider& slider, const juce::String& suffix)
{
    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 90, 24);
    slider.setTextValueSuffix (suffix);
    slider.setNumDecimalPlacesToDisplay (1);
}

void CalibrationPanel::setUpRowLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
}

void CalibrationPanel::styleControls()
{
    for (auto* label : { &typeLabel, &stereoLabel, &freqLabel, &levelLabel, &sweepLabel })
    {
        label->setFont (Fonts::mono (14.0f));
        // A minimum scale of 1 keeps JUCE from squashing long text sideways.
        label->setMinimumHorizontalScale (1.0f);
        label->setColour (juce::Label::textColourId, Theme::textBright);
    }

    expectedHeading.setFont (Fonts::monoBold (14.0f));
    expectedHeading.setColour (juce::Label::textColourId, Theme::textMuted);

    expectedValue.setFont (Fonts::mono (14.0f));
    expectedValue.setColour (juce::Label::textColourId, Theme::textBright);

    for (auto* combo : { &typeCombo, &stereoCombo })
    {
        combo->setColour (juce::ComboBox::textColourId, Theme::textBright);
        combo->setColour (juce::ComboBox::arrowColourId, Theme::textBright);
        combo->setColour (juce::ComboBox::backgroundColourId, Theme::panel);
        combo->setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    }

    for (auto* slider : { &freqSlider, &levelSlider, &sweepSlider })
    {
        slider->setColour (juce::Slider::textBoxTextColourId, Theme::textBright);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, Theme::panel);
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    }

    enableToggle.setColour (juce::ToggleButton::textColourId, Theme::textBright);
    enableToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (signalOnColour));
}

// With nothing selected the index is -1, which counts as not a sweep and disables the row.
void CalibrationPanel::updateSweepEnablement()
{
    const auto sweep = typeCombo.getSelectedItemIndex() == sweepTypeIndex;
    sweepSlider.setEnabled (sweep);
    sweepLabel.setEnabled (sweep);
}

// Reads the controls rather than the parameters, so it also works for a control that has no
// attachment. The type index is -1 while nothing is selected.
void CalibrationPanel::updateExpectedReading()
{
    expectedValue.setText (ExpectedReading::describe (typeCombo.getSelectedItemIndex(),
                                                      levelSlider.getValue(),
                                                      freqSlider.getValue()),
                           juce::dontSendNotification);
}

void CalibrationPanel::timerCallback()
{
    if (typeCombo.getSelectedItemIndex() == sweepTypeIndex)
        updateExpectedReading();
}

// Passing true makes the panel hear the mouse events of all its nested children; without it,
// entering a slider or a combo box would bring no hint.
void CalibrationPanel::setHintManager (HintManager* manager)
{
    hintManager = manager;
    addMouseListener (this, true);
}

void CalibrationPanel::mouseEnter (const juce::MouseEvent& event)
{
    // Events of the panel's own background also arrive here, with the panel as their component,
    // and give no hint.
    if (hintManager == nullptr || event.eventComponent == this)
        return;

    hint = hintManager->push ("CLICK | DRAG", "Test signal  |  Verify meters read expected levels");
}

void CalibrationPanel::mouseExit (const juce::MouseEvent& event)
{
    if (hintManager == nullptr || event.eventComponent == this)
        return;

    hint = {};
}

void CalibrationPanel::paint (juce::Graphics& g)
{
    // The panel is declared opaque, so JUCE draws nothing behind it and every pixel has to be
    // filled here.
    g.fillAll (Theme::panel);

    g.setColour (Theme::textTitle);
    g.setFont (Fonts::monoBold (14.0f));
    g.drawText ("Calibration", 0, 0, getWidth(), juce::jmin (getHeight(), 30), juce::Justification::centred, true);

    if (enableToggle.getToggleState())
    {
        g.setColour (juce::Colour (signalOnColour));
        g.fillRect (0, 0, getWidth(), 3);
    }
}

// Lays the rows out from top to bottom inside an 8 pixel margin. The cuts add up to 374, so a
// height of 390 shows everything; in a lower panel the last rows shrink to nothing instead of
// getting negative sizes.
void CalibrationPanel::resized()
{
    const auto available = juce::jmax (getWidth() - 16, 0);
    // Up to 8 more pixels are left free on the right: a width of 420 gives 404 available and w
    // 396, so labels take 120 and controls 276. A width of 20 gives 4, then 0.
    const auto w = available - juce::jmin (available, 8);
    const auto labelWidth = juce::jmin (w, 120);
    juce::Rectangle<int> content (8, 8, w, juce::jmax (getHeight() - 16, 0));

    // Each cut takes at most what is left of the height.
    const auto cut = [&content] (int height) { return content.removeFromTop (height); };

    cut (30); // the title, painted
    enableToggle.setBounds (cut (30).withTrimmedLeft (juce::jmin (w, 112)));

    // The order here is the order on screen, and each row uses 34 pixels of height, gap included.
    const std::pair<juce::Label*, juce::Component*> rows[] { { &typeLabel, &typeCombo },
                                                             { &stereoLabel, &stereoCombo },
                                                             { &freqLabel, &freqSlider },
                                                             { &levelLabel, &levelSlider },
                                                             { &sweepLabel, &sweepSlider } };

    for (const auto& [label, control] : rows)
    {
        cut (4);
        auto row = cut (30);
        label->setBounds (row.removeFromLeft (labelWidth));
        control->setBounds (row);
    }

    cut (12);
    expectedHeading.setBounds (cut (30));
    expectedValue.setBounds (cut (60));
    cut (12);
    // Starts at the controls' left edge. labelWidth is never more than w, so the width cannot go
    // negative.
    closeButton.setBounds (cut (30).withTrimmedLeft (labelWidth).withWidth (juce::jmin (w - labelWidth, 74)));
}
