#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a parameter tree read from outside (a saved state, a preset file) may set.
namespace ParameterStateFilter
{
    // A number, or a text that is a finite number from its first character to its last.
    bool isFiniteNumber (const juce::var& value);

    // A copy of the tree in which every PARAM whose value is not a finite number holds its
    // parameter's current value. Dropping such a PARAM would not do: the parameter tree would
    // recreate it and reset the parameter to its default.
    juce::ValueTree withFiniteValues (juce::AudioProcessorValueTreeState& parameters,
                                      const juce::ValueTree& parameterState);

    // The parameter tree as copyState gives it, with a value in every PARAM. After a state
    // that lacked some PARAM, the tree recreates it with an id only and adds a value once the
    // parameter changes.
    juce::ValueTree copyWithEveryValue (juce::AudioProcessorValueTreeState& parameters);
}
