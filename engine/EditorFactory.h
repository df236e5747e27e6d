#pragma once

namespace juce { class AudioProcessorEditor; }
class TalvenorAudioProcessor;

// [message thread] The processor's window. Defined with the editor (ui/editor), which the
// engine does not include: the shared-code library links the two.
juce::AudioProcessorEditor* createTalvenorEditor (TalvenorAudioProcessor& processor);
