#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"

// The preference panel over its backdrop: the header's settings pill opens it, and the pill
// again, a click on the backdrop or Escape cancel it.

void TalvenorAudioProcessorEditor::togglePreferencePanel()
{
    if (preferencePanel != nullptr)
    {
        preferencePanel->cancel();
        return;
    }

    preferencePanel = std::make_unique<PreferencePanel> (spectrumAnalyzer, spectrumAnalyzer, spectrumAnalyzer,
                                                         spectrumAnalyzer, audioProcessor.parameters, &oscilloscope,
                                                         [this] { refreshTheme(); });
    preferencePanel->onColoursChanged = [this] { syncOscilloscopeColours(); };
    preferencePanel->loadKeyBindings();
    preferencePanel->onClose = [this] { closePreferencePanel(); };

    panelBackdrop = std::make_unique<PanelBackdrop>();
    panelBackdrop->onDismiss = [this]
    {
        if (preferencePanel != nullptr)
            preferencePanel->cancel();
    };

    addAndMakeVisible (*panelBackdrop);
    addAndMakeVisible (*preferencePanel);
    resized();
}

void TalvenorAudioProcessorEditor::closePreferencePanel()
{
    // Runs as the panel's last step: the panel and then its backdrop go.
    preferencePanel.reset();
    panelBackdrop.reset();
}

bool TalvenorAudioProcessorEditor::cancelOpenPanel()
{
    if (preferencePanel == nullptr)
        return false;

    preferencePanel->cancel();
    return true;
}

void TalvenorAudioProcessorEditor::toggleCalibrationPanel()
{
}
