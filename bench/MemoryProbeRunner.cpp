/*
 * Spawns a program with its standard output on a pipe, collects all it prints, and for the memory
 * probe parses that text into a Sample.
 */
#include "MemoryProbe.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vornbench {

std::string outputOf(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of `all`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int output[2];
    if (::pipe(output) != 0)
        throw std::runtime_error("no pipe for " + program);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    // Returns an error number instead of setting errno, and does not search PATH.
    const int spawned = posix_spawn(&child, all.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string text;
    char buffer[256];
    // Drained before waitpid, since a child that fills the pipe would block and never exit. End of
    // file arrives only once the parent's write end is closed too.
    for (ssize_t read; spawned == 0 && (read = ::read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(read));
    ::close(output[0]);
    if (spawned != 0)
        throw std::runtime_error(program + " cannot be started");
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal counts as failure, like a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed: " + (arguments.empty() ? std::string() : arguments.front()) + " "
            + text);
    return text;
}

Sample measureInOwnProcess(const std::vector<std::string>& arguments)
{
    const std::string text = outputOf(VORN_BENCH_MEMORY_PROGRAM, arguments);
    Sample sample;
    double peak = 0;
    // "ms=12.500 peak_mb=85.3" converts two fields; fewer means no usable measurement.
    if (std::sscanf(text.c_str(), "ms=%lf peak_mb=%lf", &sample.milliseconds, &peak) != 2)
        throw std::runtime_error("vorn-bench-memory failed: " + arguments.front() + " " + text);
    sample.peakMegabytes = peak;
    return sample;
}

} // namespace vornbench
