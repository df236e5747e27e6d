#pragma once

#include "UsageEvent.h"
#include "WebRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>

// Sends usage reports, one request per event, from a low-priority thread of its own, and
// only while the user agrees. Without a complete endpoint it starts no thread, queues
// nothing and makes no client id.
class AnalyticsManager : public juce::Thread
{
public:
    struct Endpoint
    {
        juce::String baseUrl;          // scheme and host of the collection service
        juce::String measurementId;
        juce::String apiSecret;
        bool allowLoopbackHttp = false;

        bool isComplete() const;
        static Endpoint fromBuildSettings();
    };

    // format: the deliverable's text ("VST3", "Standalone") for "plugin_loaded".
    explicit AnalyticsManager (const juce::String& format, Endpoint endpoint = Endpoint::fromBuildSettings());
    ~AnalyticsManager() override;

    // [message thread] Queues a copy when the user agrees; never waits for the network.
    void trackEvent (const UsageEvent& event);
    bool isEnabled() const;

    // [sender thread] One request, sent whatever the consent; true when a response arrived.
    bool sendEvent (const UsageEvent& event);
    juce::String getOrCreateClientId();

    static constexpr int maxQueuedEvents = 100;

private:
    void run() override;
    bool shouldStop() const;

    const Endpoint endpoint;
    juce::CriticalSection queueLock;
    juce::Array<UsageEvent> queue;
    juce::WaitableEvent wakeEvent { true };
    std::atomic<bool> shuttingDown { false };
    juce::CriticalSection sendLock;   // one request at a time through the one request object
    WebRequest request;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsManager)
};
