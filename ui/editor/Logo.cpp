/*
 * Draws a row of bars, a separator and a word, and runs a timer while the bars wave. A click flips
 * the animating flag and starts or stops the timer; each tick advances phase and repaints, and
 * paint turns phase into a vertical offset for each bar. Bar shapes are kept in logo units and
 * multiplied by getScale when drawn.
 */
#include "Logo.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

#include <cmath>

namespace
{
    struct Bar
    {
        float x, y, width, height;
    };

    constexpr Bar bars[Logo::numBars] {
        { 0.0f, 14.0f, 9.0f, 35.0f },
        { 15.0f, 7.0f, 9.0f, 48.0f },
        { 30.0f, 36.0f, 9.0f, 19.0f },
        { 45.0f, 8.0f, 9.0f, 41.0f },
        { 60.0f, 36.0f, 9.0f, 19.0f },
    };

    // In logo units: at 28 pixels high the scale is about 0.467, so clicks count up to x = 102.
    constexpr float markWidth = 220.0f;
}

Logo::Logo() = default;

Logo::~Logo()
{
    stopTimer();
}

juce::Rectangle<float> Logo::barAtRest (int index)
{
    const auto& bar = bars[juce::jlimit (0, numBars - 1, index)];
    return { bar.x, bar.y, bar.width, bar.height };
}

bool Logo::hitTest (int x, int)
{
    // In float: at a header's 28 pixels the integer scale would be 0.
    return x >= 0 && (float) x <= getScale() * markWidth;
}

void Logo::mouseDown (const juce::MouseEvent&)
{
    animating = ! animating;

    if (animating)
    {
        phase = 0.0f;
        startTimer (frameIntervalMs);
    }
    else
    {
        stopTimer();
        // No further tick will come, so this repaint is what puts the bars back at rest.
        repaint();
    }
}

void Logo::timerCallback()
{
    phase += phaseStep;

    // Taking off 100 whole sine periods leaves the wave without a jump and keeps phase small
    // enough for precise float steps.
    if (phase > phaseWrap)
        phase -= phaseWrap;

    repaint();
}

void Logo::paint (juce::Graphics& g)
{
    const auto s = getScale();
    const auto height = (float) getHeight();

    g.setColour (animating ? Theme::accent : Theme::textBright);

    for (int i = 0; i < numBars; ++i)
    {
        const auto& bar = bars[i];
        const auto offset = animating ? std::sin (1.2f * (float) i + phase) * 6.0f * s : 0.0f;
        g.fillRoundedRectangle (s * bar.x, s * bar.y + offset, s * bar.width, s * bar.height, 3.5f * s);
    }

    g.setColour (Theme::textBright.withAlpha ((juce::uint8) 0x26));
    g.fillRect (85.0f * s, 10.0f * s, 2.0f * s, 38.0f * s);

    const auto font = Fonts::monoBold (24.0f);
    const auto x0 = 102.0f * s;
    const juce::String initial ("T");
    // The rest of the word starts one pixel past this measured width.
    const auto initialWidth = compat::getStringWidth (font, initial);

    g.setFont (font);
    g.setColour (Theme::accent);
    initialText.draw (g, initial, juce::Rectangle<float> (x0, 0.0f, initialWidth + 2.0f, height),
                      juce::Justification::centredLeft, false);

    g.setColour (Theme::textBright);
    restText.draw (g, "/Alvenor", juce::Rectangle<float> (x0 + initialWidth + 1.0f, 0.0f, 100.0f, height),
                   juce::Justification::centredLeft, false);
}
