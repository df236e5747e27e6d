#include "TintedIcon.h"

void TintedIcon::setFromSvg (const juce::String& svgText)
{
    const auto xml = juce::XmlDocument::parse (svgText);

    // An unparsable text keeps the old icon, which still carries its last tint.
    if (xml == nullptr)
        return;

    drawable = juce::Drawable::createFromSVG (*xml);
    fills.clear();
    lastColour = juce::Colour (0xff000000);
}

void TintedIcon::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (drawable == nullptr)
        return;

    if (colour != lastColour)
    {
        drawable->replaceColour (lastColour, colour);
        lastColour = colour;
    }

    // drawWithin saves the context's state first and restores it at the end.
    fills.paint (g, [this, area] (juce::Graphics& through)
    {
        drawable->drawWithin (through, area, juce::RectanglePlacement::centred, 1.0f);
    });
}
