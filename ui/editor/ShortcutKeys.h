#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Key codes as the shortcut table stores and compares them. X11 reports letters as
// lower-case codes (also with Ctrl) and Shift+digit as the digit's symbol; every place
// that stores or compares a shortcut key goes through normalise, so 'g', Ctrl+G and
// Shift+G all read as 'G' and Shift+1 reads as '1' with Shift held.
namespace ShortcutKeys
{
    // a-z become A-Z; with Shift held, the US layout's shifted digits (!@#$%^&*()) become
    // their digits; every other code (extended keys included) stays as JUCE gives it.
    int normalise (const juce::KeyPress& key);
}
