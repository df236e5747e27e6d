#pragma once

#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/PillButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The overlay for the calibration test signal: six controls bound to the test-signal
// parameters and the reading the meters and the spectrum should show for the chosen
// signal. The controls keep the theme colours of the moment the panel was built; the
// background and title follow the theme at each paint. [message thread]
class CalibrationPanel : public juce::Component,
                         public juce::Timer
{
public:
    explicit CalibrationPanel (juce::AudioProcessorValueTreeState& parameters);
    ~CalibrationPanel() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Hints go to this manager while the mouse is over any control of the panel.
    void setHintManager (HintManager* manager);

    // Set by the owner: closes the panel. Run by the Close button.
    std::function<void()> onClose;

    static constexpr juce::uint32 signalOnColour = 0xffff5050;

private:
    using Apvts = juce::AudioProcessorValueTreeState;

    void timerCallback() override; // while Sweep is chosen: the reading again
    void styleControls();
    void updateSweepEnablement();
    void updateExpectedReading();
    void setUpSlider (juce::Slider&, const juce::String& suffix);
    void setUpRowLabel (juce::Label&, const juce::String& text);

    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> attach (const char* parameterId, Control& control);

    Apvts& parameters;

public:
    juce::ToggleButton enableToggle { "Test Signal" };
    juce::ComboBox typeCombo;
    juce::Label typeLabel;
    juce::ComboBox stereoCombo;
    juce::Label stereoLabel;
    juce::Slider freqSlider;
    juce::Label freqLabel;
    juce::Slider levelSlider;
    juce::Label levelLabel;
    juce::Slider sweepSlider;
    juce::Label sweepLabel;
    juce::Label expectedHeading;
    juce::Label expectedValue;
    PillButton closeButton;

private:
    // Declared after the controls so that they go first.
    std::unique_ptr<Apvts::ButtonAttachment> enableAttachment;
    std::unique_ptr<Apvts::ComboBoxAttachment> typeAttachment;
    std::unique_ptr<Apvts::ComboBoxAttachment> stereoAttachment;
    std::unique_ptr<Apvts::SliderAttachment> freqAttachment;
    std::unique_ptr<Apvts::SliderAttachment> levelAttachment;
    std::unique_ptr<Apvts::SliderAttachment> sweepAttachment;

    HintManager* hintManager = nullptr;
    HintManager::ScopedHint hint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationPanel)
};
