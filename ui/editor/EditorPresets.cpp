#include "TalvenorAudioProcessorEditor.h"

#include "SavePresetDialog.h"
#include "engine/ParameterListener.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "services/AnalyticsManager.h"
#include "ui/toolkit/JuceCompat.h"

// The preset manager and the header bar's preset callbacks.

void TalvenorAudioProcessorEditor::buildHeaderBar()
{
    headerBar = std::make_unique<HeaderBar> ([this] { togglePreferencePanel(); },
                                             [this] { toggleCalibrationPanel(); });
}

void TalvenorAudioProcessorEditor::connectPresetManager()
{
    presetManager.getDisplayState = [this] { return captureDisplayState(); };
    presetManager.onParametersLoaded = [this] { onPresetParametersLoaded(); };

    // Naming the state takes the snapshot of the display state applied so far, so the preset
    // starts unmodified. Without a stored name the state is "Init", also when the user's
    // analyser settings differ from the defaults.
    const auto storedName = audioProcessor.getDisplayProperty (StateIds::presetName);
    presetManager.setCurrentPresetName (storedName.isVoid() ? kInitPresetName : storedName.toString());

    presetManager.applyDisplayState = [this] (const juce::ValueTree& state) { applyDisplayState (state); };
}

void TalvenorAudioProcessorEditor::connectHeaderBar()
{
    headerBar->setPresetManager (&presetManager);
    headerBar->refreshPresetLabel();

    headerBar->onPresetLoaded = [this] (const juce::String& name) { trackPresetLoaded (name); };
    headerBar->onSaveRequested = [this] { showSavePresetDialog(); };
    headerBar->onAbout = [this] { showAboutBox(); };
    headerBar->onUpdate = [this] { openDownloadPage(); };
    headerBar->onManual = [this] { openManual(); };
    headerBar->setSiteAvailable (services.siteHost.isNotEmpty());
}

void TalvenorAudioProcessorEditor::onPresetParametersLoaded()
{
    if (audioProcessor.parameterListener != nullptr)
        audioProcessor.parameterListener->pushAllParameters();
}

void TalvenorAudioProcessorEditor::trackPresetLoaded (const juce::String&)
{
    // Preset names are the user's own text: the event goes out without it.
    if (audioProcessor.analytics != nullptr)
        audioProcessor.analytics->trackEvent (UsageEvent ("preset_loaded"));
}

void TalvenorAudioProcessorEditor::showSavePresetDialog()
{
    // The dialog calls back only while this editor exists.
    SavePresetDialog::show (*this, presetManager.getCurrentPresetName(),
                            [this] (const juce::String& name) { savePresetDialogFinished (name); });
}

void TalvenorAudioProcessorEditor::savePresetDialogFinished (const juce::String& name)
{
    if (name.trim().isEmpty())
        return;

    const auto saved = presetManager.savePreset (name);

    if (headerBar != nullptr)
        headerBar->refreshPresetLabel();

    if (! saved)
    {
        juce::AlertWindow::showAsync (compat::makeOptionsOk (juce::MessageBoxIconType::WarningIcon, "Preset Not Saved",
                                                             "\"" + name.trim() + "\" was not saved. " + presetManager.getLastError(),
                                                             "OK", this),
                                      nullptr);
        return;
    }

    if (audioProcessor.analytics != nullptr)
        audioProcessor.analytics->trackEvent (UsageEvent ("preset_saved"));
}
