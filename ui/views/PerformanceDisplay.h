#pragma once

#include "ui/toolkit/KeptText.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TalvenorAudioProcessor;

// A small overlay with the processor's average block time and share of the real-time budget,
// repainted every 100 ms; a click zeroes both. Its colours do not follow the theme.
// [message thread]
class PerformanceDisplay : public juce::Component,
                           public juce::Timer
{
public:
    static constexpr int refreshIntervalMs = 100;

    PerformanceDisplay();
    ~PerformanceDisplay() override;

    // The editor sets its processor after construction and clears it before the processor goes.
    void setProcessor (TalvenorAudioProcessor* newProcessor) noexcept  { processor = newProcessor; }
    TalvenorAudioProcessor* getProcessor() const noexcept             { return processor; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:

    TalvenorAudioProcessor* processor = nullptr;
    KeptText averageLine, cpuLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceDisplay)
};
