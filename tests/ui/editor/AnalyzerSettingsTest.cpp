#include "services/Settings.h"
#include "support/FakeSpectrumSettings.h"
#include "support/SettingsFileText.h"
#include "support/SpectrumSettingsText.h"
#include "support/TemporaryHome.h"
#include "ui/editor/AnalyzerSettings.h"
#include "ui/views/SpectrumAnalyzerRig.h"

#include <gtest/gtest.h>

namespace
{
    const char* const analyserKeys[] = {
        "minDb", "maxDb", "minFreq", "maxFreq", "midColour", "sideColour", "refMidColour", "refSideColour",
        "smoothingMode", "fftOrder", "overlapFactor", "curveDecay", "slopeDb", "solidFill",
        "refLine0Enabled", "refLine0AnchorDb", "refLine0Colour", "refLine0Label",
        "refLine1Enabled", "refLine1AnchorDb", "refLine1Colour", "refLine1Label",
        "refLine2Enabled", "refLine2AnchorDb", "refLine2Colour", "refLine2Label",
        "refLine3Enabled", "refLine3AnchorDb", "refLine3Colour", "refLine3Label",
    };

    void changeEverySetting (FakeSpectrumSettings& f)
    {
        f.setDbRange (-90.5f, -6.25f);
        f.setFrequencyRange (31.5f, 16000.0f);
        f.setSolidFill (true);
        f.setPrimaryColour (juce::Colour (0xff00ff00));
        f.setSecondaryColour (juce::Colour (0x80123456));
        f.setReferencePrimaryColour (juce::Colour (0x00abcdef));
        f.setReferenceSecondaryColour (juce::Colour (0xfffedcba));
        f.setFftOrder (11);
        f.setOverlapFactor (8);
        f.setSmoothingMode (3);
        f.setCurveDecay (0.85f);
        f.setSlope (4.5f);

        for (int i = 0; i < 4; ++i)
        {
            f.setReferenceLineEnabled (i, i % 2 == 0);
            f.setReferenceLineAnchorDb (i, -12.3f - (float) i);
            f.setReferenceLineColour (i, juce::Colour (0xff102030u + (juce::uint32) i));
            f.setReferenceLineLabel (i, "Line \"" + juce::String (i) + "\" <&>");
        }
    }


    TEST (AnalyzerSettings, EverySettingSurvivesSavingAndLoadingIntoAFreshAnalyser)
    {
        const TemporaryHome home;
        FakeSpectrumSettings saved;
        changeEverySetting (saved);
        ASSERT_TRUE (Settings::saveAnalyzerSettings (saved));

        {
            const auto file = Settings::open();

            for (const auto* key : analyserKeys)
                EXPECT_TRUE (file->containsKey (key)) << key;
        }

        FakeSpectrumSettings loaded;
        Settings::loadAnalyzerSettings (loaded);
        EXPECT_EQ (describeSpectrumSettings (loaded), describeSpectrumSettings (saved));
    }

