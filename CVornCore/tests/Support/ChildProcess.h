#pragma once
// Work run in a forked child, its answer handed back as text: what must not
// take the tests down if it goes wrong (a reader taking more memory than its
// input justifies), or must run with other rights than the tests'.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cvorn::testing {

// Runs `body` in a forked child and returns the text it hands back; "out of
// memory" when it threw std::bad_alloc, "signal N" when the child ended by
// one.
inline std::string inChild(const std::function<std::string()>& body)
{
    int pipe[2];
    if (::pipe(pipe) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string answer;
        try {
            answer = body();
        } catch (const std::bad_alloc&) {
            answer = "out of memory";
        }
        const bool sent = ::write(pipe[1], answer.data(), answer.size()) == ssize_t(answer.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(got));
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return "lost the child";
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child process failed: " << answer;
    return answer;
}

// The same, the child's address space allowed to grow by `extraBytes` past
// what it has when it starts.
inline std::string inChildWithMemory(uint64_t extraBytes, const std::function<std::string()>& body)
{
    return inChild([&] {
        std::ifstream status("/proc/self/status");
        uint64_t virtualKilobytes = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmSize:"))
                virtualKilobytes = std::stoull(line.substr(7));
        }
        const rlimit limit{rlim_t((virtualKilobytes << 10) + extraBytes), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        return body();
    });
}

} // namespace cvorn::testing
