// Which frames let a preview's row limit travel into the remote query, and
// which give the same rows whatever order their source delivers.

#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CPostgresFlowSource.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Sql/RowLimitPushdown.h"

#include "Support/FrameQueryTestSupport.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

CAnyTransform customColumn(const std::string& expression)
{
    return CAnyTransform(CCustomColumnTransform("c", CCastableType(), expression, {}, std::nullopt));
}

struct PushdownCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    bool pushed;
};

class RowLimitPushdown : public ::testing::TestWithParam<PushdownCase> {};

TEST_P(RowLimitPushdown, FollowsWhetherEveryStepKeepsRowsInPlace)
{
    const CPostgresFlowSource source("S", "h", 5432, PostgresSslMode::prefer, "d", "s", "t");
    const auto frame = frameOver(CAnyFlowSource(source), GetParam().steps);
    EXPECT_EQ(firstRowsComeFromFirstSourceRows(*frame), GetParam().pushed);
}

const PushdownCase cases[] = {
    {"NoSteps", {}, true},
    {"ColumnWork",
        {CAnyTransform(CUppercaseTransform("a", {}, {})), CAnyTransform(CRenameColumnTransform("a", "b")),
            CAnyTransform(CKeepColumnsTransform({"b"}))},
        true},
    {"RowWiseCustomColumn", {customColumn("\"a\" * 2 + length('over')")}, true},
    {"WindowCustomColumn", {customColumn("sum(\"a\") OVER ()")}, false},
    {"AggregateCustomColumn", {customColumn("\"a\" / sum(\"a\")")}, false},
    {"CatalogueAggregateCustomColumn", {customColumn("\"a\" - average(\"a\")")}, false},
    {"SubqueryCustomColumn", {customColumn("(SELECT max(1))")}, false},
    {"Filter", {CAnyTransform(CFilterTransform({}))}, false},
    {"Sort", {CAnyTransform(CSortTransform({{"a", CSortOrder::ascending}}))}, false},
    {"DropDuplicates", {CAnyTransform(CDropDuplicatesTransform({"a"}, CDropDuplicatesKeep::any))}, false},
    {"GroupBy", {CAnyTransform(CGroupByTransform({"a"}, {}, {}))}, false},
    {"LaterFilter", {CAnyTransform(CRenameColumnTransform("a", "b")), CAnyTransform(CFilterTransform({}))}, false},
};

// A filter or sort the service computes comes before the limit in its query.
TEST(RowLimitPushdownPastComputedSteps, TakesTheStepsTheServiceComputes)
{
    const CPostgresFlowSource source("S", "h", 5432, PostgresSslMode::prefer, "d", "s", "t");
    const auto frame = frameOver(CAnyFlowSource(source),
        {CAnyTransform(CFilterTransform({})), CAnyTransform(CRenameColumnTransform("a", "b")),
            CAnyTransform(CSortTransform({{"b", CSortOrder::ascending}})), CAnyTransform(CGroupByTransform({"b"}, {}, {}))});
    EXPECT_TRUE(firstRowsComeFromFirstSourceRows(*frame, {0, 2, 3}));
    EXPECT_FALSE(firstRowsComeFromFirstSourceRows(*frame, {0, 2}));
}

INSTANTIATE_TEST_SUITE_P(Steps, RowLimitPushdown, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<PushdownCase>& row) { return std::string(row.param.name); });

TEST(RowLimitPushdownSource, AFrameReadingOtherFramesNeverPushes)
{
    const auto first = localFrame("/a.csv");
    const auto second = localFrame("/b.csv", {}, frameIdB);
    const CUnionedFrameFlowSource unioned("U", first, second, {{"a", "a", "a"}});
    EXPECT_FALSE(firstRowsComeFromFirstSourceRows(*frameOver(CAnyFlowSource(unioned), {}, frameIdC)));
}

struct OrderCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    std::vector<size_t> computed;
    bool ignoresOrder;
};

class SourceOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SourceOrder, MattersUnlessAGroupByOfOrderFreeAggregatesComesFirst)
{
    EXPECT_EQ(resultIgnoresSourceOrder(GetParam().steps, GetParam().computed), GetParam().ignoresOrder);
}

CAnyTransform groupBy(std::vector<CGroupByAggregate> aggregates)
{
    return CAnyTransform(CGroupByTransform({"a"}, std::move(aggregates), {}));
}

const OrderCase orderCases[] = {
    {"NoSteps", {}, {}, false},
    {"RowStepsAndFiltersThenGroupBy",
        {CAnyTransform(CUppercaseTransform("a", {}, {})), CAnyTransform(CFilterTransform({})), customColumn("\"a\" * 2"),
            groupBy({{"b", CAggregateType::Count}, {"b", CAggregateType::Average}, {"b", CAggregateType::Sum}})},
        {}, true},
    {"GroupByWithoutKeys", {CAnyTransform(CGroupByTransform({}, {{"b", CAggregateType::Max}}, {}))}, {}, true},
    {"FirstValue", {groupBy({{"b", CAggregateType::FirstValue}})}, {}, false},
    {"LastValue", {groupBy({{"b", CAggregateType::LastValue}})}, {}, false},
    {"Mode", {groupBy({{"b", CAggregateType::Mode}})}, {}, false},
    {"RowStepsOnly", {CAnyTransform(CRenameColumnTransform("a", "b"))}, {}, false},
    // Ties of a sort keep their arrival order.
    {"Sort", {CAnyTransform(CSortTransform({{"a", CSortOrder::ascending}}))}, {}, false},
    {"SortThenGroupBy", {CAnyTransform(CSortTransform({{"a", CSortOrder::ascending}})), groupBy({})}, {}, false},
    {"ComputedSortThenGroupBy", {CAnyTransform(CSortTransform({{"a", CSortOrder::ascending}})), groupBy({})}, {0}, true},
    {"AggregateCustomColumnThenGroupBy", {customColumn("\"a\" / sum(\"a\")"), groupBy({})}, {}, false},
    {"DropDuplicatesThenGroupBy",
        {CAnyTransform(CDropDuplicatesTransform({"a"}, CDropDuplicatesKeep::any)), groupBy({})}, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Steps, SourceOrder, ::testing::ValuesIn(orderCases),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

} // namespace
