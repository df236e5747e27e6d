// Target curves through real files: saving the peak holds, loading them back, hostile files,
// curves of another FFT length, failed writes and the overwrite question.
#include "SpectrumAnalyzerRig.h"
#include "support/ComponentSnapshot.h"
#include "support/TemporaryFolder.h"
#include "ui/views/TargetCurve.h"
#include "ui/views/TargetCurveWriter.h"

#include <gtest/gtest.h>

namespace
{
    struct TempFolder
    {
        juce::File operator/ (const juce::String& name) const { return temp / name; }

        // Every file in the folder, hidden ones included.
        juce::StringArray names() const
        {
            juce::StringArray result;

            for (const auto& f : temp.getFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                result.add (f.getFileName());

            result.sort (false);
            return result;
        }

        TemporaryFolder temp { "talvenor-target" };
    };

    // An analyser whose holds have seen a 1 kHz sine at the given FFT order.
    void holdOneKilohertz (SpectrumAnalyzerRig& rig, int order)
    {
        rig.analyzer.setFftOrder (order);
        rig.analyzer.setPeakHold (true);
        rig.feed (1000.0, -6.0f, -1.0, 0.0f, 30);
    }

    // The x of the path's highest point (smallest y).
    float xOfHighestPoint (const juce::Path& path)
    {
        juce::Path::Iterator it (path);
        auto bestX = -1.0f, bestY = std::numeric_limits<float>::max();

        while (it.next())
        {
            if (it.elementType == juce::Path::Iterator::closePath)
                continue;

            const auto y = it.elementType == juce::Path::Iterator::cubicTo ? it.y3 : it.y1;
            const auto x = it.elementType == juce::Path::Iterator::cubicTo ? it.x3 : it.x1;

            if (y < bestY)
            {
                bestY = y;
                bestX = x;
            }
        }

        return bestX;
    }

    juce::String fileText (const juce::String& type, const juce::String& fftSize, const juce::String& numBins,
                           const juce::String& sampleRate, const juce::String& primary, const juce::String& secondary,
                           const juce::String& extra = {})
    {
        return "{\n  \"version\": 1,\n  \"type\": \"" + type + "\",\n  \"fftSize\": " + fftSize + ",\n  \"numBins\": " + numBins
             + ",\n  \"sampleRate\": " + sampleRate + extra + ",\n  \"primaryDb\": [" + primary + "],\n  \"secondaryDb\": ["
             + secondary + "]\n}\n";
    }

