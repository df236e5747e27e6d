/*
 * Carries the computed layout over to the editor's components. Full-screen changes, divider drags
 * and metering toggles first update the member state and then call resized, which builds an
 * EditorLayout from it and passes that to applyLayout. The two panel flags keep the user's choice
 * through full screen, where the components themselves are hidden.
 */
#include "TalvenorAudioProcessorEditor.h"

// Layout, full screen, the metering column and its two panels.

void TalvenorAudioProcessorEditor::resized()
{
    // Undoes the hiding that applyLayout does in full screen. The flags tell which metering panel
    // comes back; the divider is left to applyLayout.
    if (! fullscreen)
    {
        if (headerBar != nullptr)
            headerBar->setVisible (true);

        footerBar.setVisible (true);

        if (stereoPanelVisible)
            stereoPanel.setVisible (true);

        if (lufsPanelVisible)
            lufsPanel.setVisible (true);
    }

    const auto meteringShown = stereoPanelVisible || lufsPanelVisible;
    applyLayout (EditorLayout ({ getWidth(), getHeight(), fullscreen, meteringShown, meteringPanelWidth }));
}

void TalvenorAudioProcessorEditor::applyLayout (const EditorLayout& layout)
{
    headerBarBounds = layout.headerBar;
    hintBarBounds = layout.hintBar;
    hintBar.setBounds (layout.hintBar);

    if (fullscreen)
    {
        for (auto* part : std::initializer_list<juce::Component*> { headerBar.get(), &footerBar, &stereoPanel, &lufsPanel, &meteringDivider })
            if (part != nullptr)
                part->setVisible (false);

        // Both views get the full area here, while the normal branch places only the one chosen by
        // viewMode; the other keeps its earlier bounds until a layout runs with it selected.
        spectrumAnalyzer.setBounds (layout.view);
        oscilloscope.setBounds (layout.view);
    }
    else
    {
        if (headerBar != nullptr)
            headerBar->setBounds (layout.headerBar);

        footerBar.setBounds (layout.footerBar);
        (viewMode == 0 ? static_cast<juce::Component&> (spectrumAnalyzer) : oscilloscope).setBounds (layout.view);

        if (layout.dividerShown)
        {
            meteringDivider.setBounds (layout.divider);
            (stereoPanelVisible ? static_cast<juce::Component&> (stereoPanel) : lufsPanel).setBounds (layout.meteringPanel);
        }

        meteringDivider.setVisible (layout.dividerShown);
    }

    // The backdrop and the panels exist only while open. showPanel calls resized after adding
    // them, which is how a new panel gets its first bounds.
    if (panelBackdrop != nullptr)
        panelBackdrop->setBounds (layout.backdrop);

    if (preferencePanel != nullptr)
        preferencePanel->setBounds (layout.preferencePanel);

    if (calibrationPanel != nullptr)
        calibrationPanel->setBounds (layout.calibrationPanel);

    performanceDisplay.setBounds (layout.performanceDisplay);
}

// Also sets the analyser's button, which onSpectrumFullscreen leaves alone.
void TalvenorAudioProcessorEditor::setFullscreen (bool on)
{
    fullscreen = on;
    resized();
    spectrumAnalyzer.setFullscreenButtonState (on);
}

void TalvenorAudioProcessorEditor::onSpectrumFullscreen (bool on)
{
    fullscreen = on;
    resized();
}

void TalvenorAudioProcessorEditor::onMeteringDividerDragged (int step)
{
    // A positive step widens the column, up to the limit: from 310, a step of 20 gives 320.
    meteringPanelWidth = juce::jlimit (EditorLayout::minMeteringWidth, EditorLayout::maxMeteringWidth,
                                       meteringPanelWidth + step);
    resized();
}

void TalvenorAudioProcessorEditor::onStereoClicked()
{
    meteringToggleClicked (true);
}

void TalvenorAudioProcessorEditor::onLufsClicked()
{
    meteringToggleClicked (false);
}

void TalvenorAudioProcessorEditor::meteringToggleClicked (bool stereo)
{
    // Showing one panel of the column hides the other.
    auto& shown = stereo ? stereoPanelVisible : lufsPanelVisible;
    auto& other = stereo ? lufsPanelVisible : stereoPanelVisible;
    juce::Component& panel = stereo ? static_cast<juce::Component&> (stereoPanel) : lufsPanel;
    juce::Component& otherPanel = stereo ? static_cast<juce::Component&> (lufsPanel) : stereoPanel;
    auto& otherButton = stereo ? footerBar.lufsButton : footerBar.stereoButton;

    // The button has already changed when this runs, so its state is the request. shown and other
    // are references, so assigning them changes the editor's flags, which resized reads at the
    // end.
    shown = (stereo ? footerBar.stereoButton : footerBar.lufsButton).getToggleState();
    panel.setVisible (shown);

    if (shown && other)
    {
        other = false;
        otherPanel.setVisible (false);
        // Without a notification, so switching the other button off does not count as a click on
        // it.
        otherButton.setToggleState (false, juce::dontSendNotification);
    }

    resized();
}
