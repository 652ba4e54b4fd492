// The document data store and the dataset tools over real frames and DuckDB:
// listing and resolving datasets, schema pages, value counts, queries with
// history-step pins, their time and memory limits, and the hostile calls,
// which must change nothing.

#include "ScriptedIntelligenceClient.h"

#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceRunner.h"

#include "PipelineTestSupport.h"
#include "QueryProcessWatch.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/PerformanceTracker.h"

#include <gtest/gtest.h>

#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Transforms/CustomColumnTransform.h>

#include <QTimer>

#include <mutex>
#include <thread>

namespace vorn {
namespace {

using test::PipelineDocument;

// Drives the dataset tools through a document store over two real frames and checks the exact text
// a model would read, from listings and counts to refused calls. Calls run on a worker while the
// main thread turns its event loop, because the store hops to that thread. The DocumentStore tests
// and the two parameterized suites built on it share one document per suite, so each test must
// undo its edits and put back the limits it changed. The limit tests also check that a stopped
// query leaves no busy process behind. The remote-table test stands apart, with a document of its
// own.
constexpr const char* salesQuery = "SELECT unnest(range(1, 121)) AS id, "
                                   "unnest(list_transform(range(1, 121), x -> ['North', 'South', 'East'][x % 3 + 1])) AS region, "
                                   "unnest(list_transform(range(1, 121), x -> x * 1.5)) AS amount";

// Creating and settling the frames once per suite saves time, but makes the document shared state
// between tests. The derived suites run the same static setup and teardown for themselves, which
// is why teardown has to leave the statics ready for another start.
class DocumentStore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fixture = new PipelineDocument;
        // Sales is added before Costs, and the listing test relies on that order. List indexes
        // start at 1 in DuckDB, so x % 3 + 1 gives South for x = 1, East for 2 and North for 3;
        // over 120 rows each region gets 40.
        s_sales = s_fixture->addQueryFrame(salesQuery, "Sales");
        ASSERT_TRUE(test::settleFrame(*s_fixture, *s_sales));
        s_costs = s_fixture->addQueryFrame("SELECT 1 AS id, 'a' AS note", "Costs");
        ASSERT_TRUE(test::settleFrame(*s_fixture, *s_costs));
        // What the tests undo is only what they did.
        s_fixture->document->undoManager().removeAllActions();
    }
    static void TearDownTestSuite()
    {
        // The recomputations the tests' undos started end before the document
        // (they start a moment after the change).
        test::processEventsFor(300);
        // Waits for the frames before the pool: a computation still running could hand the pool
        // new work after it was found empty.
        test::waitForComputation(*s_sales);
        test::waitForComputation(*s_costs);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
        // The static references to the frames are dropped before the document that holds them is
        // deleted.
        s_sales.reset();
        s_costs.reset();
        delete s_fixture;
        s_fixture = nullptr;
    }
    void TearDown() override
    {
        // Every test leaves the frames as it found them.
        while (s_fixture->document->undoManager().canUndo())
            s_fixture->document->undoManager().undo();
        // Delivers what the undos queued, so that it does not arrive in the middle of the next
        // test.
        test::drainEvents();
    }

    static std::string salesId() { return s_sales->id().toString(); }
    // Zero means the frame is still its raw source; tests use it to show that a refused call added
    // no step.
    static size_t salesSteps() { return s_sales->flowDataFrame()->transforms().size(); }

    // A tool call run as the runner runs it, on a worker while the main
    // thread turns its event loop (the store hops there).
    static IntelligenceToolCallResult callOnWorker(const AnyIntelligenceTool& tool, const std::string& arguments,
        IntelligenceToolContext context = {})
    {
        IntelligenceToolCallResult result;
        std::atomic<bool> done = false;
        // Nothing here catches IntelligenceCancellation, and an exception leaving the thread would
        // end the process. Tests that stop a run therefore start their own thread with a catch.
        std::thread worker([&] {
            result = IntelligenceToolbox::run({"call", tool.name, arguments}, tool, context);
            // Set after result is written; the join below then makes the result readable on this
            // thread.
            done = true;
        });
        test::processEventsUntil([&] { return done.load(); }, 60000);
        worker.join();
        return result;
    }

