#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own dispatch step on Linux; MessageManager only exposes it with modal loops on.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    bool pump (const std::function<bool()>& condition, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            if (condition != nullptr && condition())
                return true;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return condition != nullptr && condition();
    }
}

void pumpMessages (int milliseconds)
{
    pump (nullptr, milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    return pump (condition, timeoutMilliseconds);
}
