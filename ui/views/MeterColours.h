#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed colours of meter readings, the same in every theme.
namespace MeterColours
{
    inline const juce::Colour red { 0xffcc4444 };
    inline const juce::Colour orange { 0xffd9881f };
    inline const juce::Colour green { 0xff2ea862 };
}
