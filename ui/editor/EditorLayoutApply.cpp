#include "TalvenorAudioProcessorEditor.h"

// Layout, full screen, the metering column and its two panels.

void TalvenorAudioProcessorEditor::resized()
{
    if (! fullscreen)
        footerBar.setVisible (true);

    const auto meteringShown = stereoPanelVisible || lufsPanelVisible;
    applyLayout (EditorLayout ({ getWidth(), getHeight(), fullscreen, meteringShown, meteringPanelWidth }));
}

void TalvenorAudioProcessorEditor::applyLayout (const EditorLayout& layout)
{
    headerBarBounds = layout.headerBar;
    hintBarBounds = layout.hintBar;

    if (fullscreen)
    {
        footerBar.setVisible (false);
        meteringDivider.setVisible (false);
    }
    else
    {
        footerBar.setBounds (layout.footerBar);

        if (layout.dividerShown)
            meteringDivider.setBounds (layout.divider);

        meteringDivider.setVisible (layout.dividerShown);
    }

    if (panelBackdrop != nullptr)
        panelBackdrop->setBounds (layout.backdrop);
}

void TalvenorAudioProcessorEditor::setFullscreen (bool on)
{
    fullscreen = on;
    resized();
}

void TalvenorAudioProcessorEditor::onSpectrumFullscreen (bool on)
{
    setFullscreen (on);
}

void TalvenorAudioProcessorEditor::onMeteringDividerDragged (int step)
{
    meteringPanelWidth = juce::jlimit (EditorLayout::minMeteringWidth, EditorLayout::maxMeteringWidth,
                                       meteringPanelWidth + step);
    resized();
}

void TalvenorAudioProcessorEditor::onStereoClicked()
{
    stereoPanelVisible = footerBar.stereoButton.getToggleState();

    if (stereoPanelVisible && lufsPanelVisible)
    {
        lufsPanelVisible = false;
        footerBar.lufsButton.setToggleState (false, juce::dontSendNotification);
    }

    resized();
}

void TalvenorAudioProcessorEditor::onLufsClicked()
{
    lufsPanelVisible = footerBar.lufsButton.getToggleState();

    if (lufsPanelVisible && stereoPanelVisible)
    {
        stereoPanelVisible = false;
        footerBar.stereoButton.setToggleState (false, juce::dontSendNotification);
    }

    resized();
}
