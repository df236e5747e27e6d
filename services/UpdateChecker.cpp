/*
 * Downloads a small JSON document on a background thread and compares the version it names with
 * the running one. checkIfDue starts run, which stores the answer through Settings, copies it into
 * members under the lock and triggers handleAsyncUpdate, which calls onResult on the message
 * thread. A failed request or refused answer ends run before a date is stored, so another checker
 * can try again the same day.
 */
#include "UpdateChecker.h"

#include "BuildSettings.h"
#include "Settings.h"
#include "VersionText.h"
#include "engine/InputLimits.h"

namespace
{
    constexpr InputLimits::Limits responseLimits { UpdateChecker::maxResponseBytes, 8 };
}

UpdateChecker::Endpoint UpdateChecker::Endpoint::fromBuildSettings()
{
    return { BuildSettings::updateSiteBaseUrl(), false };
}

UpdateChecker::UpdateChecker (const juce::String& version, Endpoint endpointToUse)
    : juce::Thread ("Talvenor UpdateChecker"),
      currentVersion (version),
      endpoint (std::move (endpointToUse))
{
}

UpdateChecker::~UpdateChecker()
{
    // The request in flight is cancelled first, so the thread ends well inside the limit.
    request.cancel();
    signalThreadShouldExit();
    stopThread (2000);
    // Comes last because run may post an update until its thread has ended.
    cancelPendingUpdate();
}

void UpdateChecker::checkIfDue()
{
    // The flag is set even when no check follows, so a checker kept open past midnight does not
    // check again.
    if (checkStarted.exchange (true) || endpoint.baseUrl.isEmpty())
        return;

    // Any difference counts, so an empty date or one ahead of the clock also starts a check.
    if (Settings::getLastUpdateCheckDate() != getTodayString())
        startThread();
}

juce::String UpdateChecker::getLatestKnownVersion() const
{
    // The menu shows this text: only a plausible version gets that far.
    const auto stored = Settings::getLatestKnownVersion().trim();
    return VersionText::isAcceptable (stored) ? stored : juce::String();
}

bool UpdateChecker::isUpdateAvailable() const
{
    const auto latest = getLatestKnownVersion();
    return latest.isNotEmpty() && compareVersions (latest, currentVersion) > 0;
}

int UpdateChecker::compareVersions (const juce::String& a, const juce::String& b)
{
    return VersionText::compare (a, b);
}

juce::String UpdateChecker::getTodayString()
{
    // Local time, so the day changes at the user's midnight.
    return juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
}

juce::String UpdateChecker::versionFromResponse (const void* body, size_t numBytes)
{
    const auto parsed = InputLimits::parseJson (body, numBytes, responseLimits);

    if (! parsed.has_value() || ! parsed->isObject())
        return {};

    // A missing property becomes empty text, and the result is empty whether or not that is
    // acceptable.
    const auto version = parsed->getProperty ("version", {}).toString().trim();
    return VersionText::isAcceptable (version) ? version : juce::String();
}

void UpdateChecker::run()
{
    WebRequest::Options options;
    options.maxBodyBytes = maxResponseBytes;
    options.allowLoopbackHttp = endpoint.allowLoopbackHttp;

    const auto response = request.perform (juce::URL (endpoint.baseUrl + versionPath), options);

    if (! response.connected || ! response.bodyComplete || threadShouldExit())
        return;

    const auto version = versionFromResponse (response.body.getData(), response.body.getSize());

    if (version.isEmpty() || threadShouldExit())
        return;

    // Stored before the update is posted, so onResult can already find the version in the file. If
    // storing fails, onResult still gets it.
    Settings::setUpdateCheckResult (getTodayString(), version);

    {
        const juce::ScopedLock sl (lock);
        latestVersion = version;
        updateAvailable = compareVersions (version, currentVersion) > 0;
    }

    triggerAsyncUpdate();
}

void UpdateChecker::handleAsyncUpdate()
{
    juce::String version;
    bool available = false;

    {
        // Copies both values together and releases the lock before the callback, which may take
        // its time.
        const juce::ScopedLock sl (lock);
        version = latestVersion;
        available = updateAvailable;
    }

    if (onResult != nullptr)
        onResult (version, available);
}
