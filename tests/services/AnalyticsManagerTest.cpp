#include "services/AnalyticsManager.h"
#include "services/Settings.h"
#include "services/UsageReportTexts.h"
#include "support/CapturingLogger.h"
#include "support/LoopbackHttpServer.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    const juce::String measurementId ("G-TEST123456");
    const juce::String apiSecret ("abcdefghijklmnopqrstuv");

    AnalyticsManager::Endpoint endpointOf (const LoopbackHttpServer& server)
    {
        return { server.getBaseUrl(), measurementId, apiSecret, true };
    }

    struct Sent
    {
        juce::String target, contentType, text;
        juce::var body;

        juce::String eventName() const { return body["events"][0]["name"].toString(); }
        juce::var params() const { return body["events"][0]["params"]; }
    };

    std::vector<Sent> sentReports (const LoopbackHttpServer& server)
    {
        std::vector<Sent> sent;

        for (const auto& request : server.getRequests())
        {
            const juce::String text (request.body);
            sent.push_back ({ request.target, request.headers["Content-Type"], text, juce::JSON::parse (text) });
        }

        return sent;
    }

    juce::StringArray propertyNames (const juce::var& object)
    {
        juce::StringArray names;

        if (auto* dynamicObject = object.getDynamicObject())
            for (const auto& property : dynamicObject->getProperties())
                names.add (property.name.toString());

        return names;
    }

    juce::StringArray eventNames (const LoopbackHttpServer& server)
    {
        juce::StringArray names;

        for (const auto& sent : sentReports (server))
            names.add (sent.eventName());

        return names;
    }

    UsageEvent event (const juce::String& name, std::initializer_list<std::pair<const char*, const char*>> params = {})
    {
        UsageEvent e (name);

        for (const auto& [key, value] : params)
            e.params.set (key, value);

        return e;
    }

    Reply hanging()
    {
        Reply reply;
        reply.hang = true;
        return reply;
    }
}

class AnalyticsManagerThreadTest : public ::testing::Test
{
protected:
    const TemporaryHome home;
    LoopbackHttpServer server;
};

TEST_F (AnalyticsManagerThreadTest, WithoutConsentNothingIsSentAndNoClientIdMade)
{
    AnalyticsManager sender ("VST3", endpointOf (server));
    EXPECT_FALSE (sender.isEnabled());

    sender.trackEvent (event ("editor_opened"));
    sender.trackEvent (event ("view_mode_changed", { { "mode", "Spectrum" } }));

    // With consent given now, the next event is the first and only one that goes out.
    Settings::setAnalyticsConsent (true);
    EXPECT_TRUE (sender.isEnabled());
    sender.trackEvent (event ("channel_mode_changed", { { "mode", "Left/Right" } }));

    ASSERT_TRUE (server.waitForRequests (1, 10000));
    EXPECT_EQ (eventNames (server), juce::StringArray ("channel_mode_changed"));
}

TEST_F (AnalyticsManagerThreadTest, WithConsentPluginLoadedIsPostedAsTheCollectionServiceExpects)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        const TemporaryHome freshHome;
        LoopbackHttpServer collector;
        Settings::setAnalyticsConsent (true);

        {
            AnalyticsManager sender (UsageReportTexts::format (wrapper), endpointOf (collector));
            ASSERT_TRUE (collector.waitForRequests (1, 10000));
        }

        const auto requests = collector.getRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].method, "POST");

        const auto sent = sentReports (collector)[0];
        EXPECT_EQ (sent.target, "/mp/collect?measurement_id=" + measurementId + "&api_secret=" + apiSecret);
        EXPECT_EQ (sent.contentType, "application/json");

        EXPECT_EQ (propertyNames (sent.body), juce::StringArray ("client_id", "events"));
        ASSERT_EQ (sent.body["events"].size(), 1);
        EXPECT_EQ (propertyNames (sent.body["events"][0]), juce::StringArray ("name", "params"));
        EXPECT_EQ (sent.eventName(), "plugin_loaded");
        EXPECT_EQ (propertyNames (sent.params()), juce::StringArray ("version", "os", "format"));
        EXPECT_EQ (sent.params()["version"].toString(), "1.0.8");
        EXPECT_EQ (sent.params()["os"].toString(), "Unknown OS");
        EXPECT_EQ (sent.params()["format"].toString(), wrapper == juce::AudioProcessor::wrapperType_VST3 ? "VST3" : "Standalone");

        // The text is JUCE's multi-line JSON, the form the body was built in.
        EXPECT_EQ (sent.text, juce::JSON::toString (sent.body, false, 15));
    }
}

