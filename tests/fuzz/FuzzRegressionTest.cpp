/*
 * Runs the fuzz targets as ordinary unit tests, without a fuzzer. The fixture swaps the failure
 * handler for one that collects messages in a list, and the shared runner turns that list into
 * test failures after each input, so a failed check does not stop the run. One test feeds the
 * runner a folder of kept files, the other a folder it has just filled through writeSeeds.
 */
#include "FuzzSeeds.h"
#include "FuzzTargets.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// Every input that once found a fault, and the seeds our own writers make, pass their
// fuzz target's checks.
namespace
{
    class FuzzRegressions : public testing::Test
    {
    protected:
        FuzzRegressions()
        {
            FuzzTargets::setFailureHandler ([this] (const char* what) { failures.add (what); });
        }

        ~FuzzRegressions() override
        {
            // The handler is shared by the whole process and holds this fixture's address, so it
            // has to go before failures is destroyed.
            FuzzTargets::setFailureHandler (nullptr);
        }

        // Runs every file under folder/<target>/ through its target.
        void runEveryInputUnder (const juce::File& folder, bool expectSome)
        {
            int inputs = 0;

            for (const auto& target : FuzzTargets::all())
            {
                for (const auto& file : folder.getChildFile (target.name).findChildFiles (juce::File::findFiles, false))
                {
                    juce::MemoryBlock bytes;
                    ASSERT_TRUE (file.loadFileAsData (bytes));
                    failures.clear();
                    target.run (context, static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
                    ++inputs;

                    for (const auto& what : failures)
                    {
                        ADD_FAILURE() << target.name << "/" << file.getFileName() << ": " << what;
                    }
                }
            }

            // Without this count a wrong or empty folder would pass, as the loops would simply
            // find nothing to run.
            if (expectSome)
            {
                EXPECT_GT (inputs, 0) << folder.getFullPathName();
            }
        }

        // Declared first, so that the temporary home is in place before context builds its
        // processor and outlasts it.
        const TemporaryHome home;
        FuzzTargets::Context context;
        juce::StringArray failures;
    };

    TEST_F (FuzzRegressions, EveryKeptInputPassesItsTarget)
    {
        runEveryInputUnder (juce::File (TALVENOR_FUZZ_REGRESSIONS_DIR), true);
    }

    TEST_F (FuzzRegressions, WhatOurWritersWriteReadsBack)
    {
        const auto seeds = home.getFolder().getChildFile ("seeds");
        FuzzTargets::writeSeeds (context, seeds);

        // The runner counts inputs over all targets together; this finds a single target left
        // without a seed.
        for (const auto& target : FuzzTargets::all())
            EXPECT_FALSE (seeds.getChildFile (target.name).findChildFiles (juce::File::findFiles, false).isEmpty()) << target.name;

        runEveryInputUnder (seeds, true);
    }
}
