#include "engine/TalvenorAudioProcessor.h"
#include "services/AnalyticsManager.h"
#include "services/BuildSettings.h"
#include "services/Settings.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// The processor as every test build makes it: no network settings, so no reports at all,
// whatever the user agreed to.
TEST (ProcessorUsageReports, ABuildWithoutNetworkSettingsSendsNothingEvenWithConsent)
{
    ASSERT_EQ (BuildSettings::collectionHost(), "");
    ASSERT_EQ (BuildSettings::measurementId(), "");
    ASSERT_EQ (BuildSettings::apiSecret(), "");
    ASSERT_EQ (BuildSettings::updateSiteBaseUrl(), "");

    const TemporaryHome home;
    Settings::setAnalyticsConsent (true);

    {
        TalvenorAudioProcessor processor;
        ASSERT_NE (processor.analytics, nullptr);
        EXPECT_FALSE (processor.analytics->isThreadRunning());
        EXPECT_FALSE (processor.analytics->isEnabled());

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        processor.analytics->trackEvent (UsageEvent ("view_mode_changed"));
        EXPECT_FALSE (processor.analytics->isThreadRunning());
    }

    EXPECT_EQ (Settings::getAnalyticsClientId(), "");
}
