// The tab's own chart data over a fake engine: which fetches a schema
// starts, what the frame's own charts spare, and the content-hash rules
// (one fetch per column and kind, an older flow's fetch cancelled and its
// result dropped); then the card's chart choice and type names.

#include "PipelineTestSupport.h"

#include "VornTrevani/Profile/ProfileCardChart.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"

#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/FilterTransform.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

using namespace vorn;
using namespace vorn::test;
using K = ProfileDistributionKind;

namespace {

std::shared_ptr<const BinnedDistributionColumn> histogram(int64_t id, size_t bins = 4)
{
    std::vector<BinnedDistributionPoint> parts;
    for (size_t i = 0; i < bins; ++i)
        parts.push_back({int64_t(i), double(i), double(i + 1), int64_t(i + 1)});
    return std::make_shared<const BinnedDistributionColumn>(
        id, "x", 0, double(bins), 1, 1, 0, 0.5, 1, 2, std::move(parts));
}

std::shared_ptr<const TimeValueCountsColumn> buckets(int64_t id)
{
    return std::make_shared<const TimeValueCountsColumn>(id, "at", CastableType::Timestamp(), nullptr, nullptr);
}

// Records every call; holds them while asked to; fails the columns it is
// told to.
class FakeSource final : public ProfileDistributionSource {
public:
    ProfileDistributionResult fetch(const AnalysisFrame& frame, const std::string& column, K kind,
        const ExternalCredentials&) override
    {
        std::unique_lock lock(m_mutex);
        m_calls.emplace_back(column, kind);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_hold || m_cancelled.contains(frame.id); });
        if (m_cancelled.contains(frame.id))
            throw std::runtime_error("error.task.cancelled");
        if (failing.contains(column))
            throw std::runtime_error("the engine failed");
        ProfileDistributionResult result;
        result.kind = kind;
        if (kind == K::binned)
            result.binned = histogram(++m_nextId);
        else if (kind == K::qqBinned)
            result.binned = histogram(++m_nextId, 200);
        else if (kind == K::time)
            result.time = buckets(++m_nextId);
        return result;
    }
    void cancel(const AnalysisFrame& frame) override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled.insert(frame.id);
        m_changed.notify_all();
    }
    void hold(bool holding)
    {
        std::lock_guard lock(m_mutex);
        m_hold = holding;
        m_changed.notify_all();
    }
    bool waitForCalls(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_calls.size() >= count; });
    }
    std::vector<std::pair<std::string, K>> calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    size_t cancelledCount()
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled.size();
    }
    std::set<std::string> failing;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    int64_t m_nextId = 100;
    std::vector<std::pair<std::string, K>> m_calls;
    std::set<Uuid> m_cancelled;
};

DocumentFeatures features()
{
    DocumentFeatures all = pipelineFeatures();
    all.managers.push_back(ProfileController::managerType());
    return all;
}

class ProfileDistributions : public ::testing::Test {
protected:
    // Frames that compute nothing themselves: the test sets their state.
    PipelineDocument fixture{false, features()};
    ProfileController& controller = *profileController(*fixture.document);
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    std::shared_ptr<DataFrame> frame = fixture.addQueryFrame("SELECT 1 AS x", "kinds");

    void publishSchema(std::vector<SchemaItem> items)
    {
        frame->controller()->update(FrameChange::schema,
            [&](FrameState& state) { state.schema = std::make_shared<const Schema>(std::move(items)); });
    }
    void publishChart(const std::string& column, DistributionChartDataPtr chart)
    {
        frame->controller()->update(FrameChange::distributions,
            [&](FrameState& state) { state.distributions.edit().charts[column] = std::move(chart); });
    }
    static std::vector<SchemaItem> everyKind()
    {
        return {SchemaItem("price", CastableType::Double(), "DOUBLE"),
            SchemaItem("at", CastableType::Timestamp(), "TIMESTAMP"), SchemaItem("city", CastableType::String(), "VARCHAR"),
            SchemaItem("active", CastableType::Bool(), "BOOLEAN"),
            SchemaItem("tags", CastableType(CastableTypeId::List), "VARCHAR[]")};
    }
    bool settled(const ProfileTabModel& model)
    {
        return processEventsUntil([&] { return model.fetcher().fetchesUnderWay() == 0; }, 10000);
    }
};

} // namespace

