/*
 * Produces starting inputs for the fuzz targets by driving the real save code and copying the
 * bytes it leaves. It works on the context's own processor, changing its parameters and Display
 * tree as it goes, so the order of steps matters: the default state is saved first, and the later
 * state and the preset are made from the moved parameters. Presets and settings are written to
 * their usual per-user places and copied from there, so the caller needs a home folder that may be
 * overwritten.
 */
#include "FuzzSeeds.h"

#include "engine/PluginState.h"
#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "services/PresetManager.h"
#include "services/Settings.h"
#include "support/FakeSpectrumSettings.h"
#include "ui/editor/AnalyzerSettings.h"
#include "ui/views/TargetCurve.h"

namespace FuzzTargets
{
    namespace
    {
        // The target has to be spelled as in FuzzTargets::all(), because the regression test looks
        // for inputs in a folder of that name. The folder is created first, as the file cannot be
        // written without it.
        void writeSeed (const juce::File& folder, const char* target, const juce::String& name, const juce::MemoryBlock& bytes)
        {
            const auto file = folder.getChildFile (target).getChildFile (name);
            file.getParentDirectory().createDirectory();
            file.replaceWithData (bytes.getData(), bytes.getSize());
        }

        // The byte count leaves out the terminating zero, so a seed ends with its last character.
        juce::MemoryBlock bytesOf (const juce::String& text)
        {
            return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
        }

        // A missing file gives an empty block.
        juce::MemoryBlock bytesOf (const juce::File& file)
        {
            juce::MemoryBlock block;
            file.loadFileAsData (block);
            return block;
        }

        // Builds two level lists of the length a real FFT of fftSize has, fftSize / 2 + 1: 9 bins
        // for 16, 1025 for 2048. The primary falls steadily; the secondary jumps about, since i *
        // i % 97 wraps: 81 at bin 9, then 3 at bin 10.
        juce::String curveJson (int fftSize, float offset)
        {
            const auto numBins = fftSize / 2 + 1;
            std::vector<float> primary, secondary;

            for (int i = 0; i < numBins; ++i)
            {
                primary.push_back (offset - 0.37f * (float) i);
                secondary.push_back (offset - 12.5f + 0.011f * (float) (i * i % 97));
            }

            return TargetCurve::toJson (primary, secondary, fftSize, numBins, 48000.0, {}, "L/R");
        }
    }

    void writeSeeds (Context& context, const juce::File& folder)
    {
        auto& processor = context.getProcessor();

        // State blocks: defaults, and everything moved with a full Display tree.
        juce::MemoryBlock block;
        savePluginState (processor.parameters, processor.displayState, block);
        writeSeed (folder, "stateBlock", "defaults.bin", block);

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.3f);

        processor.displayState = PresetManager::createDefaultDisplayState();
        // The ampersand, the quotes and the two-byte letter make the writer escape and encode
        // text.
        processor.displayState.setProperty ("presetName", juce::String::fromUTF8 ("Bass & \"Drums\" \xc3\xa9"), nullptr);
        processor.displayState.setProperty ("primaryVisible", false, nullptr);
        savePluginState (processor.parameters, processor.displayState, block);
        writeSeed (folder, "stateBlock", "moved.bin", block);

        // Unpacks the block just saved, so this XML seed holds the same document as moved.bin.
        const auto stateXml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        writeSeed (folder, "xmlText", "state.xml", bytesOf (stateXml->toString()));

        // A preset, as the preset manager writes it.
        PresetManager presets (processor.parameters);
        // The parameters still stand at 0.3 here, so the preset does not hold just defaults.
        presets.savePreset ("Seed");
        const auto presetFile = PresetManager::findPresetsFolder().getChildFile ("Seed.xml");
        writeSeed (folder, "presetFile", "seed.xml", bytesOf (presetFile));
        writeSeed (folder, "xmlText", "preset.xml", bytesOf (presetFile));

        // The settings file with every key written by its writers.
        FakeSpectrumSettings analyser;
        analyser.lines[1].enabled = true;
        // Characters that XML has to escape.
        analyser.lines[2].label = "Beige <&>";
        Settings::saveAnalyzerSettings (analyser);
        Settings::saveKeyRemaps ({ 71, 72, 73 });
        Settings::setUiTheme (1);
        Settings::saveEditorSize (1400, 800);
        Settings::saveMeteringPanel (200, true);
        Settings::setUpdateCheckResult ("2026-12-17", "1.1.0");
        writeSeed (folder, "settingsFile", "every-key.settings", bytesOf (Settings::getSettingsFile()));
        writeSeed (folder, "xmlText", "settings.xml", bytesOf (Settings::getSettingsFile()));

        // Target curves at a small and a real FFT length.
        writeSeed (folder, "targetCurve", "small.json", bytesOf (curveJson (16, -20.0f)));
        writeSeed (folder, "targetCurve", "2048.json", bytesOf (curveJson (2048, 0.0f)));
        writeSeed (folder, "jsonText", "curve.json", bytesOf (curveJson (16, -3.5f)));

        // Update responses.
        writeSeed (folder, "updateResponse", "newer.json", bytesOf ("{\"version\":\"1.1.0\"}"));
        // Line breaks, spaces inside the version string and a field of mixed types, around the one
        // value the update reader is after.
        writeSeed (folder, "updateResponse", "more.json", bytesOf ("{\r\n  \"version\": \" 1.0.10 \",\r\n  \"notes\": [1, 2.5, null, true]\r\n}"));
        // A negative number, an exponent and the largest signed 64-bit integer, for the number
        // parsing.
        writeSeed (folder, "jsonText", "version.json", bytesOf ("{\"version\":\"1.1.0\",\"a\":[-1,1e-7,9223372036854775807]}"));
    }
}
