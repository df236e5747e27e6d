#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Flips an on/off parameter as one user gesture: begin, the new value (0 when the
// normalised value is at least 0.5, else 1) notifying the host, end. Nothing happens,
// and false is returned, when the tree has no parameter of that id.
namespace ParameterToggle
{
    bool flip (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);
}
