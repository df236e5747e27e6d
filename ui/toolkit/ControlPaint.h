#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Painting pieces shared by the pill, toggle and drop-down controls. [message thread]
namespace ControlPaint
{
    // The rounded body (0.5, 0.5, w - 1, h - 1) of a control; sides not below 0.
    juce::Rectangle<float> bodyOf (const juce::Component&);

    constexpr float bodyCorner = 4.0f;

    // The hover ramp: the colour brightened by 0.1 at the top, the same with red, green and
    // blue halved at the bottom of the body.
    void fillHover (juce::Graphics&, juce::Rectangle<float> body, juce::Colour);

    // Width of a single line of text, trailing and leading whitespace not counted.
    float glyphWidth (const juce::Font&, const juce::String& text);
}