TEST_F (AnalyticsManagerThreadTest, TheClientIdIsMadeOnceStoredAndSharedBySenders)
{
    Settings::setAnalyticsConsent (true);

    {
        AnalyticsManager first ("VST3", endpointOf (server));
        ASSERT_TRUE (server.waitForRequests (1, 10000));
    }
    {
        AnalyticsManager second ("Standalone", endpointOf (server));
        ASSERT_TRUE (server.waitForRequests (2, 10000));
    }

    const auto sent = sentReports (server);
    const auto clientId = sent[0].body["client_id"].toString();

    EXPECT_EQ (clientId.length(), 32);
    EXPECT_TRUE (clientId.containsOnly ("0123456789abcdef")) << clientId;
    EXPECT_EQ (sent[1].body["client_id"].toString(), clientId);
    EXPECT_EQ (Settings::getAnalyticsClientId(), clientId);
}

TEST_F (AnalyticsManagerThreadTest, EventsQueuedWhileASendStallsFollowInOrder)
{
    Settings::setAnalyticsConsent (true);
    server.addReply (hanging());

    AnalyticsManager sender ("VST3", endpointOf (server));
    ASSERT_TRUE (server.waitForRequests (1, 10000));

    sender.trackEvent (event ("view_mode_changed", { { "mode", "Oscilloscope" } }));
    sender.trackEvent (event ("channel_mode_changed", { { "mode", "Tonal/Transient" } }));
    sender.trackEvent (event ("editor_opened"));
    server.release();

    ASSERT_TRUE (server.waitForRequests (4, 10000));
    EXPECT_EQ (eventNames (server),
               juce::StringArray ("plugin_loaded", "view_mode_changed", "channel_mode_changed", "editor_opened"));
    EXPECT_EQ (sentReports (server)[2].params()["mode"].toString(), "Tonal/Transient");
}

TEST_F (AnalyticsManagerThreadTest, WithdrawnConsentDropsWhatWasQueued)
{
    Settings::setAnalyticsConsent (true);
    server.addReply (hanging());

    AnalyticsManager sender ("VST3", endpointOf (server));
    ASSERT_TRUE (server.waitForRequests (1, 10000));

    sender.trackEvent (event ("editor_opened"));
    sender.trackEvent (event ("view_mode_changed", { { "mode", "Spectrum" } }));
    Settings::setAnalyticsConsent (false);
    server.release();

    // Nothing more may arrive; the wait is only how long the test gives it to go wrong.
    EXPECT_FALSE (server.waitForRequests (2, 1000));
    EXPECT_EQ (eventNames (server), juce::StringArray ("plugin_loaded"));
}

TEST_F (AnalyticsManagerThreadTest, OnlyKnownEventsAndKeysLeaveAndPresetNamesNever)
{
    struct Case
    {
        UsageEvent event;
        bool sent;
        juce::StringArray keys;
        const char* mode = "";
    };

    const Case cases[] = {
        { event ("preset_saved", { { "name", "Client mix - J. Doe" } }), true, {} },
        { event ("preset_loaded", { { "name", "Client mix - J. Doe" } }), true, {} },
        { event ("view_mode_changed", { { "mode", "Spectrum" }, { "user", "jdoe" } }), true, { "mode" }, "Spectrum" },
        { event ("channel_mode_changed", { { "MODE", "Mid/Side" } }), true, { "mode" }, "Mid/Side" },
        { event ("view_mode_changed", { { "mode", "Spectrum" }, { "Mode", "Oscilloscope" } }), true, { "mode" }, "Oscilloscope" },
        { event ("editor_opened", { { "path", "/home/jdoe" } }), true, {} },
        { event ("file_opened", { { "path", "/home/jdoe" } }), false, {} },
        { event ("Editor_Opened"), false, {} },
    };

    // Without consent nothing is queued; sendEvent itself sends what it is given.
    server.setDefaultReply (Reply::json ("{}"));
    AnalyticsManager sender ("VST3", endpointOf (server));
    int expectedRequests = 0;

    for (const auto& c : cases)
    {
        EXPECT_EQ (sender.sendEvent (c.event), c.sent) << c.event.name;
        expectedRequests += c.sent ? 1 : 0;
        ASSERT_EQ (server.getNumRequests(), expectedRequests) << c.event.name;

        if (! c.sent)
            continue;

        const auto last = sentReports (server).back();
        EXPECT_EQ (last.eventName(), c.event.name);
        EXPECT_EQ (propertyNames (last.params()), c.keys) << c.event.name;
        EXPECT_EQ (last.params()["mode"].toString(), juce::String (c.mode)) << c.event.name;
        EXPECT_FALSE (last.text.contains ("jdoe")) << c.event.name;
        EXPECT_FALSE (last.text.contains ("J. Doe")) << c.event.name;
    }
}

