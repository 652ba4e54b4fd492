#pragma once
// A small HTTP server on a free loopback port for the HTTP client's tests:
// one connection at a time on its own thread. It reads each request's head
// (not its body: a test that wants the body unread gets it unread) and hands
// the connection to the test's script, which writes whatever answer the case
// needs, well formed or not, quick or stalled. The connection closes when
// the script returns.
//
// The destructor stops the server: a script waiting in pause() returns at
// once, so a client that hangs is ended by the test's end, never the suite's.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorntest {

class LoopbackHttpServer {
public:
    // Writes the answer on `socket`; `head` is the request line and headers.
    using Script = std::function<void(LoopbackHttpServer& server, int socket, const std::string& head)>;

    explicit LoopbackHttpServer(Script script)
        : m_script(std::move(script))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 4) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the loopback server cannot listen");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~LoopbackHttpServer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        ::close(m_listener);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] uint16_t port() const noexcept { return m_port; }

    // The heads of the requests received so far, in order.
    [[nodiscard]] std::vector<std::string> heads() const
    {
        const std::lock_guard lock(m_mutex);
        return m_heads;
    }

    // For scripts: sends all of `bytes` (false when the client went away).
    static bool send(int socket, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(size_t(sent));
        }
        return true;
    }

    // For scripts: waits `time` (a stall, a slow server); false when the
    // server is stopping meanwhile.
    bool pause(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_mutex);
        return !m_wake.wait_for(lock, time, [this] { return m_stopping; });
    }

    // For tests and scripts: a flag one side raises and the other waits for.
    void raise()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_raised = true;
        }
        m_wake.notify_all();
    }
    bool waitRaised(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, time, [this] { return m_raised || m_stopping; }) && m_raised;
    }

private:
    void run()
    {
        for (;;) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stopping)
                    return;
            }
            pollfd waiting{m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            std::string head;
            char buffer[1];
            // Byte by byte up to the blank line: nothing of a body is read.
            while (head.size() < 65536 && head.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{connection, POLLIN, 0};
                if (::poll(&readable, 1, 5000) <= 0 || ::recv(connection, buffer, 1, 0) != 1)
                    break;
                head.push_back(buffer[0]);
            }
            {
                const std::lock_guard lock(m_mutex);
                m_heads.push_back(head);
            }
            m_script(*this, connection, head);
            ::close(connection);
        }
    }

    Script m_script;
    int m_listener = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_raised = false;
    std::vector<std::string> m_heads;
    std::thread m_thread;
};

} // namespace vorntest
