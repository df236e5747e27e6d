#include "support/ComponentSnapshot.h"
#include "support/FakeLufsSource.h"
#include "support/RepaintLog.h"
#include "support/ScopedTheme.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/StereoMeteringPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

// A view with nothing new to show does not repaint, and what it skipped is exactly what a
// repaint would have drawn; a change repaints at once.
namespace
{
    constexpr int tickSamples = 768;  // 16 ms at 48 kHz

    // A view laid out at the editor's size, fed tick by tick, logging what it asks to repaint.
    struct QuietRig
    {
        QuietRig (std::unique_ptr<AudioVisualizerBase> v, int w, int h) : view (std::move (v))
        {
            view->stopTimer();
            view->setSize (w, h);
            view->setSampleRate (48000.0);
            view->setVisible (true);
            view->setCachedComponentImage (new RepaintLog (repaints));
            view->timerCallback();
        }

        ~QuietRig() { view->setCachedComponentImage (nullptr); }

        // One tick after a block of noise (or silence) arrived; true when it asked to repaint.
        bool tick (bool noise)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < tickSamples; ++i)
                    block.setSample (ch, i, noise ? random.nextFloat() - 0.5f : 0.0f);

            view->pushAudio (block);

            if (auto* spectrum = dynamic_cast<SpectrumAnalyzer*> (view.get()))
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < tickSamples; ++i)
                        ghostBlock.setSample (ch, i, noise || ghostKeepsPlaying ? random.nextFloat() - 0.5f : 0.0f);

                spectrum->pushGhostAudio (ghostBlock);
            }

            repaints.clear();
            view->timerCallback();
            return ! repaints.empty();
        }

        // Ticks of noise: the view's curves, holds and meters fill.
        void play (int ticks)
        {
            for (int t = 0; t < ticks; ++t)
                tick (true);
        }

        // How many of the next ticks ask to repaint.
        int repaintingTicks (int ticks, bool noise)
        {
            auto count = 0;

            for (int t = 0; t < ticks; ++t)
                count += tick (noise) ? 1 : 0;

            return count;
        }

        // True when one of the next ticks asks to repaint.
        bool repaintsWithin (int ticks, bool noise)
        {
            for (int t = 0; t < ticks; ++t)
                if (tick (noise))
                    return true;

            return false;
        }

        // Ticks of silence until 50 in a row ask for nothing; false if that never happens.
        bool settle()
        {
            for (int t = 0, quiet = 0; t < 6000; ++t)
            {
                quiet = tick (false) ? 0 : quiet + 1;

                if (quiet == 50)
                    return true;
            }

            return false;
        }

        std::unique_ptr<AudioVisualizerBase> view;
        std::vector<juce::Rectangle<int>> repaints;
        juce::AudioBuffer<float> block { 2, tickSamples }, ghostBlock { 2, tickSamples };
        juce::Random random { 3 };
        bool ghostKeepsPlaying = false;  // noise on the sidechain even in silent ticks
    };

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<AudioVisualizerBase>()> make;
        int width, height;
    };

    std::unique_ptr<AudioVisualizerBase> spectrumWithHoldAndGhost()
    {
        auto analyzer = std::make_unique<SpectrumAnalyzer>();
        analyzer->setPeakHold (true);
        analyzer->setGhostVisible (true);
        return analyzer;
    }

    FakeLufsSource lufsSource;

    const Case cases[] {
        { "spectrum", spectrumWithHoldAndGhost, 891, 484 },
        { "spectrum at order 11, overlap 8",
          []
          {
              auto analyzer = spectrumWithHoldAndGhost();
              auto& s = dynamic_cast<SpectrumAnalyzer&> (*analyzer);
              s.setFftOrder (11);
              s.setOverlapFactor (8);
              return analyzer;
          },
          891, 484 },
        { "stereo panel", [] { return std::make_unique<StereoMeteringPanel>(); }, 180, 484 },
        { "loudness panel", [] { return std::make_unique<LufsMeterPanel> (lufsSource); }, 180, 484 },
    };
}

