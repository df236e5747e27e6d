#pragma once

#include "KeptText.h"
#include "KeptFills.h"
#include "TintedIcon.h"

// Shows the chosen entry of a short list, upper-cased, and opens a pop-up menu of the list
// when clicked. [message thread]
class DropdownPill : public juce::Component
{
public:
    DropdownPill (juce::StringArray items, juce::Colour textColour);
    ~DropdownPill() override;

    // Called with the new index after the user picked an entry, also the one already chosen.
    std::function<void (int)> onIndexChanged;

    // Owners may change it, then repaint.
    juce::Colour textColour;

    // Stores the index as given and repaints; calls nothing.
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }
    const juce::StringArray& getItems() const noexcept { return items; }

    void setIcon (const juce::String& svgText, float size);

    // The selected entry upper-cased; empty when the index lies outside the list.
    juce::String getLabelText() const;

    // One item per entry: id index + 1, the entry's own text, the selected one ticked.
    juce::PopupMenu buildMenu() const;

    // The menu's result: 0 or less when it was dismissed.
    void menuResult (int result);

    // The millisecond counter that paces re-opening; the framework's unless replaced.
    void setClock (std::function<juce::uint32()> newClock);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // A mouse-up this soon after the menu closed is the end of the click that closed it.
    static constexpr juce::uint32 reopenGuardMs = 200;

private:
    juce::StringArray items;
    int selectedIndex = 0;
    juce::uint32 lastMenuCloseMs = 0;
    bool menuOpen = false;
    TintedIcon icon;
    KeptFills shapes;
    KeptText labelText, chevron;
    float iconSize = 0.0f;
    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownPill)
};
