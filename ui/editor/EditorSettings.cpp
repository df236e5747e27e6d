/*
 * Moves the window size and the metering column between the settings file and the editor's
 * members, limiting loaded sizes to EditorLayout's ranges. Restoring a metering panel sets its
 * flag, its visibility and its footer button together, because later clicks and layouts rely on
 * all three agreeing.
 */
#include "TalvenorAudioProcessorEditor.h"

#include "AnalyzerSettings.h"
#include "services/Settings.h"

// What the editor keeps in the per-user settings file: window size and the metering column.

void TalvenorAudioProcessorEditor::loadAnalyzerSettings()
{
    Settings::loadAnalyzerSettings (spectrumAnalyzer);
}

void TalvenorAudioProcessorEditor::loadMeteringColumn()
{
    // Starts from the current width, which therefore stands if the load writes nothing to it.
    auto width = meteringPanelWidth;
    auto stereoVisible = false;
    Settings::loadMeteringPanel (width, stereoVisible);
    meteringPanelWidth = juce::jlimit (EditorLayout::minMeteringWidth, EditorLayout::maxMeteringWidth, width);

    if (stereoVisible)
    {
        stereoPanelVisible = true;
        stereoPanel.setVisible (true);
        footerBar.stereoButton.setToggleState (true, juce::dontSendNotification);
    }

    // The column holds one panel, so stereo wins if both were stored as visible.
    if (Settings::getLufsVisible() && ! stereoPanelVisible)
    {
        lufsPanelVisible = true;
        lufsPanel.setVisible (true);
        footerBar.lufsButton.setToggleState (true, juce::dontSendNotification);
    }
}

void TalvenorAudioProcessorEditor::loadWindowSize()
{
    const auto [width, height] = Settings::loadEditorSize();
    // A stored 900 x 1500 opens as 1100 x 1200. setSize calls resized when the size changes, so a
    // layout can run from here.
    setSize (juce::jlimit (EditorLayout::minWidth, EditorLayout::maxWidth, width),
             juce::jlimit (EditorLayout::minHeight, EditorLayout::maxHeight, height));
}

void TalvenorAudioProcessorEditor::saveWindowSettings()
{
    Settings::saveEditorSize (getWidth(), getHeight());
    Settings::saveMeteringPanel (meteringPanelWidth, stereoPanelVisible);
    Settings::setLufsVisible (lufsPanelVisible);
}
