#include "ToggleButton.h"

#include "ControlPaint.h"
#include "Fonts.h"
#include "Theme.h"

ToggleButton::ToggleButton (const juce::String& name, juce::Colour accent, float height)
    : juce::Button (name), accentColour (accent), fontHeight (height)
{
    setClickingTogglesState (true);
}

ToggleButton::~ToggleButton() = default;

void ToggleButton::setIcon (const juce::String& svgText)
{
    icon.setFromSvg (svgText);
    repaint();
}

void ToggleButton::setInlineIcon (const juce::String& svgText, float size)
{
    inlineIcon.setFromSvg (svgText);
    inlineIconSize = size;
    repaint();
}

void ToggleButton::setStruckThrough (bool shouldBeStruckThrough)
{
    if (struckThrough == shouldBeStruckThrough)
        return;

    struckThrough = shouldBeStruckThrough;
    repaint();
}

void ToggleButton::setHandlesModifierClicks (bool shouldHandle)
{
    modifierClicksHandled = shouldHandle;
    setClickingTogglesState (! shouldHandle);
}

void ToggleButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (! modifierClicksHandled)
    {
        juce::Button::clicked();
        return;
    }

    if (modifiers.isShiftDown() || modifiers.isAltDown())
    {
        if (onModifierClick != nullptr)
            onModifierClick (modifiers);

        return;
    }

    setToggleState (! getToggleState(), juce::dontSendNotification);

    if (onToggle != nullptr)
        onToggle();
}

void ToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto body = ControlPaint::bodyOf (*this);

    if (highlighted)
        ControlPaint::fillHover (g, body, Theme::buttonBackground);

    auto label = Theme::textDim;
    auto iconColour = Theme::textDim;

    if (! isEnabled())
    {
        label = iconColour = Theme::textDim.withAlpha ((juce::uint8) 0x4c);
    }
    else if (getToggleState())
    {
        label = Theme::text;
        iconColour = accentColour;
    }
    else if (highlighted)
    {
        label = iconColour = Theme::textMuted;
    }

    if (! icon.isEmpty())
    {
        icon.draw (g, { 3.5f, 3.5f, juce::jmax (body.getWidth() - 6.0f, 0.0f), juce::jmax (body.getHeight() - 6.0f, 0.0f) },
                   iconColour);
    }
    else if (! inlineIcon.isEmpty())
    {
        drawInlineIconAndText (g, label, iconColour);
    }
    else
    {
        g.setColour (label);
        g.setFont (Fonts::monoBold (fontHeight));
        keptLabel.draw (g, getButtonText(), body, juce::Justification::centred, true);
    }

    if (struckThrough)
    {
        const auto y = body.getHeight() * 0.5f + 0.5f;
        g.setColour (Theme::textDim.withAlpha ((juce::uint8) 0xd9));
        shapes.drawLine (g, { body.getHeight() * 0.25f + 0.5f, y, body.getWidth() + 0.5f - body.getHeight() * 0.25f, y }, 1.5f);
    }
}

void ToggleButton::drawInlineIconAndText (juce::Graphics& g, juce::Colour labelColour, juce::Colour iconColour)
{
    const auto body = ControlPaint::bodyOf (*this);
    const auto font = Fonts::monoBold (fontHeight);
    const auto textWidth = ControlPaint::glyphWidth (font, getButtonText());
    const auto size = inlineIconSize > 0.0f ? inlineIconSize : body.getHeight() - 6.0f;
    const auto iconX = (body.getWidth() * 0.5f + 0.5f) - 0.5f * (size + 10.0f + textWidth);
    const auto iconY = (body.getHeight() * 0.5f + 0.5f) - 0.5f * size;

    if (getToggleState() && isEnabled())
    {
        const juce::Point<float> centre (iconX + size * 0.5f, iconY + size * 0.5f);
        const auto radius = size * 1.2f;

        g.setGradientFill (juce::ColourGradient (accentColour.withAlpha ((juce::uint8) 0x26), centre,
                                                 accentColour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f),
                                                 true));
        shapes.fillEllipse (g, juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    }

    inlineIcon.draw (g, { iconX, iconY, size, size }, iconColour);

    g.setColour (labelColour);
    g.setFont (font);
    keptLabel.draw (g, getButtonText(), juce::Rectangle<float> (iconX + size + 10.0f, 0.5f, textWidth, body.getHeight()),
                    juce::Justification::centredLeft, true);
}