    // Each test gets a fresh store over the shared document, so settings of a store do not carry
    // over while changes to the document would.
    std::shared_ptr<DocumentIntelligenceDataStore> store = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get());

    static inline PipelineDocument* s_fixture = nullptr;
    static inline std::shared_ptr<DataFrame> s_sales;
    static inline std::shared_ptr<DataFrame> s_costs;
};

TEST_F(DocumentStore, ListsDatasetsInDocumentOrderAsATable)
{
    const auto text = callOnWorker(eraseIntelligenceTool(ListDatasetsTool{.store = store}), "").message.content.value_or("");
    // The zeros under Changes hold because neither frame has a transform at this point. A test
    // that left a step behind would break this text.
    EXPECT_EQ(text,
        "Changes counts everything applied since the raw sources, including inside joins, unions, and query sources \u2014 "
        "nonzero means get_dataset_history is worth reading.\n\n"
        "| Name | Rows | Columns | Changes | Description | ID |\n| --- | --- | --- | --- | --- | --- |\n"
        "| Sales | 120 | 3 | 0 |  | "
            + salesId() + " |\n| Costs | 1 | 2 | 0 |  | " + s_costs->id().toString() + " |");
}

TEST_F(DocumentStore, ResolvesIdsBeforeNamesAndNeverByPrefix)
{
    // The ID is accepted in lower case, and the name below in upper case.
    EXPECT_EQ(store->resolveDataset(QString::fromStdString(salesId()).toLower().toStdString()), s_sales);
    EXPECT_EQ(store->resolveDataset("SALES"), s_sales);
    // Names are not trimmed: a single leading space is enough for datasetNotFound.
    try {
        (void)store->resolveDataset(" Sales");
        FAIL();
    } catch (const IntelligenceDataStoreError& error) {
        EXPECT_EQ(error.kind(), IntelligenceDataStoreError::Kind::datasetNotFound);
    }
}

TEST_F(DocumentStore, PagesThroughTheSchema)
{
    const GetDatasetSchemaTool tool{.store = store};
    const auto erased = eraseIntelligenceTool(tool);
    // A negative offset reads from the first column. DECIMAL(21, 1) follows from DuckDB's rule for
    // products: BIGINT counts as 19 digits, 1.5 as DECIMAL(2, 1), and the widths and scales add up
    // to 21 and 1.
    EXPECT_EQ(callOnWorker(erased, R"j({"dataset":"Sales","offset":-5})j").message.content,
        "Sales\n\n| Column | Type | Description |\n| --- | --- | --- |\n| id | BIGINT |  |\n| region | STRING |  |\n| amount | "
        "DECIMAL(21, 1) |  |");
    // An offset past the end is a valid empty page, not a failure, and still tells the model that
    // there are 3 columns.
    EXPECT_EQ(callOnWorker(erased, R"j({"dataset":"Sales","offset":250})j").message.content, "Sales\n\nNo rows.\n\n0 of 3 rows.");
    EXPECT_TRUE(callOnWorker(erased, R"j({"offset":1})j").isFailure) << "dataset is required";
}

