#pragma once

#include "ui/toolkit/KeptText.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The product mark: five level bars, a separator and the word. A click on the mark starts
// a wave through the bars in the accent colour; another click stops it. Everything but the
// word scales with the height. [message thread]
class Logo : public juce::Component,
             public juce::Timer
{
public:
    Logo();
    ~Logo() override;

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

    void timerCallback() override;

    bool isAnimating() const noexcept { return animating; }
    float getPhase() const noexcept { return phase; }

    // Pixels per logo unit: the height is 60 units.
    float getScale() const noexcept { return (float) getHeight() / 60.0f; }

    // Bar i at rest, in logo units.
    static juce::Rectangle<float> barAtRest (int index);

    static constexpr int numBars = 5;
    static constexpr int frameIntervalMs = 16;
    static constexpr float phaseStep = 0.15f;
    static constexpr float phaseWrap = 628.31854f; // 200 pi: whole periods of every bar

private:
    bool animating = false;
    float phase = 0.0f;
    KeptText initialText, restText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