    TEST (AnalyzerSettings, NoKeyLeavesTheAnalyserAsItIs)
    {
        const TemporaryHome home;
        FakeSpectrumSettings changed;
        changeEverySetting (changed);
        const auto before = describeSpectrumSettings (changed);

        Settings::loadAnalyzerSettings (changed);
        EXPECT_EQ (describeSpectrumSettings (changed), before);

        ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), { { "uiTheme", "1" } }));
        Settings::loadAnalyzerSettings (changed);
        EXPECT_EQ (describeSpectrumSettings (changed), before);
    }

    TEST (AnalyzerSettings, SinglePrecisionIsStoredWidenedAndColoursAsSignedInts)
    {
        const TemporaryHome home;
        FakeSpectrumSettings saved;
        saved.setCurveDecay (0.95f);
        saved.setPrimaryColour (juce::Colour (0xff00ff00));
        ASSERT_TRUE (Settings::saveAnalyzerSettings (saved));

        EXPECT_EQ (storedSetting ("curveDecay"), "0.949999988079071");
        EXPECT_EQ (storedSetting ("midColour"), "-16711936");

        FakeSpectrumSettings loaded;
        loaded.setCurveDecay (0.0f);
        Settings::loadAnalyzerSettings (loaded);
        EXPECT_EQ (loaded.getCurveDecay(), 0.95f);
        EXPECT_EQ (loaded.getPrimaryColour(), juce::Colour (0xff00ff00));
        EXPECT_EQ (loaded.getPrimaryColour().getAlpha(), 0xff);
    }

    TEST (AnalyzerSettings, TheRequestedLowestFrequencyIsStoredNotTheEffectiveOne)
    {
        const TemporaryHome home;
        FakeSpectrumSettings saved;
        saved.setFrequencyRange (20.0f, 20000.0f);
        saved.binWidthHz = 23.4375f;  // 48 kHz at 2048 points
        ASSERT_EQ (saved.getMinFrequency(), 23.4375f);
        ASSERT_TRUE (Settings::saveAnalyzerSettings (saved));

        FakeSpectrumSettings loaded;
        loaded.setFrequencyRange (100.0f, 1000.0f);
        Settings::loadAnalyzerSettings (loaded);
        EXPECT_EQ (loaded.getRequestedMinFrequency(), 20.0f);
    }

    TEST (AnalyzerSettings, RangesApplyOnlyWithTheirLowerEnd)
    {
        struct Case
        {
            const char* name;
            SettingsValues file;
            float minDb, maxDb, minHz, maxHz;
        };

        // Before loading: -70..3 dB, 20..20000 Hz changed to the values below.
        const Case cases[] = {
            { "minDb alone: up to 3 dB", { { "minDb", "-50" } }, -50.0f, 3.0f, 40.0f, 8000.0f },
            { "maxDb alone: nothing", { { "maxDb", "-10" } }, -80.0f, -20.0f, 40.0f, 8000.0f },
            { "both dB", { { "minDb", "-60" }, { "maxDb", "-1" } }, -60.0f, -1.0f, 40.0f, 8000.0f },
            { "minFreq alone: up to 20 kHz", { { "minFreq", "30" } }, -80.0f, -20.0f, 30.0f, 20000.0f },
            { "maxFreq alone: nothing", { { "maxFreq", "5000" } }, -80.0f, -20.0f, 40.0f, 8000.0f },
            { "both Hz", { { "minFreq", "25" }, { "maxFreq", "12000" } }, -80.0f, -20.0f, 25.0f, 12000.0f },
            { "minDb with a maxDb that is no number", { { "minDb", "-40" }, { "maxDb", "nan" } }, -40.0f, 3.0f, 40.0f, 8000.0f },
        };

        for (const auto& c : cases)
        {
            const TemporaryHome home;
            ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), c.file));

            FakeSpectrumSettings loaded;
            loaded.setDbRange (-80.0f, -20.0f);
            loaded.setFrequencyRange (40.0f, 8000.0f);
            Settings::loadAnalyzerSettings (loaded);

            EXPECT_EQ (loaded.getMinDb(), c.minDb) << c.name;
            EXPECT_EQ (loaded.getMaxDb(), c.maxDb) << c.name;
            EXPECT_EQ (loaded.getRequestedMinFrequency(), c.minHz) << c.name;
            EXPECT_EQ (loaded.getMaxFrequency(), c.maxHz) << c.name;
        }
    }

    void changeEverySetting (SpectrumAnalyzer& a)
    {
        a.setDbRange (-90.5f, -6.25f);
        a.setFrequencyRange (31.5f, 16000.0f);
        a.setSolidFill (true);
        a.setPrimaryColour (juce::Colour (0xff00ff00));
        a.setSecondaryColour (juce::Colour (0x80123456));
        a.setReferencePrimaryColour (juce::Colour (0x00abcdef));
        a.setReferenceSecondaryColour (juce::Colour (0xfffedcba));
        a.setFftOrder (12);
        a.setOverlapFactor (8);
        a.setSmoothingMode (3);
        a.setCurveDecay (0.85f);
        a.setSlope (4.5f);

        for (int i = 0; i < 4; ++i)
        {
            a.setReferenceLineEnabled (i, i % 2 == 0);
            a.setReferenceLineAnchorDb (i, -12.3f - (float) i);
            a.setReferenceLineColour (i, juce::Colour (0xff102030u + (juce::uint32) i));
            a.setReferenceLineLabel (i, "Line \"" + juce::String (i) + "\" <&>");
        }
    }

    TEST (AnalyzerSettings, ARealAnalyserWithEverySettingChangedLoadsBackEqual)
    {
        const TemporaryHome home;
        SpectrumAnalyzerRig saved;
        changeEverySetting (saved.analyzer);
        ASSERT_TRUE (Settings::saveAnalyzerSettings (saved.analyzer));

        SpectrumAnalyzerRig fresh;
        ASSERT_NE (describeSpectrumSettings (fresh.analyzer), describeSpectrumSettings (saved.analyzer));
        Settings::loadAnalyzerSettings (fresh.analyzer);
        EXPECT_EQ (describeSpectrumSettings (fresh.analyzer), describeSpectrumSettings (saved.analyzer));
    }

    TEST (AnalyzerSettings, AnAnalyserThatRanAt2048PointsAsksFor20HzAgain)
    {
        const TemporaryHome home;
        SpectrumAnalyzerRig saved;  // 48 kHz
        saved.analyzer.setFftOrder (11);
        saved.feed (1000.0, -20.0f, -1.0, 0.0f, 8);
        ASSERT_GT (saved.analyzer.getMinFrequency(), 20.0f) << "one bin is 23.4 Hz at 2048 points";
        ASSERT_TRUE (Settings::saveAnalyzerSettings (saved.analyzer));

        SpectrumAnalyzerRig fresh;
        Settings::loadAnalyzerSettings (fresh.analyzer);
        EXPECT_EQ (fresh.analyzer.getRequestedMinFrequency(), 20.0f);

        fresh.analyzer.setFftOrder (13);
        EXPECT_FLOAT_EQ (fresh.analyzer.getMinFrequency(), 20.0f);
    }
}
