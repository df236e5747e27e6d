/*
 * Turns a reading into its text and colour. Values without a reading are answered first; the
 * limits are then tested one after another and the first match wins, so the order of the tests
 * matters.
 */
#include "LufsValueRules.h"

#include "ui/toolkit/Theme.h"

juce::String LufsValueRules::formatValue (float value)
{
    // NaN fails the comparison in hasReading too and is shown as "--".
    if (! hasReading (value))
        return "--";

    return juce::String ((double) value, 1);
}

juce::Colour LufsValueRules::loudnessColour (float value)
{
    if (! hasReading (value))
        return Theme::textDim;

    if (value >= -1.0f)
        return MeterColours::red;

    if (value >= -8.0f)
        return MeterColours::orange;

    if (value >= -23.0f)
        return MeterColours::green;

    return Theme::textDim;
}

juce::Colour LufsValueRules::rangeColour (float value)
{
    if (! hasReading (value))
        return Theme::textDim;

    // The limits belong to the better colour: exactly 4 is orange, exactly 8 is green.
    if (value < 4.0f)
        return MeterColours::red;

    if (value < 8.0f)
        return MeterColours::orange;

    return MeterColours::green;
}

juce::Colour LufsValueRules::peakColour (float value)
{
    if (! hasReading (value))
        return Theme::textDim;

    if (value >= 0.0f)
        return MeterColours::red;

    if (value >= -1.0f)
        return MeterColours::orange;

    return MeterColours::green;
}
