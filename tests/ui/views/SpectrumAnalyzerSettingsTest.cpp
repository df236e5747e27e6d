// The control and settings interfaces as the footer, the shortcuts, the preference panel and
// the settings file reach them: every clamp, default and fallback, through the interfaces.
#include "SpectrumAnalyzerRig.h"
#include "support/RepaintLog.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/NoSmoothingStrategy.h"
#include "ui/views/OctaveSmoothingStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <typeinfo>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // One row of a table test: act changes the analyser, check reads the result through a const
    // reference. A row may leave check empty, but then its loop must not call it, since calling an
    // empty std::function throws.
    struct Case
    {
        const char* name;
        std::function<void (SpectrumAnalyzer&)> act;
        std::function<void (const SpectrumAnalyzer&)> check;
    };

    void expectRange (const SpectrumAnalyzer& a, float minDb, float maxDb)
    {
        EXPECT_FLOAT_EQ (a.getMinDb(), minDb);
        EXPECT_FLOAT_EQ (a.getMaxDb(), maxDb);
    }
}

TEST (SpectrumAnalyzerSettings, ConstructionValues)
{
    // A bare analyser without the rig, so no size, rate or tick has touched the values read below.
    SpectrumAnalyzer a;
    // Reading through the interface references proves that the getters are reachable there and are
    // const.
    const ISpectrumControls& controls = a;
    const ISpectrumDisplaySettings& display = a;
    const IColorSettings& colours = a;
    const IFftSettings& fft = a;
    const IReferenceLineSettings& lines = a;

    EXPECT_FALSE (controls.isFrozen());
    EXPECT_FALSE (controls.isPeakHold());
    EXPECT_TRUE (controls.isTargetVisible());
    EXPECT_FALSE (controls.hasTargetCurve());
    EXPECT_EQ (a.getChannelMode(), 0);
    EXPECT_FLOAT_EQ (display.getMinDb(), -70.0f);
    EXPECT_FLOAT_EQ (display.getMaxDb(), 3.0f);
    EXPECT_FLOAT_EQ (display.getMinFrequency(), 20.0f);
    EXPECT_FLOAT_EQ (display.getRequestedMinFrequency(), 20.0f);
    EXPECT_FLOAT_EQ (display.getMaxFrequency(), 20000.0f);
    EXPECT_FALSE (display.isSolidFill());
    EXPECT_EQ (colours.getPrimaryColour(), Theme::accent);
    EXPECT_EQ (colours.getSecondaryColour(), Theme::traceSecondary);
    EXPECT_EQ (colours.getReferencePrimaryColour(), Theme::referencePrimary);
    EXPECT_EQ (colours.getReferenceSecondaryColour(), Theme::referenceSecondary);
    EXPECT_EQ (fft.getFftOrder(), 13);
    EXPECT_EQ (fft.getOverlapFactor(), 4);
    EXPECT_EQ (fft.getSmoothingMode(), 0);
    EXPECT_FLOAT_EQ (fft.getCurveDecay(), 0.95f);
    EXPECT_FLOAT_EQ (fft.getSlope(), 0.0f);
    // The sizes follow from order 13 and overlap 4: 2^13 = 8192 samples, 8192 / 2 + 1 = 4097 bins,
    // and a hop of 8192 / 4 = 2048.
    EXPECT_EQ (a.getFftSize(), 8192);
    EXPECT_EQ (a.getNumBins(), 4097);
    EXPECT_EQ (a.getHopSize(), 2048);
    // A full transform of samples has to arrive before the first frame.
    EXPECT_EQ (a.getWarmupRemaining(), 8192);
    // The processor's floor has to match the lowest displayed level, or silence would not rest on
    // the bottom edge of the plot.
    EXPECT_FLOAT_EQ (a.getProcessor().getFloorDb(), -70.0f);
    EXPECT_TRUE (a.isOpaque());

    const char* labels[] { "Flat", "Pink", "Beige", "Brown" };
    const juce::uint32 rowColours[] { 0xff888888, 0xff44aa88, 0xff8844aa, 0xffaa4444 };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE (lines.isReferenceLineEnabled (i));
        EXPECT_EQ (lines.getReferenceLineLabel (i), labels[i]);
        EXPECT_EQ (lines.getReferenceLineColour (i), juce::Colour (rowColours[i]));
        EXPECT_FLOAT_EQ (lines.getReferenceLineAnchorDb (i), 0.0f);
    }
}

