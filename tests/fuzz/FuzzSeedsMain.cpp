// Writes the fuzzers' seed inputs with the product's own writers: TalvenorFuzzSeeds FOLDER
#include "FuzzSeeds.h"

#include <juce_events/juce_events.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: TalvenorFuzzSeeds FOLDER\n");
        return 2;
    }

    // HOME points at a scratch folder: the writers go through the per-user files.
    const juce::ScopedJuceInitialiser_GUI juce;
    FuzzTargets::Context context;
    FuzzTargets::writeSeeds (context, juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    return 0;
}
