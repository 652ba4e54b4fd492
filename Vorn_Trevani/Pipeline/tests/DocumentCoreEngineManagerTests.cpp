// The engines of a document: one manager per document, made anew when a
// project is read and never written; closing the document stops the work its
// engine runs.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

// Gives documents an engine manager as their sole feature and checks its life: separate engines
// per document, nothing stored in the project, and cancellation on close. The closing test runs a
// very long query on a second thread, closes the document from the test's thread and reads the
// outcome back through a future. The last test needs no document and checks how a memory size is
// parsed.
DocumentFeatures withEngines()
{
    return {{}, {DocumentCoreEngineManager::managerType()}};
}

// A query that would run for hours unless it is cancelled.
FlowDataFramePtr slowFrame()
{
    return FlowDataFrame::make(Uuid::random(), "Slow",
        AnyFlowSource(UserProvidedQueryFlowSource(Uuid::random(),
            "SELECT count(*) AS n FROM range(2000000000000) t(i) WHERE hash(i) % 7 = 3", {}, {})));
}

} // namespace

TEST(DocumentCoreEngineManager, EachDocumentHasItsOwnEnginesWhichAreNeverStored)
{
    RecordingEnvironment environment;
    Document first(environment.services(), withEngines());
    Document second(environment.services(), withEngines());
    DocumentCoreEngineManager* manager = coreEngineManager(first);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(coreEngineManager(second), nullptr);
    EXPECT_EQ(manager->document(), &first);
    EXPECT_NE(manager->engine(), coreEngineManager(second)->engine()) << "one preview engine per document";
    EXPECT_NE(manager->exportEngine(), nullptr);
    EXPECT_NE(manager->csvDiscoveryEngine(), nullptr);

    const QByteArray saved = first.projectData();
    // The saved project is searched for the manager's own key, so storing engines by mistake would
    // show here.
    EXPECT_FALSE(Json::parse(saved.toStdString()).contains(DocumentCoreEngineManager::managerKey));
    first.readProject(saved);
    // Looked up again instead of using the earlier pointer, because reading a project makes the
    // manager anew.
    ASSERT_NE(coreEngineManager(first), nullptr);
    EXPECT_EQ(coreEngineManager(first)->document(), &first) << "the manager of a read project is bound";
}

TEST(DocumentCoreEngineManager, ClosingTheDocumentStopsTheTasksItsEngineRuns)
{
    RecordingEnvironment environment;
    Document document(environment.services(), withEngines());
    // Sharing ownership keeps the engine alive past the close, for the query thread and for the
    // cancel further down.
    const std::shared_ptr<PreviewEngine> engine = coreEngineManager(document)->engine();
    const FlowDataFramePtr frame = slowFrame();
    // The async policy forces a real thread; a deferred call would not start until get() and the
    // wait for an active task would run out. Engine and frame are captured by value so the thread
    // has its own hold on them.
    auto outcome = std::async(std::launch::async, [engine, frame]() -> std::string {
        try {
            (void)engine->getShape(*frame, ExternalCredentials());
            return "finished";
        } catch (const VornError& error) {
            return error.errorCode();
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Closing before the query has started would leave nothing to cancel and prove nothing.
    while (!engine->hasActiveTasks() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(engine->hasActiveTasks());

    document.close();
    // Still running a minute later means the close did not reach the engine.
    if (outcome.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "closing the document left its query running";
        // Without this, get() below would block for as long as the query runs.
        engine->cancelAllTasks();
    }
    // The query must end with the cancellation error, neither with a result nor with some other
    // failure.
    EXPECT_EQ(outcome.get(), "error.task.cancelled");
}

// The document engine's memory limit as VORN_QUERY_MEMORY_LIMIT gives it.
TEST(DocumentCoreEngineManager, ReadsAMemorySizeInBytesOrUnitsOf1024)
{
    // Units ignore case and surrounding blanks, and KB and KiB both mean 1024, so 64kb is 65536. A
    // missing number, a sign, a fraction or an unknown unit gives no value. Nor does a size that
    // does not fit 64 bits: 99999999999 times 2^40 is about 1.1e23, while the largest is about
    // 1.8e19.
    const struct {
        const char* text;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"1073741824", uint64_t(1) << 30},
        {"8GB", uint64_t(8) << 30},
        {" 512 MiB ", uint64_t(512) << 20},
        {"64kb", uint64_t(64) << 10},
        {"2 TiB", uint64_t(2) << 40},
        {"100B", 100},
        {"", std::nullopt},
        {"GB", std::nullopt},
        {"-1GB", std::nullopt},
        {"1.5GB", std::nullopt},
        {"8 gigabytes", std::nullopt},
        {"99999999999TB", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(DocumentCoreEngineManager::parseMemorySize(row.text), row.bytes) << '"' << row.text << '"';
}
