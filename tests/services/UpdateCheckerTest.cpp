/*
 * Runs UpdateChecker against a local HTTP server and checks when it asks, what it stores and when
 * it reports. The stored check date decides whether a request is due, and Settings in the
 * temporary home is what one checker hands on to the next. A request runs on the checker's own
 * thread, while the outcome arrives later as a message, so tests wait for the thread and then pump
 * messages before they look at a Result. Replies are queued on the server before the checker
 * starts.
 */
#include "services/Settings.h"
#include "services/UpdateChecker.h"
#include "support/CapturingLogger.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    // Uses the same year-month-day form as the stored check date, because the tests write this
    // text to Settings and compare it as text.
    juce::String yesterday()
    {
        return (juce::Time::getCurrentTime() - juce::RelativeTime::days (1)).formatted ("%Y-%m-%d");
    }

    // Filled in by the callback through a reference, so it must outlive the checker. The tests
    // declare it first, which makes it the last of the two to be destroyed.
    struct Result
    {
        int calls = 0;
        juce::String version;
        bool available = false;
        // Recorded inside the callback, as the calling thread cannot be found out afterwards.
        bool onMessageThread = false;
    };

    std::unique_ptr<UpdateChecker> makeChecker (const LoopbackHttpServer& server, Result& result)
    {
        // 1.0.8 plays the running version: a stored or received 1.0.9 counts as an update, and
        // 1.0.8 itself does not.
        auto checker = std::make_unique<UpdateChecker> ("1.0.8", UpdateChecker::Endpoint { server.getBaseUrl(), true });
        checker->onResult = [&result] (const juce::String& version, bool available)
        {
            ++result.calls;
            result.version = version;
            result.available = available;
            result.onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        };
        return checker;
    }

    // Runs one checker to its end and delivers what it posted to the message thread.
    void runToEnd (UpdateChecker& checker)
    {
        checker.checkIfDue();
        // Also passes at once if no thread was started, so callers must check requests or stored
        // values to know that a check took place.
        ASSERT_TRUE (checker.waitForThreadToExit (10000));
        // The callback is delivered through the message queue. Without pumping, the call count
        // would stay 0 even after a good reply.
        pumpMessages (20);
    }
}

TEST (UpdateCheckerThread, ChecksOncePerDayAndRemembersTheVersion)
{
    const TemporaryHome home;
    LoopbackHttpServer server;
    // The blanks around 1.1.0 test trimming, and the extra array shows that unknown members do no
    // harm.
    server.addReply (Reply::json (R"({"version":" 1.1.0 ","other":[1,2]})"));

    // Checked today already: no request at all.
    Settings::setUpdateCheckResult (UpdateChecker::getTodayString(), "1.0.9");
    {
        Result result;
        auto checker = makeChecker (server, result);
        checker->checkIfDue();
        EXPECT_FALSE (checker->isThreadRunning());
        // A version remembered from an earlier check is enough to announce an update, with no
        // request made.
        EXPECT_TRUE (checker->isUpdateAvailable());
        EXPECT_EQ (checker->getLatestKnownVersion(), "1.0.9");
    }
    // Counts connections and not requests, so even a connection opened without sending anything
    // would fail.
    EXPECT_EQ (server.getNumConnections(), 0);

    // Checked yesterday: one GET, today's date and the trimmed text stored, the result
    // handed to the message thread.
    Settings::setUpdateCheckResult (yesterday(), "1.0.8");
    Result result;
    auto checker = makeChecker (server, result);
    // Taken before the check: the stored 1.0.8 equals the running version, so the later true can
    // only come from the reply.
    EXPECT_FALSE (checker->isUpdateAvailable());
    runToEnd (*checker);

    // Fatal on failure, because the next lines index the first request.
    ASSERT_EQ (server.getNumRequests(), 1);
    EXPECT_EQ (server.getRequests()[0].method, "GET");
    EXPECT_EQ (server.getRequests()[0].target, "/plugins/talvenor/version.json");
    EXPECT_EQ (Settings::getLastUpdateCheckDate(), UpdateChecker::getTodayString());
    EXPECT_EQ (Settings::getLatestKnownVersion(), "1.1.0");
    EXPECT_EQ (result.calls, 1);
    EXPECT_EQ (result.version, "1.1.0");
    EXPECT_TRUE (result.available);
    EXPECT_TRUE (result.onMessageThread);
    EXPECT_TRUE (checker->isUpdateAvailable());

    // A checker checks once in its life; a second checker that day does not ask.
    checker->checkIfDue();
    EXPECT_FALSE (checker->isThreadRunning());

    Result second;
    // The new checker has not asked yet, so what holds it back is today's date, stored by the
    // first one.
    auto next = makeChecker (server, second);
    next->checkIfDue();
    EXPECT_FALSE (next->isThreadRunning());
    EXPECT_EQ (next->getLatestKnownVersion(), "1.1.0");
    EXPECT_EQ (server.getNumRequests(), 1);
}

