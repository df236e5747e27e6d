#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The processor's parameters.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
