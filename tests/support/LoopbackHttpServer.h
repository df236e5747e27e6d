#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests: it answers with scripted
// replies, records every request, and every wait it makes is bounded. One connection per
// request; the server closes it after the reply.
class LoopbackHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        std::vector<std::pair<juce::String, juce::String>> headers;
        std::string body;
        bool hang = false;                // says nothing until release(), at most hangLimitMs
        int trickleIntervalMs = 0;        // > 0: the body goes out one byte per interval
        juce::int64 contentLength = -1;   // the Content-Length sent; -1: the body's size

        static Reply json (const std::string& text);
        static Reply redirect (const juce::String& location, int status = 302);
    };

    static constexpr int hangLimitMs = 10000;

    struct Request
    {
        juce::String method, target;      // target: path and query as sent
        juce::StringPairArray headers;
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    int getPort() const noexcept { return port; }
    juce::String getBaseUrl() const;                  // "http://127.0.0.1:<port>"

    void addReply (Reply reply);                      // replies go out in the order added
    void setDefaultReply (Reply reply);               // when none is left; at first a 404
    void release();                                   // hanging replies go out now

    std::vector<Request> getRequests() const;
    int getNumRequests() const;
    int getNumConnections() const noexcept { return connections.load(); }

    // True once at least count requests have arrived; false after timeoutMs.
    bool waitForRequests (int count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve (int socket);
    bool readRequest (int socket, Request& request);
    Reply nextReply();
    bool waitForRelease();
    bool sendAll (int socket, const char* data, size_t size);

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> connections { 0 };
    std::thread acceptor;
    std::vector<std::thread> workers;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Reply> replies;
    Reply defaultReply;
    std::vector<Request> requests;
    bool released = false;

    JUCE_DECLARE_NON_COPYABLE (LoopbackHttpServer)
};
