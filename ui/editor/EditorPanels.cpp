#include "TalvenorAudioProcessorEditor.h"

// The preference and calibration panels over their backdrop. Neither panel is built yet:
// the header's settings pill does nothing for now.

void TalvenorAudioProcessorEditor::togglePreferencePanel()
{
}

void TalvenorAudioProcessorEditor::toggleCalibrationPanel()
{
}
