#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The loudness panel's small round-arrow button; its owner sets onClick. [message thread]
class LufsResetButton : public juce::Button
{
public:
    LufsResetButton();
    ~LufsResetButton() override;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LufsResetButton)
};
