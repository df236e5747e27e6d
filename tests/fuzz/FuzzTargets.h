#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TalvenorAudioProcessor;

// One function per reader of outside input. Each feeds the bytes to the real reader and
// checks more than survival: a refused input changes nothing, and what is accepted saves
// and reads back the same. The same functions run under libFuzzer and, on every input that
// ever found a fault, as ordinary tests.
namespace FuzzTargets
{
    // What the targets share: one processor, made once (it starts threads). Files go to the
    // per-user folders under HOME, which the caller points at a scratch folder.
    class Context
    {
    public:
        Context();
        ~Context();

        TalvenorAudioProcessor& getProcessor() noexcept { return *processor; }

    private:
        std::unique_ptr<TalvenorAudioProcessor> processor;
    };

    using Target = void (*) (Context&, const uint8_t* data, size_t size);

    struct NamedTarget
    {
        const char* name;
        Target run;
    };

    const std::vector<NamedTarget>& all();

    // Called with a description when a check fails; by default (or given nullptr) prints it
    // and aborts.
    void setFailureHandler (std::function<void (const char*)> handler);

    void stateBlock (Context&, const uint8_t* data, size_t size);
    void presetFile (Context&, const uint8_t* data, size_t size);
    void settingsFile (Context&, const uint8_t* data, size_t size);
    void targetCurve (Context&, const uint8_t* data, size_t size);
    void updateResponse (Context&, const uint8_t* data, size_t size);
    void xmlText (Context&, const uint8_t* data, size_t size);
    void jsonText (Context&, const uint8_t* data, size_t size);
}
