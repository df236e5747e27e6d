#include "SettingsLock.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
    // A recursive lock with a time limit, made of a plain mutex and a condition variable
    // (ThreadSanitizer does not follow std::recursive_timed_mutex's timed wait).
    struct ProcessWideLock
    {
        std::mutex mutex;
        std::condition_variable released;

        // Guarded by mutex.
        std::thread::id owner;
        int depth = 0;

        // Taken once, by the owner's outermost access: a second lock on the same file within
        // one process would release the first when it closed.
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    const auto self = std::this_thread::get_id();

    {
        std::unique_lock<std::mutex> guard (shared.mutex);

        if (shared.owner == self)
        {
            ++shared.depth;
            locked = true;
            return;
        }

        if (! shared.released.wait_until (guard, deadline, [&shared] { return shared.depth == 0; }))
            return;

        shared.owner = self;
        shared.depth = 1;
    }

    // Claimed within the process; now the other processes, without holding the mutex.
    auto interProcessLock = std::make_unique<juce::InterProcessLock> (lockNameFor (settingsFile));

    // Asked every millisecond: JUCE's own wait asks only every 10 ms, which another process
    // writing now and then can keep out for long.
    while (! interProcessLock->enter (0))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            {
                const std::lock_guard<std::mutex> guard (shared.mutex);
                shared.owner = {};
                shared.depth = 0;
            }

            shared.released.notify_all();
            return;
        }

        juce::Thread::sleep (1);
    }

    const std::lock_guard<std::mutex> guard (shared.mutex);
    shared.interProcessLock = std::move (interProcessLock);
    locked = true;
}

SettingsLock::~SettingsLock()
{
    if (! locked)
        return;

    auto& shared = processWideLock();

    {
        const std::lock_guard<std::mutex> guard (shared.mutex);

        if (--shared.depth > 0)
            return;

        shared.interProcessLock->exit();
        shared.interProcessLock.reset();
        shared.owner = {};
    }

    shared.released.notify_all();
}