TEST_F(DocumentStore, CountsValuesOffTheMainThreadWithAPattern)
{
    const auto tool = eraseIntelligenceTool(GetValueCountsTool{.store = store});
    // The engine's count is an interval a profiler can follow.
    std::mutex eventsMutex;
    std::vector<bool> intervalEvents;
    // The recorder can be called off the main thread, hence the mutex around the vector. Other
    // points of interest are filtered out, so unrelated work does not disturb the count.
    PerformanceTracker::setRecorder([&](bool begin, PointOfInterest point, PerformanceTracker::SignpostId) {
        const std::lock_guard lock(eventsMutex);
        if (point == PointOfInterest::getValueCounts)
            intervalEvents.push_back(begin);
    });
    const auto all = callOnWorker(tool, R"j({"dataset":"Sales","column":"region"})j");
    // Removed before the vector is read without the lock, and before the captured locals go out of
    // scope.
    PerformanceTracker::setRecorder({});
    // One begin followed by one end: a second count, or an interval left open, would fail here.
    EXPECT_EQ(intervalEvents, (std::vector<bool>{true, false}));
    ASSERT_FALSE(all.isFailure) << *all.message.content;
    EXPECT_NE(all.message.content->find("| North | 40 |"), std::string::npos) << *all.message.content;
    // The pattern ignores case: ^(no|so) finds North and South but not East, hence 2 of 3.
    const auto some = callOnWorker(tool, R"j({"dataset":"Sales","column":"region","pattern":"^(no|so)"})j");
    EXPECT_NE(some.message.content->find("(2 of 3 distinct values match; null matches as <NULL>)"), std::string::npos)
        << *some.message.content;
    EXPECT_EQ(callOnWorker(tool, R"j({"dataset":"Sales","column":"region","pattern":"(a"})j").message.content,
        "Error: The pattern \"(a\" is not a valid regular expression.\nUse a simple case-insensitive regex, or omit the "
        "pattern to list every value.");
    // Column names must match in case, unlike dataset names. The reply lists the real names so the
    // model can correct itself.
    EXPECT_EQ(callOnWorker(tool, R"j({"dataset":"Sales","column":"Region"})j").message.content,
        "Error: No column named \"Region\".\nAvailable columns: \"id\", \"region\", \"amount\".");
}

TEST_F(DocumentStore, RunsAQueryByDatasetNameWithItsTotalRowCount)
{
    const auto tool = eraseIntelligenceTool(RunQueryTool{.store = store});
    // Three groups exist and two are shown. The total is that of the whole result, not of the
    // page, so the model can see that South was cut off.
    const auto result = callOnWorker(tool,
        R"j({"sql":"SELECT region, count(*) AS n FROM frame_reference('sales') GROUP BY region ORDER BY region","rowLimit":2})j");
    EXPECT_EQ(result.message.content, "| region | n |\n| --- | --- |\n| East | 40 |\n| North | 40 |\n\nShowing rows 1-2 of 3.");
    // A limit of 0 is raised to 1, so one of the 120 rows is returned.
    const auto limited = callOnWorker(tool, R"j({"sql":"SELECT * FROM frame_reference('Sales')","rowLimit":0})j");
    EXPECT_NE(limited.message.content->find("Showing rows 1-1 of 120."), std::string::npos) << *limited.message.content;
}

TEST_F(DocumentStore, PinsAHistoryStep)
{
    const auto tool = eraseIntelligenceTool(RunQueryTool{.store = store});
    // The part after @ is the number of steps to keep. Step 0 is the raw source, and with no
    // transforms it is also the last valid step, so @1 is refused.
    EXPECT_EQ(callOnWorker(tool, R"j({"sql":"SELECT count(*) AS n FROM frame_reference('Sales@0')"})j").message.content,
        "| n |\n| --- |\n| 120 |");
    EXPECT_EQ(callOnWorker(tool, R"j({"sql":"SELECT * FROM frame_reference('Sales@1')"})j").message.content,
        "Error: History step 1 doesn't exist.\nValid steps are 0 (raw source) through 0. Call get_dataset_history for the list.");
    // With an unknown dataset the reply is about the name, even though a step was given too.
    EXPECT_NE(callOnWorker(tool, R"j({"sql":"SELECT * FROM frame_reference('Nope@2')"})j").message.content->find("No dataset with ID \"Nope\""),
        std::string::npos);
    EXPECT_NE(callOnWorker(tool, R"j({"sql":"SELECT 1"})j").message.content->find("doesn't reference any dataset"), std::string::npos);
}

// Filling the distance table for two texts of 100000 characters takes 10 billion cells. Costs has
// a single row, so the call is made once, and reading from it meets the rule that a query must
// reference a dataset.
TEST_F(DocumentStore, AQueryIsStoppedByTheRunsStopAndByItsTimeLimit)
{
    // One call DuckDB cannot interrupt: about half a minute of work.
    const char* slow = R"j({"sql":"SELECT levenshtein(repeat('a', 100000), repeat('b', 100000)) + id AS d FROM frame_reference('Costs')"})j";
    IntelligenceToolContext context;
    // The timer fires on the main thread, so it depends on the event loop being turned below. It
    // holds its own copy of the shared stop flag, which the worker sees through context.
    QTimer::singleShot(300, [stop = context.stop] { stop->store(true); });
    std::atomic<bool> cancelled = false;
    std::atomic<bool> done = false;
    const auto tool = eraseIntelligenceTool(RunQueryTool{.store = store});
    std::thread worker([&] {
        try {
            (void)IntelligenceToolbox::run({"call", tool.name, slow}, tool, context);
        } catch (const IntelligenceCancellation&) {
            cancelled = true;
        }
        done = true;
    });
    // The 20 seconds are less than the query would need by itself, so finishing in time shows that
    // the stop worked. This is an EXPECT because returning before the join would destroy a running
    // thread and end the process.
    EXPECT_TRUE(test::processEventsUntil([&] { return done.load(); }, 20000)) << "Stop ends the query";
    worker.join();
    EXPECT_TRUE(cancelled);

    // The time limit belongs to the store, so a second store over the same document gets a short
    // one without touching the fixture's.
    const auto limited = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get(), std::chrono::milliseconds(300));
    const auto text = callOnWorker(eraseIntelligenceTool(RunQueryTool{.store = limited}), slow).message.content.value_or("");
    // Here the model gets an error it can act on, whereas a stop by the user raises a cancellation
    // and yields no result.
    EXPECT_EQ(text.rfind("Error: The query failed: the query ran longer than 0.3 seconds and was stopped.", 0), 0u) << text;
    // The query itself stops too: its process is gone (a spare that waits
    // for the next query may be there).
    EXPECT_TRUE(test::processEventsUntil([] { return test::queryProcessesAreIdle(); }, 10000)) << "the stopped query still runs";
}

