/*
 * Paints two lines of statistics over a translucent box, and a timer started at construction
 * requests the repaints. The figures are read inside paint, so the timer carries no data and a
 * click only has to reset them and repaint. Without a processor a click does nothing and paint
 * shows a message instead.
 */
#include "PerformanceDisplay.h"

#include "PerformanceReadout.h"
#include "engine/TalvenorAudioProcessor.h"
#include "ui/toolkit/Fonts.h"

PerformanceDisplay::PerformanceDisplay()
{
    startTimer (refreshIntervalMs);
}

PerformanceDisplay::~PerformanceDisplay()
{
    stopTimer();
}

void PerformanceDisplay::mouseDown (const juce::MouseEvent&)
{
    if (processor == nullptr)
        return;

    processor->performanceStats.reset();
    repaint();
}

void PerformanceDisplay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000).withAlpha ((juce::uint8) 0xcc));
    g.setColour (juce::Colour (0xff808080));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);

    g.setFont (Fonts::mono (12.0f));

    if (processor == nullptr)
    {
        g.setColour (juce::Colours::white);
        g.drawText ("No processor", getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    // Five pixels of margin on each side; a component narrower than ten gets a width of 0, not a
    // negative one.
    const auto textWidth = juce::jmax (0, getWidth() - 10);
    // Taken once per paint, so each text and its colour come from the same reading.
    const auto readout = PerformanceReadout::of (processor->performanceStats);

    g.setColour (readout.averageTextColour);
    averageLine.draw (g, readout.averageText, juce::Rectangle<int> (5, 5, textWidth, 14), juce::Justification::centredLeft, true);

    g.setColour (readout.cpuTextColour);
    cpuLine.draw (g, readout.cpuText, juce::Rectangle<int> (5, 19, textWidth, 14), juce::Justification::centredLeft, true);
}

void PerformanceDisplay::timerCallback()
{
    repaint();
}
