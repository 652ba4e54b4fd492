// The assistant's queries over a table of the real PostgreSQL server: the
// table's rows are copied in the application (its credentials are there),
// within a row and a byte budget, and the model's SQL runs over the copy in
// its own process, so that a query DuckDB can neither stop nor count ends
// at the same limits as one over a local file and this process's memory and
// engine stay untouched.

#include "PipelineTestSupport.h"
#include "QueryProcessWatch.h"
#include "RemoteServersEnvironment.h"

#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace vorn {
namespace {

using test::PipelineDocument;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

class RemoteQueries : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const PostgresTestServer& postgres = RemoteServers::shared().postgres();
        // Once for the suites of this file.
        static bool created = false;
        if (!std::exchange(created, true)) {
            postgres.execute("CREATE DATABASE assistant");
            postgres.execute("CREATE TABLE visits (id integer, city text); INSERT INTO visits "
                             "SELECT i, (ARRAY['Lyon', 'Oslo', 'Porto'])[i % 3 + 1] FROM generate_series(1, 300) i",
                "assistant");
        }
        s_fixture = new PipelineDocument;
        const auto port = static_cast<int64_t>(postgres.port());
        coreEngineManager(*s_fixture->document)
            ->setExternalCredentials(ExternalCredentials({}, {}, {}, {}, std::nullopt,
                {{PostgresHostConfig{"127.0.0.1", port, "disable"},
                    PostgresCredentials{PostgresTestServer::user, PostgresTestServer::password}}}));
        s_visits = s_fixture->addFrame(FlowDataFrame::make(Uuid::random(), "visits",
            AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", port, "disable", "assistant", "public", "visits"))));
        ASSERT_TRUE(test::settleFrame(*s_fixture, *s_visits));
        ASSERT_FALSE(s_visits->state()->error) << s_visits->state()->error->what();
    }
    static void TearDownTestSuite()
    {
        test::waitForComputation(*s_visits);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
        s_visits.reset();
        delete s_fixture;
        s_fixture = nullptr;
    }

    // run_query as the runner calls it: on a worker, the main thread turning
    // its event loop.
    static std::string runQuery(const std::shared_ptr<DocumentIntelligenceDataStore>& store, const std::string& sql)
    {
        const auto tool = eraseIntelligenceTool(RunQueryTool{.store = store});
        const std::string arguments = nlohmann::json{{"sql", sql}}.dump();
        IntelligenceToolCallResult result;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            result = IntelligenceToolbox::run({"call", tool.name, arguments}, tool, {});
            done = true;
        });
        EXPECT_TRUE(test::processEventsUntil([&] { return done.load(); }, 90000));
        worker.join();
        return result.message.content.value_or("");
    }

    static DocumentCoreEngineManager& engines() { return *coreEngineManager(*s_fixture->document); }

    static inline PipelineDocument* s_fixture = nullptr;
    static inline std::shared_ptr<DataFrame> s_visits;
};

TEST_F(RemoteQueries, AQueryOverARemoteTableAnswersFromItsCopy)
{
    const auto store = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get());
    const std::string text
        = runQuery(store, "SELECT city, count(*) AS n FROM frame_reference('visits') WHERE id > 3 GROUP BY city ORDER BY city");
    EXPECT_EQ(text.rfind("| city | n |", 0), 0u) << text;
    EXPECT_NE(text.find("| Lyon | 99 |\n| Oslo | 99 |\n| Porto | 99 |"), std::string::npos) << text;
    EXPECT_FALSE(engines().assistantEngine()->hasActiveTasks());
}

struct RunawayQuery {
    const char* label;
    const char* sql;
    const char* expected; // the start of the error text
    std::chrono::milliseconds timeLimit;
};

class RunawayRemoteQueries : public RemoteQueries, public ::testing::WithParamInterface<RunawayQuery> { };

// The query DuckDB neither interrupts nor counts, over a remote table: it
// ends at the limits of its own process, and neither this process's memory
// nor the assistant's engine is still busy with it.
TEST_P(RunawayRemoteQueries, EndAtTheLimitsOfTheirOwnProcess)
{
    engines().setAssistantQueryMemoryLimit(uint64_t(256) << 20);
    const auto store = GetParam().timeLimit.count()
        ? std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get(), GetParam().timeLimit)
        : std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get());
    std::string text;
    const uint64_t growth = test::residentGrowthWhile([&] { text = runQuery(store, GetParam().sql); });
    engines().setAssistantQueryMemoryLimit(DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit());
    EXPECT_EQ(text.rfind(GetParam().expected, 0), 0u) << text;
    EXPECT_LT(growth, uint64_t(64) << 20) << "this process held what the query built";
    EXPECT_FALSE(engines().assistantEngine()->hasActiveTasks()) << "the query runs on in this process";
    EXPECT_TRUE(test::processEventsUntil([] { return test::queryProcessesAreIdle(); }, 10000)) << "the query's process still runs";
}

INSTANTIATE_TEST_SUITE_P(Cases, RunawayRemoteQueries,
    ::testing::Values(RunawayQuery{"repeat", "SELECT repeat('x', 2147483647) AS v FROM frame_reference('visits')",
                          "Error: The query failed: the query needed more memory than the assistant's queries may use (256 MiB)",
                          std::chrono::seconds(15)},
        RunawayQuery{"longCall",
            "SELECT levenshtein(repeat('a', 100000), repeat('b', 100000)) + id AS d FROM frame_reference('visits')",
            "Error: The query failed: the query ran longer than 1 second and was stopped.", std::chrono::seconds(1)},
        // The default time limit.
        RunawayQuery{"longCallAtTheDefaultLimit",
            "SELECT levenshtein(repeat('a', 300000), repeat('b', 300000)) + id AS d FROM frame_reference('visits')",
            "Error: The query failed: the query ran longer than 20 seconds and was stopped.", std::chrono::milliseconds(0)}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A remote dataset of more rows or bytes than a query may copy is refused,
// naming it, before the model's SQL runs.
TEST_F(RemoteQueries, ADatasetPastTheCopyBudgetIsRefusedNamingIt)
{
    const auto rows = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get());
    rows->setRemoteCopyBudget({299, uint64_t(256) << 20});
    const std::string past = runQuery(rows, "SELECT count(*) AS n FROM frame_reference('visits')");
    EXPECT_EQ(past.rfind("Error: The query failed: the dataset \"visits\" has more than 299 rows on its remote service, more "
                         "than the assistant may copy to query it. Query a dataset that filters or aggregates it, or ask the "
                         "user to make one.",
                  0),
        0u)
        << past;

    const auto bytes = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get());
    bytes->setRemoteCopyBudget({1000000, 512});
    const std::string text = runQuery(bytes, "SELECT count(*) AS n FROM frame_reference('visits')");
    EXPECT_EQ(text.rfind("Error: The query failed: the rows of the dataset \"visits\" take more than 1 KiB, more than the "
                         "assistant may copy from its remote service to query it.",
                  0),
        0u)
        << text;

    const auto enough = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get());
    enough->setRemoteCopyBudget({300, uint64_t(1) << 20});
    EXPECT_NE(runQuery(enough, "SELECT count(*) AS n FROM frame_reference('visits')").find("| 300 |"), std::string::npos);
}

} // namespace
} // namespace vorn
