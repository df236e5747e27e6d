#include "PresetRig.h"

#include "engine/InputLimits.h"
#include "support/HelperProcess.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int savesEach = 60;

    struct WriterProcess : HelperProcess
    {
        WriterProcess (const juce::String& name, int count)
            : HelperProcess (TALVENOR_PRESET_WRITER_PATH, { name, juce::String (count) })
        {
        }
    };

    // A whole preset: every parameter with a value and the nine display values.
    testing::AssertionResult isWholePreset (const juce::File& file, int numParameters)
    {
        const auto xml = InputLimits::readXmlFile (file, { 1 << 20, 8 });

        if (xml == nullptr || xml->getChildByName ("Parameters") == nullptr || xml->getChildByName ("Display") == nullptr)
            return testing::AssertionFailure() << file.getFileName() << " is not a whole preset";

        int values = 0;

        for (const auto* param : xml->getChildByName ("Parameters")->getChildIterator())
            values += param->hasAttribute ("value") ? 1 : 0;

        if (values != numParameters || xml->getChildByName ("Display")->getNumAttributes() != 9)
            return testing::AssertionFailure() << file.getFileName() << " lacks values";

        return testing::AssertionSuccess();
    }
}

// Two other processes and this one save distinct names and one shared name, and list and
// load, all at once: every file stays whole and no temporary file is left.
TEST (PresetConcurrency, ProcessesSavingAndListingAtOnceKeepEveryFileWhole)
{
    PresetRig rig;
    WriterProcess first ("First", savesEach);
    WriterProcess second ("Second", savesEach);
    ASSERT_TRUE (first.started && second.started);

    juce::StringArray failures;

    for (int i = 0; i < savesEach; ++i)
    {
        rig.set ("dryWet", (float) i);

        if (! rig.presets.savePreset (i % 2 == 0 ? juce::String ("Own ") + juce::String (i % 3) : juce::String ("Shared")))
            failures.add ("save: " + rig.presets.getLastError());

        for (const auto& preset : rig.presets.getPresetList())
            if (! rig.presets.loadPreset (preset))
                failures.add ("load " + preset.name + ": " + rig.presets.getLastError());
    }

    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
    EXPECT_EQ (first.finish(), 0) << first.output;
    EXPECT_EQ (second.finish(), 0) << second.output;

    const auto names = [&rig]
    {
        juce::StringArray list;

        for (const auto& preset : rig.presets.getPresetList())
            list.add (preset.name);

        return list;
    }();

    EXPECT_EQ (names.joinIntoString ("|"), "First 0|First 1|First 2|Own 0|Own 1|Own 2|Second 0|Second 1|Second 2|Shared");

    const auto numParameters = rig.processor.getParameters().size();

    for (const auto& file : rig.folder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
    {
        EXPECT_EQ (file.getFileExtension(), ".xml") << file.getFileName();
        EXPECT_TRUE (isWholePreset (file, numParameters));
    }
}
