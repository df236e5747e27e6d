#include "ReferenceLine.h"

std::array<ReferenceLine, ReferenceLine::numRows> ReferenceLine::defaultRows()
{
    return { { { 0.0f, 0.0f, juce::Colour (0xff888888), "Flat", false },
               { -3.0f, 0.0f, juce::Colour (0xff44aa88), "Pink", false },
               { -4.5f, 0.0f, juce::Colour (0xff8844aa), "Beige", false },
               { -6.0f, 0.0f, juce::Colour (0xffaa4444), "Brown", false } } };
}
