#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"

// The 200 ms poll and the key listener.

void TalvenorAudioProcessorEditor::timerCallback()
{
    oscilloscope.setBpm (audioProcessor.hostBpm.load());
}

bool TalvenorAudioProcessorEditor::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

bool TalvenorAudioProcessorEditor::keyStateChanged (bool, juce::Component*)
{
    return false;
}