    const juce::String fourLevels = "-10, -20.5, -30, -40";
    juce::String validText() { return fileText ("target_curve", "6", "4", "48000", fourLevels, fourLevels); }
}

TEST (TargetCurveFile, SavedHoldsReloadAsTheSameCurve)
{
    TempFolder temp;
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    holdOneKilohertz (rig, 13);

    ASSERT_EQ (a.saveTargetCurveToFile (temp / "t.txt"), SpectrumAnalyzer::TargetSave::written);
    EXPECT_EQ (temp.names(), juce::StringArray ("t.json"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE ((temp / "t.json").loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_EQ (data[0], '{') << "no byte-order mark";

    auto lineFeeds = 0;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        if (data[i] == '\n')
        {
            ++lineFeeds;
            ASSERT_TRUE (i > 0 && data[i - 1] == '\r') << "a bare line feed at byte " << i;
        }
    }

    EXPECT_GT (lineFeeds, 4097);

    const auto text = juce::String::fromUTF8 (data, (int) bytes.getSize());
    auto previous = -1;

    for (const auto* key : { "version", "type", "fftSize", "numBins", "sampleRate", "minDb", "maxDb", "minFreq",
                             "maxFreq", "channelMode", "primaryDb", "secondaryDb" })
    {
        const auto at = text.indexOf ("\"" + juce::String (key) + "\"");
        EXPECT_GT (at, previous) << key;
        previous = at;
    }

    const auto json = juce::JSON::parse (text);
    EXPECT_EQ ((int) json["fftSize"], 8192);
    EXPECT_EQ ((int) json["numBins"], 8192 / 2 + 1);
    EXPECT_EQ (json["channelMode"].toString(), "M/S");
    EXPECT_EQ ((double) json["sampleRate"], 48000.0);

    ASSERT_TRUE (a.loadTargetCurveFromFile (temp / "t.json"));
    EXPECT_TRUE (a.hasTargetCurve());

    const auto& target = a.getTargetCurve();
    const auto& hold = a.getPeakHold().mainPrimary;
    ASSERT_EQ (target.getPrimaryDb().size(), hold.size());

    for (size_t i = 0; i < hold.size(); ++i)
        ASSERT_EQ (target.getPrimaryDb()[i], hold[i]) << "bin " << i;

    // Painted, the target is the hold's own curve.
    snapshotOf (a);
    juce::Path expected;
    a.buildCurvePath (expected, hold, a.getPlotArea().getWidth(), a.getPlotArea().getHeight(), false);
    EXPECT_EQ (target.getPrimaryPath().toString(), expected.toString());
    EXPECT_NEAR (xOfHighestPoint (target.getPrimaryPath()) + a.getPlotArea().getX(), rig.xOf (1000.0f), 4.0f);
}

TEST (TargetCurveFile, ExtensionRule)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };

    const Case cases[] { { "t.txt", "t.json" }, { "T.JSON", "T.JSON" }, { "mix", "mix.json" }, { "a.Json", "a.Json" } };

    SpectrumAnalyzerRig rig;
    holdOneKilohertz (rig, 11);

    for (const auto& c : cases)
    {
        TempFolder temp;
        EXPECT_EQ (rig.analyzer.saveTargetCurveToFile (temp / c.chosen), SpectrumAnalyzer::TargetSave::written) << c.chosen;
        EXPECT_EQ (temp.names(), juce::StringArray (c.written)) << c.chosen;
    }
}

TEST (TargetCurveFile, NothingIsSavedWithoutHoldFrames)
{
    TempFolder temp;
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;

    rig.feed (1000.0, -6.0f, -1.0, 0.0f, 30);
    EXPECT_EQ (a.saveTargetCurveToFile (temp / "off.json"), SpectrumAnalyzer::TargetSave::nothingToSave);
    a.saveTargetCurve();
    EXPECT_EQ (a.getFileChooser(), nullptr);

    // Hold switched on, but no frame since.
    a.setPeakHold (true);
    EXPECT_EQ (a.saveTargetCurveToFile (temp / "early.json"), SpectrumAnalyzer::TargetSave::nothingToSave);
    EXPECT_TRUE (temp.names().isEmpty());
}

TEST (TargetCurveFile, HostileFilesAreRefusedAndLeaveNoTarget)
{
    struct Case
    {
        const char* name;
        juce::String text;
        bool loads;
    };

    const juce::String threeLevels = "-10, -20, -30";
    const Case cases[] {
        { "valid", validText(), true },
        { "extra members", fileText ("target_curve", "6", "4", "48000", fourLevels, fourLevels, ",\n  \"colour\": \"red\""), true },
        { "no version", validText().replace ("\"version\": 1,", ""), true },
        { "type in other case", fileText ("Target_Curve", "6", "4", "48000", fourLevels, fourLevels), false },
        { "numBins 0", fileText ("target_curve", "6", "0", "48000", "", ""), false },
        { "numBins 65537", fileText ("target_curve", "6", "65537", "48000", fourLevels, fourLevels), false },
        { "primary one short", fileText ("target_curve", "6", "4", "48000", threeLevels, fourLevels), false },
        { "secondary one short", fileText ("target_curve", "6", "4", "48000", fourLevels, threeLevels), false },
        { "1e39", fileText ("target_curve", "6", "4", "48000", "-10, 1e39, -30, -40", fourLevels), false },
        { "1e30", fileText ("target_curve", "6", "4", "48000", "-10, 1e30, -30, -40", fourLevels), false },
        { "1001 dB", fileText ("target_curve", "6", "4", "48000", "-10, 1001, -30, -40", fourLevels), false },
        { "-1001 dB", fileText ("target_curve", "6", "4", "48000", fourLevels, "-10, -20, -1001, -40"), false },
        { "-1e30 dB", fileText ("target_curve", "6", "4", "48000", fourLevels, "-1e30, -20, -30, -40"), false },
        { "1000.0001 dB", fileText ("target_curve", "6", "4", "48000", "1000.0001, -20, -30, -40", fourLevels), false },
        { "+-1000 dB", fileText ("target_curve", "6", "4", "48000", "1000, -1000, 1000, -1000", "-1000, 1000, 0, 1e3"), true },
        { "null level", fileText ("target_curve", "6", "4", "48000", "-10, null, -30, -40", fourLevels), false },
        { "string level", fileText ("target_curve", "6", "4", "48000", "-10, \"1\", -30, -40", fourLevels), false },
        { "boolean level", fileText ("target_curve", "6", "4", "48000", fourLevels, "-10, true, -30, -40"), false },
        { "fftSize 0", fileText ("target_curve", "0", "4", "48000", fourLevels, fourLevels), false },
        { "fftSize 2.5", fileText ("target_curve", "2.5", "4", "48000", fourLevels, fourLevels), false },
        { "fftSize 1e20", fileText ("target_curve", "1e20", "4", "48000", fourLevels, fourLevels), false },
        { "fftSize as text", fileText ("target_curve", "\"8\"", "4", "48000", fourLevels, fourLevels), false },
        { "numBins true", fileText ("target_curve", "6", "true", "48000", "-10", "-10"), false },
        { "sampleRate 0", fileText ("target_curve", "6", "4", "0", fourLevels, fourLevels), false },
        { "sampleRate negative", fileText ("target_curve", "6", "4", "-48000", fourLevels, fourLevels), false },
        { "sampleRate null", fileText ("target_curve", "6", "4", "null", fourLevels, fourLevels), false },
        { "depth 5", fileText ("target_curve", "6", "4", "48000", fourLevels, fourLevels, ",\n  \"deep\": [[[[1]]]]"), false },
        { "depth 4", fileText ("target_curve", "6", "4", "48000", fourLevels, fourLevels, ",\n  \"deep\": [[[1]]]"), true },
        { "2 MB of [", juce::String::repeatedString ("[", 2 << 20), false },
        { "9 MB of spaces", juce::String::repeatedString (" ", 9 << 20) + validText(), false },
        { "not an object", "[1, 2, 3]", false },
        { "extreme but valid numbers", fileText ("target_curve", "16777216", "4", "1e-300", fourLevels, fourLevels), true },
        { "fftSize 2^24 + 1", fileText ("target_curve", "16777217", "4", "48000", fourLevels, fourLevels), false },
        { "empty file", "", false },
    };

    TempFolder temp;
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    const auto good = temp / "good.json";
    ASSERT_TRUE (good.replaceWithText (validText()));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (a.loadTargetCurveFromFile (good));

        const auto file = temp / "case.json";
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, "\n"));
        EXPECT_EQ (a.loadTargetCurveFromFile (file), c.loads);
        EXPECT_EQ (a.hasTargetCurve(), c.loads);

        if (! c.loads)
        {
            EXPECT_TRUE (a.getTargetCurve().getPrimaryDb().empty());
            EXPECT_EQ (a.getTargetCurve().getNumBins(), 0);
        }

        snapshotOf (a);
    }

    EXPECT_FALSE (a.loadTargetCurveFromFile (temp / "missing.json"));
    EXPECT_FALSE (a.hasTargetCurve());
}

