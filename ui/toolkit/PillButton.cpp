#include "PillButton.h"

#include "ControlPaint.h"
#include "Fonts.h"
#include "Theme.h"

PillButton::PillButton (const juce::String& name, juce::Colour accent, float height)
    : juce::Button (name), accentColour (accent), fontHeight (height)
{
    setClickingTogglesState (true);
}

PillButton::~PillButton() = default;

void PillButton::setIcon (const juce::String& svgText)
{
    icon.setFromSvg (svgText);
    repaint();
}

void PillButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto body = ControlPaint::bodyOf (*this);
    const auto on = getToggleState();
    const auto fill = on ? accentColour.withAlpha ((juce::uint8) 0x2e) : Theme::buttonBackground;
    auto content = accentColour;

    if (! isEnabled())
    {
        content = accentColour.withAlpha ((juce::uint8) 0x4c);
    }
    else if (highlighted)
    {
        ControlPaint::fillHover (g, body, fill);
    }
    else
    {
        g.setColour (fill);
        shapes.fillRoundedRectangle (g, body, ControlPaint::bodyCorner);
    }

    if (! icon.isEmpty())
    {
        icon.draw (g, { 7.5f, 7.5f, juce::jmax (body.getWidth() - 14.0f, 0.0f), juce::jmax (body.getHeight() - 14.0f, 0.0f) },
                   content);
        return;
    }

    drawLabel (g, on ? Theme::textBright : content);
}

void PillButton::drawLabel (juce::Graphics& g, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.append (getButtonText(), Fonts::monoBold (fontHeight), colour);
    attributed.setJustification (juce::Justification::centred);

    juce::TextLayout layout;
    layout.createLayout (attributed, (float) getWidth());
    layout.draw (g, getLocalBounds().toFloat());
}
