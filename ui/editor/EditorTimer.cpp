#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"

// The 200 ms poll and the key listener.

void TalvenorAudioProcessorEditor::timerCallback()
{
    // The "*" of a modified preset shows within one tick of the change.
    if (headerBar != nullptr)
        headerBar->refreshPresetLabel();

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
