#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The draggable vertical line between the analyser view and the metering column. [message thread]
class PanelDivider : public juce::Component
{
public:
    PanelDivider();
    ~PanelDivider() override;

    // On every drag step: the previous screen x minus the current one (positive leftwards).
    std::function<void (int)> onDrag;

    bool isHovered() const noexcept { return hovered; }
    bool isDragging() const noexcept { return dragging; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int lastScreenX = 0;
    bool hovered = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelDivider)
};
