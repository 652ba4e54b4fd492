// The query's process: limits first, then one request, one answer.

#include "VornTrevani/QuerySandbox/QuerySandbox.h"

#include "SandboxAnswers.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace vorn {

namespace {

using Kind = AssistantQueryFailure::Kind;

constexpr int badInvocationStatus = 2;
// How soon the process notices that the application has ended.
constexpr std::chrono::milliseconds parentWatchInterval{50};

std::optional<uint64_t> number(std::string_view text)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// An allocation that fails ends the process at once with its own status:
// whatever DuckDB or our code was doing, the application learns that the
// query ran out of memory, and nothing half-made is answered.
[[noreturn]] void outOfMemory()
{
    ::_exit(QuerySandbox::outOfMemoryStatus);
}

bool limit(int resource, uint64_t bytes)
{
    const struct rlimit wanted = {rlim_t(bytes), rlim_t(bytes)};
    return ::setrlimit(resource, &wanted) == 0;
}

// The request, read to its end; nothing when it is longer than a request may be.
std::optional<std::string> readRequest()
{
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            return text;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        text.append(buffer, size_t(got));
        if (text.size() > QuerySandbox::maxRequestBytes)
            return std::nullopt;
    }
}

void writeAll(const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return; // the application stopped listening
        written += size_t(put);
    }
}

// What every query needs, made before its request comes: the query
// checker's database (DuckDB's, with the names of its functions), which
// the engine's compiler reads too.
void warmUp()
{
    try {
        Schema columns({SchemaItem("a", CastableType(CastableTypeId::BigInt), "BIGINT")});
        (void)VornEditorDiagnostics::fetchDiagnostics("SELECT a FROM frame_reference('warm')", {{"warm", columns}});
    } catch (const std::exception&) {
        // The query's own check meets the same failure and says so.
    }
}

std::string answerTo(const std::string& request, uint64_t memoryBytes, uint64_t spillBytes)
{
    try {
        const SandboxedQuery query = SandboxedQuery::fromJsonText(request);
        const FlowDataFramePtr frame = FlowDataFrame::fromJson(*query.frame);
        // Only the application holds the credentials of remote services,
        // and this process reaches no network.
        if (readsRemoteTables(*frame))
            throw AssistantQueryFailure(Kind::engine, {"a query over a remote service's table cannot run in a process of its own."});
        const AnalysisFrame analysis(*frame);
        // Never closed: the process ends as soon as it has answered, and
        // closing DuckDB's databases (which hands their memory back) would
        // only hold the answer up.
        auto* engine = new PreviewEngine(query.folders);
        engine->setDiskCaching(false);
        engine->engine.SetQueryMemoryLimit(memoryBytes / 2);
        engine->engine.SetQuerySpillLimit(spillBytes);
        const std::string text
            = sandbox::answerText(answerAssistantQuery(analysis, query.check, query.rowLimit, *engine, ExternalCredentials()));
        if (text.size() > QuerySandbox::maxAnswerBytes)
            return sandbox::failureText(AssistantQueryFailure(Kind::tooLarge));
        return text;
    } catch (const AssistantQueryFailure& failure) {
        return sandbox::failureText(failure);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    } catch (const std::exception& error) {
        return sandbox::failureText(AssistantQueryFailure(Kind::engine, {error.what()}));
    }
}

} // namespace

void serveSandboxedQuery(int argc, char** argv)
{
    std::optional<uint64_t> parent;
    std::optional<uint64_t> memoryBytes;
    std::optional<uint64_t> spillBytes;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--parent")
            parent = number(argv[i + 1]);
        else if (option == "--memory-limit")
            memoryBytes = number(argv[i + 1]);
        else if (option == "--spill-limit")
            spillBytes = number(argv[i + 1]);
    }
    if (!parent || !memoryBytes || *memoryBytes == 0 || !spillBytes || *spillBytes == 0 || argc != 7)
        ::_exit(badInvocationStatus);
    const uint64_t data = *memoryBytes + QuerySandbox::programAllowance;
    if (data < *memoryBytes || !limit(RLIMIT_DATA, data) || !limit(RLIMIT_CORE, 0))
        ::_exit(badInvocationStatus);
    std::set_new_handler(outOfMemory);
    // Ends soon after the application does, whatever it is doing then. (A
    // parent-death signal would follow the application's thread that
    // started it, which a spare outlives.)
    if (uint64_t(::getppid()) != *parent)
        ::_exit(badInvocationStatus);
    std::thread([parent = pid_t(*parent)] {
        while (::getppid() == parent)
            std::this_thread::sleep_for(parentWatchInterval);
        ::_exit(0);
    }).detach();
    // Cell texts are written as the application writes them.
    std::setlocale(LC_ALL, "");
    warmUp();

    const std::optional<std::string> request = readRequest();
    if (request && request->empty())
        ::_exit(0); // a spare let go
    writeAll(request ? answerTo(*request, *memoryBytes, *spillBytes)
                     : sandbox::failureText(AssistantQueryFailure(Kind::processFailed, {"the request is too long."})));
    // The application removes the process's temporary folder once it has ended.
    ::_exit(0);
}

} // namespace vorn
