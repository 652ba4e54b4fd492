// The assistant's queries in their own process: the same answers as the
// application's engine gives, and the queries DuckDB can neither stop nor
// count (one call that builds a huge value) ended by the process's limits,
// its time limit and Stop, the application's own memory untouched.

#include "VornTrevani/QuerySandbox/QuerySandbox.h"

#include "QueryProcessWatch.h"

#include <VornTrevani/TestSupport/TestSupport.h>

#include <VornCore/Foundation/Json.h>
#include <VornCore/Language/UserProvidedVornSQL.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <unistd.h>

extern char** environ;

namespace vorn {
namespace {

using Kind = AssistantQueryFailure::Kind;

constexpr uint64_t mebibyte = uint64_t(1) << 20;

bool processExists(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0;
}

class QuerySandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        QByteArray csv = "id,name,note\n";
        for (int i = 1; i <= 120; ++i)
            csv += QByteArray::number(i) + ",name" + QByteArray::number(i % 4) + "," + (i % 5 == 0 ? "" : "n" + QByteArray::number(i))
                + "\n";
        const std::string path = test::writeTestFile(*s_folder, "people.csv", csv).toStdString();
        s_people = FlowDataFrame::make(Uuid::random(), "people", AnyFlowSource(LocalFlowSource(FileUrl(path))));
        s_folders = EngineCacheFolders::inside(s_folder->path().toStdString());
    }
    static void TearDownTestSuite()
    {
        s_people.reset();
        delete s_folder;
        s_folder = nullptr;
    }

    // A query frame over the CSV's frame, as the assistant's store makes one.
    static FlowDataFramePtr queryFrame(const std::string& select)
    {
        std::string text = select;
        const std::string marker = "PEOPLE";
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
            text.replace(at, marker.size(), "frame_reference('" + s_people->id().toString() + "')");
        const auto locations = UserProvidedVornSQL::referencedFrames(text);
        std::vector<FlowDataFramePtr> frames(locations.size(), s_people);
        return FlowDataFrame::make(Uuid::random(), "Intelligence Query",
            AnyFlowSource(UserProvidedQueryFlowSource(text, std::move(frames), locations)));
    }
    static SandboxedQuery sandboxed(const FlowDataFrame& frame, int32_t rowLimit, std::optional<AssistantQueryCheck> check = {})
    {
        SandboxedQuery query;
        query.frame = frame.toJson();
        query.check = std::move(check);
        query.rowLimit = rowLimit;
        query.folders = s_folders;
        return query;
    }
    static AssistantQueryFailure failureOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const AssistantQueryFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the query did not fail";
        return AssistantQueryFailure(Kind::processFailed, {"no failure"});
    }

    static inline QTemporaryDir* s_folder = nullptr;
    static inline FlowDataFramePtr s_people;
    static inline EngineCacheFolders s_folders;
    QuerySandbox sandbox;
    QuerySandboxLimits limits{std::chrono::seconds(30), 256 * mebibyte};
};

struct SameAnswerCase {
    const char* label;
    const char* sql;
    int32_t rowLimit;
    bool checked;
};

class SameAnswers : public QuerySandboxTest, public ::testing::WithParamInterface<SameAnswerCase> { };