TEST_F(ProfileDistributions, ASchemaFetchesEachKindInSchemaOrder)
{
    publishSchema(everyKind());
    ProfileTabModel model(frame, controller, nullptr, source);
    ASSERT_TRUE(settled(model));
    const std::vector<std::pair<std::string, K>> expected{{"price", K::binned}, {"price", K::qqBinned},
        {"at", K::time}, {"city", K::valueCounts}, {"active", K::valueCounts}};
    auto calls = source->calls();
    // The pool runs a few at once: compare as sets, then the order of asking.
    EXPECT_EQ(std::set(calls.begin(), calls.end()), std::set(expected.begin(), expected.end()));
    EXPECT_EQ(calls.size(), expected.size()); // nothing for the list
    const ProfileColumnData& price = model.columnData().at("price");
    ASSERT_TRUE(price.binnedDistribution);
    ASSERT_TRUE(price.qqBinnedDistribution);
    EXPECT_EQ(price.qqBinnedDistribution->bins.size(), 200u);
    ASSERT_TRUE(model.columnData().at("at").timeDistribution);

    // Everything is there for this flow: a new publication asks nothing.
    publishSchema(everyKind());
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(source->calls().size(), expected.size() + 2); // the value counts the fake answers with nothing
}

TEST_F(ProfileDistributions, TheFramesOwnChartsSpareTheirFetches)
{
    const auto cached = histogram(7);
    publishChart("price", std::make_shared<const DistributionChartData>(cached));
    frame->distributionChartsGranularity["at"] = TimeBucketGranularity::month;
    const auto monthly = buckets(8);
    publishChart("at", std::make_shared<const DistributionChartData>(monthly));
    publishSchema({SchemaItem("price", CastableType::Double(), "DOUBLE"),
        SchemaItem("at", CastableType::Timestamp(), "TIMESTAMP")});
    source->hold(true);
    ProfileTabModel model(frame, controller, nullptr, source);
    ASSERT_TRUE(source->waitForCalls(2));
    // The cached histogram is taken; only its Q-Q histogram is fetched. The
    // month buckets show until the day buckets come.
    EXPECT_EQ(model.columnData().at("price").binnedDistribution, cached);
    EXPECT_EQ(model.columnData().at("at").timeDistribution, monthly);
    EXPECT_EQ(model.columnData().at("at").timeDistributionGranularity, TimeBucketGranularity::month);
    source->hold(false);
    ASSERT_TRUE(settled(model));
    const auto calls = source->calls();
    EXPECT_EQ(std::set(calls.begin(), calls.end()), (std::set<std::pair<std::string, K>>{{"price", K::qqBinned}, {"at", K::time}}));
    EXPECT_NE(model.columnData().at("at").timeDistribution, monthly);
    EXPECT_EQ(model.columnData().at("at").timeDistributionGranularity, TimeBucketGranularity::day);
    EXPECT_EQ(model.columnData().at("price").binnedDistribution, cached);

    // A new chart of the frame replaces the record's; the same one changes nothing.
    const auto newer = histogram(9);
    publishChart("price", std::make_shared<const DistributionChartData>(newer));
    EXPECT_EQ(model.columnData().at("price").binnedDistribution, newer);
    EXPECT_FALSE(model.applyDistributionCharts());
}

TEST_F(ProfileDistributions, OneFetchPerColumnAndKindAndAnOlderFlowsResultIsDropped)
{
    publishSchema({SchemaItem("price", CastableType::Double(), "DOUBLE")});
    source->hold(true);
    ProfileTabModel model(frame, controller, nullptr, source);
    ASSERT_TRUE(source->waitForCalls(2));
    // Asking again for the same flow starts nothing.
    publishSchema({SchemaItem("price", CastableType::Double(), "DOUBLE")});
    EXPECT_EQ(model.fetcher().fetchesUnderWay(), 2u);
    EXPECT_EQ(source->calls().size(), 2u);

    // The flow changes: the running calls are cancelled in the engine and
    // the new flow's are asked.
    UndoManager undo;
    frame->flowDataFrame()->addTransform(
        FilterTransform({FilterRule{"x", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int64_t(0))}}}), &undo);
    publishSchema({SchemaItem("price", CastableType::Double(), "DOUBLE")});
    EXPECT_EQ(source->cancelledCount(), 2u);
    ASSERT_TRUE(source->waitForCalls(4));
    // The flow goes back before they answer: their results are of a flow
    // the frame no longer has, and are dropped.
    undo.undo();
    source->hold(false);
    ASSERT_TRUE(settled(model));
    drainEvents();
    EXPECT_FALSE(model.columnData().at("price").binnedDistribution);
    EXPECT_FALSE(model.columnData().at("price").qqBinnedDistribution);

    // The next publication asks for the flow the frame has now.
    publishSchema({SchemaItem("price", CastableType::Double(), "DOUBLE")});
    ASSERT_TRUE(settled(model));
    EXPECT_TRUE(model.columnData().at("price").binnedDistribution);
    EXPECT_EQ(source->calls().size(), 6u);
}

