#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"

// The preference and calibration panels over their backdrop; at most one is open. The
// header's settings pill opens the preference panel; the pill again, a click on the
// backdrop or Escape cancel it. No control opens the calibration panel.

void TalvenorAudioProcessorEditor::togglePreferencePanel()
{
    if (calibrationPanel != nullptr && calibrationPanel->onClose)
        calibrationPanel->onClose();

    if (preferencePanel != nullptr)
    {
        preferencePanel->cancel();
        return;
    }

    preferencePanel = std::make_unique<PreferencePanel> (spectrumAnalyzer, spectrumAnalyzer, spectrumAnalyzer,
                                                         spectrumAnalyzer, audioProcessor.parameters, &oscilloscope,
                                                         [this] { refreshTheme(); });
    preferencePanel->onColoursChanged = [this] { syncOscilloscopeColours(); };
    preferencePanel->setUIController (&uiController);
    preferencePanel->loadKeyBindings();
    preferencePanel->onClose = [this] { closePreferencePanel(); };

    showPanel (*preferencePanel, [this]
    {
        if (preferencePanel != nullptr)
            preferencePanel->cancel();
    });
}

void TalvenorAudioProcessorEditor::toggleCalibrationPanel()
{
    if (preferencePanel != nullptr)
        preferencePanel->cancel();

    if (calibrationPanel != nullptr)
    {
        if (calibrationPanel->onClose)
            calibrationPanel->onClose();

        return;
    }

    calibrationPanel = std::make_unique<CalibrationPanel> (audioProcessor.parameters);
    calibrationPanel->setHintManager (&hintManager);
    calibrationPanel->onClose = [this] { closeCalibrationPanel(); };

    showPanel (*calibrationPanel, [this]
    {
        if (calibrationPanel != nullptr && calibrationPanel->onClose)
            calibrationPanel->onClose();
    });
}

void TalvenorAudioProcessorEditor::showPanel (juce::Component& panel, std::function<void()> dismiss)
{
    panelBackdrop = std::make_unique<PanelBackdrop>();
    panelBackdrop->onDismiss = std::move (dismiss);
    addAndMakeVisible (*panelBackdrop);
    addAndMakeVisible (panel);
    resized();
}

void TalvenorAudioProcessorEditor::closePreferencePanel()
{
    // Runs as the panel's last step: the panel and then its backdrop go.
    preferencePanel.reset();
    panelBackdrop.reset();
}

void TalvenorAudioProcessorEditor::closeCalibrationPanel()
{
    calibrationPanel.reset();
    panelBackdrop.reset();
}

bool TalvenorAudioProcessorEditor::cancelOpenPanel()
{
    if (preferencePanel != nullptr)
    {
        preferencePanel->cancel();
        return true;
    }

    if (calibrationPanel != nullptr && calibrationPanel->onClose)
    {
        calibrationPanel->onClose();
        return true;
    }

    return false;
}
