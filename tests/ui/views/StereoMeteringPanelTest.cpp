#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/HostLikePrepare.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/MeterColours.h"
#include "ui/views/StereoMeteringPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
    constexpr int blockSize = 512;

    // At the editor's size (180 x 484): the picture at (10, 20, 160, 160), centre (90, 100);
    // the correlation bar at (4, 202, 172, 18) with its centre at x = 90.
    const juce::Rectangle<int> pictureArea (10, 20, 160, 160);
    constexpr int pictureCentreX = 90, pictureCentreY = 100;
    const juce::Rectangle<int> correlationBar (4, 202, 172, 18);
    // The bars of the width section: ten slots of 17.2 px from x = 4, 202 px high from y = 262.
    const juce::Rectangle<int> widthBars (4, 262, 172, 202);

    using Generator = std::function<void (juce::Random&, float& left, float& right)>;

    void sameNoise (juce::Random& random, float& l, float& r)      { l = r = random.nextFloat() - 0.5f; }
    void oppositeNoise (juce::Random& random, float& l, float& r)  { l = random.nextFloat() - 0.5f; r = -l; }
    void silence (juce::Random&, float& l, float& r)               { l = r = 0.0f; }

    // A processor that feeds the panel, as the editor wires them.
    struct Rig
    {
        explicit Rig (double rate = 48000.0)
        {
            panel.setSize (180, 484);
            processor.addAudioDataSink (&panel);
            prepareLikeAHost (processor, rate, blockSize);
        }

        ~Rig() { processor.removeAudioDataSink (&panel); }

        // Blocks through processBlock, one panel tick after each.
        void play (int blocks, const Generator& generate)
        {
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> block (2, blockSize);

            for (int b = 0; b < blocks; ++b)
            {
                for (int i = 0; i < blockSize; ++i)
                    generate (random, *block.getWritePointer (0, i), *block.getWritePointer (1, i));

                processor.processBlock (block, midi);
                panel.timerCallback();
            }
        }

        TalvenorAudioProcessor processor;
        StereoMeteringPanel panel;
        juce::Random random { 17 };
    };

    // Pixels of the picture that carry the dot colour, relative to the picture's centre.
    std::vector<juce::Point<int>> dotsOf (const juce::Image& image)
    {
        std::vector<juce::Point<int>> dots;

        for (int y = pictureArea.getY(); y < pictureArea.getBottom(); ++y)
            for (int x = pictureArea.getX(); x < pictureArea.getRight(); ++x)
                if (coloursNear (image.getPixelAt (x, y), Theme::accent, 40))
                    dots.push_back ({ x - pictureCentreX, y - pictureCentreY });

        return dots;
    }
}

TEST (StereoMeteringPanel, ProcessorFedSignalsDriveTheReadings)
{
    struct Case
    {
        const char* name;
        Generator generate;
        float correlation, width;
        bool dotsVertical, dotsHorizontal;
    };

    const Case cases[] {
        { "left equals right", sameNoise, 1.0f, 0.0f, true, false },
        { "left equals minus right", oppositeNoise, -1.0f, 1.0f, false, true },
        { "silence", silence, 0.0f, 0.0f, true, true },
    };

    const ScopedTheme theme (Theme::dark);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.play (60, c.generate);

        const auto& analysis = rig.panel.getAnalysis();
        EXPECT_NEAR (analysis.getCorrelation(), c.correlation, 1.0e-3f);

        for (auto width : analysis.getWidths())
            EXPECT_NEAR (width, c.width, 1.0e-3f);

        const auto image = snapshotOf (rig.panel);
        const auto dots = dotsOf (image);
        EXPECT_GT (dots.size(), 4u);

        // Width bars: full height under a cap in traceSecondary, or none at all.
        if (c.width > 0.5f)
        {
            for (int b = 0; b < 10; ++b)
                EXPECT_TRUE (coloursNear (image.getPixelAt (4 + juce::roundToInt (17.2f * (float) b) + 8, widthBars.getY()),
                                          Theme::traceSecondary, 4)) << "band " << b;
        }
        else
        {
            EXPECT_EQ (countPixelsNear (image, Theme::background, 2, widthBars), widthBars.getWidth() * widthBars.getHeight());
        }

        for (const auto& d : dots)
        {
            if (c.dotsVertical)
                EXPECT_LE (std::abs (d.x), 1) << d.toString();

            if (c.dotsHorizontal)
                EXPECT_LE (std::abs (d.y), 1) << d.toString();
        }
    }
}

