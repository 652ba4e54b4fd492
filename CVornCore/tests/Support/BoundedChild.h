#pragma once
// Work run in a forked child whose memory is bounded: a reader that takes
// more than its input justifies fails there without taking the tests down.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cvorn::testing {

// Runs `body` in a child whose address space may grow by `extraBytes` past
// what it has when it starts, and returns the text `body` hands back (at
// most 4 KB); "out of memory" when it threw std::bad_alloc, "signal N" when
// it ended by one.
inline std::string inChildWithMemory(uint64_t extraBytes, const std::function<std::string()>& body)
{
    int pipe[2];
    if (::pipe(pipe) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::ifstream status("/proc/self/status");
        uint64_t virtualKilobytes = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmSize:"))
                virtualKilobytes = std::stoull(line.substr(7));
        }
        const rlimit limit{rlim_t((virtualKilobytes << 10) + extraBytes), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        std::string answer;
        try {
            answer = body();
        } catch (const std::bad_alloc&) {
            answer = "out of memory";
        }
        answer.resize(std::min<size_t>(answer.size(), 4096));
        (void)!::write(pipe[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(got));
    ::close(pipe[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "lost the child";
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return answer;
}

} // namespace cvorn::testing
