/*
 * Abstract setter and getter pairs for a primary and a secondary colour and the same two of the
 * reference, so that code which edits or reads them needs only this interface, not the class
 * behind it.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The four trace colours of the spectrum analyser.
class IColorSettings
{
public:
    virtual ~IColorSettings() = default;

    virtual void setPrimaryColour (juce::Colour colour) = 0;
    virtual void setSecondaryColour (juce::Colour colour) = 0;
    virtual void setReferencePrimaryColour (juce::Colour colour) = 0;
    virtual void setReferenceSecondaryColour (juce::Colour colour) = 0;
    virtual juce::Colour getPrimaryColour() const = 0;
    virtual juce::Colour getSecondaryColour() const = 0;
    virtual juce::Colour getReferencePrimaryColour() const = 0;
    virtual juce::Colour getReferenceSecondaryColour() const = 0;
};
