#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>
#include <vector>

// What a pop-up menu shows, item by item; a separator reads as id 0 with no text.
struct MenuEntry
{
    int id;
    juce::String text;
    bool enabled, ticked;

    bool operator== (const MenuEntry& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked;
    }
};

inline std::ostream& operator<< (std::ostream& out, const MenuEntry& e)
{
    return out << "{" << e.id << " \"" << e.text << "\" " << e.enabled << " " << e.ticked << "}";
}

inline const MenuEntry menuSeparator { 0, {}, true, false };

inline std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.isSeparator ? 0 : item.itemID, item.text, item.isEnabled, item.isTicked });
    }

    return entries;
}
