#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The block a host or the standalone shell stores for the plug-in: JUCE's binary XML
// ("VC2!") holding "PluginState" (version 1) with the parameter tree and the "Display" tree.

// [message thread] Writes the block; leaves the destination as it was if the XML cannot be made.
void savePluginState (juce::AudioProcessorValueTreeState& parameters,
                      const juce::ValueTree& display,
                      juce::MemoryBlock& destination);

// [message thread] Restores a block. Returns true when it held the parameter tree. A block
// that is not a "PluginState", is larger than 1 MiB or nests deeper than 8 levels changes
// nothing. A display child (or the older "DisplaySettings") replaces the display tree,
// keeping the display tree's type. A PARAM whose value is not wholly a finite number leaves
// its parameter as it was.
bool loadPluginState (juce::AudioProcessorValueTreeState& parameters,
                      juce::ValueTree& display,
                      const void* data,
                      int sizeInBytes);

// The display tree's "channelMode": 0..2, and 0 (mid/side) for anything else, missing included.
int channelModeOf (const juce::ValueTree& display);