TEST (UpdateCheckerThread, AnEqualOrOlderVersionIsASuccessWithoutUpdate)
{
    const TemporaryHome home;
    LoopbackHttpServer server;
    server.addReply (Reply::json (R"({"version":"1.0.8"})"));

    // Nothing is stored in this home, and an empty date counts as due.
    Result result;
    auto checker = makeChecker (server, result);
    runToEnd (*checker);

    // The day is marked as checked and the callback still runs, so a listener must look at the
    // available flag and not take the call itself as news of an update.
    EXPECT_EQ (Settings::getLastUpdateCheckDate(), UpdateChecker::getTodayString());
    EXPECT_EQ (result.calls, 1);
    EXPECT_EQ (result.version, "1.0.8");
    EXPECT_FALSE (result.available);
    EXPECT_FALSE (checker->isUpdateAvailable());
}

TEST (UpdateCheckerThread, ABadResponseStoresNothingAndTheNextCheckerAsksAgain)
{
    struct Case
    {
        const char* what;
        Reply reply;
    };

    // Lets the announced length differ from the body: one case claims 10,485,760 bytes while
    // sending 19.
    const auto withBody = [] (int status, std::string body, juce::int64 contentLength = -1)
    {
        Reply reply;
        reply.status = status;
        reply.body = std::move (body);
        reply.contentLength = contentLength;
        return reply;
    };

    // Well-formed and carrying a newer version, so its length is the only ground for refusing it.
    const auto padded = R"({"version":"1.1.0","pad":")" + std::string (5000, 'x') + "\"}";

    // Several rows contain a usable 1.1.0 and differ from a good reply in one respect, such as
    // length, nesting or a stray character. This shows that each rule refuses the reply by itself.
    const Case cases[] = {
        { "500 HTML page", withBody (500, "<html><body>Internal Server Error</body></html>") },
        { "no version", Reply::json (R"({"latest":"1.1.0"})") },
        { "empty version", Reply::json (R"({"version":""})") },
        { "blank version", Reply::json (R"({"version":"   "})") },
        { "not an object", Reply::json (R"(["1.1.0"])") },
        { "5 KB body", Reply::json (padded) },
        { "10 MB Content-Length", withBody (200, R"({"version":"1.1.0"})", 10 * 1024 * 1024) },
        { "bad character", Reply::json (R"({"version":"1.1.0<b>"})") },
        { "33 characters", Reply::json ("{\"version\":\"" + std::string (33, '1') + "\"}") },
        { "2 KB of [", withBody (200, std::string (2048, '[')) },
        { "deep but short", Reply::json (R"({"version":"1.1.0","x":)" + std::string (100, '[') + std::string (100, ']') + "}") },
    };

    for (const auto& c : cases)
    {
        const TemporaryHome home;
        Settings::setUpdateCheckResult (yesterday(), "1.0.8");

        LoopbackHttpServer server;
        // Replies are used in order: the bad one for the first checker, the good one for the
        // retry.
        server.addReply (c.reply);
        server.addReply (Reply::json (R"({"version":"1.2.0"})"));

        Result result;
        auto checker = makeChecker (server, result);
        runToEnd (*checker);

        EXPECT_EQ (server.getNumRequests(), 1) << c.what;
        // Keeping the old date is what makes the retry possible, since storing today's would
        // silence checks until tomorrow.
        EXPECT_EQ (Settings::getLastUpdateCheckDate(), yesterday()) << c.what;
        EXPECT_EQ (Settings::getLatestKnownVersion(), "1.0.8") << c.what;
        EXPECT_EQ (result.calls, 0) << c.what;

        // A second checker is needed because one instance asks once in its life. The reply's 1.2.0
        // appears in none of the bad bodies, so it cannot be a leftover from them.
        Result retry;
        auto next = makeChecker (server, retry);
        runToEnd (*next);

        EXPECT_EQ (server.getNumRequests(), 2) << c.what;
        EXPECT_EQ (Settings::getLatestKnownVersion(), "1.2.0") << c.what;
        EXPECT_EQ (retry.calls, 1) << c.what;
    }
}

