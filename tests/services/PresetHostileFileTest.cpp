#include "PresetRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
    struct HostileFile
    {
        const char* what;
        std::function<void (const juce::File&)> write;
        bool refused;
    };

    juce::String goodPresetText()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Preset>\r\n  <Parameters>\r\n"
               "    <PARAM id=\"gain\" value=\"-4.0\"/>\r\n    <PARAM id=\"dryWet\" value=\"50.0\"/>\r\n"
               "  </Parameters>\r\n  <Display channelMode=\"1\" viewMode=\"1\"/>\r\n</Preset>\r\n";
    }

    void writeBytes (const juce::File& file, const void* data, size_t size)
    {
        file.deleteFile();
        ASSERT_TRUE (file.replaceWithData (data, size));
    }

    std::vector<HostileFile> hostileFiles()
    {
        return {
            { "random bytes", [] (const juce::File& f)
              {
                  juce::Random random (21);
                  juce::MemoryBlock block (4096);
                  random.fillBitsRandomly (block.getData(), block.getSize());
                  writeBytes (f, block.getData(), block.getSize());
              },
              true },
            { "empty", [] (const juce::File& f) { writeBytes (f, "", 0); }, true },
            { "truncated", [] (const juce::File& f)
              {
                  const auto text = goodPresetText();
                  const auto half = text.substring (0, text.length() / 2);
                  writeBytes (f, half.toRawUTF8(), half.getNumBytesAsUTF8());
              },
              true },
            { "100 MB sparse", [] (const juce::File& f)
              {
                  f.deleteFile();
                  ASSERT_TRUE (f.create().wasOk());
                  std::filesystem::resize_file (f.getFullPathName().toStdString(), 100u << 20);
              },
              true },
            { "100,000 nested elements", [] (const juce::File& f)
              {
                  juce::MemoryOutputStream text;

                  for (int i = 0; i < 100000; ++i)
                      text << "<a>";

                  for (int i = 0; i < 100000; ++i)
                      text << "</a>";

                  writeBytes (f, text.getData(), text.getDataSize());
              },
              true },
            { "ten levels", [] (const juce::File& f)
              {
                  PresetRig::writeText (f, "<Preset><Parameters><PARAM id=\"gain\" value=\"-4\"><a><b><c><d><e><f><g>deep</g></f></e></d></c></b></a></PARAM>"
                                           "</Parameters></Preset>");
              },
              true },
            { "processing instruction then text", [] (const juce::File& f)
              { PresetRig::writeText (f, "<Preset><?x?>b</Preset>"); },
              true },
            { "ends in &#x", [] (const juce::File& f)
              { PresetRig::writeText (f, "<Preset><Display channelMode=\"1\"/>&#x"); },
              true },
            { "entity referring to itself", [] (const juce::File& f)
              { PresetRig::writeText (f, "<!DOCTYPE Preset [<!ENTITY e \"&e;\">]><Preset>&e;</Preset>"); },
              true },
            { "two value attributes", [] (const juce::File& f)
              { PresetRig::writeText (f, "<Preset><Parameters><PARAM id=\"gain\" value=\"-4\" value=\"-9\"/></Parameters></Preset>"); },
              true },
            { "invalid UTF-8 in a value", [] (const juce::File& f)
              {
                  const std::string text = "<Preset><Parameters><PARAM id=\"gain\" value=\"-4\xff\"/></Parameters></Preset>";
                  writeBytes (f, text.data(), text.size());
              },
              true },
            { "exponent of ten digits", [] (const juce::File& f)
              { PresetRig::writeText (f, "<Preset><Parameters><PARAM id=\"gain\" value=\"1e4294967297\"/></Parameters></Preset>"); },
              true },
            { "text, nan and inf values", [] (const juce::File& f)
              {
                  PresetRig::writeText (f, "<Preset><Parameters><PARAM id=\"gain\" value=\"loud\"/><PARAM id=\"dryWet\" value=\"nan\"/>"
                                           "<PARAM id=\"transientLength\" value=\"inf\"/><PARAM id=\"testSignalLevelDb\" value=\"-1e999\"/>"
                                           "</Parameters></Preset>");
              },
              false },
            { "unknown ids", [] (const juce::File& f)
              {
                  PresetRig::writeText (f, "<Preset><Parameters><PARAM id=\"nothing\" value=\"1\"/><PARAM value=\"2\"/><PARAM id=\"\"/>"
                                           "<Other id=\"gain\" value=\"5\"/></Parameters></Preset>");
              },
              false },
            { "wrong-typed Display values", [] (const juce::File& f)
              {
                  PresetRig::writeText (f, "<Preset><Display channelMode=\"abc\" viewMode=\"1e999\" vScale=\"nan\" timeDivision=\"-inf\""
                                           " spectralColoring=\"maybe\" fftOrder=\"nan\" overlapFactor=\"x\" curveDecay=\"inf\""
                                           " slope=\"\"><Display viewMode=\"1\"/></Display></Preset>");
              },
              false },
        };
    }

    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;

        return true;
    }
}