TEST_F(DocumentStore, TheModelsQueriesRunUnderAMemoryLimitOfTheirOwn)
{
    DocumentCoreEngineManager* engines = coreEngineManager(*s_fixture->document);
    ASSERT_TRUE(engines);
    // Separate engines are what allow a limit for the model's queries that leaves the document's
    // own computations alone.
    EXPECT_NE(engines->assistantEngine(), engines->engine()) << "the document's own queries keep their memory";
    EXPECT_GT(DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit(), uint64_t(0));
    // 4 shifted left by 30 is 4 GiB, the upper bound of the default.
    EXPECT_LE(DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit(), uint64_t(4) << 30);
    // About 700 MB of text gathered into one value: past a limit of 64 MB.
    engines->setAssistantQueryMemoryLimit(uint64_t(64) << 20);
    // Each of the 30 million pieces is 16 characters of padding plus up to 8 digits, which makes
    // the 700 MB. The subquery meets the rule that a dataset is referenced, and its LIMIT 1 keeps
    // the join from multiplying the rows.
    const char* hungry = R"j({"sql":"SELECT length(string_agg(i::VARCHAR || '-padding-padding', '')) AS n FROM range(30000000) AS r(i), (SELECT id FROM frame_reference('Costs') LIMIT 1) AS c"})j";
    const auto text = callOnWorker(eraseIntelligenceTool(RunQueryTool{.store = store}), hungry).message.content.value_or("");
    // The limit is kept by the document's engine manager, which the suite shares, so it is
    // restored before the check and before other tests run.
    engines->setAssistantQueryMemoryLimit(DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit());
    EXPECT_EQ(text.rfind("Error: The query failed: the query needed more memory than the assistant's queries may use (64 MiB) "
                         "and was stopped.",
                  0),
        0u)
        << text;
}

// One query that would exhaust memory or time, with the limits it runs under and the error it must
// end with. The defaults, 1 second and 256 MiB, suit a case that is to hit the time limit; memory
// cases set a longer time.
struct RunawayQuery {
    const char* label;
    const char* sql;
    const char* expected; // the start of the error text
    std::chrono::seconds timeLimit{1};
    // The assistant's memory limit; 0 for the default (a quarter of the
    // machine's memory, at most 4 GiB).
    uint64_t memoryLimit = uint64_t(256) << 20;
};

// Takes the shared document and frames from DocumentStore and adds the parameter, so the cases can
// query Sales and Costs.
class RunawayQueries : public DocumentStore, public ::testing::WithParamInterface<RunawayQuery> { };

