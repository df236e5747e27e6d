#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for calling a component's own mouse handlers, as the framework would.
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, 1, false);
}

// A left click in the middle of the component, with extra modifier keys held.
inline void clickOn (juce::Component& target, juce::ModifierKeys keys = {})
{
    const auto centre = target.getLocalBounds().toFloat().getCentre();
    const auto pressed = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (mouseEventAt (target, centre, pressed));
    target.mouseUp (mouseEventAt (target, centre, pressed));
}