TEST (StereoMeteringPanel, NegativeCorrelationFillsLeftOfCentreInRed)
{
    const ScopedTheme theme (Theme::dark);
    Rig rig;
    rig.play (40, oppositeNoise);
    const auto image = snapshotOf (rig.panel);
    saveSnapshot (image, "stereo-panel-opposite");

    const auto y = correlationBar.getCentreY();
    const auto bg = Theme::background;

    // Strongest next to the reading at the bar's left end, fading to nothing at the centre.
    const auto nearReading = image.getPixelAt (10, y);
    EXPECT_GT (nearReading.getRed(), bg.getRed() + 15);
    EXPECT_GT (nearReading.getRed(), nearReading.getGreen() + 15);
    EXPECT_TRUE (coloursNear (image.getPixelAt (correlationBar.getX(), y), MeterColours::red, 60)) << "indicator line";
    EXPECT_GT (image.getPixelAt (10, y).getRed(), image.getPixelAt (50, y).getRed());

    // Nothing right of the centre but the bar's background.
    for (int x = 150; x < correlationBar.getRight(); ++x)
        EXPECT_EQ (image.getPixelAt (x, y), bg) << x;
}

TEST (StereoMeteringPanel, PositiveCorrelationFillsRightOfCentreInTheAccent)
{
    const ScopedTheme theme (Theme::dark);
    Rig rig;
    rig.play (40, sameNoise);
    const auto image = snapshotOf (rig.panel);
    const auto y = correlationBar.getCentreY();

    EXPECT_GT (image.getPixelAt (correlationBar.getRight() - 6, y).getGreen(), Theme::background.getGreen() + 15);

    for (int x = correlationBar.getX() + 1; x < 30; ++x)
        EXPECT_EQ (image.getPixelAt (x, y), Theme::background) << x;
}

TEST (StereoMeteringPanel, At96kHzTheLowestBandHoldsNoBin)
{
    struct Case
    {
        double rate;
        float band0;
    };

    for (const auto& c : { Case { 44100.0, 1.0f }, Case { 48000.0, 1.0f }, Case { 96000.0, 0.0f } })
    {
        SCOPED_TRACE (c.rate);
        Rig rig (c.rate);
        rig.play (60, oppositeNoise);

        const auto& widths = rig.panel.getAnalysis().getWidths();
        EXPECT_NEAR (widths[0], c.band0, 1.0e-3f);
        EXPECT_NEAR (widths[1], 1.0f, 1.0e-3f);
    }
}

TEST (StereoMeteringPanel, TicksWithoutSamplesChangeNothing)
{
    Rig rig;
    rig.play (10, oppositeNoise);
    const auto before = snapshotOf (rig.panel);
    const auto correlation = rig.panel.getAnalysis().getCorrelation();

    for (int tick = 0; tick < 10; ++tick)
        rig.panel.timerCallback();

    EXPECT_EQ (rig.panel.getAnalysis().getCorrelation(), correlation);
    const auto after = snapshotOf (rig.panel);

    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            ASSERT_EQ (after.getPixelAt (x, y), before.getPixelAt (x, y)) << x << ", " << y;
}

TEST (StereoMeteringPanel, ThemeChangeClearsTheTrailOnTheNextTickWithData)
{
    // A whole history of silence in one tick, so that only the centre gets new dots.
    const auto tickOfSilence = [] (StereoMeteringPanel& panel)
    {
        juce::AudioBuffer<float> silentBlock (2, StereoAnalyser::historySize);
        silentBlock.clear();
        panel.pushAudio (silentBlock);
        panel.timerCallback();
        return snapshotOf (panel);
    };

    for (const bool changeTheme : { false, true })
    {
        SCOPED_TRACE (changeTheme ? "theme changed" : "same theme");
        const ScopedTheme theme (Theme::dark);
        Rig rig;
        rig.play (20, [] (juce::Random& random, float& l, float& r)
        {
            l = random.nextFloat() - 0.5f;
            r = random.nextFloat() - 0.5f;
        });

        if (changeTheme)
            Theme::setTheme (Theme::light);

        const auto image = tickOfSilence (rig.panel);

        // Compared with a panel that never saw the noise.
        StereoMeteringPanel fresh;
        fresh.setSize (180, 484);
        const auto reference = tickOfSilence (fresh);
        int differences = 0;

        for (int y = pictureArea.getY(); y < pictureArea.getBottom(); ++y)
            for (int x = pictureArea.getX(); x < pictureArea.getRight(); ++x)
                differences += image.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;

        if (changeTheme)
            EXPECT_EQ (differences, 0);
        else
            EXPECT_GT (differences, 2000) << "the faded trail";
    }
}

