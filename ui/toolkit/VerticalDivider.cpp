#include "VerticalDivider.h"

#include "Theme.h"

VerticalDivider::VerticalDivider (float vertical, float horizontal)
    : verticalInset (vertical), horizontalInset (horizontal)
{
}

void VerticalDivider::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto area = juce::Rectangle<float> (bounds.getX() + horizontalInset, bounds.getY() + verticalInset,
                                              juce::jmax (0.0f, bounds.getWidth() - 2.0f * horizontalInset),
                                              juce::jmax (0.0f, bounds.getHeight() - 2.0f * verticalInset));

    if (area.getY() >= area.getBottom())
        return;

    g.setColour (Theme::border);
    g.drawVerticalLine ((int) area.getCentreX(), area.getY(), area.getBottom());
}
