#include "SettingsLock.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace
{
    struct ProcessWideLock
    {
        std::recursive_timed_mutex mutex;

        // Guarded by mutex. The inter-process lock is taken once, by the outermost access:
        // a second lock on the same file within one process would release the first when
        // it closed.
        int depth = 0;
        std::unique_ptr<juce::InterProcessLock> interProcessLock;
    };

    ProcessWideLock& processWideLock()
    {
        static ProcessWideLock instance;
        return instance;
    }

    // One name per settings file, so that files in different places never wait for each other.
    juce::String lockNameFor (const juce::File& settingsFile)
    {
        return "Talvenor-settings-"
             + juce::String::toHexString (settingsFile.getFullPathName().hashCode64());
    }
}

SettingsLock::SettingsLock (const juce::File& settingsFile, int timeoutMs)
{
    auto& shared = processWideLock();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMs);

    if (! shared.mutex.try_lock_for (std::chrono::milliseconds (juce::jmax (0, timeoutMs))))
        return;

    if (shared.depth == 0)
    {
        auto interProcessLock = std::make_unique<juce::InterProcessLock> (lockNameFor (settingsFile));

        // Asked every millisecond: JUCE's own wait asks only every 10 ms, which another
        // process writing now and then can keep out for long.
        while (! interProcessLock->enter (0))
        {
            if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            {
                shared.mutex.unlock();
                return;
            }

            juce::Thread::sleep (1);
        }

        shared.interProcessLock = std::move (interProcessLock);
    }

    ++shared.depth;
    locked = true;
}

SettingsLock::~SettingsLock()
{
    if (! locked)
        return;

    auto& shared = processWideLock();

    if (--shared.depth == 0)
    {
        shared.interProcessLock->exit();
        shared.interProcessLock.reset();
    }

    shared.mutex.unlock();
}