TEST_F (AnalyticsManagerThreadTest, AnIncompleteEndpointStartsNothing)
{
    Settings::setAnalyticsConsent (true);

    const AnalyticsManager::Endpoint endpoints[] = {
        { server.getBaseUrl(), measurementId, "", true },
        { server.getBaseUrl(), "", apiSecret, true },
        { "", measurementId, apiSecret, true },
    };

    for (const auto& endpoint : endpoints)
    {
        AnalyticsManager sender ("VST3", endpoint);
        sender.trackEvent (event ("editor_opened"));

        EXPECT_FALSE (sender.isThreadRunning());
        EXPECT_FALSE (sender.isEnabled());
        EXPECT_FALSE (sender.sendEvent (event ("editor_opened")));
    }

    EXPECT_EQ (server.getNumConnections(), 0);
    EXPECT_EQ (Settings::getAnalyticsClientId(), "");
}

TEST_F (AnalyticsManagerThreadTest, AtMostAHundredEventsWait)
{
    Settings::setAnalyticsConsent (true);
    server.addReply (hanging());

    AnalyticsManager sender ("VST3", endpointOf (server));
    ASSERT_TRUE (server.waitForRequests (1, 10000));

    for (int i = 0; i < 150; ++i)
        sender.trackEvent (event ("view_mode_changed", { { "mode", i % 2 == 0 ? "Spectrum" : "Oscilloscope" } }));

    server.release();

    ASSERT_TRUE (server.waitForRequests (1 + AnalyticsManager::maxQueuedEvents, 30000));
    EXPECT_FALSE (server.waitForRequests (2 + AnalyticsManager::maxQueuedEvents, 1000));
}

TEST (AnalyticsManagerThread, DestroyedMidSendItStopsWithoutForce)
{
    for (const auto trickle : { false, true })
    {
        const TemporaryHome home;
        const CapturingLogger logger;
        LoopbackHttpServer server;
        Settings::setAnalyticsConsent (true);

        Reply reply;
        reply.hang = ! trickle;
        reply.trickleIntervalMs = trickle ? 5 : 0;
        reply.body = std::string (3000, ' ');
        server.addReply (reply);
        server.addReply (hanging());

        auto sender = std::make_unique<AnalyticsManager> ("VST3", endpointOf (server));
        ASSERT_TRUE (server.waitForRequests (1, 10000));
        sender->trackEvent (event ("editor_opened"));
        sender->trackEvent (event ("editor_opened"));

        if (trickle)
            ASSERT_TRUE (server.waitForRequests (2, 10000));

        sender.reset();

        EXPECT_FALSE (logger.contains ("killing thread by force")) << (trickle ? "trickle" : "hang");
    }
}

TEST (AnalyticsManagerConcurrency, TrackEventFromTwoThreadsWhileSending)
{
    const TemporaryHome home;
    LoopbackHttpServer server;
    server.setDefaultReply (Reply::json ("{}"));
    Settings::setAnalyticsConsent (true);

    AnalyticsManager sender ("VST3", endpointOf (server));
    constexpr int perThread = 12;

    const auto track = [&sender] (const char* mode)
    {
        for (int i = 0; i < perThread; ++i)
            sender.trackEvent (event ("view_mode_changed", { { "mode", mode } }));
    };

    std::thread a (track, "Spectrum"), b (track, "Oscilloscope");
    a.join();
    b.join();

    ASSERT_TRUE (server.waitForRequests (1 + 2 * perThread, 30000));

    int spectrum = 0, oscilloscope = 0;

    for (const auto& sent : sentReports (server))
    {
        if (sent.eventName() != "view_mode_changed")
            continue;

        const auto mode = sent.params()["mode"].toString();
        spectrum += mode == "Spectrum" ? 1 : 0;
        oscilloscope += mode == "Oscilloscope" ? 1 : 0;
    }

    EXPECT_EQ (spectrum, perThread);
    EXPECT_EQ (oscilloscope, perThread);
}