TEST (SpectrumAnalyzerSettings, ClampsAndFallbacks)
{
    // Many rows first set a valid value other than the default. That tells a fallback from an
    // ignored call: mode 2 followed by 7 must read 0, while slope 3 followed by NaN must still
    // read 3. Where the processor keeps its own copy of a value, several rows check that too.
    // Overlap is held between 2 and 8, and the hop is cut to whole samples: 8192 / 3 gives 2730.
    // The lambdas take auto& so that the same form fits both the mutable act and the const check.
    const Case cases[] {
        { "channel mode 7 is mid/side", [] (auto& a) { a.setChannelMode (2); a.setChannelMode (7); },
          [] (auto& a) { EXPECT_EQ (a.getChannelMode(), 0); EXPECT_EQ (a.getProcessor().getChannelMode(), 0); } },
        { "channel mode -1 is mid/side", [] (auto& a) { a.setChannelMode (1); a.setChannelMode (-1); },
          [] (auto& a) { EXPECT_EQ (a.getChannelMode(), 0); } },
        { "channel mode 2 is kept", [] (auto& a) { a.setChannelMode (2); },
          [] (auto& a) { EXPECT_EQ (a.getChannelMode(), 2); EXPECT_EQ (a.getProcessor().getChannelMode(), 2); } },
        { "level range keeps one dB", [] (auto& a) { a.setDbRange (-20.0f, -25.0f); },
          [] (auto& a) { expectRange (a, -20.0f, -19.0f); EXPECT_FLOAT_EQ (a.getProcessor().getFloorDb(), -20.0f); } },
        { "level range lowest unlimited", [] (auto& a) { a.setDbRange (-200.0f, 10.0f); },
          [] (auto& a) { expectRange (a, -200.0f, 10.0f); } },
        { "level range NaN ignored", [] (auto& a) { a.setDbRange (notANumber, 0.0f); a.setDbRange (-60.0f, notANumber); },
          [] (auto& a) { expectRange (a, -70.0f, 3.0f); } },
        { "level range infinity ignored", [] (auto& a) { a.setDbRange (-infinity, 0.0f); a.setDbRange (-60.0f, infinity); },
          [] (auto& a) { expectRange (a, -70.0f, 3.0f); } },
        { "frequency range (0, 0)", [] (auto& a) { a.setFrequencyRange (0.0f, 0.0f); },
          [] (auto& a)
          {
              // The request is raised from 0 to 1 Hz, but the axis starts no lower than one bin,
              // 48000 / 8192 = 5.86 Hz. The highest frequency must therefore be measured against
              // that raised value, not against the request: 1 + 1 = 2 Hz would lie below the start
              // of the axis.
              EXPECT_FLOAT_EQ (a.getRequestedMinFrequency(), 1.0f);
              EXPECT_NEAR (a.getMinFrequency(), 48000.0f / 8192.0f, 1.0e-4f);
              EXPECT_GE (a.getMaxFrequency(), a.getMinFrequency() + 1.0f); // the axis never mirrors
              EXPECT_GT (a.getDisplayRange().octaveSpan, 0.0f);
          } },
        { "frequency range NaN lowest is 1 Hz", [] (auto& a) { a.setFrequencyRange (notANumber, 500.0f); },
          [] (auto& a)
          {
              // A NaN lowest frequency is replaced by 1 Hz and the highest is still applied. This
              // differs from an infinite lowest or a NaN highest, which leave both ends as they
              // were, as the row on infinities shows.
              EXPECT_FLOAT_EQ (a.getRequestedMinFrequency(), 1.0f);
              EXPECT_FLOAT_EQ (a.getMaxFrequency(), 500.0f);
          } },
        { "frequency range highest at least lowest + 1", [] (auto& a) { a.setFrequencyRange (100.0f, 50.0f); },
          [] (auto& a) { EXPECT_FLOAT_EQ (a.getMinFrequency(), 100.0f); EXPECT_FLOAT_EQ (a.getMaxFrequency(), 101.0f); } },
        { "frequency range infinities ignored",
          [] (auto& a) { a.setFrequencyRange (infinity, 500.0f); a.setFrequencyRange (-infinity, 500.0f); a.setFrequencyRange (30.0f, infinity); a.setFrequencyRange (30.0f, notANumber); },
          [] (auto& a) { EXPECT_FLOAT_EQ (a.getMinFrequency(), 20.0f); EXPECT_FLOAT_EQ (a.getMaxFrequency(), 20000.0f); } },
        { "overlap 3 kept", [] (auto& a) { a.setOverlapFactor (3); },
          [] (auto& a) { EXPECT_EQ (a.getOverlapFactor(), 3); EXPECT_EQ (a.getHopSize(), 2730); } },
        { "overlap 0 gives 2", [] (auto& a) { a.setOverlapFactor (0); },
          [] (auto& a) { EXPECT_EQ (a.getOverlapFactor(), 2); EXPECT_EQ (a.getHopSize(), 4096); } },
        { "overlap 100 gives 8", [] (auto& a) { a.setOverlapFactor (100); },
          [] (auto& a) { EXPECT_EQ (a.getOverlapFactor(), 8); EXPECT_EQ (a.getHopSize(), 1024); } },
        { "slope 12 gives 9", [] (auto& a) { a.setSlope (12.0f); },
          [] (auto& a) { EXPECT_FLOAT_EQ (a.getSlope(), 9.0f); EXPECT_FLOAT_EQ (a.getProcessor().getSlope(), 9.0f); } },
        { "slope -12 gives -9", [] (auto& a) { a.setSlope (-12.0f); }, [] (auto& a) { EXPECT_FLOAT_EQ (a.getSlope(), -9.0f); } },
        { "slope NaN and infinity ignored", [] (auto& a) { a.setSlope (3.0f); a.setSlope (notANumber); a.setSlope (infinity); },
          [] (auto& a) { EXPECT_FLOAT_EQ (a.getSlope(), 3.0f); EXPECT_FLOAT_EQ (a.getProcessor().getSlope(), 3.0f); } },
        { "decay 1.5 gives 1", [] (auto& a) { a.setCurveDecay (1.5f); },
          [] (auto& a) { EXPECT_FLOAT_EQ (a.getCurveDecay(), 1.0f); EXPECT_FLOAT_EQ (a.getProcessor().getDecay(), 1.0f); } },
        { "decay -0.2 gives 0", [] (auto& a) { a.setCurveDecay (-0.2f); }, [] (auto& a) { EXPECT_FLOAT_EQ (a.getCurveDecay(), 0.0f); } },
        { "decay NaN ignored", [] (auto& a) { a.setCurveDecay (0.5f); a.setCurveDecay (notANumber); a.setCurveDecay (-infinity); },
          [] (auto& a) { EXPECT_FLOAT_EQ (a.getCurveDecay(), 0.5f); EXPECT_FLOAT_EQ (a.getProcessor().getDecay(), 0.5f); } },
        { "smoothing 4 reported, smoothing kept", [] (auto& a) { a.setSmoothingMode (2); a.setSmoothingMode (4); },
          [] (auto& a)
          {
              // An unknown mode is reported back as given, while the strategy chosen by mode 2
              // stays in use. The getter alone therefore does not tell which smoothing runs;
              // typeid on the returned strategy gives its real class.
              EXPECT_EQ (a.getSmoothingMode(), 4);
              EXPECT_EQ (typeid (a.getProcessor().getSmoothing()), typeid (OctaveSmoothingStrategy));
          } },
        { "smoothing 0 is off", [] (auto& a) { a.setSmoothingMode (3); a.setSmoothingMode (0); },
          [] (auto& a) { EXPECT_EQ (typeid (a.getProcessor().getSmoothing()), typeid (NoSmoothingStrategy)); } },
        { "order 7 gives 11", [] (auto& a) { a.setFftOrder (7); },
          [] (auto& a) { EXPECT_EQ (a.getFftOrder(), 11); EXPECT_EQ (a.getFftSize(), 2048); EXPECT_EQ (a.getNumBins(), 1025); } },
        { "order 16 gives 13", [] (auto& a) { a.setFftOrder (16); },
          [] (auto& a) { EXPECT_EQ (a.getFftOrder(), 13); EXPECT_EQ (a.getProcessor().getFftSize(), 8192); } },
        { "order -1 gives 11", [] (auto& a) { a.setFftOrder (-1); }, [] (auto& a) { EXPECT_EQ (a.getFftOrder(), 11); } },
        { "order 12 sizes everything", [] (auto& a) { a.setOverlapFactor (8); a.setFftOrder (12); },
          [] (auto& a)
          {
              // 4096 / 2 + 1 = 2049 bins. The overlap of 8 was set before the order and must
              // survive the change, hence a hop of 4096 / 8 = 512.
              EXPECT_EQ (a.getNumBins(), 2049);
              EXPECT_EQ (a.getHopSize(), 512);
              EXPECT_EQ (a.getWarmupRemaining(), 4096);
              // The main, ghost and peak hold curves and the bin positions are indexed by the same
              // bin, so they have to be resized together.
              EXPECT_EQ (a.getPrimaryCurve().size(), 2049u);
              EXPECT_EQ (a.getGhost().primaryDb.size(), 2049u);
              EXPECT_EQ (a.getPeakHold().ghostSecondary.size(), 2049u);
              EXPECT_EQ (a.getBinPositions().size(), 2049u);
              // Bins are 11.7 Hz apart here, below the requested 20 Hz, so the request stands.
              EXPECT_NEAR (a.getMinFrequency(), 20.0f, 1.0e-4f);
          } },
        { "reference line index 4 gives the fallbacks", [] (auto& a) { a.setReferenceLineEnabled (4, true); a.setReferenceLineLabel (4, "x"); },
          [] (auto& a)
          {
              // The rows run from 0 to 3. Outside them the setters change nothing and the getters
              // answer with fixed values: grey, off, an empty label and 0 dB. Index -1 covers the
              // lower side.
              EXPECT_EQ (a.getReferenceLineColour (4), juce::Colour (0xff808080));
              EXPECT_FALSE (a.isReferenceLineEnabled (4));
              EXPECT_EQ (a.getReferenceLineLabel (4), juce::String());
              EXPECT_FLOAT_EQ (a.getReferenceLineAnchorDb (-1), 0.0f);
          } },
        { "reference line rows are set", [] (auto& a)
          {
              a.setReferenceLineEnabled (3, true);
              a.setReferenceLineAnchorDb (3, -12.0f);
              // Comes after a valid anchor, so the check can see that NaN leaves -12 dB in place.
              a.setReferenceLineAnchorDb (3, notANumber);
              a.setReferenceLineColour (3, juce::Colours::red);
              // An empty label is a value of its own and must not bring back the default "Brown".
              a.setReferenceLineLabel (3, "");
          },
          [] (auto& a)
          {
              EXPECT_TRUE (a.isReferenceLineEnabled (3));
              EXPECT_FLOAT_EQ (a.getReferenceLineAnchorDb (3), -12.0f);
              EXPECT_EQ (a.getReferenceLineColour (3), juce::Colours::red);
              EXPECT_TRUE (a.getReferenceLineLabel (3).isEmpty());
              // The neighbouring row must stay off, which would catch a setter that writes to the
              // wrong index.
              EXPECT_FALSE (a.isReferenceLineEnabled (2));
          } },
        { "colours are stored", [] (auto& a)
          {
              // Four different colours, so a setter that stored into another one's field would
              // show up.
              a.setPrimaryColour (juce::Colours::red);
              a.setSecondaryColour (juce::Colours::green);
              a.setReferencePrimaryColour (juce::Colours::blue);
              a.setReferenceSecondaryColour (juce::Colours::yellow);
          },
          [] (auto& a)
          {
              EXPECT_EQ (a.getPrimaryColour(), juce::Colours::red);
              EXPECT_EQ (a.getSecondaryColour(), juce::Colours::green);
              EXPECT_EQ (a.getReferencePrimaryColour(), juce::Colours::blue);
              EXPECT_EQ (a.getReferenceSecondaryColour(), juce::Colours::yellow);
          } },
    };

    for (const auto& c : cases)
    {
        // Adds the row's name to any failure in this round of the loop; without it, a failing
        // lambda would not say which case it belongs to.
        SCOPED_TRACE (c.name);
        // A new rig for each row keeps one case's settings out of the next. It is already laid out
        // at 48 kHz and has had one tick, which the expected bin widths rely on.
        SpectrumAnalyzerRig rig;
        c.act (rig.analyzer);
        c.check (rig.analyzer);
    }
}

