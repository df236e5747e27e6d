#include "services/WebRequest.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using Reply = LoopbackHttpServer::Reply;

    WebRequest::Options loopbackOptions()
    {
        WebRequest::Options options;
        options.allowLoopbackHttp = true;
        return options;
    }

    juce::String bodyText (const WebRequest::Response& response)
    {
        return response.body.toString();
    }
}

TEST (WebRequest, AllowsHttpsAndLoopbackHttpOnlyWhenAsked)
{
    struct Case
    {
        const char* url;
        bool allowedPlain;
        bool allowedWithLoopbackFlag;
    };

    const Case cases[] = {
        { "https://example.com/plugins/x.json", true, true },
        { "https://example.com:8443/x", true, true },
        { "HTTPS://EXAMPLE.COM/", true, true },
        { "https://example.com?a=b", true, true },
        { "http://example.com/x", false, false },
        { "http://127.0.0.1:8080/x", false, true },
        { "http://127.0.0.1/x", false, true },
        { "http://localhost:8080/x", false, false },
        { "http://127.0.0.2/x", false, false },
        { "http://127.0.0.1.example.com/x", false, false },
        { "http://127.0.0.1@example.com/x", false, false },
        { "https://user:pass@example.com/x", false, false },
        { "https://example.com:443x/", false, false },
        { "https://exa mple.com/", false, false },
        { "https:///path", false, false },
        { "https://", false, false },
        { "ftp://127.0.0.1/x", false, false },
        { "file:///etc/passwd", false, false },
        { "javascript:alert(1)", false, false },
        { "//example.com/x", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (WebRequest::isAllowedTarget (c.url, false), c.allowedPlain) << c.url;
        EXPECT_EQ (WebRequest::isAllowedTarget (c.url, true), c.allowedWithLoopbackFlag) << c.url << " (loopback flag)";
    }
}

TEST (WebRequest, ResolvesLocationsAgainstTheAddressThatSentThem)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "https://a.example/x/y.json", "https://b.example/z", "https://b.example/z" },
        { "https://a.example/x/y.json", "/z.json", "https://a.example/z.json" },
        { "https://a.example:8443/x/y.json?q=1", "/z", "https://a.example:8443/z" },
        { "https://a.example/x/y.json", "z.json", "https://a.example/x/z.json" },
        { "https://a.example/x/y.json?next=/a/b", "z.json", "https://a.example/x/z.json" },
        { "https://a.example", "z.json", "https://a.example/z.json" },
        { "https://a.example/x", "//c.example/w", "https://c.example/w" },
        { "http://127.0.0.1:9/x", " /y ", "http://127.0.0.1:9/y" },
    };

    for (const auto& [base, location, expected] : cases)
        EXPECT_EQ (WebRequest::resolveLocation (base, location), juce::String (expected)) << base << " + " << location;
}

TEST (WebRequest, GetsABodyAndPostsDataWithHeaders)
{
    LoopbackHttpServer server;
    server.addReply (Reply::json (R"({"version":"1.1.0"})"));
    server.addReply (Reply::json ("{}"));

    WebRequest request;
    const auto got = request.perform (juce::URL (server.getBaseUrl() + "/plugins/x.json"), loopbackOptions());

    EXPECT_TRUE (got.connected);
    EXPECT_EQ (got.statusCode, 200);
    EXPECT_TRUE (got.bodyComplete);
    EXPECT_EQ (bodyText (got), R"({"version":"1.1.0"})");

    auto options = loopbackOptions();
    const std::string posted = R"({"client_id":"abc"})";
    options.postData = juce::MemoryBlock (posted.data(), posted.size());
    options.extraHeaders = "Content-Type: application/json";
    options.readBody = false;

    const auto sent = request.perform (juce::URL (server.getBaseUrl() + "/mp/collect").withParameter ("a", "1"), options);
    EXPECT_TRUE (sent.connected);

    ASSERT_TRUE (server.waitForRequests (2, 5000));
    const auto requests = server.getRequests();
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].target, "/plugins/x.json");
    EXPECT_EQ (requests[1].method, "POST");
    EXPECT_EQ (requests[1].target, "/mp/collect?a=1");
    EXPECT_EQ (requests[1].headers["Content-Type"], "application/json");
    EXPECT_EQ (requests[1].body, posted);
}

