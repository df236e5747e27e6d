#include "WebRequest.h"

namespace
{
    struct Address
    {
        juce::String scheme, authority, rest;
    };

    Address splitAddress (const juce::String& url)
    {
        const auto schemeEnd = url.indexOf ("://");

        if (schemeEnd <= 0)
            return {};

        const auto afterScheme = url.substring (schemeEnd + 3);
        auto authorityEnd = afterScheme.indexOfAnyOf ("/?#");

        if (authorityEnd < 0)
            authorityEnd = afterScheme.length();

        return { url.substring (0, schemeEnd).toLowerCase(),
                 afterScheme.substring (0, authorityEnd),
                 afterScheme.substring (authorityEnd) };
    }

    bool isRedirect (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }
}

WebRequest::~WebRequest()
{
    cancel();
}

bool WebRequest::isAllowedTarget (const juce::String& url, bool allowLoopbackHttp)
{
    const auto address = splitAddress (url);

    if (address.authority.isEmpty() || address.authority.containsChar ('@'))
        return false;

    // A port, when given, is digits only.
    const auto colon = address.authority.lastIndexOfChar (':');

    if (colon >= 0 && ! address.authority.substring (colon + 1).containsOnly ("0123456789"))
        return false;

    const auto host = colon >= 0 ? address.authority.substring (0, colon) : address.authority;

    if (host.isEmpty() || ! host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-"))
        return false;

    if (address.scheme == "https")
        return true;

    return allowLoopbackHttp && address.scheme == "http" && host == "127.0.0.1";
}

juce::String WebRequest::resolveLocation (const juce::String& base, const juce::String& location)
{
    const auto trimmed = location.trim();

    if (trimmed.contains ("://"))
        return trimmed;

    const auto address = splitAddress (base);

    if (trimmed.startsWith ("//"))
        return address.scheme + ":" + trimmed;

    const auto origin = address.scheme + "://" + address.authority;

    if (trimmed.startsWithChar ('/'))
        return origin + trimmed;

    const auto path = address.rest.upToFirstOccurrenceOf ("?", false, false)
                                  .upToFirstOccurrenceOf ("#", false, false);
    const auto folder = path.upToLastOccurrenceOf ("/", true, false);
    return origin + (folder.isEmpty() ? juce::String ("/") : folder) + trimmed;
}

void WebRequest::cancel()
{
    const juce::ScopedLock sl (lock);
    cancelled = true;

    if (stream != nullptr)
        stream->cancel();
}

bool WebRequest::isCancelled() const
{
    const juce::ScopedLock sl (lock);
    return cancelled;
}

bool WebRequest::openStream (const juce::URL& url, const Options& options, bool post)
{
    juce::WebInputStream* opening = nullptr;

    {
        const juce::ScopedLock sl (lock);

        if (cancelled)
            return false;

        const auto target = post ? url.withPOSTData (options.postData) : url;
        stream = std::make_unique<juce::WebInputStream> (target, false);
        stream->withExtraHeaders (options.extraHeaders)
               .withConnectionTimeout (options.connectTimeoutMs)
               .withNumRedirectsToFollow (0);
        opening = stream.get();
    }

    // Outside the lock: connecting blocks, and cancel() must be able to reach the stream.
    // Only this thread replaces or frees it.
    return opening->connect (nullptr) && ! isCancelled();
}

void WebRequest::closeStream()
{
    std::unique_ptr<juce::WebInputStream> closing;

    {
        const juce::ScopedLock sl (lock);
        closing = std::move (stream);
    }
}

void WebRequest::readBody (Response& response, const Options& options)
{
    auto* reading = stream.get();

    if (reading->getTotalLength() > (juce::int64) options.maxBodyBytes)
        return;

    juce::MemoryOutputStream body (response.body, false);
    char buffer[1024];

    for (;;)
    {
        {
            // JUCE's stream answers these without its own lock, and cancel() releases curl's
            // handle under ours.
            const juce::ScopedLock sl (lock);

            if (cancelled)
                return;

            if (reading->isExhausted())
            {
                response.bodyComplete = ! reading->isError();
                return;
            }
        }

        const auto numRead = reading->read (buffer, (int) sizeof (buffer));

        if (numRead > 0 && body.getDataSize() + (size_t) numRead > options.maxBodyBytes)
            return;

        if (numRead > 0)
            body.write (buffer, (size_t) numRead);
    }
}

WebRequest::Response WebRequest::perform (const juce::URL& url, const Options& options)
{
    Response response;
    auto current = url;
    auto post = ! options.postData.isEmpty();

    for (int hop = 0;; ++hop)
    {
        if (! isAllowedTarget (current.toString (true), options.allowLoopbackHttp)
            || ! openStream (current, options, post))
            break;

        int status = 0;
        juce::String location;

        {
            // As in readBody: JUCE's stream answers these without its own lock, and cancel()
            // releases curl's handle under ours.
            const juce::ScopedLock sl (lock);

            if (cancelled)
                break;

            status = stream->getStatusCode();
            location = stream->getResponseHeaders().getValue ("Location", {});
        }

        if (isRedirect (status))
        {
            closeStream();

            // JUCE's curl stream drops the first header line; a Location it lost ends the
            // request as any other unusable redirect does.
            if (location.isEmpty() || hop >= options.maxRedirects)
                break;

            if (status == 301 || status == 302 || status == 303)
                post = false;

            current = juce::URL (resolveLocation (current.toString (true), location));
            continue;
        }

        response.connected = true;
        response.statusCode = status;

        if (options.readBody)
            readBody (response, options);

        break;
    }

    closeStream();
    return response;
}
