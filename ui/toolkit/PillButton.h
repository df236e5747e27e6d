#pragma once

#include "KeptFills.h"
#include "TintedIcon.h"

// A rounded button showing an SVG icon or its text, tinted with an accent colour. Clicking
// toggles its state; owners react through onClick. [message thread]
class PillButton : public juce::Button
{
public:
    PillButton (const juce::String& name, juce::Colour accent, float fontHeight);
    ~PillButton() override;

    void setIcon (const juce::String& svgText);
    bool hasIcon() const noexcept { return ! icon.isEmpty(); }

    juce::Colour accentColour;
    float fontHeight;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    void drawLabel (juce::Graphics&, juce::Colour colour);

    TintedIcon icon;
    KeptFills shapes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillButton)
};
