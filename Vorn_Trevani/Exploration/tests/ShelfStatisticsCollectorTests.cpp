// The facts a shelf resolution sends: column statistics from types and
// counts, and the row count, known or counted on a worker, newest wins.

#include "VornTrevani/Exploration/ShelfStatisticsCollector.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Collects the facts for a shelf resolution, counting rows with a real preview engine where no
// count is known. A known count is answered inside collect, while a query is counted on a worker
// and its result returns through the Qt event loop, which waitFor keeps running. An answer without
// a value means the collection was overtaken or its collector was destroyed; an answer whose row
// count is empty means the count failed.
std::shared_ptr<const PreviewEngine> sharedEngine()
{
    // Built on the first call and kept until the program ends, so the counting tests share a
    // single engine.
    static const auto engine = std::make_shared<const PreviewEngine>(EngineCacheFolders {"", ""});
    return engine;
}

// Leaves knownRowCount unset, which forces a count by the engine. A bad query gets through here
// and fails only when it is counted.
ShelfRowCountSource counted(const std::string& sql)
{
    const auto flow = FlowDataFrame::make(Uuid::random(), "rows", AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})));
    ShelfRowCountSource source;
    source.engine = sharedEngine();
    source.frame = std::make_shared<const AnalysisFrame>(*flow);
    return source;
}

// The callback points back at this object, which therefore has to outlive the collection it is
// handed to. A list is kept so that a repeated answer would be noticed.
struct Answers {
    std::vector<std::optional<CollectedShelfStatistics>> received;
    ShelfStatisticsCollector::Callback callback()
    {
        return [this](std::optional<CollectedShelfStatistics> answer) { received.push_back(std::move(answer)); };
    }
};

void waitFor(const ShelfStatisticsCollector& collector)
{
    QElapsedTimer timer;
    timer.start();
    // Runs events in slices of up to 20 ms, because the result cannot arrive while the main thread
    // is blocked. After 60 seconds it gives up without an error, and the size check that follows
    // in the test fails instead.
    while (collector.isCounting() && timer.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(ShelfStatistics, KindsCountsAndIntegerFlagsFromTheSource)
{
    const std::map<std::string, CastableType> types {
        {"d", CastableType::Double()}, {"dec", CastableType(CastableTypeId::Decimal)}, {"t", CastableType(CastableTypeId::String)}};
    // Five names go in and three entries come out: d is given twice and gone has no type.
    const auto statistics = collectShelfColumnStatistics({"d", "dec", "t", "gone", "d"},
        [&](const std::string& c) -> std::optional<CastableType> {
            const auto found = types.find(c);
            return found == types.end() ? std::nullopt : std::optional(found->second);
        },
        [](const std::string& c) -> std::optional<int64_t> { return c == "t" ? std::optional<int64_t>(7) : std::nullopt; });
    ASSERT_EQ(statistics.size(), 3u) << "a column without a type has no entry; repeats collapse";
    EXPECT_EQ(statistics.at("d").isInteger, true);
    EXPECT_EQ(statistics.at("dec").isInteger, false);
    EXPECT_EQ(statistics.at("t").isInteger, std::nullopt);
    EXPECT_EQ(statistics.at("t").kind, chart::DataKind::categorical);
    EXPECT_EQ(statistics.at("t").distinctCount, 7);
}

TEST(ShelfStatisticsCollector, AKnownShapeAnswersAtOnceAndTheEngineCountsOnAWorker)
{
    ShelfStatisticsCollector collector;
    Answers answers;
    ShelfRowCountSource known;
    known.knownRowCount = 42;
    collector.collect({}, known, answers.callback());
    // No events have been processed, so this answer must have come from within collect itself.
    ASSERT_EQ(answers.received.size(), 1u);
    EXPECT_EQ(answers.received[0]->rowCount, 42);

    collector.collect({}, counted("SELECT * FROM range(1234)"), answers.callback());
    EXPECT_EQ(answers.received.size(), 1u) << "counted off the main thread";
    waitFor(collector);
    ASSERT_EQ(answers.received.size(), 2u);
    EXPECT_EQ(answers.received[1]->rowCount, 1234);

    // The table does not exist, so the engine's count fails. The collection still answers with its
    // facts and leaves just the row count empty, so that a failed count does not block the
    // resolution.
    collector.collect({}, counted("SELECT * FROM no_such_table"), answers.callback());
    waitFor(collector);
    ASSERT_EQ(answers.received.size(), 3u);
    ASSERT_TRUE(answers.received[2]);
    EXPECT_EQ(answers.received[2]->rowCount, std::nullopt) << "a failed count is left out";
}

TEST(ShelfStatisticsCollector, OnlyTheNewestCollectionAnswersWithFacts)
{
    // Declared outside the block because the collector still calls orphan's callback while it is
    // being destroyed.
    Answers older, newer, orphan;
    {
        ShelfStatisticsCollector collector;
        collector.collect({}, counted("SELECT * FROM range(10)"), older.callback());
        collector.collect({}, counted("SELECT * FROM range(20)"), newer.callback());
        // Checked before any events run: starting the second collection is what tells the first
        // one it has no facts coming.
        ASSERT_EQ(older.received.size(), 1u);
        EXPECT_FALSE(older.received[0]);
        waitFor(collector);
        ASSERT_EQ(newer.received.size(), 1u);
        EXPECT_EQ(newer.received[0]->rowCount, 20);

        // The block ends while this count is under way, so it is the destructor that has to answer
        // it.
        collector.collect({}, counted("SELECT * FROM range(30)"), orphan.callback());
    }
    ASSERT_EQ(orphan.received.size(), 1u) << "answered none when the collector goes";
    EXPECT_FALSE(orphan.received[0]);
    // Waits for the remaining workers and then delivers what they posted. A total of three, one
    // per collection, shows that no late result reached a callback already answered.
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(older.received.size() + newer.received.size() + orphan.received.size(), 3u);
}
