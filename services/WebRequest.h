#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// One HTTP request made on a worker thread: redirects are followed here, one hop at a time,
// so that every target is checked before it is contacted; the stream in flight is held under
// a lock so that another thread can cancel it.
class WebRequest
{
public:
    struct Options
    {
        juce::String extraHeaders;
        juce::MemoryBlock postData;      // not empty: the request is a POST
        int connectTimeoutMs = 5000;
        int maxRedirects = 5;
        bool readBody = true;
        size_t maxBodyBytes = 4096;      // a longer body is not complete
        bool allowLoopbackHttp = false;  // plain http to 127.0.0.1 as well as https
    };

    struct Response
    {
        bool connected = false;          // a final response arrived
        int statusCode = 0;
        juce::MemoryBlock body;
        bool bodyComplete = false;       // the whole body was read, within the cap
    };

    WebRequest() = default;
    ~WebRequest();

    // [worker thread] Blocks until the response (and its body, when asked) is in, the
    // request fails, or cancel() is called.
    Response perform (const juce::URL& url, const Options& options);

    // [any thread] Ends a request in flight and refuses every later one.
    void cancel();
    bool isCancelled() const;

    // https with a host name; with allowLoopbackHttp also http to 127.0.0.1. No user part.
    static bool isAllowedTarget (const juce::String& url, bool allowLoopbackHttp);

    // The absolute address a Location header names, seen from the address that sent it.
    static juce::String resolveLocation (const juce::String& base, const juce::String& location);

private:
    bool openStream (const juce::URL& url, const Options& options, bool post);
    void readBody (Response& response, const Options& options);
    void closeStream();

    juce::CriticalSection lock;
    std::unique_ptr<juce::WebInputStream> stream;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE (WebRequest)
};
