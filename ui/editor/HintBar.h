#pragma once

#include "ui/toolkit/DropdownPill.h"
#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/KeptText.h"
#include "ui/toolkit/VerticalDivider.h"

#include <array>

// The strip along the bottom of the window: the current hint on the left, the analyser's
// FFT size, overlap, decay and slope pills on the right, each with a caption. [message thread]
class HintBar : public juce::Component
{
public:
    HintBar();
    ~HintBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Repaints only when the key or the text differs from the shown one.
    void setHint (const HintManager::HintContent& content);
    const HintManager::HintContent& getHint() const noexcept { return hint; }

    // The four pills and their dividers together.
    void setControlsVisible (bool visible);

    // Where the hint text goes: from x = 12 up to the leftmost visible caption.
    juce::Rectangle<int> getTextArea() const;

    // Caption areas, right to left: FFT, OVL, DCY, SLP. Empty before the first layout.
    const std::array<juce::Rectangle<int>, 4>& getCaptionAreas() const noexcept { return captionAreas; }

    // Right to left on screen.
    DropdownPill fftPill, overlapPill, decayPill, slopePill;

    // Between FFT and OVL, OVL and DCY, DCY and SLP.
    std::array<VerticalDivider, 3> dividers;

    static constexpr int groupWidth = 116;
    static constexpr int pillWidth = 64;
    static constexpr int pillHeight = 20;
    static constexpr int captionWidth = 28;
    static constexpr int dividerWidth = 12;

private:
    std::array<DropdownPill*, 4> pills();

    HintManager::HintContent hint;
    std::array<juce::Rectangle<int>, 4> captionAreas;
    std::array<KeptText, 4> captionTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HintBar)
};
