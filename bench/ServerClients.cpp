/*
 * Runs the database servers' command-line clients as child processes and turns a failed run into
 * an exception. runPsql and ClickHouseClient::run each build an argument list for runQuietly,
 * which forks, redirects, executes and waits, so a call returns only once its client has ended.
 * The ClickHouseClient constructor first writes the configuration file that run later names.
 */
#include "ServerClients.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vornbench {

namespace {

// Runs `program` with `arguments` (argv[0] included), its standard output
// to /dev/null and its standard input from `input` (or /dev/null), with one
// variable `environment` ("NAME=value", or empty) added to its own; whether
// it exited with 0.
bool runQuietly(const char* program, std::vector<std::string> arguments, const std::string& environment,
    const std::string& input)
{
    std::vector<char*> argv;
    // By reference, because argv must point into `arguments` itself; pointers into loop copies
    // would dangle by execv.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0)
            ::_exit(126);
        // Set after the fork, so the parent's environment stays unchanged.
        if (!environment.empty())
            ::putenv(const_cast<char*>(environment.c_str()));
        ::execv(program, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A client killed by a signal has no exit code and counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void runPsql(uint16_t port, const std::string& database, const std::string& command)
{
    static const char* const psqlPath = "/usr/lib/postgresql/15/bin/psql";
    if (!runQuietly(psqlPath,
            {psqlPath, "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-o", "/dev/null", "-h", "127.0.0.1", "-p",
                std::to_string(port), "-U", vorntest::PostgresTestServer::user, "-d", database, "-c", command},
            std::string("PGPASSWORD=") + vorntest::PostgresTestServer::password, {}))
        throw std::runtime_error("psql failed: " + command);
}

bool ClickHouseClient::installed() { return std::filesystem::exists(program); }

ClickHouseClient::ClickHouseClient(uint16_t tcpPort)
{
    const std::string config = m_folder.file("client.xml");
    {
        // The block closes the stream, so the text is flushed before run needs it.
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?><config><host>127.0.0.1</host><port>" << tcpPort << "</port><user>"
            << vorntest::ClickHouseTestServer::user << "</user><password>" << vorntest::ClickHouseTestServer::password
            << "</password></config>\n";
        if (!out)
            throw std::runtime_error("cannot write clickhouse-client's configuration");
    }
    ::chmod(config.c_str(), 0600);
}

void ClickHouseClient::run(const std::string& query, const std::string& input) const
{
    // An `input` that cannot be opened ends the child with 126, so it also throws here.
    if (!runQuietly(program, {program, "--config-file=" + m_folder.file("client.xml"), "--query=" + query}, {}, input))
        throw std::runtime_error("clickhouse-client failed: " + query);
}

} // namespace vornbench
