#include "PanelDivider.h"

#include "Theme.h"

PanelDivider::PanelDivider() = default;
PanelDivider::~PanelDivider() = default;

void PanelDivider::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PanelDivider::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PanelDivider::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    lastScreenX = e.getScreenX();
    repaint();
}

void PanelDivider::mouseDrag (const juce::MouseEvent& e)
{
    const auto x = e.getScreenX();

    if (onDrag != nullptr)
        onDrag (lastScreenX - x);

    lastScreenX = x;
}

void PanelDivider::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

void PanelDivider::paint (juce::Graphics& g)
{
    if (getHeight() == 0)
        return;

    g.setColour (hovered || dragging ? Theme::accent.withAlpha ((juce::uint8) 0x73) : Theme::border);
    g.drawVerticalLine (getWidth() / 2, 0.0f, (float) getHeight());
}
