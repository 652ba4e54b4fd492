#pragma once
// A server on a loopback port in a child process of the benchmark, so the
// work of serving falls on neither side of a comparison's process: the
// floor both clients share. The child runs `serve` with the listening
// socket and its port, for ever; it is ended when this object goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace vornbench {

class LoopbackChildServer {
public:
    // `serve` never returns (the child exits when it does).
    explicit LoopbackChildServer(const std::function<void(int listener, int port)>& serve)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener, 16) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            failed("cannot listen on loopback");
        m_port = ntohs(address.sin_port);
        m_child = ::fork();
        if (m_child < 0)
            failed("cannot fork the server");
        if (m_child == 0) {
            serve(listener, m_port);
            std::_Exit(0);
        }
        ::close(listener);
    }
    ~LoopbackChildServer()
    {
        ::kill(m_child, SIGTERM);
        ::waitpid(m_child, nullptr, 0);
    }
    LoopbackChildServer(const LoopbackChildServer&) = delete;
    LoopbackChildServer& operator=(const LoopbackChildServer&) = delete;

    [[nodiscard]] int port() const noexcept { return m_port; }

private:
    [[noreturn]] static void failed(const char* why)
    {
        std::fprintf(stderr, "benchmark server: %s\n", why);
        std::exit(1);
    }

    int m_port = 0;
    pid_t m_child = -1;
};

} // namespace vornbench
