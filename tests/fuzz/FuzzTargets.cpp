/*
 * Feeds arbitrary bytes to the readers of saved states, presets, settings, target curves, update
 * responses, XML and JSON, and checks what comes out. The targets share one pattern: refused input
 * must leave no trace where there is something to disturb, and accepted input must survive being
 * written and read again. Failed checks go to one replaceable handler, which aborts by default so
 * that the fuzzer keeps the input. The state and preset targets share the context's processor and
 * first put it into a known baseline, so an input does not depend on the one before. Several
 * targets also write real files under the home folder.
 */
#include "FuzzTargets.h"

#include "engine/InputLimits.h"
#include "engine/PluginState.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "services/PresetManager.h"
#include "services/Settings.h"
#include "services/SettingsFile.h"
#include "services/UpdateChecker.h"
#include "support/FakeSpectrumSettings.h"
#include "ui/editor/AnalyzerSettings.h"
#include "ui/views/ClippedCurvePath.h"
#include "ui/views/TargetCurve.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace FuzzTargets
{
    namespace
    {
        // The abort is what libFuzzer notices: it reports a crash and saves the input that led to
        // it.
        void printAndAbort (const char* what)
        {
            std::fprintf (stderr, "fuzz check failed: %s\n", what);
            std::abort();
        }

        // Returns a reference to the one stored handler, so that setFailureHandler can assign
        // through it. Being local, it is set up on first use, whatever the order in which other
        // statics start.
        std::function<void (const char*)>& failureHandler()
        {
            static std::function<void (const char*)> handler = printAndAbort;
            return handler;
        }

        // Comes back after a failure if the handler does, as the regression test's does, so one
        // input can report several messages.
        void check (bool condition, const char* what)
        {
            if (! condition)
                failureHandler() (what);
        }

        // Replaces what the previous input left under the same name. Empty input deletes the file
        // instead, which still counts as success here.
        juce::File writeInput (const juce::File& file, const uint8_t* data, size_t size)
        {
            file.getParentDirectory().createDirectory();
            check (file.replaceWithData (data, size), "the input could not be written to a file");
            return file;
        }

        // Lies in the home folder, so a process that runs these targets has to point its home at a
        // throwaway folder first.
        juce::File scratchFolder()
        {
            return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz");
        }

        // Each parameter's value as a state saves it (a switch at 0.6 is on).
        std::vector<float> parameterValues (TalvenorAudioProcessor& processor)
        {
            // Values are gathered in the processor's parameter order, so two lists can be compared
            // index by index. Parameters without a range are skipped.
            std::vector<float> values;

            for (auto* parameter : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                    values.push_back (ranged->convertFrom0to1 (ranged->getValue()));

            return values;
        }

        // Equal as far as a parameter's own mapping keeps a value: JUCE maps a value to 0..1
        // and back on every load, which on a skewed range moves it by a few units in the last
        // place of a float.
        bool sameValues (const std::vector<float>& a, const std::vector<float>& b)
        {
            if (a.size() != b.size())
                return false;

            // The allowed difference is relative for large values and fixed for small ones: about
            // 0.02 at 20000, but 0.000001 at 0.5 and at 0.
            for (size_t i = 0; i < a.size(); ++i)
                if (std::abs (a[i] - b[i]) > 1.0e-6f * std::max (1.0f, std::abs (a[i])))
                    return false;

            return true;
        }

        bool allFinite (const std::vector<float>& values)
        {
            return std::all_of (values.begin(), values.end(), [] (float v) { return std::isfinite (v); });
        }

        // Turns a tree into text so that it can be kept and compared after the tree itself has
        // changed. Property types do not count: a number 1 and a string "1" give the same text,
        // which matters because values read from XML arrive as strings.
        juce::String describe (const juce::ValueTree& tree)
        {
            if (const auto xml = tree.createXml())
                return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

            return tree.isValid() ? "<unwritable>" : "<invalid>";
        }

        // Every parameter away from its default, at a value it can take (a switch is on or
        // off), and a full Display tree: a refused input must leave all of it.
        void setBaseline (TalvenorAudioProcessor& processor)
        {
            for (auto* parameter : processor.getParameters())
            {
                // Relies on the processor having ranged parameters throughout, as the result is
                // used without a test.
                auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                // Picks the side away from the default: a switch that is on by default gets 0.25
                // and one that is off gets 0.75. Going to the real value and back then snaps it,
                // so the second switch is set to 1, not 0.75, and reads the same after a load.
                const auto wanted = parameter->getDefaultValue() > 0.5f ? 0.25f : 0.75f;
                parameter->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (wanted)));
            }

            // A new tree rather than an edit of the old one, so properties left by an earlier
            // input cannot stay behind.
            juce::ValueTree display { StateIds::Display };
            display.copyPropertiesFrom (PresetManager::createDefaultDisplayState(), nullptr);
            display.setProperty (StateIds::viewMode, 1, nullptr);
            display.setProperty ("presetName", "Baseline", nullptr);
            processor.displayState = display;
        }

        // Whether a block holds a "PluginState" document the reader takes, told apart from the
        // state reader's own work: its magic, its length, its text up to a zero byte.
        bool holdsReadableState (const uint8_t* data, size_t size)
        {
            // Four bytes of magic and four of length come before the text, so a block needs at
            // least nine. The size is tested first, which keeps memcmp inside the data and the
            // subtraction below from wrapping.
            if (size <= 8 || std::memcmp (data, "VC2!", 4) != 0)
                return false;

            const auto length = (size_t) juce::ByteOrder::littleEndianInt (data + 4);

            // The stated length may be shorter than what follows but not longer: in a block of 20
            // bytes it can be 1 to 12.
            if (length == 0 || length > size - 8)
                return false;

            const auto* text = reinterpret_cast<const char*> (data + 8);
            // With a length of 12 and a zero byte at index 10, ten characters are parsed. Without
            // a zero the whole length is.
            const auto* zero = static_cast<const char*> (std::memchr (text, 0, length));
            const auto xml = InputLimits::parseXml (text, zero != nullptr ? (size_t) (zero - text) : length, { 1 << 20, 8 });
            return xml != nullptr && xml->hasTagName ("PluginState");
        }

        juce::MemoryBlock saveState (TalvenorAudioProcessor& processor)
        {
            juce::MemoryBlock block;
            savePluginState (processor.parameters, processor.displayState, block);
            return block;
        }
    }

    Context::Context() : processor (std::make_unique<TalvenorAudioProcessor>()) {}
    // Defined here, where the processor's type is complete, as deleting it requires.
    Context::~Context() = default;

    // Passing null brings back the aborting handler. The handler stays in use until replaced, so
    // whatever it captures has to live that long.
    void setFailureHandler (std::function<void (const char*)> handler)
    {
        failureHandler() = handler != nullptr ? std::move (handler) : printAndAbort;
    }

    // The names double as the input folders' names, and the regression test walks this list, so a
    // new target has to be added here for its kept inputs and seeds to run.
    const std::vector<NamedTarget>& all()
    {
        static const std::vector<NamedTarget> targets {
            { "stateBlock", stateBlock }, { "presetFile", presetFile }, { "settingsFile", settingsFile },
            { "targetCurve", targetCurve }, { "updateResponse", updateResponse }, { "xmlText", xmlText },
            { "jsonText", jsonText },
        };

        return targets;
    }

    // Loads the block over the baseline, checks that a refusal left the parameters alone, then
    // saves the result and loads that again. The second half runs after a refusal too, where it
    // tests the baseline itself.
    void stateBlock (Context& context, const uint8_t* data, size_t size)
    {
        auto& processor = context.getProcessor();
        setBaseline (processor);
        const auto before = parameterValues (processor);
        const auto displayBefore = describe (processor.displayState);

        // The loader takes an int, so a larger size is cut to the greatest int instead of turning
        // negative.
        const auto loaded = loadPluginState (processor.parameters, processor.displayState, data,
                                             (int) std::min (size, (size_t) std::numeric_limits<int>::max()));
        const auto after = parameterValues (processor);

        // Compared exactly, without the tolerance used below, because a refused block should not
        // have set anything.
        check (loaded || after == before, "a refused state block changed parameters");
        // A refused block may still have changed the Display tree if it holds a readable
        // PluginState document, so that case is let through. Parameters get no such exception.
        check (loaded || describe (processor.displayState) == displayBefore || holdsReadableState (data, size),
               "a refused state block changed the Display tree");
        check (allFinite (after), "a state block left a parameter that is not finite");

        // What was taken saves and reads back the same.
        const auto display = describe (processor.displayState);
        const auto saved = saveState (processor);
        // Moves everything back first, so that the load has to restore the values. Otherwise a
        // load that did nothing would pass.
        setBaseline (processor);
        check (loadPluginState (processor.parameters, processor.displayState, saved.getData(), (int) saved.getSize()),
               "a saved state block was refused");
        check (sameValues (parameterValues (processor), after), "parameters changed through save and load");
        check (describe (processor.displayState) == display, "the Display tree changed through save and load");
    }

    // Loads the input as a preset file, then saves what was taken under a second name and loads
    // that over a new baseline. Success or refusal is read from getLastError.
    void presetFile (Context& context, const uint8_t* data, size_t size)
    {
        auto& processor = context.getProcessor();
        setBaseline (processor);

        PresetManager presets (processor.parameters);
        // Stands in for the display that the two callbacks read and write. It is a deep copy, so
        // processor.displayState keeps the baseline and can supply it again before the second
        // load.
        auto applied = processor.displayState.createCopy();
        presets.getDisplayState = [&applied] { return applied; };
        presets.applyDisplayState = [&applied] (const juce::ValueTree& tree) { applied = tree.createCopy(); };

        const auto file = writeInput (PresetManager::findPresetsFolder().getChildFile ("Fuzzed.xml"), data, size);
        const auto before = parameterValues (processor);
        const auto displayBefore = describe (applied);

        presets.loadPreset ({ "Fuzzed", file });

        if (presets.getLastError().isNotEmpty())
        {
            check (parameterValues (processor) == before, "a refused preset changed parameters");
            check (describe (applied) == displayBefore, "a refused preset changed the display");
            // The manager is new in this call, so a name other than its starting one must have
            // come from the refused file.
            check (presets.getCurrentPresetName() == "Init", "a refused preset changed the name");
            return;
        }

        const auto values = parameterValues (processor);
        const auto display = describe (applied);
        check (allFinite (values), "a preset left a parameter that is not finite");

        // Saves the processor's parameters and, through getDisplayState, the display in applied.
        check (presets.savePreset ("Round trip"), "an accepted preset could not be saved again");
        setBaseline (processor);
        // Both halves of the preset are put back to the baseline, so the load has to bring back
        // both.
        applied = processor.displayState.createCopy();
        presets.loadPreset ({ "Round trip", PresetManager::findPresetsFolder().getChildFile ("Round trip.xml") });
        check (presets.getLastError().isEmpty(), "a saved preset was refused");
        check (sameValues (parameterValues (processor), values), "parameters changed through a preset's save and load");
        check (describe (applied) == display, "the display changed through a preset's save and load");
    }

    // Puts the input in place of the real settings file, runs the readers over it, then copies the
    // properties into a second file and compares.
    void settingsFile (Context&, const uint8_t* data, size_t size)
    {
        const auto file = writeInput (Settings::getSettingsFile(), data, size);
        juce::StringPairArray values;

        {
            // The inner block closes this object before the readers below open the same file;
            // values is a copy and outlives it.
            SettingsFile settings (file);
            values = settings.getAllProperties();
        }

        // Every reader, for what the sanitizers see on the way.
        FakeSpectrumSettings analyser;
        Settings::loadAnalyzerSettings (analyser);
        Settings::KeyRemaps keys {};
        Settings::loadKeyRemaps (keys);
        // Starting values for the reader to replace; what it leaves in them is not checked.
        int width = 180;
        bool visible = false;
        Settings::loadMeteringPanel (width, visible);
        const auto theme = Settings::getUiTheme();
        (void) Settings::loadEditorSize();
        (void) Settings::getAnalyticsConsent();
        (void) Settings::getSplitView();
        (void) Settings::getLufsVisible();
        (void) Settings::getKeyboardShortcutsEnabled();
        (void) Settings::getLatestKnownVersion();
        check (theme >= 0 && theme <= 2, "a theme outside the three");
        check (analyser.numbersAreFinite(), "a settings number read as not finite");

        // An empty input is no file at all (JUCE deletes a file replaced by nothing).
        juce::MemoryBlock bytes;
        // Reading must not rewrite the user's file. The sizes are compared before the bytes, so
        // memcmp does not run past the shorter one.
        check ((size == 0 && ! file.exists()) || (file.loadFileAsData (bytes) && bytes.getSize() == size
                                                   && std::memcmp (bytes.getData(), data, size) == 0),
               "reading the settings file changed it");

        // What was read is written and read back the same.
        const auto copy = scratchFolder().getChildFile ("copy.settings");
        // A copy left by the previous input would bring its own keys into the comparison.
        copy.deleteFile();

        {
            SettingsFile written (copy);

            for (int i = 0; i < values.size(); ++i)
                written.setValue (values.getAllKeys()[i], values.getAllValues()[i]);

            // With no values nothing was set, so there is nothing to save and the result is not
            // asked for.
            check (values.size() == 0 || written.saveIfNeeded(), "accepted settings could not be written");
        }

        // A separate object, so the values come from the disk and not from the memory of the one
        // that wrote them.
        SettingsFile reread (copy);
        check (reread.getAllProperties() == values, "settings changed through a write and a read");
    }

    // Loads the input as a curve, writes it out and reads it back, then builds and draws its
    // paths. A refused file must leave the curve unloaded and empty.
    void targetCurve (Context&, const uint8_t* data, size_t size)
    {
        const auto file = writeInput (scratchFolder().getChildFile ("curve.json"), data, size);
        TargetCurve curve;

        if (! curve.loadFromFile (file))
        {
            check (! curve.isLoaded() && curve.getPrimaryDb().empty(), "a refused target curve left data");
            return;
        }

        const auto written = scratchFolder().getChildFile ("written.json");
        check (written.replaceWithText (TargetCurve::toJson (curve.getPrimaryDb(), curve.getSecondaryDb(), curve.getFftSize(),
                                                             curve.getNumBins(), curve.getSampleRate(), {}, "M/S")),
               "a target curve could not be written");

        TargetCurve reread;
        check (reread.loadFromFile (written), "a written target curve was refused");
        // The levels are compared exactly, so the writer has to give enough digits to rebuild the
        // same float. A NaN would fail as well, since it does not equal itself.
        check (reread.getPrimaryDb() == curve.getPrimaryDb() && reread.getSecondaryDb() == curve.getSecondaryDb()
                   && reread.getFftSize() == curve.getFftSize() && reread.getNumBins() == curve.getNumBins()
                   && reread.getSampleRate() == curve.getSampleRate(),
               "a target curve changed through a write and a read");

        // Drawn over a small plot at the analyser's range, whatever the levels.
        const DisplayRange range;
        // A software image is plain memory, so drawing needs no window or screen.
        juce::Image image (juce::Image::ARGB, 64, 32, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // The plot's analyser has 2048 / 2 + 1 = 1025 bins at 48000 Hz, whatever size the loaded
        // curve has.
        curve.rebuildPaths (64.0f, 32.0f, { 2048, 1025, 48000.0 },
                            [&range] (juce::Path& path, const std::vector<float>& levels, float width, float height, bool)
                            {
                                // As the analyser builds its curves: held to a band just beyond the plot.
                                path.clear();
                                // For the height of 32 the band runs from -8 to 40, so extreme
                                // levels do not put far-off points in the path.
                                ClippedCurvePath clipped (path, -8.0f, height + 8.0f);

                                // Starts at 1, leaving out the first level. With fewer than two
                                // levels there is no point at all and the path stays empty.
                                for (size_t i = 1; i < levels.size(); ++i)
                                {
                                    const juce::Point<float> p { width * (float) i / (float) levels.size(), range.levelToY (levels[i], height) };
                                    i == 1 ? clipped.startNewSubPath (p) : clipped.lineTo (p);
                                }
                            });
        // The picture is not examined; drawing is run for the crashes and sanitizer reports it
        // could bring up.
        curve.draw (g, {}, true, true, juce::Colours::white, juce::Colours::red);
    }

    // An empty version means that the response held none that is accepted, and ends the run.
    // Otherwise the version is stored in the settings and has to come back unchanged through an
    // UpdateChecker made afterwards.
    void updateResponse (Context&, const uint8_t* data, size_t size)
    {
        const auto version = UpdateChecker::versionFromResponse (data, size);

        if (version.isEmpty())
            return;

        check (Settings::setUpdateCheckResult ("2026-01-01", version), "a version could not be stored");
        check (UpdateChecker ("1.0.8").getLatestKnownVersion() == version, "a stored version read back differently");
    }

    void xmlText (Context&, const uint8_t* data, size_t size)
    {
        constexpr InputLimits::Limits limits { 1 << 20, 64 };
        const auto first = InputLimits::parseXml (data, size, limits);

        if (first == nullptr)
            return;

        // Both layouts are tried because the second adds line breaks and indentation, which must
        // not come back as content.
        for (const auto& format : { juce::XmlElement::TextFormat().singleLine(), juce::XmlElement::TextFormat() })
        {
            const auto again = InputLimits::parseXml (first->toString (format), limits);
            check (again != nullptr, "what JUCE's writer made of accepted XML was refused");
            // With false the order of attributes counts too, not just their names and values.
            check (again->isEquivalentTo (first.get(), false), "XML changed through JUCE's writer and back");
        }
    }

    // Compares the writer's text with the text it makes after another parse. The input itself is
    // no measure, as its spacing and number spelling may differ from the writer's while meaning
    // the same.
    void jsonText (Context&, const uint8_t* data, size_t size)
    {
        constexpr InputLimits::Limits limits { 1 << 20, 64 };
        const auto first = InputLimits::parseJson (data, size, limits);

        if (! first.has_value())
            return;

        const auto text = juce::JSON::toString (*first, true);
        const auto again = InputLimits::parseJson (text, limits);
        check (again.has_value(), "what JUCE's writer made of accepted JSON was refused");
        check (juce::JSON::toString (*again, true) == text, "JSON changed through JUCE's writer and back");
    }
}
