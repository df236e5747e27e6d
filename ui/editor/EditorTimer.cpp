#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"

// The 200 ms poll.

void TalvenorAudioProcessorEditor::timerCallback()
{
    uiController.pollSidechain();

    // The "*" of a modified preset shows within one tick of the change.
    if (headerBar != nullptr)
        headerBar->refreshPresetLabel();

    oscilloscope.setBpm (audioProcessor.hostBpm.load());
}