TEST (SpectrumAnalyzerSettings, RequestedLowestFrequencySurvivesAShortTransform)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;

    a.setFrequencyRange (20.0f, 20000.0f);
    a.setFftOrder (11); // bins 23.4 Hz apart at 48 kHz
    // One bin is 23.4 Hz, above the requested 20, so the axis starts at the bin instead. The
    // request has to be kept apart from this raised value.
    EXPECT_NEAR (a.getMinFrequency(), 48000.0f / 2048.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (a.getRequestedMinFrequency(), 20.0f);

    // Back at 5.86 Hz per bin, 20 Hz fits again. Had the short transform overwritten the request,
    // the axis would still start at 23.4 Hz.
    a.setFftOrder (13);
    EXPECT_FLOAT_EQ (a.getMinFrequency(), 20.0f);
}

TEST (SpectrumAnalyzerSettings, PeakHoldAndChannelModeResetTheDisplayEvenWhenUnchanged)
{
    // Each row ends by setting a value that is already in force, so a setter that returned early
    // on an equal value would fail here. The checks are the same for every row and stand in the
    // loop, so the check member stays empty.
    const Case cases[] {
        { "peak hold off again", [] (auto& a) { a.setPeakHold (false); }, {} },
        { "peak hold on again", [] (auto& a) { a.setPeakHold (true); a.setPeakHold (true); }, {} },
        { "channel mode 0 again", [] (auto& a) { a.setChannelMode (0); }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyzerRig rig;
        // 40 ticks of 768 samples fill both inputs well past the 8192 samples of the first frame.
        rig.feed (1000.0, -6.0f, 4000.0, -6.0f, 40);

        const auto& a = rig.analyzer;
        // 1 kHz falls at bin 170.67 and 4 kHz at 682.67, hence 171 and 683. These assertions make
        // sure there is something to reset; on curves still at the floor, the checks below would
        // prove nothing.
        ASSERT_GT (a.getPrimaryCurve()[171], -30.0f);
        ASSERT_GT (a.getGhost().primaryDb[683], -30.0f);
        ASSERT_FALSE (a.getPrimaryPath().isEmpty());

        c.act (rig.analyzer);

        // If the highest bin equals the floor, no bin lies above it, so one comparison covers the
        // curve. Taking addresses avoids copies and works only because the getters return
        // references.
        for (const auto* curve : { &a.getPrimaryCurve(), &a.getSecondaryCurve(), &a.getGhost().primaryDb,
                                   &a.getGhost().secondaryDb, &a.getPeakHold().mainPrimary, &a.getPeakHold().ghostPrimary })
            EXPECT_EQ (*std::max_element (curve->begin(), curve->end()), -70.0f);

        // No tick runs between the setter and these checks, so the setter itself has to empty the
        // paths.
        EXPECT_TRUE (a.getPrimaryPath().isEmpty());
        EXPECT_TRUE (a.getGhost().primaryPath.isEmpty());
    }
}

TEST (SpectrumAnalyzerSettings, RepaintsExactlyWhereTheInterfacesSay)
{
    // repaints states the expected outcome both ways: a needless repaint fails the test just as a
    // missing one does.
    struct RepaintCase
    {
        const char* name;
        std::function<void (SpectrumAnalyzer&)> act;
        bool repaints;
    };

    // The rows marked false leave the picture as it is until a later tick, or name a reference
    // line just outside 0 to 3 and so change nothing.
    const RepaintCase cases[] {
        { "visibility", [] (auto& a) { a.setGhostVisible (true); }, true },
        { "reference mode", [] (auto& a) { a.setReferenceMode (true); }, true },
        { "solid fill", [] (auto& a) { a.setSolidFill (true); }, true },
        { "colour", [] (auto& a) { a.setPrimaryColour (juce::Colours::red); }, true },
        { "slope", [] (auto& a) { a.setSlope (3.0f); }, true },
        { "smoothing", [] (auto& a) { a.setSmoothingMode (1); }, true },
        { "reference line", [] (auto& a) { a.setReferenceLineEnabled (0, true); }, true },
        { "freeze", [] (auto& a) { a.setFrozen (true); }, false },
        { "overlap", [] (auto& a) { a.setOverlapFactor (8); }, false },
        { "decay", [] (auto& a) { a.setCurveDecay (0.5f); }, false },
        { "sidechain", [] (auto& a) { a.setSidechainAvailable (true); }, false },
        { "reference line -1", [] (auto& a) { a.setReferenceLineEnabled (-1, true); }, false },
        { "reference line 4", [] (auto& a) { a.setReferenceLineColour (4, juce::Colours::red); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyzerRig rig;
        // Declared after the rig and so destroyed before it. The log writes into this vector,
        // which is why the log has to be removed by hand at the end of each round.
        std::vector<juce::Rectangle<int>> repaints;
        // JUCE drops repaint requests of an invisible component, so without this line no row would
        // record anything.
        rig.analyzer.setVisible (true);
        // The component takes ownership of the log, and its repaints are then passed to it as
        // invalidations.
        rig.analyzer.setCachedComponentImage (new RepaintLog (repaints));
        // Installing a cached image makes the component repaint, and that entry must not count for
        // the setter under test.
        repaints.clear();

        c.act (rig.analyzer);
        // Only whether a repaint came is compared, not how many or which areas.
        EXPECT_EQ (! repaints.empty(), c.repaints);
        // Deletes the log while the vector it writes to still exists.
        rig.analyzer.setCachedComponentImage (nullptr);
    }
}

TEST (SpectrumAnalyzerSettings, AuditionBandPassesItsValuesOn)
{
    SpectrumAnalyzer a;
    ISpectrumControls& controls = a;
    controls.auditionBand (true, 440.0f, 2.0f); // no callback: skipped

    std::vector<std::tuple<bool, float, float>> calls;
    // Set only after the first call, which must neither crash nor be delivered later.
    a.onBandAudition = [&] (bool on, float f, float q) { calls.emplace_back (on, f, q); };
    controls.auditionBand (true, 440.0f, 2.0f);
    // Switching off carries its frequency and Q along as well; the callback gets them unchanged.
    controls.auditionBand (false, 1000.0f, 1.0f);

    // Exactly two: the call made before the callback was set is not replayed. Asserted, because
    // the lines below index into the vector.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0], std::make_tuple (true, 440.0f, 2.0f));
    EXPECT_EQ (calls[1], std::make_tuple (false, 1000.0f, 1.0f));
}

TEST (SpectrumAnalyzerSettings, SavingATargetWithoutPeakHoldDoesNothing)
{
    SpectrumAnalyzer a;
    // Peak hold is off after construction, so there is no held curve to take over, and the call
    // must not leave an empty target behind that counts as present.
    a.saveTargetCurve();
    EXPECT_FALSE (a.hasTargetCurve());
}
