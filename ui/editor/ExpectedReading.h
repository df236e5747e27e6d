#pragma once

#include <juce_core/juce_core.h>

// What the meters and the spectrum should read for a test signal, as two lines of text.
namespace ExpectedReading
{
    // typeIndex is the test-signal type (0 sine to 4 silence); any other gives "".
    juce::String describe (int typeIndex, double levelDb, double frequencyHz);
}
