#pragma once
// The assistant's query in a process of its own (vorn-query-sandbox), so
// that a query the model wrote can neither take the machine's memory nor
// outlast its time limit. DuckDB stops a query only between the chunks it
// works on and counts only the memory its buffer manager hands out: one
// call that builds a huge value (repeat('x', 2147483647), lpad, a list of
// two billion numbers) runs for half a minute past an interrupt and takes
// gigabytes past memory_limit. A process can be limited and ended from
// outside whatever it is doing:
//
//   application                                  vorn-query-sandbox
//   run(query, limits, stopped)
//     socketpair, posix_spawn (no shell,    ──────▶ its limits: data segment the
//     an environment of its own; or the          memory limit + 512 MiB, no
//     spare started by the last run)             core file, a spill of 4 GiB;
//                                                ends when the application
//                                                does; opens the query
//                                                checker's database
//     request (JSON) ──────────────────────────▶ the engine over the document
//     waits for the answer, the time limit        engine's folders, DuckDB's
//     and Stop; at either, SIGKILL                memory_limit half the limit;
//     ◀───────────────────────── answer (JSON)   answerAssistantQuery; exits
//
// The socket pair has no name: no other process can reach either end. Its
// environment holds only what it needs: its private folder as TMPDIR and
// HOME (DuckDB's own folders land there and go with it), the locale and
// time zone the application writes cell texts in, and the library path it
// was started with; none of the application's secrets, sockets or display
// (the desktop's bus, the keyring's agent, the accounts' variables). The
// process reads exactly the query frame's files (the engine's restricted
// database), no remote table (a frame that reads one is refused: only the
// application holds credentials) and writes nothing but the engine's source
// copies in the checkpoints folder. Its answer is bounded (maxAnswerBytes).
// One process answers one query; while it runs, the next query's process
// starts and gets ready (Spare).
//
// Thread-safe: every run has a process of its own, waited for and reaped on
// the calling thread.

#include "VornTrevani/QuerySandbox/AssistantQuery.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Preview/EngineCacheFolders.h>

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vorn {

// A private folder (0700) of this process, named as the engine names its
// databases' folders ("vorn-query-<pid>-…") so that one an application crash
// left behind is removed by the next application's engine; removed with its
// content by the destructor. A query's process keeps its temporary files in
// one; the rows of the remote frames a query reads are copied into another.
// Any thread.
class QueryFolder {
public:
    // Throws AssistantQueryFailure (processFailed) when it cannot be made.
    QueryFolder();
    ~QueryFolder();
    QueryFolder(const QueryFolder&) = delete;
    QueryFolder& operator=(const QueryFolder&) = delete;

    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// What the process is handed.
struct SandboxedQuery {
    // The query frame, as FlowDataFrame::toJson writes it (the frames it
    // reads inside it).
    HeldJson frame;
    std::optional<AssistantQueryCheck> check;
    int32_t rowLimit = 1;
    // The document engine's folders: the process reads its checkpoints and
    // source copies (and makes a copy that is missing).
    EngineCacheFolders folders;

    [[nodiscard]] std::string toJsonText() const;
    // Throws DecodingError.
    static SandboxedQuery fromJsonText(const std::string& text);
};

struct QuerySandboxLimits {
    std::chrono::milliseconds time{60000};
    // What one query may use: DuckDB's memory_limit is half of it (its
    // operators' other allocations and the allocator's slack take about as
    // much again), and the process's data segment may hold it and the
    // program's own allowance.
    uint64_t memoryBytes = uint64_t(1) << 30;
    // What DuckDB may spill to the process's private folder: a fixed size,
    // where DuckDB's own default is 90 % of the free space of that disk,
    // which one query could fill within its time limit.
    uint64_t spillBytes = uint64_t(4) << 30;
};

// What a run took, for those who watch it (tests).
struct QuerySandboxRun {
    pid_t processId = 0;
    // The process's largest resident set.
    uint64_t peakResidentBytes = 0;
    // Its private temporary folder (gone once it has ended).
    std::string temporaryFolder;
};

class QuerySandbox {
public:
    // The program's own memory beside the query's (its libraries' data,
    // DuckDB's thread stacks, the allocator's arenas).
    static constexpr uint64_t programAllowance = uint64_t(512) << 20;
    // The largest answer read; a larger one fails the query (tooLarge).
    static constexpr size_t maxAnswerBytes = size_t(32) << 20;
    // The largest request the process reads.
    static constexpr size_t maxRequestBytes = size_t(64) << 20;
    // The process's exit status when an allocation failed.
    static constexpr int outOfMemoryStatus = 3;

    // Whether a started process waits for the next query: one that is
    // ready answers it without the program's start (loading DuckDB and the
    // query checker's database take most of a query's time), at the cost
    // of an idle process held meanwhile.
    enum class Spare { kept, none };

    // `program`: the executable; empty for defaultProgram().
    explicit QuerySandbox(std::string program = {}, Spare spare = Spare::kept);
    // Ends the spare process.
    ~QuerySandbox();
    QuerySandbox(const QuerySandbox&) = delete;
    QuerySandbox& operator=(const QuerySandbox&) = delete;

    // Runs `query` in a new process and waits for its answer. At the time
    // limit or once `stopped()` answers true (asked every few milliseconds)
    // the process is killed. Throws AssistantQueryFailure: timedOut,
    // cancelled, outOfMemory, tooLarge, processFailed, and what the process
    // answered (invalidQuery, engine, outOfMemory).
    [[nodiscard]] AssistantQueryAnswer run(const SandboxedQuery& query, const QuerySandboxLimits& limits,
        const std::function<bool()>& stopped, QuerySandboxRun* took = nullptr) const;

    [[nodiscard]] const std::string& program() const noexcept { return m_program; }
    // vorn-query-sandbox beside the application's executable (an installed
    // tree), else where the build made it; empty when neither exists.
    [[nodiscard]] static std::string defaultProgram();

    // A started process (QuerySandbox.cpp).
    class Process;

private:
    // A process for a query of these limits: the spare when it is ready
    // and of those limits (`fromSpare`), else a new one; a new spare is
    // started.
    [[nodiscard]] std::unique_ptr<Process> process(const QuerySandboxLimits& limits, bool& fromSpare) const;

    std::string m_program;
    bool m_keepsSpare;
    mutable std::mutex m_mutex;
    mutable std::unique_ptr<Process> m_spare;
};

// The process's side (its main): one request read from standard input to
// its end, one answer written to standard output, then the process ends
// (status 0, also for a spare let go before its request; 2 for bad
// arguments or limits that cannot be set; outOfMemoryStatus when an
// allocation fails). Arguments: --parent <pid> (it ends when that is no
// longer its parent, checked every 50 ms) --memory-limit <bytes>
// --spill-limit <bytes>.
[[noreturn]] void serveSandboxedQuery(int argc, char** argv);

} // namespace vorn
