#pragma once

#include <juce_core/juce_core.h>

// Version texts as the update check reads them from outside.
namespace VersionText
{
    // -1, 0 or 1. Each text is split at every "."; each part reads as C's atoi would
    // (leading white space, a sign, then digits), but saturates at the ends of int.
    // A missing part counts as 0.
    int compare (const juce::String& a, const juce::String& b);

    // The text, trimmed, is 1 to 32 characters of 0-9, A-Z, a-z, '.', '+' and '-'.
    bool isAcceptable (const juce::String& text);
}
