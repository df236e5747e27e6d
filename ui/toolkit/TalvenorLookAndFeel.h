#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: theme colours on the framework's colour ids, flat buttons,
// tick boxes and sliders, and the monospaced face for every text. [message thread]
class TalvenorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TalvenorLookAndFeel();
    ~TalvenorLookAndFeel() override;

    // Copies the current theme colours into the members and the framework colour ids.
    void applyTheme();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float boxWidth, float boxHeight,
                      bool ticked, bool enabled, bool highlighted, bool down) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float startAngle, float endAngle, juce::Slider&) override;

    juce::Colour backgroundColour { 0x00000000 };
    juce::Colour surfaceColour { 0x00000000 };
    juce::Colour borderColour { 0x00000000 };
    juce::Colour accentColour { 0x00000000 };
    juce::Colour textColour { 0x00000000 };
    juce::Colour dimTextColour { 0x00000000 };
    juce::Colour panelColour { 0x00000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvenorLookAndFeel)
};