// One call that builds a huge value runs past DuckDB's interrupt and its
// memory_limit; in the query's own process it ends at the process's memory
// limit or at the time limit, and this process's memory does not grow.
TEST_P(RunawayQueries, EndAtTheirLimitsInTheirOwnProcess)
{
    DocumentCoreEngineManager* engines = coreEngineManager(*s_fixture->document);
    ASSERT_TRUE(engines);
    // A value of 0 skips the call and leaves the default in force.
    if (GetParam().memoryLimit)
        engines->setAssistantQueryMemoryLimit(GetParam().memoryLimit);
    const auto limited = std::make_shared<DocumentIntelligenceDataStore>(s_fixture->document.get(), GetParam().timeLimit);
    // The SQL goes into the JSON unescaped, so a case must not contain double quotes or
    // backslashes.
    const std::string arguments = std::string(R"j({"sql":")j") + GetParam().sql + "\"}";
    std::string text;
    // Measures this process while the query runs. The bound of 64 MiB is small beside the values
    // being built, about 2 GiB for the repeat, so holding even part of one here would show.
    const uint64_t growth = test::residentGrowthWhile(
        [&] { text = callOnWorker(eraseIntelligenceTool(RunQueryTool{.store = limited}), arguments).message.content.value_or(""); });
    engines->setAssistantQueryMemoryLimit(DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit());
    EXPECT_EQ(text.rfind(GetParam().expected, 0), 0u) << text;
    EXPECT_LT(growth, uint64_t(64) << 20) << "this process held what the query built";
    EXPECT_TRUE(test::processEventsUntil([] { return test::queryProcessesAreIdle(); }, 10000)) << "the query's process still runs";
}