TEST (StereoMeteringPanel, ResizeStartsAFreshPicture)
{
    const ScopedTheme theme (Theme::dark);
    Rig rig;
    rig.play (10, oppositeNoise);
    ASSERT_FALSE (dotsOf (snapshotOf (rig.panel)).empty());

    rig.panel.setSize (180, 483);
    rig.panel.setSize (180, 484);
    EXPECT_TRUE (dotsOf (snapshotOf (rig.panel)).empty());
}

// On a 2x screen the trail is kept doubled: painted after every change, the panel shows what
// a panel painted only once at the end shows.
TEST (StereoMeteringPanel, On2xScreenTheDoubledTrailFollowsEveryChange)
{
    const ScopedTheme theme (Theme::dark);
    Rig painted, once;
    const auto at2x = [] (StereoMeteringPanel& panel) { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 2.0f); };

    const std::function<void (Rig&)> steps[] {
        [] (Rig& rig) { rig.play (3, oppositeNoise); },
        [] (Rig&) { Theme::setTheme (Theme::light); },
        [] (Rig& rig) { rig.play (1, sameNoise); },
        [] (Rig& rig) { rig.panel.setSize (180, 460); },
        [] (Rig& rig) { rig.play (2, oppositeNoise); },
        [] (Rig& rig) { rig.play (1, silence); },
    };

    for (const auto& step : steps)
    {
        step (painted);
        at2x (painted.panel);
    }

    Theme::setTheme (Theme::dark);

    for (const auto& step : steps)
        step (once);

    const auto expected = at2x (once.panel);
    const auto actual = at2x (painted.panel);
    int differences = 0;

    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            differences += expected.getPixelAt (x, y) != actual.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differences, 0);
    EXPECT_FALSE (dotsOf (snapshotOf (painted.panel)).empty());
}

TEST (StereoMeteringPanel, OneNonFiniteBlockThenNoiseStaysFiniteAndRecovers)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        float left, right;
    };

    for (const auto& c : { Case { "NaN", nan, nan }, Case { "inf", inf, -inf }, Case { "NaN left", nan, 0.25f } })
    {
        SCOPED_TRACE (c.name);
        const ScopedTheme theme (Theme::dark);
        Rig rig;
        rig.play (30, oppositeNoise);

        rig.play (1, [&c] (juce::Random&, float& l, float& r) { l = c.left; r = c.right; });

        const auto& analysis = rig.panel.getAnalysis();
        EXPECT_TRUE (std::isfinite (analysis.getCorrelation()));

        for (auto width : analysis.getWidths())
            EXPECT_TRUE (std::isfinite (width));

        // A full history of mono noise later the panel reads mono.
        rig.play (60, sameNoise);
        EXPECT_NEAR (analysis.getCorrelation(), 1.0f, 1.0e-2f);

        for (auto width : analysis.getWidths())
            EXPECT_NEAR (width, 0.0f, 1.0e-2f);

        for (const auto& d : dotsOf (snapshotOf (rig.panel)))
            EXPECT_LE (std::abs (d.x), 1) << d.toString();
    }
}

TEST (StereoMeteringPanel, HoverHintWhileTheMouseIsOver)
{
    HintManager hints;
    hints.setDefaultHint ("", "default");
    StereoMeteringPanel panel;
    panel.setHintManager (&hints);

    const auto event = mouseEventAt (panel, { 10.0f, 10.0f });
    panel.mouseEnter (event);
    EXPECT_EQ (hints.getCurrentHint().key, "DRAG");
    EXPECT_EQ (hints.getCurrentHint().text, "Divider to resize  |  Goniometer  |  Correlation  |  Width");

    panel.mouseExit (event);
    EXPECT_EQ (hints.getCurrentHint().text, "default");
}
