/*
 * Runs a table of key presses through the function that reduces a press to one comparable code.
 * Letters a to z become upper case, the shifted symbols of the digit row become their digits, and
 * other codes pass through unchanged.
 */
#include "ui/editor/ShortcutKeys.h"

#include <gtest/gtest.h>

TEST (ShortcutKeys, NormaliseGivesTheCodeTheShortcutTableStores)
{
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    struct Case
    {
        int code;
        int modifiers;
        int expected;
    };

    // 'a' to 'z' are codes 97 to 122, so '`' at 96 and '{' at 123 pin both ends of the range. A
    // symbol turns into a digit just when Shift is reported: '!' with Shift gives '1', without it
    // '!'.
    const Case cases[] = {
        { 'g', 0, 'G' },
        { 'g', ctrl, 'G' },                         // X11: Ctrl+G arrives as 'g'
        { 'G', shift, 'G' },
        { 'G', 0, 'G' },
        { 'a', alt, 'A' },
        { 'z', 0, 'Z' },
        { '`', 0, '`' },                            // just below 'a'
        { '{', 0, '{' },                            // just above 'z'
        { '!', shift, '1' },
        { '@', shift, '2' },
        { '#', shift, '3' },
        { '$', shift, '4' },
        { '%', shift, '5' },
        { '^', shift, '6' },
        { '&', shift, '7' },
        { '*', shift, '8' },
        { '(', shift, '9' },
        { ')', shift, '0' },
        { '!', shift | ctrl, '1' },
        { '!', 0, '!' },                            // no Shift: the symbol itself
        { '1', 0, '1' },
        { '1', shift, '1' },                        // a layout that gives the digit
        { '~', shift, '~' },
        { juce::KeyPress::tabKey, shift, juce::KeyPress::tabKey },
        { juce::KeyPress::escapeKey, 0, juce::KeyPress::escapeKey },
        { juce::KeyPress::F1Key, shift, juce::KeyPress::F1Key },
        { juce::KeyPress::leftKey, 0, juce::KeyPress::leftKey },
        { 0xe9, 0, 0xe9 },                          // 'é' is no a-z letter
    };

    // The text character is passed as 0, so the result has to come from the code and the
    // modifiers.
    for (const auto& c : cases)
        EXPECT_EQ (ShortcutKeys::normalise (juce::KeyPress (c.code, juce::ModifierKeys (c.modifiers), 0)), c.expected)
            << "code " << c.code << ", modifiers " << c.modifiers;
}
