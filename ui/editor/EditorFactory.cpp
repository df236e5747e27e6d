/*
 * Creates the editor on the heap; the caller takes ownership.
 */
#include "engine/EditorFactory.h"

#include "TalvenorAudioProcessorEditor.h"

juce::AudioProcessorEditor* createTalvenorEditor (TalvenorAudioProcessor& processor)
{
    return new TalvenorAudioProcessorEditor (processor);
}