namespace
{
    // 4097 levels at 48 kHz: -1000 dB below 200 Hz, -30 dB up to 1 kHz, +1000 dB up to 3 kHz,
    // -30 dB up to 8 kHz, then +1000 and -1000 dB bin by bin.
    juce::String levelsAtTheEdgesOfTheRange()
    {
        juce::StringArray levels;

        for (int i = 0; i < 4097; ++i)
        {
            const auto hz = i * 48000.0 / 8192.0;
            const auto db = hz < 200.0 ? -1000 : hz < 1000.0 ? -30 : hz < 3000.0 ? 1000 : hz < 8000.0 ? -30 : i % 2 == 0 ? 1000 : -1000;
            levels.add (juce::String (db));
        }

        return levels.joinIntoString (", ");
    }

    float lengthOf (const juce::Path& path)
    {
        float length = 0.0f;

        for (juce::PathFlatteningIterator it (path); it.next();)
            length += juce::Point<float> (it.x1, it.y1).getDistanceFrom ({ it.x2, it.y2 });

        return length;
    }
}

// Levels far off the plot are drawn as a curve running along its edges: the dashes stay few
// and near the plot, and where the levels are on the plot the dashes are where they belong.
TEST (TargetCurveFile, ACurveAtPlusAndMinus1000DbIsDrawnWithinThePlot)
{
    TempFolder temp;
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    const auto levels = levelsAtTheEdgesOfTheRange();
    const auto file = temp / "edges.json";
    ASSERT_TRUE (file.replaceWithText (fileText ("target_curve", "8192", "4097", "48000", levels, levels)));

    const auto without = snapshotOf (a);
    ASSERT_TRUE (a.loadTargetCurveFromFile (file));
    const auto with = snapshotOf (a);
    saveSnapshot (with, "TargetCurve-plus-minus-1000dB");

    const auto plot = a.getPlotArea();
    const auto& target = a.getTargetCurve();

    for (const auto* path : { &target.getPrimaryPath(), &target.getSecondaryPath() })
    {
        const auto bounds = path->getBounds();
        EXPECT_GE (bounds.getY(), -8.0f) << bounds.toString();
        EXPECT_LE (bounds.getBottom(), plot.getHeight() + 8.0f) << bounds.toString();

        // No longer than a plot's height (with the band beyond it) for every pixel column
        // it crosses.
        EXPECT_LE (lengthOf (*path), (plot.getHeight() + 16.0f) * plot.getWidth());
    }

    // Where the levels lie on the plot, dashes along -30 dB and nothing above or below.
    const auto changed = [&] (int x, int y) { return with.getPixelAt (x, y) != without.getPixelAt (x, y); };
    const auto y30 = juce::roundToInt (rig.yOf (-30.0f));
    int columns = 0, dashed = 0;

    for (const auto [from, to] : { std::pair { 350.0f, 800.0f }, std::pair { 3500.0f, 7000.0f } })
    {
        for (auto x = juce::roundToInt (rig.xOf (from)); x < juce::roundToInt (rig.xOf (to)); ++x)
        {
            ++columns;
            auto onTheLine = false;

            for (auto y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
            {
                if (std::abs (y - y30) <= 2)
                    onTheLine = onTheLine || changed (x, y);
                else
                    ASSERT_FALSE (changed (x, y)) << "at " << x << ", " << y;
            }

            dashed += onTheLine ? 1 : 0;
        }
    }

    EXPECT_GT (dashed, columns * 4 / 10) << columns;
    EXPECT_LT (dashed, columns * 8 / 10) << columns;
}

TEST (TargetCurveFile, ACurveOfAnotherLengthIsDrawnByFrequency)
{
    TempFolder temp;

    for (const auto [savedAt, drawnAt] : { std::pair { 11, 13 }, std::pair { 13, 11 } })
    {
        SCOPED_TRACE (juce::String (savedAt) + " drawn at " + juce::String (drawnAt));
        const auto file = temp / ("order" + juce::String (savedAt) + ".json");

        {
            SpectrumAnalyzerRig saving;
            holdOneKilohertz (saving, savedAt);
            ASSERT_EQ (saving.analyzer.saveTargetCurveToFile (file), SpectrumAnalyzer::TargetSave::written);
        }

        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        a.setFftOrder (drawnAt);
        ASSERT_TRUE (a.loadTargetCurveFromFile (file));

        for (const auto order : { drawnAt, drawnAt + 1, 11 })
        {
            a.setFftOrder (order);
            snapshotOf (a);
            const auto& path = a.getTargetCurve().getPrimaryPath();
            ASSERT_FALSE (path.isEmpty()) << "order " << order;
            EXPECT_NEAR (xOfHighestPoint (path) + a.getPlotArea().getX(), rig.xOf (1000.0f), 5.0f) << "order " << order;
        }
    }
}

namespace
{
    // Writes through to a file until a number of bytes, then fails every write.
    struct FailingStream : juce::OutputStream
    {
        FailingStream (const juce::File& file, size_t bytesBeforeFailing) : out (file), budget (bytesBeforeFailing) {}

        bool write (const void* data, size_t numBytes) override
        {
            const auto written = juce::jmin (numBytes, budget);
            out.write (data, written);
            budget -= written;
            return written == numBytes;
        }

        void flush() override                 { out.flush(); }
        bool setPosition (juce::int64 p) override { return out.setPosition (p); }
        juce::int64 getPosition() override    { return out.getPosition(); }

        juce::FileOutputStream out;
        size_t budget;
    };
}

TEST (TargetCurveWriter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Case
    {
        const char* name;
        TargetCurveWriter::StreamFactory factory;
    };

    const Case cases[] {
        { "fails at once", [] (const juce::File& f) { return std::make_unique<FailingStream> (f, 0); } },
        { "fails after some bytes", [] (const juce::File& f) { return std::make_unique<FailingStream> (f, 100); } },
        { "cannot open", [] (const juce::File&) { return std::unique_ptr<juce::OutputStream>(); } },
        { "writes to somewhere else", [] (const juce::File&) { return std::make_unique<juce::MemoryOutputStream>(); } },
    };

    const auto text = TargetCurve::toJson (std::vector<float> (513, -12.5f), std::vector<float> (513, -20.0f),
                                           1024, 513, 48000.0, {}, "L/R");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder temp;
        const auto target = temp / "mix.json";
        ASSERT_TRUE (target.replaceWithText ("old\r\n"));

        EXPECT_FALSE (TargetCurveWriter (c.factory).write (target, text));
        EXPECT_EQ (target.loadFileAsString(), "old\r\n");
        EXPECT_EQ (temp.names(), juce::StringArray ("mix.json"));
    }

    TempFolder temp;
    const auto target = temp / "mix.json";
    ASSERT_TRUE (target.replaceWithText ("old\r\n"));
    EXPECT_TRUE (TargetCurveWriter().write (target, text));
    EXPECT_EQ (target.loadFileAsString(), TargetCurveWriter::toCrLf (text));
    EXPECT_EQ (temp.names(), juce::StringArray ("mix.json"));
}

