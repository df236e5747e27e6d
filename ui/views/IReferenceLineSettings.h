#pragma once

#include <juce_graphics/juce_graphics.h>

// The four reference lines (index 0..3); other indices are ignored by setters and give the
// fallback from getters.
class IReferenceLineSettings
{
public:
    virtual ~IReferenceLineSettings() = default;

    virtual void setReferenceLineEnabled (int index, bool enabled) = 0;
    virtual bool isReferenceLineEnabled (int index) const = 0;
    virtual void setReferenceLineAnchorDb (int index, float dbAt1k) = 0;
    virtual float getReferenceLineAnchorDb (int index) const = 0;
    virtual void setReferenceLineColour (int index, juce::Colour colour) = 0;
    virtual juce::Colour getReferenceLineColour (int index) const = 0;
    virtual void setReferenceLineLabel (int index, const juce::String& label) = 0;
    virtual juce::String getReferenceLineLabel (int index) const = 0;
};
