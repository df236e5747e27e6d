#pragma once

#include "KeptText.h"
#include "KeptFills.h"
#include "TintedIcon.h"

// The lit-or-unlit switch: dim when off, bright when on, with an optional icon (over the
// whole button) or inline icon (beside the text), an optional strike-through, and optional
// handling of shift- and alt-clicks apart from plain clicks. [message thread]
class ToggleButton : public juce::Button
{
public:
    ToggleButton (const juce::String& name, juce::Colour accent, float fontHeight);
    ~ToggleButton() override;

    void setIcon (const juce::String& svgText);
    void setInlineIcon (const juce::String& svgText, float size);
    void setStruckThrough (bool shouldBeStruckThrough);
    bool isStruckThrough() const noexcept { return struckThrough; }

    // Called after a plain click has flipped the state, when modifier clicks are handled.
    std::function<void()> onToggle;
    // Called for shift- and alt-clicks, which leave the state alone, when they are handled.
    std::function<void (const juce::ModifierKeys&)> onModifierClick;

    // On: plain clicks flip the state and call onToggle, shift- and alt-clicks call
    // onModifierClick. The framework's own click toggling is off while this is on (it would
    // flip the state a second time) and back on when it is turned off.
    void setHandlesModifierClicks (bool shouldHandle);
    bool handlesModifierClicks() const noexcept { return modifierClicksHandled; }

    juce::Colour accentColour;
    float fontHeight;

protected:
    using juce::Button::clicked;
    void clicked (const juce::ModifierKeys&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    void drawInlineIconAndText (juce::Graphics&, juce::Colour labelColour, juce::Colour iconColour);

    TintedIcon icon, inlineIcon;
    KeptFills shapes;   // the strike-through and the glow behind a lit icon
    KeptText keptLabel;
    float inlineIconSize = 0.0f;
    bool struckThrough = false;
    bool modifierClicksHandled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton)
};
