// A second process for the preset tests, sharing the test's HOME:
//   PresetWriter <name> <count>   saves count times, alternating its own name and "Shared",
//                                 listing the folder and loading every listed preset after
//                                 each save; exit code 0 when every save and load succeeded
#include "engine/TalvenorAudioProcessor.h"
#include "services/PresetManager.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: PresetWriter <name> <count>" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String name (argv[1]);
    const auto count = juce::String (argv[2]).getIntValue();

    TalvenorAudioProcessor processor;
    PresetManager presets (processor.parameters);
    int failures = 0;

    for (int i = 0; i < count; ++i)
    {
        auto* gain = processor.parameters.getParameter ("gain");
        gain->setValueNotifyingHost ((float) (i % 10) / 10.0f);

        if (! presets.savePreset (i % 2 == 0 ? name + " " + juce::String (i % 3) : juce::String ("Shared")))
        {
            std::cerr << "save failed: " << presets.getLastError() << std::endl;
            ++failures;
        }

        for (const auto& preset : presets.getPresetList())
        {
            if (! presets.loadPreset (preset))
            {
                std::cerr << "load of " << preset.name << " failed: " << presets.getLastError() << std::endl;
                ++failures;
            }
        }
    }

    return failures == 0 ? 0 : 1;
}