TEST_F(ProfileDistributions, AFailedFetchLeavesTheCardAndIsAskedAgainLater)
{
    source->failing = {"city"};
    publishSchema({SchemaItem("city", CastableType::String(), "VARCHAR"),
        SchemaItem("price", CastableType::Double(), "DOUBLE")});
    ProfileTabModel model(frame, controller, nullptr, source);
    ASSERT_TRUE(settled(model));
    EXPECT_FALSE(model.columnData().at("city").valueCounts);
    EXPECT_TRUE(model.columnData().at("price").binnedDistribution);
    const size_t before = source->calls().size();
    ProfileTabModel reopened(frame, controller, nullptr, source);
    ASSERT_TRUE(settled(reopened));
    EXPECT_GT(source->calls().size(), before);
    // A schema without columns empties the cards and asks nothing.
    const size_t asked = source->calls().size();
    publishSchema({});
    EXPECT_TRUE(model.columnOrder().empty());
    EXPECT_TRUE(model.columns().empty());
    EXPECT_EQ(source->calls().size(), asked);
}

TEST(ProfileCardChart, TheChartFollowsTheKindAndItsData)
{
    ProfileColumnData text("city", CastableType::String());
    EXPECT_FALSE(profileCardChartData(text));
    text.frequencyEntries = {{"Oslo", 3}, {"Rome", 2}};
    const auto bars = profileCardChartData(text);
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->type(), DistributionColumnType::String);
    EXPECT_EQ(bars->baseString()->values.size(), 2u);
    EXPECT_EQ(bars->baseString()->values[0].value, "Oslo");

    ProfileColumnData number("price", CastableType::Double());
    EXPECT_FALSE(profileCardChartData(number));
    number.binnedDistribution = histogram(1);
    ASSERT_TRUE(profileCardChartData(number));
    EXPECT_EQ(profileCardChartData(number)->baseBinned(), number.binnedDistribution);
    ProfileColumnData sameBins = number;
    sameBins.mean = 3; // figures do not touch the chart
    EXPECT_TRUE(drawsSameChart(number, sameBins));
    sameBins.binnedDistribution = histogram(2);
    EXPECT_FALSE(drawsSameChart(number, sameBins));

    ProfileColumnData list("tags", CastableType(CastableTypeId::List));
    list.frequencyEntries = {{"a", 1}};
    EXPECT_FALSE(profileCardChartData(list));
    ProfileColumnData flag("active", CastableType::Bool());
    EXPECT_FALSE(profileCardChartData(flag));
}

// The engine hands a new object for every read of a result; the result's
// `id` says whether it is the same chart.
TEST(ProfileColumnData, EngineResultsCompareByTheirIdOnly)
{
    const ProfileColumnData fresh("price", CastableType::Double());
    EXPECT_EQ(fresh, ProfileColumnData("price", CastableType::Double()));
    EXPECT_NE(fresh, ProfileColumnData("price", CastableType::BigInt()));

    ProfileColumnData a = fresh;
    ProfileColumnData b = fresh;
    a.binnedDistribution = histogram(7);
    b.binnedDistribution = histogram(7, 9); // another object, other bins, the same result id
    a.qqBinnedDistribution = histogram(8);
    b.qqBinnedDistribution = histogram(8);
    a.timeDistribution = buckets(9);
    b.timeDistribution = buckets(9);
    ASSERT_NE(a.binnedDistribution, b.binnedDistribution) << "distinct objects";
    EXPECT_EQ(a, b);
    EXPECT_TRUE(drawsSameChart(a, b));

    b.binnedDistribution = histogram(70);
    EXPECT_NE(a, b) << "a new result";
    EXPECT_FALSE(drawsSameChart(a, b));
    b.binnedDistribution.reset();
    EXPECT_NE(a, b) << "a result against none";
    b.binnedDistribution = histogram(7);
    b.timeDistribution = buckets(90);
    EXPECT_NE(a, b);
    b.timeDistribution = buckets(9);

    a.overlayDistributions = {ProfileDistributionOverlay::uniform, ProfileDistributionOverlay::normal};
    b.overlayDistributions = {ProfileDistributionOverlay::normal, ProfileDistributionOverlay::uniform};
    EXPECT_EQ(a, b) << "overlays are a set";
    a.frequencyEntries = {{"x", 2}, {"y", 1}};
    b.frequencyEntries = {{"y", 1}, {"x", 2}};
    EXPECT_NE(a, b) << "frequencies are in order";
}

TEST(ProfileCardChart, TypesReadByTheirNames)
{
    EXPECT_EQ(columnTypeName(CastableType(CastableTypeId::BigInt)), QStringLiteral("BigInt"));
    EXPECT_EQ(columnTypeName(CastableType::String()), QStringLiteral("String"));
    EXPECT_EQ(columnTypeName(CastableType(CastableTypeId::TimestampTZ)), QStringLiteral("Timestamp (time zone)")) << "the type's one name";
    EXPECT_EQ(columnTypeName(CastableType::Bool()), QStringLiteral("Bool"));
}
