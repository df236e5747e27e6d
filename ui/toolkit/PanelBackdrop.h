#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An invisible layer behind an open overlay panel; a click on it closes the panel. [message thread]
class PanelBackdrop : public juce::Component
{
public:
    PanelBackdrop();
    ~PanelBackdrop() override;

    std::function<void()> onDismiss;

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelBackdrop)
};
