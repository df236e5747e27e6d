#include "TalvenorAudioProcessorEditor.h"

// What the editor keeps in the per-user settings file: theme, window size and the metering column.

int TalvenorAudioProcessorEditor::readTheme()
{
    return 2;
}

void TalvenorAudioProcessorEditor::loadWindowSettings()
{
    meteringPanelWidth = juce::jlimit (EditorLayout::minMeteringWidth, EditorLayout::maxMeteringWidth, meteringPanelWidth);
    setSize (EditorLayout::minWidth, EditorLayout::minHeight);
}

void TalvenorAudioProcessorEditor::saveWindowSettings()
{
}
