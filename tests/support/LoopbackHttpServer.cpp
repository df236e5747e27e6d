#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace
{
    constexpr int pollMs = 10;
    constexpr int requestTimeoutMs = 5000;
    constexpr size_t maxRequestBytes = 1 << 20;

    // Readable (or closed) within the time given.
    bool waitReadable (int socket, int timeoutMs)
    {
        pollfd fd { socket, POLLIN, 0 };
        return ::poll (&fd, 1, timeoutMs) > 0;
    }

    juce::String statusText (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 303: return "See Other";
            case 307: return "Temporary Redirect";
            case 308: return "Permanent Redirect";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default:  return "Status";
        }
    }
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::json (const std::string& text)
{
    Reply reply;
    reply.headers.emplace_back ("Content-Type", "application/json");
    reply.body = text;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::redirect (const juce::String& location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.emplace_back ("Location", location);
    return reply;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    defaultReply.status = 404;

    listener = ::socket (AF_INET, SOCK_STREAM, 0);
    jassert (listener >= 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    address.sin_port = 0;

    socklen_t length = sizeof (address);
    const auto bound = ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                       && ::listen (listener, 16) == 0
                       && ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) == 0;
    jassertquiet (bound);
    port = ntohs (address.sin_port);

    acceptor = std::thread ([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stopping = true;
    changed.notify_all();

    acceptor.join();

    for (auto& worker : workers)
        worker.join();

    ::close (listener);
}

juce::String LoopbackHttpServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

void LoopbackHttpServer::addReply (Reply reply)
{
    const std::lock_guard<std::mutex> guard (mutex);
    replies.push_back (std::move (reply));
}

void LoopbackHttpServer::setDefaultReply (Reply reply)
{
    const std::lock_guard<std::mutex> guard (mutex);
    defaultReply = std::move (reply);
}

void LoopbackHttpServer::release()
{
    {
        const std::lock_guard<std::mutex> guard (mutex);
        released = true;
    }

    changed.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return requests;
}

int LoopbackHttpServer::getNumRequests() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return (int) requests.size();
}

bool LoopbackHttpServer::waitForRequests (int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (mutex);
    return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs),
                             [&] { return (int) requests.size() >= count; });
}

void LoopbackHttpServer::acceptLoop()
{
    while (! stopping)
    {
        if (! waitReadable (listener, pollMs))
            continue;

        const auto client = ::accept (listener, nullptr, nullptr);

        if (client < 0)
            continue;

        ++connections;
        workers.emplace_back ([this, client]
        {
            serve (client);
            ::close (client);
        });
    }
}

LoopbackHttpServer::Reply LoopbackHttpServer::nextReply()
{
    const std::lock_guard<std::mutex> guard (mutex);

    if (replies.empty())
        return defaultReply;

    auto reply = std::move (replies.front());
    replies.pop_front();
    return reply;
}

bool LoopbackHttpServer::waitForRelease()
{
    std::unique_lock<std::mutex> guard (mutex);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) hangLimitMs;

    // Bounded: a test that never releases still ends.
    while (! released && ! stopping && juce::Time::getMillisecondCounter() < deadline)
        changed.wait_for (guard, std::chrono::milliseconds (pollMs));

    return ! stopping;
}

bool LoopbackHttpServer::sendAll (int socket, const char* data, size_t size)
{
    while (size > 0 && ! stopping)
    {
        const auto sent = ::send (socket, data, size, MSG_NOSIGNAL);

        if (sent <= 0)
            return false;

        data += sent;
        size -= (size_t) sent;
    }

    return size == 0;
}

bool LoopbackHttpServer::readRequest (int socket, Request& request)
{
    std::string received;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) requestTimeoutMs;
    size_t headerEnd = std::string::npos;
    size_t bodySize = 0;

    while (! stopping && juce::Time::getMillisecondCounter() < deadline && received.size() < maxRequestBytes)
    {
        if (headerEnd != std::string::npos && received.size() >= headerEnd + bodySize)
            break;

        if (! waitReadable (socket, pollMs))
            continue;

        char buffer[4096];
        const auto numRead = ::recv (socket, buffer, sizeof (buffer), 0);

        if (numRead <= 0)
            return false;

        received.append (buffer, (size_t) numRead);

        if (headerEnd == std::string::npos)
        {
            const auto end = received.find ("\r\n\r\n");

            if (end == std::string::npos)
                continue;

            headerEnd = end + 4;
            auto lines = juce::StringArray::fromLines (juce::String (received.substr (0, end)));
            const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
            request.method = requestLine[0];
            request.target = requestLine[1];

            for (int i = 1; i < lines.size(); ++i)
                request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                     lines[i].fromFirstOccurrenceOf (":", false, false).trim());

            bodySize = (size_t) request.headers.getValue ("Content-Length", "0").getLargeIntValue();
        }
    }

    if (headerEnd == std::string::npos || received.size() < headerEnd + bodySize)
        return false;

    request.body = received.substr (headerEnd, bodySize);
    return true;
}

void LoopbackHttpServer::serve (int socket)
{
    Request request;

    if (! readRequest (socket, request))
        return;

    {
        const std::lock_guard<std::mutex> guard (mutex);
        requests.push_back (request);
    }

    changed.notify_all();

    const auto reply = nextReply();

    if (reply.hang && ! waitForRelease())
        return;

    juce::String head;
    // JUCE's curl stream drops the first header line, as servers commonly send Date or
    // Server first: so does this one.
    head << "HTTP/1.1 " << reply.status << " " << statusText (reply.status) << "\r\n"
         << "Server: LoopbackHttpServer\r\n";

    for (const auto& [name, value] : reply.headers)
        head << name << ": " << value << "\r\n";

    head << "Content-Length: " << (reply.contentLength >= 0 ? reply.contentLength : (juce::int64) reply.body.size()) << "\r\n"
         << "Connection: close\r\n\r\n";

    if (! sendAll (socket, head.toRawUTF8(), head.getNumBytesAsUTF8()))
        return;

    if (reply.trickleIntervalMs <= 0)
    {
        sendAll (socket, reply.body.data(), reply.body.size());
        return;
    }

    for (size_t i = 0; i < reply.body.size() && ! stopping; ++i)
    {
        if (! sendAll (socket, reply.body.data() + i, 1))
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (reply.trickleIntervalMs));
    }
}