TEST (PresetHostileFile, RefusedOrTamedWithoutTouchingAnythingElse)
{
    for (const auto& hostile : hostileFiles())
    {
        SCOPED_TRACE (hostile.what);
        PresetRig rig;
        rig.processor.prepareToPlay (48000.0, 512);

        // A state to keep: a saved preset, a changed parameter and display.
        rig.set ("gain", -7.0f);
        rig.display.viewMode = 1;
        rig.display.slope = 3.0f;
        ASSERT_TRUE (rig.presets.savePreset ("Keep"));
        rig.set ("dryWet", 80.0f);
        juce::MemoryBlock keptBytes;
        ASSERT_TRUE (rig.entry ("Keep").file.loadFileAsData (keptBytes));

        const auto parameters = rig.parameterValues();
        const auto display = rig.display.capture();
        const auto applied = rig.display.applied;

        hostile.write (rig.entry ("Hostile").file);
        const auto loaded = rig.presets.loadPreset (rig.entry ("Hostile"));

        if (hostile.refused)
        {
            EXPECT_FALSE (loaded);
            EXPECT_TRUE (rig.presets.getLastError().isNotEmpty());
            EXPECT_EQ (rig.parameterValues(), parameters);
            EXPECT_TRUE (rig.display.capture().isEquivalentTo (display));
            EXPECT_EQ (rig.display.applied, applied);
            EXPECT_EQ (rig.presets.getCurrentPresetName(), "Keep");
            EXPECT_TRUE (rig.presets.isModified());
        }
        else
        {
            EXPECT_TRUE (rig.presets.getLastError().isEmpty());
            EXPECT_EQ (rig.presets.getCurrentPresetName(), "Hostile");

            for (const auto& [id, value] : rig.parameterValues())
                EXPECT_TRUE (std::isfinite (value)) << id;

            EXPECT_TRUE (std::isfinite (rig.display.curveDecay));
            EXPECT_TRUE (std::isfinite (rig.display.slope));
            EXPECT_FLOAT_EQ (rig.value ("testSignalEnable"), 0.0f);
        }

        juce::MemoryBlock keptAfter;
        ASSERT_TRUE (rig.entry ("Keep").file.loadFileAsData (keptAfter));
        EXPECT_EQ (keptAfter, keptBytes);

        // The processor still plays finite audio.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random noise (7);

        for (int block = 0; block < 8; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, noise.nextFloat() * 2.0f - 1.0f);

            rig.processor.processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer));
        }

        rig.processor.releaseResources();
    }
}

// The reasons differ, so the header can say why.
TEST (PresetHostileFile, ReasonNamesTheProblem)
{
    PresetRig rig;
    const auto hostile = rig.entry ("Hostile");

    const auto reasonFor = [&] (const std::function<void (const juce::File&)>& write)
    {
        write (hostile.file);
        EXPECT_FALSE (rig.presets.loadPreset (hostile));
        return rig.presets.getLastError();
    };

    const auto files = hostileFiles();
    EXPECT_TRUE (reasonFor (files[3].write).contains ("1 MiB"));
    EXPECT_TRUE (reasonFor (files[4].write).contains ("8 levels"));
    EXPECT_TRUE (reasonFor (files[2].write).contains ("XML"));

    hostile.file.deleteFile();
    EXPECT_FALSE (rig.presets.loadPreset (hostile));
    EXPECT_TRUE (rig.presets.getLastError().contains ("gone"));

    // A good load clears the reason.
    PresetRig::writeText (hostile.file, goodPresetText());
    EXPECT_TRUE (rig.presets.loadPreset (hostile));
    EXPECT_TRUE (rig.presets.getLastError().isEmpty());
}
