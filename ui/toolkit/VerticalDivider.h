#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A passive one-pixel separator between groups of controls. [message thread]
class VerticalDivider : public juce::Component
{
public:
    VerticalDivider (float verticalInset = 0.0f, float horizontalInset = 0.0f);

    float verticalInset;
    float horizontalInset;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalDivider)
};
