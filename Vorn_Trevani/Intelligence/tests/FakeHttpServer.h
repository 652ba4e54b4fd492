/*
 * The constructor opens the listener and starts one thread, which takes connections in turn: read
 * the request, record it, call the handler, write the reply, close. The handler therefore runs on
 * the server's thread, and whatever it shares with the test needs its own synchronisation.
 * Recorded requests are shared under a mutex, and an atomic flag ends the loop when the server is
 * destroyed.
 */
#pragma once
// A small HTTP/1.1 server on a free loopback port for the tests of the
// remote endpoint and of the model download: each connection gets one
// answer from the test's handler, which sees the request as it came. Runs
// on a thread of its own, so that a blocking client can talk to it from the
// test's thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {

struct FakeHttpRequest {
    std::string method;
    std::string target;
    // A header sent twice keeps only its last value.
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    // The name must be given in lower case, as the keys are stored. An absent header and an empty
    // one both give an empty string.
    [[nodiscard]] std::string header(const std::string& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// What the handler answers: a whole response, or a function that writes
// one itself (a slow or cut-off body) through `send`, which is false once
// the client went away.
struct FakeHttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set, body is ignored and no Content-Length is added, so unless the handler lists one,
    // the closing connection marks the end.
    std::function<void(const std::function<bool(const std::string&)>& send)> stream;
};

inline std::string statusLine(int status) { return "HTTP/1.1 " + std::to_string(status) + " Status\r\n"; }

class FakeHttpServer {
public:
    using Handler = std::function<FakeHttpReply(const FakeHttpRequest&)>;

    explicit FakeHttpServer(Handler handler)
        : m_handler(std::move(handler))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port stays 0, which lets the system pick a free one; getsockname() below reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because serve() uses the listener at once and port() is read without a
        // lock.
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeHttpServer()
    {
        // The flag has to be set before join(), or the loop would not end. The listener is closed
        // only after the thread has gone, so it is not polled once closed.
        m_stopping = true;
        m_thread.join();
        ::close(m_listener);
    }

    [[nodiscard]] uint16_t port() const noexcept { return m_port; }
    [[nodiscard]] std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    [[nodiscard]] std::vector<FakeHttpRequest> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // For handlers that wait or stream for long: they should return once this is true, since the
    // destructor waits for them.
    [[nodiscard]] bool stopping() const noexcept { return m_stopping.load(); }

private:
    void serve()
    {
        while (!m_stopping) {
            pollfd wait{m_listener, POLLIN, 0};
            // Wakes every 50 ms without a connection, so that an idle server notices m_stopping.
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // A slow answer holds up the connections after it; they wait in the listen queue.
            answer(client);
            ::close(client);
        }
    }

    // Reads up to the blank line, then as much body as Content-Length names. False, for a client
    // that closes early or sends nothing for 5 seconds during the head, means no reply and no
    // record.
    bool readRequest(int client, FakeHttpRequest& request)
    {
        std::string data;
        char buffer[65536];
        size_t headerEnd = std::string::npos;
        // The blank line may arrive split over two reads, so the search covers all bytes so far,
        // not just the newest.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 5000) <= 0)
                return false;
            const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
            if (count <= 0)
                return false;
            data.append(buffer, size_t(count));
        }
        const std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t space = first.find(' ');
        request.method = first.substr(0, space);
        // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from position 4 are
        // taken: "/a?b=1".
        request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
        // lineEnd stands at the line break before the next header, hence the + 2 to step over it.
        // A head with only a request line skips the loop.
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
            const size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            }
            lineEnd = next;
        }
        // The reads above may already have taken in part of the body; the loop below fetches only
        // the rest.
        request.body = data.substr(headerEnd + 4);
        // count() is asked first because operator[] would add an empty content-length to the
        // headers the test sees.
        const size_t expected = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
        while (request.body.size() < expected) {
            const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
            if (count <= 0)
                return false;
            request.body.append(buffer, size_t(count));
        }
        return true;
    }

    static bool sendAll(int client, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send() may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL
            // turns a vanished client into an error return instead of a SIGPIPE that would end the
            // test program.
            const ssize_t count = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            sent += size_t(count);
        }
        return true;
    }

    void answer(int client)
    {
        FakeHttpRequest request;
        if (!readRequest(client, request))
            return;
        {
            std::lock_guard lock(m_mutex);
            // Recorded before the handler runs, and the lock is released by then, so a handler may
            // call requests() and find the current one included.
            m_requests.push_back(request);
        }
        const FakeHttpReply reply = m_handler(request);
        std::string head = statusLine(reply.status);
        bool hasLength = false;
        for (const auto& [name, value] : reply.headers) {
            head += name + ": " + value + "\r\n";
            // A handler can state its own length, for instance 100 with a body of 40 bytes, to
            // play a download that breaks off. The name is compared exactly as spelled here.
            hasLength = hasLength || name == "Content-Length";
        }
        if (!reply.stream && !hasLength)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!sendAll(client, head))
            return;
        // The function given to the stream also returns false once the server is stopping, so a
        // stream that heeds it lets the destructor finish.
        if (reply.stream)
            reply.stream([&](const std::string& bytes) { return !m_stopping && sendAll(client, bytes); });
        else
            sendAll(client, reply.body);
    }

    Handler m_handler;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<FakeHttpRequest> m_requests;
    std::thread m_thread;
};

} // namespace vorn::test