TEST (UpdateChecker, AStoredVersionIsShownOnlyWhenPlausible)
{
    // Each row holds the stored text, the text shown and whether it is an update. An implausible
    // text is dropped whole: "9.9<script>" becomes empty and is not cut down to 9.9.
    const std::tuple<const char*, const char*, bool> cases[] = {
        { "1.1.0", "1.1.0", true },
        { " 1.1.0 ", "1.1.0", true },
        { "1.0.8", "1.0.8", false },
        { "0.9", "0.9", false },
        { "", "", false },
        { "9.9<script>", "", false },
        { "99999999999999999999999999999999999", "", false },
    };

    for (const auto& [stored, shown, available] : cases)
    {
        const TemporaryHome home;
        Settings::setUpdateCheckResult (UpdateChecker::getTodayString(), stored);

        UpdateChecker checker ("1.0.8", UpdateChecker::Endpoint {});
        EXPECT_EQ (checker.getLatestKnownVersion(), juce::String (shown)) << stored;
        EXPECT_EQ (checker.isUpdateAvailable(), available) << stored;
    }
}

TEST (UpdateChecker, WithoutAnUpdateSiteNothingIsChecked)
{
    const TemporaryHome home;
    UpdateChecker checker ("1.0.8", UpdateChecker::Endpoint {});
    // The empty date would make a check due, so the default endpoint alone must keep the thread
    // from starting. The date stays empty, and no check is recorded as done.
    checker.checkIfDue();

    EXPECT_FALSE (checker.isThreadRunning());
    EXPECT_EQ (Settings::getLastUpdateCheckDate(), "");
}

TEST (UpdateCheckerThread, DestroyedMidRequestItStopsWithoutForceAndNeverCalls)
{
    // Covers two ways to be stuck: a server that goes silent, and one that keeps sending slowly,
    // so that a wait for silence alone would not end the read.
    for (const auto trickle : { false, true })
    {
        const TemporaryHome home;
        const CapturingLogger logger;
        LoopbackHttpServer server;

        Reply reply = Reply::json (R"({"version":"1.1.0","pad":")" + std::string (3000, 'x') + "\"}");
        reply.hang = ! trickle;
        reply.trickleIntervalMs = trickle ? 5 : 0;
        server.addReply (reply);

        Result result;
        auto checker = makeChecker (server, result);
        checker->checkIfDue();
        // Makes sure the request has reached the server, so the destruction below falls in the
        // middle of it and not before it.
        ASSERT_TRUE (server.waitForRequests (1, 5000));

        checker.reset();
        // Gives a message posted late the chance to arrive, so a callback after destruction would
        // be counted.
        pumpMessages (20);

        // JUCE logs this text when a thread outlasts its stop timeout and is killed, so its
        // absence shows that the thread ended by itself.
        EXPECT_FALSE (logger.contains ("killing thread by force")) << (trickle ? "trickle" : "hang");
        EXPECT_EQ (result.calls, 0);
        EXPECT_EQ (Settings::getLastUpdateCheckDate(), "");
    }
}