TEST (TargetCurveWriter, LineEndsBecomeCrLf)
{
    const std::pair<const char*, const char*> cases[] {
        { "a\nb", "a\r\nb" }, { "a\r\nb", "a\r\nb" }, { "\n\n", "\r\n\r\n" }, { "a\rb", "a\rb" }, { "", "" },
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (TargetCurveWriter::toCrLf (in), out) << in;
}

TEST (TargetCurveFile, ARenamedChoiceThatExistsIsAskedFirst)
{
    TempFolder temp;
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    holdOneKilohertz (rig, 11);

    const auto existing = temp / "mix.json";
    ASSERT_TRUE (existing.replaceWithText ("old\r\n"));

    EXPECT_EQ (a.saveTargetCurveToFile (temp / "mix.txt"), SpectrumAnalyzer::TargetSave::askingToOverwrite);
    EXPECT_TRUE (a.isAskingToOverwrite());
    EXPECT_EQ (existing.loadFileAsString(), "old\r\n");

    EXPECT_EQ (a.answerOverwriteQuestion (false), SpectrumAnalyzer::TargetSave::cancelled);
    EXPECT_FALSE (a.isAskingToOverwrite());
    EXPECT_EQ (existing.loadFileAsString(), "old\r\n");
    EXPECT_EQ (temp.names(), juce::StringArray ("mix.json"));

    EXPECT_EQ (a.saveTargetCurveToFile (temp / "mix.txt"), SpectrumAnalyzer::TargetSave::askingToOverwrite);
    EXPECT_EQ (a.answerOverwriteQuestion (true), SpectrumAnalyzer::TargetSave::written);
    EXPECT_TRUE (a.loadTargetCurveFromFile (existing));

    // A name the chooser itself warned about is written at once.
    EXPECT_EQ (a.saveTargetCurveToFile (existing), SpectrumAnalyzer::TargetSave::written);
    EXPECT_EQ (a.answerOverwriteQuestion (true), SpectrumAnalyzer::TargetSave::nothingToSave);
}

// The dashes kept between paints are remade when the paths or the origin change: each paint
// is what JUCE draws for the paths as they are.
TEST (TargetCurveDashes, KeptDashesFollowThePathsAndTheOrigin)
{
    TempFolder temp;
    ASSERT_TRUE ((temp / "t.json").replaceWithText (validText()));
    TargetCurve target;
    ASSERT_TRUE (target.loadFromFile (temp / "t.json"));

    const auto buildLine = [] (juce::Path& path, const std::vector<float>& db, float width, float height, bool)
    {
        path.clear();

        for (size_t i = 0; i < db.size(); ++i)
        {
            const juce::Point<float> p { width * (float) i / (float) (db.size() - 1), height * -db[i] / 50.0f };

            if (i == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }
    };

    const auto primary = juce::Colour (0xff40c080), secondary = juce::Colour (0xffc08040);

    const auto paint = [] (const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, 320, 200, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff101418));
        draw (g);
        return image;
    };

    const auto asJuceDraws = [&] (juce::Graphics& g, juce::Point<float> origin)
    {
        for (const auto& [path, colour] : { std::pair { &target.getSecondaryPath(), secondary },
                                            std::pair { &target.getPrimaryPath(), primary } })
        {
            const float lengths[] { 4.0f, 3.0f };
            juce::Path dashed;
            juce::PathStrokeType (1.2f).createDashedStroke (dashed, *path, lengths, 2, juce::AffineTransform::translation (origin));
            g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
            g.fillPath (dashed);
        }
    };

    struct Step
    {
        const char* what;
        float height;
        juce::Point<float> origin;
    };

    const Step steps[] {
        { "first paint", 100.0f, {} },
        { "the same again", 100.0f, {} },
        { "paths rebuilt for a taller plot", 160.0f, {} },
        { "origin moved", 160.0f, { 5.5f, 3.0f } },
        { "the same again", 160.0f, { 5.5f, 3.0f } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        target.rebuildPaths (300.0f, step.height, { 6, 4, 48000.0 }, buildLine);

        const auto kept = paint ([&] (juce::Graphics& g) { target.draw (g, step.origin, true, true, primary, secondary); });
        const auto direct = paint ([&] (juce::Graphics& g) { asJuceDraws (g, step.origin); });

        EXPECT_EQ (countDifferingPixels (kept, direct), 0);
        EXPECT_GT (countDifferingPixels (kept, paint ([] (juce::Graphics&) {})), 100);
    }
}
