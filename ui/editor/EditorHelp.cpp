#include "TalvenorAudioProcessorEditor.h"

#include "ui/toolkit/JuceCompat.h"

// The help menu's About box and web pages, and the daily update check behind its dot.

void TalvenorAudioProcessorEditor::startUpdateCheck()
{
    updateChecker = std::make_unique<UpdateChecker> (ProductInfo::version, services.updateEndpoint);
    updateChecker->onResult = [this] (const juce::String& version, bool available) { onUpdateCheckResult (version, available); };
    updateChecker->checkIfDue();

    // What the last successful check of any instance found, until today's answers.
    headerBar->setUpdateAvailable (updateChecker->isUpdateAvailable(), updateChecker->getLatestKnownVersion());
}

void TalvenorAudioProcessorEditor::onUpdateCheckResult (const juce::String& latestVersion, bool updateAvailable)
{
    if (headerBar != nullptr)
        headerBar->setUpdateAvailable (updateAvailable, latestVersion);
}

void TalvenorAudioProcessorEditor::showAboutBox()
{
    juce::AlertWindow::showAsync (compat::makeOptionsOk (juce::MessageBoxIconType::InfoIcon, "Talvenor",
                                                         ProductInfo::aboutMessage (services.siteHost), "OK", this),
                                  nullptr);
}

void TalvenorAudioProcessorEditor::openDownloadPage()
{
    openPage (ProductInfo::downloadPageAddress (services.siteHost));
}

void TalvenorAudioProcessorEditor::openManual()
{
    openPage (ProductInfo::manualPageAddress (services.siteHost));
}

void TalvenorAudioProcessorEditor::openPage (const juce::String& address)
{
    // A build without the site's host has no page to open.
    if (address.isNotEmpty() && services.openUrl != nullptr)
        services.openUrl (juce::URL (address));
}
