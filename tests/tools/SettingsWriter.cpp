// A second process for the settings tests, sharing the test's HOME:
//   SettingsWriter write <count>        writes its own keys count times, counting them in
//                                       processWrites; exit code 0 when all were kept
//   SettingsWriter hold <releaseFile>   holds one settings access, prints "held", and lets
//                                       it go once releaseFile exists
//   SettingsWriter try <milliseconds>   exit code 0 when an access got the locks within
//                                       that time, 3 when not
#include "services/Settings.h"

#include <iostream>

namespace
{
    int writeRepeatedly (int count)
    {
        int failures = 0;

        for (int i = 0; i < count; ++i)
        {
            {
                const auto file = Settings::open();
                file->setValue (Settings::Keys::meteringPanelW, i);
                file->setValue (Settings::Keys::meteringVisible, i % 2 == 1);
                file->setValue (Settings::Keys::analyticsClientId, "process-" + juce::String (i));

                // Counted in the same access, so that the test sees any write lost.
                file->setValue ("processWrites", file->readInt ("processWrites").value_or (0) + 1);

                if (! file->saveIfNeeded())
                    ++failures;
            }

            // Real writers come now and then; a pause lets other waiting processes in.
            juce::Thread::sleep (1);
        }

        if (failures > 0)
            std::cerr << failures << " writes were not kept" << std::endl;

        return failures == 0 ? 0 : 1;
    }

    int holdUntil (const juce::File& releaseFile)
    {
        const auto access = Settings::open();

        if (! access->isLocked())
            return 1;

        std::cout << "held" << std::endl;

        while (! releaseFile.exists())
            juce::Thread::sleep (5);

        return 0;
    }
}

int main (int argc, char** argv)
{
    const juce::String mode (argc > 1 ? argv[1] : "");
    const juce::String argument (argc > 2 ? argv[2] : "");

    if (mode == "write")
        return writeRepeatedly (argument.getIntValue());

    if (mode == "try")
        return SettingsFile (Settings::getSettingsFile(), argument.getIntValue()).isLocked() ? 0 : 3;

    if (mode == "hold")
        return holdUntil (juce::File (argument));

    std::cerr << "usage: SettingsWriter write <count> | hold <releaseFile> | try <milliseconds>" << std::endl;
    return 2;
}