TEST (WebRequest, FollowsAtMostFiveRedirectsOnItsOwn)
{
    struct Case
    {
        int redirects;
        bool connected;
    };

    for (const auto c : { Case { 1, true }, Case { 5, true }, Case { 6, false } })
    {
        LoopbackHttpServer server;

        for (int i = 0; i < c.redirects; ++i)
            server.addReply (Reply::redirect (i % 2 == 0 ? "/hop" + juce::String (i)
                                                         : server.getBaseUrl() + "/hop" + juce::String (i),
                                              i % 2 == 0 ? 302 : 307));

        server.addReply (Reply::json ("{\"done\":true}"));

        WebRequest request;
        const auto response = request.perform (juce::URL (server.getBaseUrl() + "/start"), loopbackOptions());

        EXPECT_EQ (response.connected, c.connected) << c.redirects << " redirects";
        EXPECT_EQ (bodyText (response), c.connected ? "{\"done\":true}" : "") << c.redirects << " redirects";
        EXPECT_EQ (server.getNumRequests(), juce::jmin (c.redirects + 1, 6)) << c.redirects << " redirects";

        if (c.connected)
            EXPECT_EQ (server.getRequests().back().target, "/hop" + juce::String (c.redirects - 1));
    }
}

TEST (WebRequest, RefusesARedirectToAnyTargetButTheAllowedOnesUnseen)
{
    LoopbackHttpServer server, other;
    other.setDefaultReply (Reply::json ("{}"));

    for (const auto& target : { "http://localhost:" + juce::String (other.getPort()) + "/x",
                                "ftp://127.0.0.1:" + juce::String (other.getPort()) + "/x",
                                "http://127.0.0.1@localhost:" + juce::String (other.getPort()) + "/x" })
    {
        server.addReply (Reply::redirect (target));

        WebRequest request;
        const auto response = request.perform (juce::URL (server.getBaseUrl() + "/start"), loopbackOptions());

        EXPECT_FALSE (response.connected) << target;
        EXPECT_EQ (other.getNumConnections(), 0) << target;
    }

    // Without the flag even the loopback address is not contacted.
    WebRequest request;
    EXPECT_FALSE (request.perform (juce::URL (other.getBaseUrl() + "/x"), WebRequest::Options()).connected);
    EXPECT_EQ (other.getNumConnections(), 0);
}

TEST (WebRequest, ABodyBeyondTheCapIsNotComplete)
{
    struct Case
    {
        size_t bodySize;
        juce::int64 contentLength;
        bool complete;
    };

    const Case cases[] = {
        { 4096, -1, true },
        { 4097, -1, false },
        { 5000, -1, false },
        { 0, -1, true },
        { 100, 10 * 1024 * 1024, false },   // announced too long: not read at all
    };

    for (const auto& c : cases)
    {
        LoopbackHttpServer server;
        Reply reply;
        reply.body = std::string (c.bodySize, 'x');
        reply.contentLength = c.contentLength;
        server.addReply (reply);

        WebRequest request;
        const auto response = request.perform (juce::URL (server.getBaseUrl() + "/x"), loopbackOptions());

        EXPECT_TRUE (response.connected) << c.bodySize;
        EXPECT_EQ (response.bodyComplete, c.complete) << c.bodySize << " bytes, length " << c.contentLength;

        if (c.complete)
            EXPECT_EQ (response.body.getSize(), c.bodySize);
    }
}

TEST (WebRequestThread, CancelEndsARequestInFlightAndRefusesLaterOnes)
{
    for (const auto trickle : { false, true })
    {
        LoopbackHttpServer server;
        Reply reply;
        reply.hang = ! trickle;
        reply.trickleIntervalMs = trickle ? 5 : 0;
        reply.body = std::string (2000, ' ');
        server.addReply (reply);

        WebRequest request;
        WebRequest::Response response;
        response.connected = true;
        response.bodyComplete = true;

        std::thread worker ([&] { response = request.perform (juce::URL (server.getBaseUrl() + "/x"), loopbackOptions()); });

        ASSERT_TRUE (server.waitForRequests (1, 5000));
        request.cancel();
        worker.join();

        EXPECT_FALSE (response.bodyComplete) << (trickle ? "trickle" : "hang");
        EXPECT_TRUE (request.isCancelled());

        const auto connectionsBefore = server.getNumConnections();
        EXPECT_FALSE (request.perform (juce::URL (server.getBaseUrl() + "/x"), loopbackOptions()).connected);
        EXPECT_EQ (server.getNumConnections(), connectionsBefore);
    }
}
