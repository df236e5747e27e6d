// One libFuzzer program per target: TALVENOR_FUZZ_TARGET names the function.
#include "FuzzTargets.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
    FuzzTargets::Context* context = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Per-user files of this process go to a scratch home of its own.
    auto pattern = (std::filesystem::temp_directory_path() / "talvenor-fuzz-XXXXXX").string();

    if (mkdtemp (pattern.data()) == nullptr)
        std::abort();

    setenv ("HOME", pattern.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);

    // JUCE and the processor live until the process ends.
    juce::initialiseJuce_GUI();
    context = new FuzzTargets::Context();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzTargets::TALVENOR_FUZZ_TARGET (*context, data, size);
    return 0;
}
