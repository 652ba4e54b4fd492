#include "VornTrevani/QuerySandbox/QuerySandbox.h"

#include "SandboxAnswers.h"

#include <CVornCore/Support/OwnedDescriptor.h>
#include <VornCore/Foundation/Json.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorn {

namespace {

using cvorn::OwnedDescriptor;

using Kind = AssistantQueryFailure::Kind;

constexpr const char* programName = "vorn-query-sandbox";

// How often a run looks at its time limit and Stop while it waits.
constexpr std::chrono::milliseconds watchInterval{5};
// How long a process that closed its answer may take to end before it is killed.
constexpr std::chrono::milliseconds endingGrace{2000};

// A private folder (0700) the process keeps its temporary files in
// (DuckDB's spill files among them), removed once the process has ended,
// however it ended. Named as the engine names its databases' folders
// ("vorn-query-<pid>-…", this process's id), so that one left behind by an
// application that crashed is removed by the next one's engine.
std::string makeTemporaryFolder()
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern
        = ((error ? std::filesystem::path("/tmp") : base) / ("vorn-query-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw AssistantQueryFailure(Kind::processFailed,
            {"the query could not be run: no temporary folder can be made (" + std::string(std::strerror(errno)) + ")."});
    return pattern;
}

void removeFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

// A started process: its end of the socket, its private temporary folder.
// Killed and reaped however the run ends, the folder then removed.
class QuerySandbox::Process {
public:
    Process(pid_t pid, int socket, std::string folder, const QuerySandboxLimits& limits)
        : m_pid(pid)
        , m_socket(socket)
        , m_folder(std::move(folder))
        , m_memoryBytes(limits.memoryBytes)
        , m_spillBytes(limits.spillBytes)
    {
    }
    ~Process()
    {
        m_socket.reset();
        if (!m_reaped) {
            kill();
            if (!reapWithin(endingGrace)) {
                // Stuck where a kill cannot reach it yet (a read of a file
                // system that does not answer): reaped when it ends.
                std::thread([pid = m_pid, folder = m_folder] {
                    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                    }
                    removeFolder(folder);
                }).detach();
                return;
            }
        }
        removeFolder(m_folder);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    [[nodiscard]] pid_t pid() const noexcept { return m_pid; }
    [[nodiscard]] int socket() const noexcept { return m_socket.get(); }
    [[nodiscard]] const std::string& folder() const noexcept { return m_folder; }
    // Whether it was started with the memory and spill of `limits` (its time
    // limit is the run's).
    [[nodiscard]] bool holdsTo(const QuerySandboxLimits& limits) const noexcept
    {
        return m_memoryBytes == limits.memoryBytes && m_spillBytes == limits.spillBytes;
    }
    void kill() const noexcept
    {
        if (!m_reaped)
            (void)::kill(m_pid, SIGKILL);
    }
    // Whether it still runs (a spare may have ended on its own).
    [[nodiscard]] bool isRunning() { return !reapWithin(std::chrono::milliseconds(0)); }
    // Whether it ended (and was reaped) within `wait`.
    bool reapWithin(std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!m_reaped) {
            struct rusage usage = {};
            const pid_t ended = ::wait4(m_pid, &m_status, WNOHANG, &usage);
            if (ended == m_pid) {
                m_reaped = true;
                m_peakResidentBytes = uint64_t(usage.ru_maxrss) * 1024;
            } else if (ended < 0 && errno != EINTR) {
                m_reaped = true; // not ours to wait for any more
                m_status = -1;
            } else if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }
    [[nodiscard]] int status() const noexcept { return m_status; }
    [[nodiscard]] uint64_t peakResidentBytes() const noexcept { return m_peakResidentBytes; }

private:
    pid_t m_pid;
    OwnedDescriptor m_socket;
    std::string m_folder;
    uint64_t m_memoryBytes;
    uint64_t m_spillBytes;
    bool m_reaped = false;
    int m_status = 0;
    uint64_t m_peakResidentBytes = 0;
};

namespace {

// Whether the process is handed the variable `entry` ("NAME=value") of
// this one's environment: the locale and time zone its cell texts are
// written in, and where the dynamic loader found the libraries (an
// unpacked tree may need it to start at all). Nothing else: not the
// desktop's buses and agents, not the display, not an account's variables.
bool handedOn(std::string_view entry)
{
    const std::string_view name = entry.substr(0, entry.find('='));
    return name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_") || name == "TZ" || name == "LD_LIBRARY_PATH";
}

// The process's environment: what it needs of this one's, its private
// folder as its temporary folder and home.
std::vector<std::string> environmentWith(const std::string& temporaryFolder)
{
    std::vector<std::string> variables;
    for (char** each = environ; each && *each; ++each)
        if (handedOn(*each))
            variables.emplace_back(*each);
    variables.push_back("TMPDIR=" + temporaryFolder);
    variables.push_back("HOME=" + temporaryFolder);
    return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program with `socket` as its standard input and output and
// nothing else open but standard error; throws processFailed.
pid_t spawn(const std::string& program, int socket, const std::string& temporaryFolder, const QuerySandboxLimits& limits)
{
    std::vector<std::string> arguments = {program, "--parent", std::to_string(::getpid()), "--memory-limit",
        std::to_string(limits.memoryBytes), "--spill-limit", std::to_string(limits.spillBytes)};
    std::vector<std::string> environment = environmentWith(temporaryFolder);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_adddup2(&actions, socket, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, socket, STDOUT_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Whatever this thread blocks or handles, the program starts plain.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw AssistantQueryFailure(Kind::processFailed,
            {"the query could not be run: its program (" + program + ") cannot be started (" + std::strerror(error) + ")."});
    return pid;
}

// The program started, waiting for its request; throws processFailed.
std::unique_ptr<QuerySandbox::Process> start(const std::string& program, const QuerySandboxLimits& limits)
{
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        throw AssistantQueryFailure(Kind::processFailed,
            {"the query could not be run (" + std::string(std::strerror(errno)) + ")."});
    OwnedDescriptor ours(sockets[0]);
    const OwnedDescriptor theirs(sockets[1]);
    std::string folder = makeTemporaryFolder();
    pid_t pid = 0;
    try {
        pid = spawn(program, theirs.get(), folder, limits);
    } catch (...) {
        removeFolder(folder);
        throw;
    }
    const int socket = ours.release();
    return std::make_unique<QuerySandbox::Process>(pid, socket, std::move(folder), limits);
}

// The process's answer: the request written, the answer read to its end,
// while the time limit and Stop are watched; throws timedOut, cancelled,
// tooLarge.
std::string exchange(int socket, const std::string& request, std::chrono::steady_clock::time_point deadline,
    const std::function<bool()>& stopped)
{
    size_t written = 0;
    bool writing = true;
    std::string answer;
    char buffer[65536];
    while (true) {
        if (stopped && stopped())
            throw AssistantQueryFailure(Kind::cancelled);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            throw AssistantQueryFailure(Kind::timedOut);
        const auto slice = std::min<std::chrono::milliseconds>(watchInterval,
            std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        struct pollfd watched = {socket, short(POLLIN | (writing ? POLLOUT : 0)), 0};
        if (::poll(&watched, 1, int(slice.count())) < 0) {
            if (errno == EINTR)
                continue;
            throw AssistantQueryFailure(Kind::processFailed, {"the query's answer cannot be read (" + std::string(std::strerror(errno)) + ")."});
        }
        if (writing && (watched.revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t sent = ::send(socket, request.data() + written, request.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0)
                written += size_t(sent);
            // A process that stopped reading has ended or answers without
            // the rest; its answer (or its end) says which.
            if ((sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || written == request.size()) {
                writing = false;
                (void)::shutdown(socket, SHUT_WR);
            }
        }
        if (watched.revents & (POLLIN | POLLERR | POLLHUP)) {
            const ssize_t received = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (received == 0)
                return answer;
            if (received > 0) {
                answer.append(buffer, size_t(received));
                if (answer.size() > QuerySandbox::maxAnswerBytes)
                    throw AssistantQueryFailure(Kind::tooLarge);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return answer; // the connection broke: what came is all there is
            }
        }
    }
}

std::string endedText(int status)
{
    if (WIFSIGNALED(status))
        return "the query's process ended without an answer (signal " + std::to_string(WTERMSIG(status)) + ").";
    if (WIFEXITED(status))
        return "the query's process ended without an answer (status " + std::to_string(WEXITSTATUS(status)) + ").";
    return "the query's process ended without an answer.";
}

} // namespace

QueryFolder::QueryFolder()
    : m_path(makeTemporaryFolder())
{
}

QueryFolder::~QueryFolder() { removeFolder(m_path); }

std::string SandboxedQuery::toJsonText() const
{
    Json out = Json::object();
    out["frame"] = *frame;
    if (check) {
        Json schemas = Json::object();
        for (const auto& [id, schema] : check->schemas)
            schemas[id] = schema.toJson();
        Json checked = Json::object();
        checked["sql"] = check->sql;
        checked["schemas"] = std::move(schemas);
        out["check"] = std::move(checked);
    } else {
        out["check"] = nullptr;
    }
    out["rowLimit"] = rowLimit;
    Json paths = Json::object();
    paths["prefetchCache"] = folders.prefetchCache;
    paths["checkpoints"] = folders.checkpoints;
    out["folders"] = std::move(paths);
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

SandboxedQuery SandboxedQuery::fromJsonText(const std::string& text)
{
    const Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The request is not JSON.");
    SandboxedQuery query;
    query.frame = json::member(value, "frame");
    if (const Json* check = json::optionalMember(value, "check")) {
        AssistantQueryCheck checked;
        checked.sql = json::asString(json::member(*check, "sql"), "\"sql\"");
        const Json& schemas = json::member(*check, "schemas");
        json::requireObject(schemas, "\"schemas\"");
        for (auto it = schemas.begin(); it != schemas.end(); ++it)
            checked.schemas.emplace(it.key(), Schema::fromJson(it.value()));
        query.check = std::move(checked);
    }
    const int64_t limit = json::asInt64(json::member(value, "rowLimit"), "\"rowLimit\"");
    if (limit < 1 || limit > std::numeric_limits<int32_t>::max())
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The row limit is out of range.");
    query.rowLimit = static_cast<int32_t>(limit);
    const Json& folders = json::member(value, "folders");
    query.folders.prefetchCache = json::asString(json::member(folders, "prefetchCache"), "\"prefetchCache\"");
    query.folders.checkpoints = json::asString(json::member(folders, "checkpoints"), "\"checkpoints\"");
    return query;
}

QuerySandbox::QuerySandbox(std::string program, Spare spare)
    : m_program(program.empty() ? defaultProgram() : std::move(program))
    , m_keepsSpare(spare == Spare::kept)
{
}

QuerySandbox::~QuerySandbox() = default;

std::string QuerySandbox::defaultProgram()
{
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(programName)));
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath().toStdString();
    }
#ifdef VORN_QUERY_SANDBOX_BUILD_PATH
    const QFileInfo built(QStringLiteral(VORN_QUERY_SANDBOX_BUILD_PATH));
    if (built.isFile() && built.isExecutable())
        return built.absoluteFilePath().toStdString();
#endif
    return {};
}

std::unique_ptr<QuerySandbox::Process> QuerySandbox::process(const QuerySandboxLimits& limits, bool& fromSpare) const
{
    std::unique_ptr<Process> spare;
    {
        std::lock_guard lock(m_mutex);
        spare = std::move(m_spare);
    }
    // A spare of other limits, or one that ended, is let go.
    std::unique_ptr<Process> taken = spare && spare->holdsTo(limits) && spare->isRunning() ? std::move(spare) : nullptr;
    spare.reset();
    fromSpare = taken != nullptr;
    if (!taken)
        taken = start(m_program, limits);
    if (m_keepsSpare) {
        // The next query's process gets ready while this one runs; one that
        // cannot start now is started with that query.
        try {
            std::unique_ptr<Process> next = start(m_program, limits);
            {
                // One a query that ran beside this one left is ended
                // outside the lock.
                std::lock_guard lock(m_mutex);
                std::swap(next, m_spare);
            }
        } catch (const AssistantQueryFailure&) {
        }
    }
    return taken;
}

namespace {

bool endedOutOfMemory(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == QuerySandbox::outOfMemoryStatus;
}

// The answer of `child`, which has ended and been reaped by then; throws
// timedOut, cancelled, tooLarge (the process killed first).
std::string answerOf(QuerySandbox::Process& child, const std::string& request, std::chrono::steady_clock::time_point deadline,
    const std::function<bool()>& stopped, QuerySandboxRun* took)
{
    const auto report = [&] {
        if (took)
            *took = {child.pid(), child.peakResidentBytes(), child.folder()};
    };
    std::string answer;
    try {
        answer = exchange(child.socket(), request, deadline, stopped);
    } catch (const AssistantQueryFailure&) {
        child.kill();
        (void)child.reapWithin(endingGrace);
        report();
        throw;
    }
    if (!child.reapWithin(endingGrace)) {
        child.kill();
        (void)child.reapWithin(endingGrace);
    }
    report();
    return answer;
}

} // namespace

AssistantQueryAnswer QuerySandbox::run(const SandboxedQuery& query, const QuerySandboxLimits& limits,
    const std::function<bool()>& stopped, QuerySandboxRun* took) const
{
    if (m_program.empty())
        throw AssistantQueryFailure(Kind::processFailed,
            {std::string("the query could not be run: its program (") + programName + ") is not installed."});
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    const std::string request = query.toJsonText();
    bool fromSpare = false;
    std::unique_ptr<Process> child = process(limits, fromSpare);
    std::string answer = answerOf(*child, request, deadline, stopped, took);
    // A spare that ended before its request came (killed from outside)
    // answers nothing: the query runs once more, in a new process.
    if (answer.empty() && fromSpare && !endedOutOfMemory(child->status())) {
        child = start(m_program, limits);
        answer = answerOf(*child, request, deadline, stopped, took);
    }
    const int status = child->status();
    if (endedOutOfMemory(status))
        throw AssistantQueryFailure(Kind::outOfMemory);
    if (answer.empty())
        throw AssistantQueryFailure(Kind::processFailed, {endedText(status)});
    std::variant<AssistantQueryAnswer, AssistantQueryFailure> read;
    try {
        read = sandbox::readAnswer(answer);
    } catch (const std::exception&) {
        throw AssistantQueryFailure(Kind::processFailed, {endedText(status)});
    }
    if (auto* failure = std::get_if<AssistantQueryFailure>(&read))
        throw *failure;
    return std::get<AssistantQueryAnswer>(std::move(read));
}

} // namespace vorn
