#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A key press as X11 delivers it through JUCE: letters as lower-case codes (also with Ctrl
// or Alt), upper case with Shift; Shift+digit as the digit's US symbol. code is the key's
// upper-case letter, digit or other JUCE code.
inline juce::KeyPress x11Press (int code, int modifiers = 0)
{
    const bool shift = (modifiers & juce::ModifierKeys::shiftModifier) != 0;

    if (code >= 'A' && code <= 'Z' && ! shift)
        code += 'a' - 'A';

    if (shift && code >= '0' && code <= '9')
        code = ")!@#$%^&*("[code - '0'];

    return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0);
}

// The modifiers as JUCE last saw them (what the Ctrl rule reads), put back afterwards.
struct ScopedModifiers
{
    explicit ScopedModifiers (int flags) : saved (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
    }

    ~ScopedModifiers() { juce::ModifierKeys::currentModifiers = saved; }

    void set (int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags); }

    juce::ModifierKeys saved;
};
