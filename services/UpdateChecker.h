#pragma once

#include "WebRequest.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// Asks the maker's site at most once a day (for every instance together) for the newest
// version, remembers the answer in the settings file and hands it to the message thread.
class UpdateChecker : public juce::Thread,
                      public juce::AsyncUpdater
{
public:
    struct Endpoint
    {
        juce::String baseUrl;              // scheme and host; empty: no check
        bool allowLoopbackHttp = false;

        static Endpoint fromBuildSettings();
    };

    explicit UpdateChecker (const juce::String& currentVersion, Endpoint endpoint = Endpoint::fromBuildSettings());
    ~UpdateChecker() override;

    // [message thread] (latest version, update available) after a successful check.
    std::function<void (const juce::String&, bool)> onResult;

    // [message thread] Starts the check when none succeeded today; once per checker.
    void checkIfDue();

    // From the settings file, whatever instance wrote it.
    bool isUpdateAvailable() const;
    juce::String getLatestKnownVersion() const;

    static int compareVersions (const juce::String& a, const juce::String& b);
    static juce::String getTodayString();

    // The version a response body names, or empty when the body is refused or names none
    // that can be shown.
    static juce::String versionFromResponse (const void* body, size_t numBytes);

    static constexpr const char* versionPath = "/plugins/talvenor/version.json";
    static constexpr size_t maxResponseBytes = 4096;

private:
    void run() override;
    void handleAsyncUpdate() override;

    const juce::String currentVersion;
    const Endpoint endpoint;
    std::atomic<bool> checkStarted { false };
    juce::CriticalSection lock;
    juce::String latestVersion;
    bool updateAvailable = false;
    WebRequest request;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};
