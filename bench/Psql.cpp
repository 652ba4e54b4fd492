/*
 * Runs one SQL or backslash command in a forked psql and blocks until it ends; a non-zero exit or
 * death by a signal becomes an exception.
 */
#include "Psql.h"

#include "TestServers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace vornbench {

void runPsql(uint16_t port, const std::string& database, const std::string& command)
{
    static const char* const psqlPath = "/usr/lib/postgresql/15/bin/psql";
    const std::string portText = std::to_string(port);
    std::vector<std::string> arguments = {psqlPath, "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-o", "/dev/null",
        "-h", "127.0.0.1", "-p", portText, "-U", vorntest::PostgresTestServer::user, "-d", database, "-c", command};
    // These pointers borrow the buffers of `arguments`, so that vector must stay alive and
    // unchanged until execv has read them.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("PGPASSWORD", vorntest::PostgresTestServer::password, 1);
        ::execv(psqlPath, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("psql failed: " + command);
}

} // namespace vornbench