TEST (QuietViews, SilenceSettlesToNoRepaintsAndTheSkippedPictureIsTheSame)
{
    const ScopedTheme theme (Theme::dark);
    lufsSource = FakeLufsSource();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuietRig rig (c.make(), c.width, c.height);

        rig.play (120);

        ASSERT_TRUE (rig.settle());
        const auto settled = snapshotOf (*rig.view);

        EXPECT_EQ (rig.repaintingTicks (30, false), 0);

        EXPECT_EQ (countDifferingPixels (settled, snapshotOf (*rig.view)), 0);

        // Sound again: the picture moves and is repainted on the tick that brings it.
        if (dynamic_cast<LufsMeterPanel*> (rig.view.get()) != nullptr)
            lufsSource.shortTerm += 1.0f;

        EXPECT_TRUE (rig.repaintsWithin (4, true));
    }
}

TEST (QuietViews, AHiddenGhostMovingDoesNotRepaint)
{
    const ScopedTheme theme (Theme::dark);
    QuietRig rig (spectrumWithHoldAndGhost(), 891, 484);
    auto& spectrum = dynamic_cast<SpectrumAnalyzer&> (*rig.view);
    spectrum.setGhostVisible (false);
    rig.ghostKeepsPlaying = true;

    rig.play (120);

    // The sidechain keeps playing: its curves and holds move on every frame, unseen.
    ASSERT_TRUE (rig.settle());
    const auto settled = snapshotOf (*rig.view);

    EXPECT_EQ (rig.repaintingTicks (30, false), 0);

    EXPECT_EQ (countDifferingPixels (settled, snapshotOf (*rig.view)), 0);

    // Shown, the moving ghost repaints on the tick that brings a ghost frame.
    spectrum.setGhostVisible (true);
    EXPECT_TRUE (rig.repaintsWithin (4, false));
}

TEST (QuietViews, FrozenViewsDoNotRepaintWhileAudioPlays)
{
    const Case frozenCases[] {
        { "spectrum", spectrumWithHoldAndGhost, 891, 484 },
        { "oscilloscope", [] { return std::make_unique<OscilloscopeView>(); }, 891, 484 },
    };

    for (const auto& c : frozenCases)
    {
        SCOPED_TRACE (c.name);
        QuietRig rig (c.make(), c.width, c.height);

        rig.play (120);

        auto& controls = dynamic_cast<IVisualizerControls&> (*rig.view);
        controls.setFrozen (true);
        rig.tick (true);
        const auto frozen = snapshotOf (*rig.view);

        EXPECT_EQ (rig.repaintingTicks (60, true), 0);

        EXPECT_EQ (countDifferingPixels (frozen, snapshotOf (*rig.view)), 0);

        controls.setFrozen (false);
        EXPECT_TRUE (rig.repaintsWithin (8, true));
    }
}