// 2147483647 is the largest signed 32-bit number. repeat makes that many bytes, about eight times
// the 256 MiB limit, and range makes that many 8-byte integers, about 16 GiB. The labels become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RunawayQueries,
    // The memory cases get time enough that a loaded machine (the query's
    // process starting slowly) still meets the memory limit first.
    ::testing::Values(RunawayQuery{"repeat", "SELECT repeat('x', 2147483647) AS v FROM frame_reference('Costs')",
                          "Error: The query failed: the query needed more memory than the assistant's queries may use (256 MiB)",
                          std::chrono::seconds(15)},
        RunawayQuery{"list", "SELECT len(range(2147483647)) + id AS n FROM frame_reference('Sales')",
            "Error: The query failed: the query needed more memory than the assistant's queries may use (256 MiB)",
            std::chrono::seconds(15)},
        RunawayQuery{"longCall", "SELECT levenshtein(repeat('a', 100000), repeat('b', 100000)) + id AS d FROM frame_reference('Costs')",
            "Error: The query failed: the query ran longer than 1 second and was stopped."},
        // At the default memory limit the value is still being built when
        // the time limit ends it.
        RunawayQuery{"repeatAtTheDefaultMemoryLimit", "SELECT repeat('x', 2147483647) AS v FROM frame_reference('Costs')",
            "Error: The query failed: the query ran longer than 2 seconds and was stopped. Aggregate, filter or limit it.",
            std::chrono::seconds(2), 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Only this process holds the credentials of remote services: the rows of a
// remote table are copied here, on the assistant's engine, and a query over
// a server it cannot reach fails as that engine fails to reach it, not as
// the query's process refuses a remote frame.
TEST(DocumentStoreRemote, AQueryOverAnUnreachableRemoteTableFailsAsTheServerCannotBeReached)
{
    // This test does not use the DocumentStore fixture, so it has its own document, worker and
    // cleanup.
    PipelineDocument fixture;
    // Port 1 on the local machine stands for a server that cannot be reached, so the test needs no
    // database and no outside network.
    auto remote = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "visits",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", 1, "disable", "d", "public", "visits"))));
    const auto store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    IntelligenceToolCallResult result;
    std::atomic<bool> done = false;
    const auto tool = eraseIntelligenceTool(RunQueryTool{.store = store});
    std::thread worker([&] {
        result = IntelligenceToolbox::run({"call", tool.name, R"j({"sql":"SELECT * FROM frame_reference('visits')"})j"}, tool, {});
        done = true;
    });
    // EXPECT rather than ASSERT, so that a timeout still reaches the join.
    EXPECT_TRUE(test::processEventsUntil([&] { return done.load(); }, 60000));
    worker.join();
    const std::string text = result.message.content.value_or("");
    EXPECT_EQ(text.rfind("Error: The query failed: ", 0), 0u) << text;
    // Both ways of failing begin with the same words, so the start alone proves little. This
    // phrase would mean the query's process had refused the frame.
    EXPECT_EQ(text.find("process of its own"), std::string::npos) << text;
    // The frame's own computation is waited for too, since the document is destroyed when the test
    // returns.
    test::waitForComputation(*remote);
    backgroundPool().waitForDone(30000);
    test::drainEvents();
}

// A call that must be refused. The arguments are complete JSON, and SECRET_PATH in them is
// replaced by the path of a file created for the test.
struct HostileQuery {
    const char* label;
    const char* arguments;
    const char* expected; // a part of the error text
};

// Uses the shared frames, so the checks for an unchanged document can count on two datasets and no
// steps.
class HostileQueries : public DocumentStore, public ::testing::WithParamInterface<HostileQuery> { };

TEST_P(HostileQueries, AreRefusedAndChangeNothing)
{
    // The folder and its file are deleted when the test returns.
    QTemporaryDir folder;
    QFile secret(folder.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("the secret");
    // Closing flushes the text to disk. Otherwise a query that did read the file might find it
    // empty, and the check for its content would pass for the wrong reason.
    secret.close();
    std::string arguments = GetParam().arguments;
    const std::string marker = "SECRET_PATH";
    // Replaces the first occurrence; cases without the marker go through as they are.
    if (const size_t at = arguments.find(marker); at != std::string::npos)
        arguments.replace(at, marker.size(), folder.filePath("secret.txt").toStdString());

    const auto tool = eraseIntelligenceTool(RunQueryTool{.store = store});
    const auto result = callOnWorker(tool, arguments);
    EXPECT_TRUE(result.isFailure);
    EXPECT_NE(result.message.content->find(GetParam().expected), std::string::npos) << *result.message.content;
    // Also covers an error message that would quote the file's content.
    EXPECT_EQ(result.message.content->find("the secret"), std::string::npos);
    EXPECT_EQ(store->listDatasets().size(), 2u);
    EXPECT_EQ(salesSteps(), 0u);
}

// The expected text tells which check refused the call: the pinned cases must fail with "The query
// failed:", while the others need only be an error. Reading a file, writing one and running a
// second statement are each covered.
INSTANTIATE_TEST_SUITE_P(Cases, HostileQueries,
    ::testing::Values(HostileQuery{"twoStatements", R"j({"sql":"SELECT 1 FROM frame_reference('Sales'); DROP TABLE t"})j", "Error:"},
        HostileQuery{"readText", R"j({"sql":"SELECT * FROM read_text('SECRET_PATH'), frame_reference('Sales')"})j", "Error:"},
        // A pinned reference skips the diagnoser: the engine's own gate refuses.
        HostileQuery{"twoStatementsPinned", R"j({"sql":"SELECT 1 FROM frame_reference('Sales@0'); DROP TABLE t"})j", "The query failed:"},
        HostileQuery{"readTextPinned", R"j({"sql":"SELECT * FROM read_text('SECRET_PATH'), frame_reference('Sales@0')"})j",
            "The query failed:"},
        HostileQuery{"copy", R"j({"sql":"COPY (SELECT * FROM frame_reference('Sales')) TO '/tmp/out.csv'"})j", "Error:"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Records the SQL and dataset ID of each preview instead of showing it, so a test can count what
// would have reached the user.
struct Previewer final : IntelligenceFilterPreviewing {
    std::vector<std::pair<std::string, std::string>> shown;
    void showUserPreview(const std::string& sql, const std::string& id) override { shown.emplace_back(sql, id); }
};

TEST_F(DocumentStore, AWhereClauseIsOneConditionOverTheFrame)
{
    auto previewer = std::make_shared<Previewer>();
    // The dataset comes from the tool's own configuration; the model supplies just the condition.
    RunQueryWithUserPreviewTool tool{.store = store, .focusedDatasetId = salesId(), .previewer = previewer};
    const auto erased = eraseIntelligenceTool(tool);
    const auto ok = callOnWorker(erased, R"j({"whereClause":"WHERE region = 'North';;"})j");
    // The leading WHERE and both semicolons are removed before the clause is put into the query,
    // and the 40 are the North rows.
    EXPECT_EQ(ok.message.content, "Filter applied. 40 rows match: SELECT * FROM frame_reference('" + salesId() + "') WHERE region = 'North'");
    ASSERT_EQ(previewer->shown.size(), 1u);

    // Each clause starts as a plausible condition and then tries to go beyond it: with a UNION, a
    // second statement, a subquery or a comment.
    for (const char* clause : {"1=1 UNION SELECT * FROM read_text('/etc/passwd')", "1=1; DROP TABLE t", "id IN (SELECT 1)", "1=1 -- x"}) {
        const auto refused = callOnWorker(erased, std::string(R"j({"whereClause":")j") + clause + "\"}");
        EXPECT_TRUE(refused.isFailure) << clause;
        EXPECT_NE(refused.message.content->find("is not one condition"), std::string::npos) << *refused.message.content;
    }
    // The count is still 1 from the accepted clause above, so the check comes before the preview.
    EXPECT_EQ(previewer->shown.size(), 1u) << "nothing refused was shown";
    EXPECT_EQ(RunQueryWithUserPreviewTool::normalizedWhereClause("where"), "");
    // The keyword is removed before a space but not before a tab; such a clause comes back
    // unchanged.
    EXPECT_EQ(RunQueryWithUserPreviewTool::normalizedWhereClause("where\tx"), "where\tx");
}

TEST_F(DocumentStore, ACustomColumnIsCheckedBeforeTheStepExistsAndUndoneByOneUndo)
{
    const auto tool = eraseIntelligenceTool(AddCustomColumnTool{.store = store});
    // A subquery on another dataset, a second statement and an unknown column: each must fail
    // while the frame still has no step.
    for (const char* expression : {"(SELECT max(id) FROM frame_reference('Costs'))", "1; DROP TABLE t", "no_such_column + 1"}) {
        const auto refused = callOnWorker(tool, std::string(R"j({"dataset":"Sales","name":"x","expression":")j") + expression + "\"}");
        EXPECT_TRUE(refused.isFailure) << expression;
        EXPECT_EQ(salesSteps(), 0u) << expression;
    }
    // A name clash ignores case, so "ID" collides with "id", although looking up a column does
    // not.
    EXPECT_EQ(callOnWorker(tool, R"j({"dataset":"Sales","name":"ID","expression":"1"})j").message.content,
        "Error: A column named \"ID\" already exists.\nPick a different name, or check the schema for the existing column.");

    // The name is trimmed before use. Position 0 has no column to its left to be placed after, so
    // the new column is added and then moved, which makes two steps.
    const auto added = callOnWorker(tool, R"j({"dataset":"Sales","name":" double_amount ","expression":"\"amount\" * 2","outputType":"double","atIndex":0})j");
    EXPECT_EQ(added.message.content,
        "Added column \"double_amount\" to Sales. If the expression fails, a custom_column_error advisory will appear \u2014 "
        "check get_advisories.");
    EXPECT_EQ(salesSteps(), 2u) << "the column and its move to the front";
    // Both steps were recorded as one change, so a single undo takes the count from 2 to 0.
    s_fixture->document->undoManager().undo();
    EXPECT_EQ(salesSteps(), 0u) << "one undo";
}

TEST_F(DocumentStore, ACustomColumnGoesWhereItsPlacementSays)
{
    const auto tool = eraseIntelligenceTool(AddCustomColumnTool{.store = store});
    // Three columns leave four places, 0 to 3, where 3 means after the last one; 4 is the first
    // value out of range.
    EXPECT_EQ(callOnWorker(tool, R"j({"dataset":"Sales","name":"x","expression":"1","atIndex":4})j").message.content,
        "Error: atIndex 4 is out of range; valid positions are 0 through 3.\nFix the arguments and try the call again.");
    EXPECT_EQ(salesSteps(), 0u);

    // An empty afterColumn names no column: atIndex places it.
    const auto added = callOnWorker(tool,
        R"j({"dataset":"Sales","name":"share","expression":"\"amount\" / 10","afterColumn":"","atIndex":3})j");
    // Fatal, because the checks below read a step that exists only if the call succeeded.
    ASSERT_FALSE(added.isFailure) << *added.message.content;
    ASSERT_EQ(salesSteps(), 1u);
    const auto& step = s_sales->flowDataFrame()->transforms().front();
    // Checked first because the next line dereferences the result of the cast.
    ASSERT_NE(step.as<CustomColumnTransform>(), nullptr);
    // Position 3 of id, region and amount is turned into "after amount". The column can be placed
    // there directly, so one step is enough, unlike at position 0.
    EXPECT_EQ(step.as<CustomColumnTransform>()->placedAfterColumn, std::optional<std::string>("amount"));
    // What the column is computed from is profiled first.
    EXPECT_EQ(frameRunner(*s_sales).columnsPriority().front(), "amount");
}

} // namespace
} // namespace vorn
