#include "AnalyticsManager.h"

#include "BuildSettings.h"
#include "Settings.h"
#include "UsageReportTexts.h"

bool AnalyticsManager::Endpoint::isComplete() const
{
    return baseUrl.isNotEmpty() && measurementId.isNotEmpty() && apiSecret.isNotEmpty();
}

AnalyticsManager::Endpoint AnalyticsManager::Endpoint::fromBuildSettings()
{
    const auto host = BuildSettings::collectionHost();
    return { host.isEmpty() ? juce::String() : "https://" + host,
             BuildSettings::measurementId(),
             BuildSettings::apiSecret(),
             false };
}

AnalyticsManager::AnalyticsManager (const juce::String& format, Endpoint endpointToUse)
    : juce::Thread ("AnalyticsManager"),
      endpoint (std::move (endpointToUse))
{
    if (! endpoint.isComplete())
        return;

    startThread (juce::Thread::Priority::low);

    juce::StringPairArray params;
    params.set ("version", "1.0.8");
    params.set ("os", UsageReportTexts::operatingSystem (juce::SystemStats::getOperatingSystemType()));
    params.set ("format", format);
    trackEvent (UsageEvent ("plugin_loaded", params));
}

AnalyticsManager::~AnalyticsManager()
{
    // The request in flight is cancelled first, so the thread ends well inside the limit.
    shuttingDown = true;
    request.cancel();
    wakeEvent.signal();
    stopThread (2000);

    const juce::ScopedLock sl (queueLock);
    queue.clear();
}

bool AnalyticsManager::isEnabled() const
{
    return endpoint.isComplete() && Settings::getAnalyticsConsent();
}

void AnalyticsManager::trackEvent (const UsageEvent& event)
{
    if (! isEnabled())
        return;

    {
        const juce::ScopedLock sl (queueLock);

        // Offline, each send can wait for its time-out: the queue stays bounded.
        if (queue.size() >= maxQueuedEvents)
            return;

        queue.add (event);
    }

    wakeEvent.signal();
}

bool AnalyticsManager::shouldStop() const
{
    return threadShouldExit() || shuttingDown.load();
}

void AnalyticsManager::run()
{
    while (! shouldStop())
    {
        wakeEvent.wait (-1);
        wakeEvent.reset();

        if (shouldStop())
            return;

        juce::Array<UsageEvent> taken;

        {
            const juce::ScopedLock sl (queueLock);
            taken.swapWith (queue);
        }

        for (const auto& event : taken)
        {
            // Consent withdrawn meanwhile: what was queued before goes unsent.
            if (shouldStop() || ! Settings::getAnalyticsConsent())
                break;

            sendEvent (event);
        }
    }
}

juce::String AnalyticsManager::getOrCreateClientId()
{
    return Settings::getOrCreateAnalyticsClientId ([] { return juce::Uuid().toString(); });
}

bool AnalyticsManager::sendEvent (const UsageEvent& event)
{
    const auto keys = UsageReportTexts::reportableKeys (event.name);

    if (! endpoint.isComplete() || ! keys.has_value())
        return false;

    const auto clientId = getOrCreateClientId();

    auto* params = new juce::DynamicObject();

    for (const auto& key : event.params.getAllKeys())
    {
        const auto index = keys->indexOf (key, true);

        if (index >= 0)
            params->setProperty ((*keys)[index], event.params[key]);
    }

    auto* eventObject = new juce::DynamicObject();
    eventObject->setProperty ("name", event.name);
    eventObject->setProperty ("params", juce::var (params));

    auto* body = new juce::DynamicObject();
    body->setProperty ("client_id", clientId);
    body->setProperty ("events", juce::Array<juce::var> { juce::var (eventObject) });

    const auto json = juce::JSON::toString (juce::var (body), false, 15);

    const auto url = juce::URL (endpoint.baseUrl + "/mp/collect")
                         .withParameter ("measurement_id", endpoint.measurementId)
                         .withParameter ("api_secret", endpoint.apiSecret);

    WebRequest::Options options;
    options.extraHeaders = "Content-Type: application/json";
    options.postData = juce::MemoryBlock (json.toRawUTF8(), json.getNumBytesAsUTF8());
    options.readBody = false;
    options.allowLoopbackHttp = endpoint.allowLoopbackHttp;

    const juce::ScopedLock sl (sendLock);
    return request.perform (url, options).connected;
}