// While the main curves move, a ghost frame between two main frames is drawn with the next
// one; with no main frame coming (audio stopped, the view frozen) it is drawn on the next tick.
TEST (QuietViews, AGhostFrameBetweenMainFramesIsDrawnWithTheNextOne)
{
    struct Ending
    {
        const char* name;
        std::function<bool (QuietRig&, SpectrumAnalyzer&)> tick;  // true when it asked to repaint
    };

    const Ending endings[] {
        { "the next main frame",
          [] (QuietRig& rig, SpectrumAnalyzer& spectrum)
          {
              const auto main = spectrum.getPrimaryPath();

              for (int t = 0; t < 4; ++t)
              {
                  const auto asked = rig.tick (true);

                  if (spectrum.getPrimaryPath() != main)
                      return asked;

                  EXPECT_FALSE (asked);
              }

              ADD_FAILURE() << "no main frame";
              return false;
          } },
        { "audio stopped",
          [] (QuietRig& rig, SpectrumAnalyzer&)
          {
              rig.repaints.clear();
              rig.view->timerCallback();
              return ! rig.repaints.empty();
          } },
        { "view frozen",
          [] (QuietRig& rig, SpectrumAnalyzer& spectrum)
          {
              spectrum.setFrozen (true);
              return rig.tick (true);
          } },
    };

    const ScopedTheme theme (Theme::dark);

    for (const auto& ending : endings)
    {
        SCOPED_TRACE (ending.name);
        QuietRig rig (spectrumWithHoldAndGhost(), 891, 484);
        auto& spectrum = dynamic_cast<SpectrumAnalyzer&> (*rig.view);
        rig.play (60);

        auto ghostOnly = false;

        for (int t = 0; t < 12 && ! ghostOnly; ++t)
        {
            const auto main = spectrum.getPrimaryPath();
            const auto ghost = spectrum.getGhost().primaryPath;
            const auto before = snapshotOf (*rig.view);
            const auto asked = rig.tick (true);
            ghostOnly = spectrum.getPrimaryPath() == main && spectrum.getGhost().primaryPath != ghost;

            if (ghostOnly)
            {
                EXPECT_FALSE (asked);
                EXPECT_EQ (countDifferingPixels (before, snapshotOf (*rig.view)), 0);
            }
        }

        ASSERT_TRUE (ghostOnly);
        const auto waiting = snapshotOf (*rig.view);

        EXPECT_TRUE (ending.tick (rig, spectrum));
        const auto shown = snapshotOf (*rig.view);
        EXPECT_GT (countDifferingPixels (waiting, shown), 0);

        // What it shows is the picture of the curves as they are, as one drawn anew.
        spectrum.setGhostVisible (false);
        snapshotOf (*rig.view);
        spectrum.setGhostVisible (true);
        EXPECT_EQ (countDifferingPixels (shown, snapshotOf (*rig.view)), 0);
    }
}

TEST (QuietViews, EveryLoudnessReadingThatMovesRepaints)
{
    lufsSource = FakeLufsSource();
    QuietRig rig (std::make_unique<LufsMeterPanel> (lufsSource), 180, 484);
    rig.tick (false);

    const std::vector<float FakeLufsSource::*> readings { &FakeLufsSource::shortTerm, &FakeLufsSource::integrated,
                                                          &FakeLufsSource::peakToShortTerm, &FakeLufsSource::loudnessRange,
                                                          &FakeLufsSource::peakToLoudness, &FakeLufsSource::maxMomentary,
                                                          &FakeLufsSource::maxShortTerm, &FakeLufsSource::maxPeak };

    for (size_t i = 0; i < readings.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        EXPECT_FALSE (rig.tick (false));
        lufsSource.*readings[i] = -7.5f;
        EXPECT_TRUE (rig.tick (false));

        // A reading that stays NaN has not moved.
        lufsSource.*readings[i] = std::numeric_limits<float>::quiet_NaN();
        rig.tick (false);
        EXPECT_FALSE (rig.tick (false));
    }
}

// The goniometer plots every fourth sample: sound between them leaves its picture as it was
// while the correlation meter moves, and that alone repaints.
TEST (QuietViews, StereoMetersMovingUnderAStillGoniometerRepaint)
{
    QuietRig rig (std::make_unique<StereoMeteringPanel>(), 180, 484);
    ASSERT_TRUE (rig.settle());

    auto& panel = dynamic_cast<StereoMeteringPanel&> (*rig.view);
    auto sample = 0;
    auto repaints = 0;

    for (int t = 0; t < 10; ++t)
    {
        for (int i = 0; i < tickSamples; ++i, ++sample)
        {
            const auto s = sample % GoniometerTrail::sampleStep == 0 ? 0.0f : rig.random.nextFloat() - 0.5f;
            rig.block.setSample (0, i, s);
            rig.block.setSample (1, i, s);
        }

        rig.repaints.clear();
        panel.pushAudio (rig.block);
        panel.timerCallback();
        repaints += rig.repaints.empty() ? 0 : 1;
    }

    EXPECT_GT (panel.getAnalysis().getCorrelation(), 0.5f);
    EXPECT_EQ (repaints, 10);
}