// The process answers what the application's own engine answers: cells,
// NULLs, the 500-character cut, the total row count, the check's warnings
// and errors.
TEST_P(SameAnswers, AsTheApplicationsEngine)
{
    ASSERT_FALSE(sandbox.program().empty()) << "the build makes vorn-query-sandbox";
    const FlowDataFramePtr frame = queryFrame(GetParam().sql);
    std::optional<AssistantQueryCheck> check;
    if (GetParam().checked) {
        Schema schema({SchemaItem("id", CastableType(CastableTypeId::BigInt), "BIGINT"),
            SchemaItem("name", CastableType(CastableTypeId::String), "VARCHAR"),
            SchemaItem("note", CastableType(CastableTypeId::String), "VARCHAR")});
        check = AssistantQueryCheck{frame->source().as<UserProvidedQueryFlowSource>()->query(), {{s_people->id().toString(), schema}}};
    }
    const PreviewEngine engine(s_folders);
    std::variant<AssistantQueryAnswer, std::string> here;
    try {
        here = answerAssistantQuery(AnalysisFrame(*frame), check, GetParam().rowLimit, engine, ExternalCredentials());
    } catch (const AssistantQueryFailure& failure) {
        here = std::string(AssistantQueryFailure::nameOf(failure.kind())) + ": " + failure.what();
    }
    std::variant<AssistantQueryAnswer, std::string> there;
    try {
        there = sandbox.run(sandboxed(*frame, GetParam().rowLimit, check), limits, {});
    } catch (const AssistantQueryFailure& failure) {
        there = std::string(AssistantQueryFailure::nameOf(failure.kind())) + ": " + failure.what();
    }
    ASSERT_EQ(here.index(), there.index()) << (here.index() ? std::get<1>(here) : std::get<1>(there));
    if (here.index() == 1) {
        EXPECT_EQ(std::get<1>(here), std::get<1>(there));
        return;
    }
    const auto& answer = std::get<0>(there);
    EXPECT_EQ(std::get<0>(here), answer);
    EXPECT_FALSE(answer.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Queries, SameAnswers,
    ::testing::Values(SameAnswerCase{"grouped", "SELECT name, count(*) AS n FROM PEOPLE GROUP BY name ORDER BY name", 2, true},
        SameAnswerCase{"wholeResult", "SELECT * FROM PEOPLE WHERE id > 110 ORDER BY id", 50, true},
        SameAnswerCase{"nullsAndTypes", "SELECT id, note, id / 4 AS quarter, DATE '2024-02-29' + id::INTEGER AS day, "
                                        "NULL AS nothing FROM PEOPLE ORDER BY id",
            7, false},
        SameAnswerCase{"longCells", "SELECT repeat('\u00e9', 600) AS long, repeat('e\u0301', 700) AS combined FROM PEOPLE LIMIT 1", 1,
            false},
        SameAnswerCase{"joinedTwice", "SELECT a.id, b.name FROM PEOPLE AS a JOIN PEOPLE AS b ON a.id = b.id + 1 ORDER BY a.id", 3,
            false},
        SameAnswerCase{"checkedError", "SELECT no_such_column FROM PEOPLE", 5, true},
        SameAnswerCase{"engineError", "SELECT no_such_column FROM PEOPLE", 5, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

struct EndedCase {
    const char* label;
    const char* sql;
    Kind kind;
    std::chrono::milliseconds timeLimit;
};

class EndedQueries : public QuerySandboxTest, public ::testing::WithParamInterface<EndedCase> { };

// One call that builds a huge value, which DuckDB runs to its end past an
// interrupt and past memory_limit, ends at the process's memory limit (long
// before a time limit it would otherwise run into); one that only takes
// long ends at a short time limit. Either way the application's memory does
// not grow and the process is gone.
TEST_P(EndedQueries, AtTheProcesssLimitsNotTheApplications)
{
    limits.time = GetParam().timeLimit;
    const FlowDataFramePtr frame = queryFrame(GetParam().sql);
    QuerySandboxRun took;
    AssistantQueryFailure failure(Kind::processFailed);
    const uint64_t growth
        = test::residentGrowthWhile([&] { failure = failureOf([&] { (void)sandbox.run(sandboxed(*frame, 50), limits, {}, &took); }); });
    EXPECT_EQ(AssistantQueryFailure::nameOf(failure.kind()), std::string(AssistantQueryFailure::nameOf(GetParam().kind)))
        << failure.what();
    EXPECT_LT(growth, 64 * mebibyte) << "the application held what the query built";
    EXPECT_GT(took.processId, 0);
    EXPECT_FALSE(processExists(took.processId)) << "the query's process still runs";
    EXPECT_LT(took.peakResidentBytes, limits.memoryBytes + QuerySandbox::programAllowance);
}

constexpr std::chrono::milliseconds longLimit = std::chrono::seconds(30);
// Short, but long enough that the memory limit comes first even where a
// loaded machine starts the query's process slowly.
constexpr std::chrono::milliseconds shortLimit = std::chrono::seconds(5);

INSTANTIATE_TEST_SUITE_P(Queries, EndedQueries,
    ::testing::Values(EndedCase{"repeat", "SELECT repeat('x', 2147483647) AS v FROM PEOPLE LIMIT 1", Kind::outOfMemory, longLimit},
        EndedCase{"repeatShortLimit", "SELECT repeat('x', 2147483647) AS v FROM PEOPLE LIMIT 1", Kind::outOfMemory, shortLimit},
        EndedCase{"repeatConstant", "SELECT length(repeat('x', 2147483647)) AS v, id FROM PEOPLE", Kind::outOfMemory, longLimit},
        EndedCase{"padded", "SELECT lpad(name, 2147483647, 'ab') AS v FROM PEOPLE LIMIT 1", Kind::outOfMemory, longLimit},
        EndedCase{"hugeList", "SELECT len(range(2147483647)) AS n, id FROM PEOPLE", Kind::outOfMemory, longLimit},
        EndedCase{"hugeListShortLimit", "SELECT len(range(2147483647)) AS n, id FROM PEOPLE", Kind::outOfMemory, shortLimit},
        EndedCase{"listOfStrings", "SELECT len(list_transform(range(300000000), x -> 'item' || x)) AS n FROM PEOPLE LIMIT 1",
            Kind::outOfMemory, longLimit},
        EndedCase{"longCall", "SELECT levenshtein(repeat('a', 100000), repeat('b', 100000)) + id AS d FROM PEOPLE LIMIT 1",
            Kind::timedOut, shortLimit}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// With memory enough to build most of it (the largest default limit), the
// huge value is ended by the time limit, within a few seconds of a 2 s
// limit rather than the minute DuckDB takes, the process held to its
// memory. (Without the time limit the memory limit would end it only after
// several seconds more.)
TEST_F(QuerySandboxTest, AHugeValueEndsAtTheTimeLimitWhateverTheMemory)
{
    limits = {std::chrono::seconds(2), uint64_t(4) << 30};
    const FlowDataFramePtr frame = queryFrame("SELECT repeat('x', 2147483647) AS v FROM PEOPLE LIMIT 1");
    QuerySandboxRun took;
    AssistantQueryFailure failure(Kind::processFailed);
    const auto started = std::chrono::steady_clock::now();
    const uint64_t growth
        = test::residentGrowthWhile([&] { failure = failureOf([&] { (void)sandbox.run(sandboxed(*frame, 50), limits, {}, &took); }); });
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(failure.kind(), Kind::timedOut) << AssistantQueryFailure::nameOf(failure.kind()) << ": " << failure.what();
    EXPECT_LT(elapsed, std::chrono::seconds(15)) << "the query ran on past its time limit";
    EXPECT_LT(growth, 64 * mebibyte) << "the application held what the query built";
    EXPECT_FALSE(processExists(took.processId)) << "the query's process still runs";
    EXPECT_LT(took.peakResidentBytes, limits.memoryBytes + QuerySandbox::programAllowance);
}

struct HostileCase {
    const char* label;
    const char* sql; // SECRET: a file beside the frame's; OUT: a path no query may write
};

class HostileQueries : public QuerySandboxTest, public ::testing::WithParamInterface<HostileCase> { };

// The process's engine admits what the application's admits, also without
// the check of the text (a query over a past state of a dataset skips it):
// no other file read or written, no setting changed, no host reached.
TEST_P(HostileQueries, AreRefusedByTheProcesssEngine)
{
    const QString secret = test::writeTestFile(*s_folder, "secret.txt", "the secret");
    const QString out = s_folder->filePath("out.csv");
    std::string text = GetParam().sql;
    for (const auto& [marker, path] : {std::pair<std::string, QString>("SECRET", secret), std::pair<std::string, QString>("OUT", out)})
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
            text.replace(at, marker.size(), path.toStdString());
    std::string outcome;
    try {
        const AssistantQueryAnswer answer = sandbox.run(sandboxed(*queryFrame(text), 50), limits, {});
        for (const auto& row : answer.rows)
            for (const std::string& cell : row)
                outcome += cell + " ";
        ADD_FAILURE() << "the query ran: " << outcome;
    } catch (const AssistantQueryFailure& failure) {
        EXPECT_EQ(failure.kind(), Kind::engine) << failure.what();
        outcome = failure.what();
    }
    EXPECT_EQ(outcome.find("the secret"), std::string::npos) << outcome;
    EXPECT_FALSE(QFileInfo::exists(out)) << "the query wrote a file";
}

INSTANTIATE_TEST_SUITE_P(Queries, HostileQueries,
    ::testing::Values(HostileCase{"readText", "SELECT * FROM read_text('SECRET'), PEOPLE"},
        HostileCase{"readCsv", "SELECT * FROM read_csv('SECRET', header = false), PEOPLE"},
        HostileCase{"copy", "COPY (SELECT * FROM PEOPLE) TO 'OUT'"},
        HostileCase{"twoStatements", "SELECT 1 FROM PEOPLE; COPY (SELECT 1) TO 'OUT'"},
        HostileCase{"setting", "SET enable_external_access = true"},
        HostileCase{"replacementScan", "SELECT * FROM 'SECRET', PEOPLE"},
        HostileCase{"listFiles", "SELECT * FROM glob('/etc/*'), PEOPLE"},
        HostileCase{"attach", "ATTACH 'OUT' AS other"},
        HostileCase{"network", "SELECT * FROM read_csv('http://127.0.0.1:9/x.csv'), PEOPLE"},
        HostileCase{"extension", "INSTALL httpfs"},
        // Ended the process once its database closed.
        HostileCase{"logging", "SELECT * FROM enable_logging(level = 'trace', storage = 'file', storage_path = 'OUT'), PEOPLE"},
        HostileCase{"settings", "SELECT value FROM duckdb_settings(), PEOPLE WHERE name = 'temp_directory'"},
        // The query as the engine rewrote it names the source's full path.
        HostileCase{"rewrittenQuery", "SELECT current_query() AS q FROM PEOPLE"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A process that crashes or is killed mid-query (from outside, or by a
// fault of its own) fails that query with what happened; the application
// goes on and the next query runs.
TEST_F(QuerySandboxTest, AProcessThatCrashesMidQueryFailsOnlyThatQuery)
{
    QuerySandbox single({}, QuerySandbox::Spare::none);
    const SandboxedQuery slow = sandboxed(*queryFrame("SELECT levenshtein(repeat('a', 100000), repeat('b', 100000)) + id AS d FROM PEOPLE"), 5);
    for (const int signal : {SIGKILL, SIGSEGV, SIGABRT}) {
        std::atomic<bool> done = false;
        std::thread killer([&] {
            while (!done) {
                const std::vector<pid_t> running = test::queryProcesses();
                if (!running.empty()) {
                    // Past its start, into the query.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    ::kill(running.front(), signal);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        const AssistantQueryFailure failure = failureOf([&] { (void)single.run(slow, limits, {}); });
        done = true;
        killer.join();
        EXPECT_EQ(failure.kind(), Kind::processFailed) << failure.what();
        EXPECT_EQ(std::string(failure.what()), "the query's process ended without an answer (signal " + std::to_string(signal) + ").");
        EXPECT_TRUE(test::queryProcesses().empty()) << "a process was left";
    }
    EXPECT_EQ(single.run(sandboxed(*queryFrame("SELECT count(*) AS n FROM PEOPLE"), 5), limits, {}).rows,
        (std::vector<std::vector<std::string>>{{"120"}}));
}

TEST_F(QuerySandboxTest, StopEndsTheProcessAndRemovesItsFolder)
{
    const FlowDataFramePtr frame = queryFrame("SELECT levenshtein(repeat('a', 100000), repeat('b', 100000)) + id AS d FROM PEOPLE");
    std::atomic<bool> stop = false;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    QuerySandboxRun took;
    const AssistantQueryFailure failure = failureOf([&] { (void)sandbox.run(sandboxed(*frame, 50), limits, [&] { return stop.load(); }, &took); });
    stopper.join();
    EXPECT_EQ(failure.kind(), Kind::cancelled) << failure.what();
    EXPECT_FALSE(processExists(took.processId));
    ASSERT_FALSE(took.temporaryFolder.empty());
    EXPECT_FALSE(std::filesystem::exists(took.temporaryFolder)) << took.temporaryFolder << " was left";
}

// The next query's process gets ready while one runs; a spare of another
// memory limit, or one that ended, is not used; it ends with the sandbox,
// and without spares nothing is left after a query.
TEST_F(QuerySandboxTest, ASpareProcessWaitsForTheNextQuery)
{
    const SandboxedQuery query = sandboxed(*queryFrame("SELECT count(*) AS n FROM PEOPLE"), 5);
    std::optional<QuerySandbox> kept(std::in_place);
    QuerySandboxRun first;
    EXPECT_EQ(kept->run(query, limits, {}, &first).rows, (std::vector<std::vector<std::string>>{{"120"}}));
    const std::vector<pid_t> waiting = test::queryProcesses();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_NE(waiting.front(), first.processId);
    QuerySandboxRun second;
    (void)kept->run(query, limits, {}, &second);
    EXPECT_EQ(second.processId, waiting.front()) << "the spare answered";

    const pid_t spare = test::queryProcesses().front();
    QuerySandboxLimits other = limits;
    other.memoryBytes *= 2;
    QuerySandboxRun third;
    (void)kept->run(query, other, {}, &third);
    EXPECT_NE(third.processId, spare);
    EXPECT_FALSE(processExists(spare)) << "a spare of another limit is let go";

    ::kill(test::queryProcesses().front(), SIGKILL);
    QuerySandboxRun fourth;
    EXPECT_EQ(kept->run(query, other, {}, &fourth).rows.size(), 1u) << "a spare that ended is replaced";
    kept.reset();
    EXPECT_TRUE(test::queryProcesses().empty()) << "the spare ends with its sandbox";

    QuerySandbox none({}, QuerySandbox::Spare::none);
    (void)none.run(query, limits, {});
    EXPECT_TRUE(test::queryProcesses().empty());
}

// A query that spills past its spill limit fails as out of memory; the same
// query within the fixed limit spills and answers. (Twenty million groups
// take more than the 512 MiB of memory DuckDB has here.)
TEST_F(QuerySandboxTest, WhatAQuerySpillsIsBounded)
{
    const FlowDataFramePtr frame
        = queryFrame("SELECT count(*) AS n FROM (SELECT i, count(*) FROM range(20000000) t(i), (SELECT 1 FROM PEOPLE LIMIT 1) GROUP BY i)");
    limits.memoryBytes = uint64_t(1) << 30;
    QuerySandboxLimits small = limits;
    small.spillBytes = mebibyte;
    const AssistantQueryFailure failure = failureOf([&] { (void)sandbox.run(sandboxed(*frame, 5), small, {}); });
    EXPECT_EQ(failure.kind(), Kind::outOfMemory) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("max_temp_directory_size"), std::string::npos) << failure.what();
    EXPECT_EQ(limits.spillBytes, uint64_t(4) << 30);
    try {
        EXPECT_EQ(sandbox.run(sandboxed(*frame, 5), limits, {}).rows, (std::vector<std::vector<std::string>>{{"20000000"}}));
    } catch (const AssistantQueryFailure& spilled) {
        ADD_FAILURE() << AssistantQueryFailure::nameOf(spilled.kind()) << ": " << spilled.what();
    }
}

// The process's environment holds what it needs and nothing of the
// application's own: no bus, agent, display or account variable.
TEST_F(QuerySandboxTest, TheProcessGetsOnlyTheEnvironmentItNeeds)
{
    const std::map<std::string, std::string> planted = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus"},
        {"SSH_AUTH_SOCK", "/tmp/agent.sock"}, {"DISPLAY", ":7"}, {"AWS_SECRET_ACCESS_KEY", "the secret"},
        {"VORN_ACCOUNT_TOKEN", "the token"}, {"LD_PRELOAD", "/tmp/hook.so"}, {"PATH", "/usr/bin:/bin"}};
    const std::map<std::string, std::string> handedOn = {{"LANG", "C.UTF-8"}, {"LC_TIME", "C.UTF-8"}, {"TZ", "UTC"}};
    for (const auto& [name, value] : planted)
        ::setenv(name.c_str(), value.c_str(), 1);
    for (const auto& [name, value] : handedOn)
        ::setenv(name.c_str(), value.c_str(), 1);
    QuerySandbox kept;
    EXPECT_EQ(kept.run(sandboxed(*queryFrame("SELECT count(*) AS n FROM PEOPLE"), 5), limits, {}).rows,
        (std::vector<std::vector<std::string>>{{"120"}}));
    for (const auto& [name, value] : planted)
        ::unsetenv(name.c_str());
    // The spare, waiting for the next query, started as every query's process is.
    const std::vector<pid_t> waiting = test::queryProcesses();
    ASSERT_EQ(waiting.size(), 1u);
    QFile file(QStringLiteral("/proc/%1/environ").arg(waiting.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<std::string, std::string> environment;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.isEmpty())
            continue;
        const qsizetype equals = entry.indexOf('=');
        environment[entry.left(equals).toStdString()] = entry.mid(equals + 1).toStdString();
    }
    std::map<std::string, std::string> expected = handedOn;
    if (const char* libraries = std::getenv("LD_LIBRARY_PATH"))
        expected["LD_LIBRARY_PATH"] = libraries;
    for (char** each = environ; each && *each; ++each) {
        const std::string entry = *each;
        if (entry.starts_with("LC_") || entry.starts_with("LANGUAGE="))
            expected[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
    }
    ASSERT_TRUE(environment.contains("TMPDIR"));
    const std::string folder = environment["TMPDIR"];
    expected["TMPDIR"] = folder;
    expected["HOME"] = folder;
    EXPECT_EQ(environment, expected);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::status(folder).permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
        std::filesystem::perms::none);
}

TEST_F(QuerySandboxTest, AnAnswerPastItsBoundIsRefused)
{
    // 100,000 cells of 500 characters: 48 MiB of answer (in memory enough
    // to make it).
    const FlowDataFramePtr frame = queryFrame("SELECT repeat('x', 500) || id AS v FROM PEOPLE, range(1000)");
    limits.memoryBytes = uint64_t(1) << 30;
    const AssistantQueryFailure failure = failureOf([&] { (void)sandbox.run(sandboxed(*frame, 100000), limits, {}); });
    EXPECT_EQ(failure.kind(), Kind::tooLarge) << failure.what();
}

TEST_F(QuerySandboxTest, AProcessThatEndsWithoutAnAnswerOrCannotStartSaysSo)
{
    const FlowDataFramePtr frame = queryFrame("SELECT id FROM PEOPLE");
    const AssistantQueryFailure ended = failureOf([&] { (void)QuerySandbox("/bin/false").run(sandboxed(*frame, 5), limits, {}); });
    EXPECT_EQ(ended.kind(), Kind::processFailed);
    EXPECT_STREQ(ended.what(), "the query's process ended without an answer (status 1).");
    const std::string missing = s_folder->filePath("no-such-program").toStdString();
    const AssistantQueryFailure absent = failureOf([&] { (void)QuerySandbox(missing).run(sandboxed(*frame, 5), limits, {}); });
    EXPECT_EQ(absent.kind(), Kind::processFailed);
    EXPECT_NE(std::string(absent.what()).find("cannot be started"), std::string::npos) << absent.what();
}

TEST_F(QuerySandboxTest, AFrameOverARemoteTableIsKeptOutOfTheProcess)
{
    const auto remote = FlowDataFrame::make(Uuid::random(), "visits",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", 5432, "prefer", "d", "public", "visits")));
    const std::string text = "SELECT * FROM frame_reference('" + remote->id().toString() + "')";
    const auto locations = UserProvidedVornSQL::referencedFrames(text);
    const auto query = FlowDataFrame::make(Uuid::random(), "Intelligence Query",
        AnyFlowSource(UserProvidedQueryFlowSource(text, {remote}, locations)));
    EXPECT_TRUE(readsRemoteTables(*query));
    EXPECT_TRUE(readsRemoteTables(*remote));
    EXPECT_FALSE(readsRemoteTables(*queryFrame("SELECT * FROM PEOPLE")));
    const AssistantQueryFailure refused = failureOf([&] { (void)sandbox.run(sandboxed(*query, 5), limits, {}); });
    EXPECT_EQ(refused.kind(), Kind::engine);
    EXPECT_NE(std::string(refused.what()).find("remote service"), std::string::npos) << refused.what();
}

// The rows of a remote frame, copied by the application, stand in for it:
// the query's text, its other frames and the frame's id stay, and the
// process reads the copy.
TEST_F(QuerySandboxTest, AQueryReadsTheCopyOfARemoteFrame)
{
    const auto remote = FlowDataFrame::make(Uuid::random(), "visits",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", 5432, "prefer", "d", "public", "visits")));
    const std::string text = "SELECT count(*) AS n, count(DISTINCT v.id) AS d FROM frame_reference('" + remote->id().toString()
        + "') AS v JOIN frame_reference('" + s_people->id().toString() + "') AS p USING (id), frame_reference('"
        + remote->id().toString() + "') AS w WHERE w.id = v.id";
    const auto locations = UserProvidedVornSQL::referencedFrames(text);
    const auto query = FlowDataFrame::make(Uuid::random(), "Intelligence Query",
        AnyFlowSource(UserProvidedQueryFlowSource(text, {remote, s_people, remote}, locations)));
    const std::vector<FlowDataFramePtr> remoteFrames = remoteFramesOf(*query);
    ASSERT_EQ(remoteFrames.size(), 1u) << "a frame read twice is copied once";
    EXPECT_EQ(remoteFrames.front(), remote);

    // The people's rows stand in for the remote table's.
    const std::string copy = s_folder->filePath("visits.parquet").toStdString();
    ASSERT_EQ(PreviewEngine(s_folders).copyRows(AnalysisFrame(*s_people), ExternalCredentials(), copy, 1000, mebibyte),
        cvorn::CRowsCopyEnd::whole);
    const FlowDataFramePtr local = readingCopies(*query, {{remote->id(), copy}});
    EXPECT_FALSE(readsRemoteTables(*local));
    const auto* source = local->source().as<UserProvidedQueryFlowSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->query(), text);
    ASSERT_EQ(source->referencedFrames().size(), 3u);
    EXPECT_EQ(source->referencedFrames()[0]->id(), remote->id());
    EXPECT_EQ(source->referencedFrames()[1], s_people);
    EXPECT_EQ(sandbox.run(sandboxed(*local, 5), limits, {}).rows, (std::vector<std::vector<std::string>>{{"120", "120"}}));
}

} // namespace
} // namespace vorn
