/*
 * Reduces a key press to one code per physical shortcut key, so that bindings can be compared as
 * plain integers.
 */
#include "ShortcutKeys.h"

namespace ShortcutKeys
{
    int normalise (const juce::KeyPress& key)
    {
        const auto code = key.getKeyCode();

        if (code >= 'a' && code <= 'z')
            return code - 'a' + 'A';

        if (key.getModifiers().isShiftDown())
        {
            // US layout: Shift+1 .. Shift+9, Shift+0.
            static constexpr char shiftedDigits[] = "!@#$%^&*()";

            // '#' is at index 2 and gives '3'; ')' at index 9 gives '0'.
            for (int i = 0; i < 10; ++i)
                if (code == shiftedDigits[i])
                    return i == 9 ? '0' : '1' + i;
        }

        return code;
    }
}
