#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"

// The 200 ms poll.

void TalvenorAudioProcessorEditor::timerCallback()
{
    uiController.pollSidechain();
    oscilloscope.setBpm (audioProcessor.hostBpm.load());
}
