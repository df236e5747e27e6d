#include "AuditionOverlay.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

#include <cmath>

namespace
{
    constexpr float labelHeight = 16.0f;
    constexpr float labelFontHeight = 12.0f;
}

AuditionOverlay::AuditionOverlay()
    : colour (Theme::textBright)
{
}

void AuditionOverlay::setFrom (float dx, float dy, juce::Rectangle<float> plot, const DisplayRange& range)
{
    const auto width = plot.getWidth();
    const auto height = plot.getHeight();

    // The plot's edges give the range's exact ends.
    frequency = width > 0.0f ? range.xToFrequency (dx, width) : range.minFrequency;

    const auto t = height > 0.0f ? juce::jlimit (0.0f, 1.0f, dy / height) : 0.0f;
    q = (1.0f - t) * 9.5f + 0.5f;

    updateLabel();
    rebuildPath (width, height, range);
}

void AuditionOverlay::begin (juce::Point<float> position, juce::Rectangle<float> plot, const DisplayRange& range)
{
    active = true;
    setFrom (position.x - plot.getX(), position.y - plot.getY(), plot, range);
}

void AuditionOverlay::setFromMouse (juce::Point<float> position, juce::Rectangle<float> plot, const DisplayRange& range)
{
    if (! active)
        return;

    setFrom (juce::jlimit (0.0f, juce::jmax (0.0f, plot.getWidth()), position.x - plot.getX()),
             juce::jlimit (0.0f, juce::jmax (0.0f, plot.getHeight()), position.y - plot.getY()),
             plot, range);
}

void AuditionOverlay::reset()
{
    active = false;
    responsePath.clear();
}

void AuditionOverlay::updateLabel()
{
    label = frequency >= 1000.0f ? juce::String (frequency / 1000.0f, 1) + " kHz"
                                 : juce::String ((int) frequency) + " Hz";

    labelWidth = (int) std::ceil (compat::getStringWidth (Fonts::monoBold (labelFontHeight), label)) + 8;
}

float AuditionOverlay::responseDb (float f) const noexcept
{
    const auto ratio = f / frequency - frequency / f;
    return -20.0f * std::log10 (1.0f + q * q * ratio * ratio);
}

void AuditionOverlay::rebuildPath (float width, float height, const DisplayRange& range)
{
    responsePath.clear();
    responsePath.preallocateSpace (3 * (numPoints + 3));
    responsePath.startNewSubPath (0.0f, height);

    const auto logLow = std::log2 (range.minFrequency);
    const auto logSpan = std::log2 (range.maxFrequency) - logLow;

    for (int i = 0; i < numPoints; ++i)
    {
        const auto f = std::exp2 ((float) i / (float) (numPoints - 1) * logSpan + logLow);
        const auto x = range.frequencyToX (f, width);
        const auto y = range.levelToY (juce::jmax (responseDb (f), range.minDb), height);
        responsePath.lineTo (x, y);
    }

    responsePath.lineTo (width, height);
    responsePath.closeSubPath();
}

juce::Rectangle<float> AuditionOverlay::labelBounds (juce::Rectangle<float> plot, const DisplayRange& range) const
{
    const auto centreX = plot.getX() + range.frequencyToX (frequency, plot.getWidth());
    const auto zeroDbY = plot.getY() + range.levelToY (0.0f, plot.getHeight());
    return { centreX - (float) labelWidth * 0.5f, zeroDbY - labelHeight - 6.0f, (float) labelWidth, labelHeight };
}

void AuditionOverlay::paint (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayRange& range,
                             juce::Colour labelBoxColour) const
{
    if (! active || responsePath.isEmpty())
        return;

    const auto toPlot = juce::AffineTransform::translation (plot.getX(), plot.getY());
    g.setColour (colour.withAlpha ((juce::uint8) 0x26));
    g.fillPath (responsePath, toPlot);
    g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
    g.strokePath (responsePath, juce::PathStrokeType (1.5f), toPlot);

    const auto box = labelBounds (plot, range);
    g.setColour (labelBoxColour.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (box, 3.0f);

    g.setColour (colour);
    g.setFont (Fonts::monoBold (labelFontHeight));
    g.drawText (label, juce::Rectangle<int> ((int) box.getX(), (int) box.getY(), labelWidth, (int) labelHeight),
                juce::Justification::centred, true);
}
