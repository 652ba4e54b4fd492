#include "CVornCore/Sql/FrameRowArrival.h"

#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include "Support/FrameQueryTestSupport.h"

#include <gtest/gtest.h>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

CAnyTransform keepAbove(int64_t n) { return CAnyTransform(CFilterTransform({CFilterRule{"n", 4, {CAnyDBValue(n)}}})); }
CAnyTransform byN() { return CAnyTransform(CSortTransform({{"n", CSortOrder::ascending}})); }
CAnyTransform rename() { return CAnyTransform(CRenameColumnTransform("n", "m")); }

CFlowDataFramePtr query(const std::string& sql) { return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", sql, {}, {}))); }

CFlowDataFramePtr unionOf(CFlowDataFramePtr first, CFlowDataFramePtr second)
{
    return frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", std::move(first), std::move(second), {{"n", "n", "n"}})),
        {}, frameIdC);
}

struct Case {
    const char* name;
    CFlowDataFramePtr frame;
    RowArrival expected;
};

} // namespace

TEST(FrameRowArrival, FollowsTheStepThatLastDecidesWhereRowsLie)
{
    const Case cases[] = {
        {"a file", localFrame("a.csv"), RowArrival::early},
        {"steps that keep every row", localFrame("a.csv", {rename()}), RowArrival::early},
        {"a filter", localFrame("a.csv", {keepAbove(3), rename()}), RowArrival::filteredInOrder},
        {"two filters", localFrame("a.csv", {keepAbove(3), keepAbove(4)}), RowArrival::filteredInOrder},
        {"a filter without rules", localFrame("a.csv", {CAnyTransform(CFilterTransform({}))}), RowArrival::early},
        {"a sort", localFrame("a.csv", {keepAbove(3), byN(), rename()}), RowArrival::sorted},
        {"a sort without keys", localFrame("a.csv", {CAnyTransform(CSortTransform({}))}), RowArrival::early},
        {"a filter after a sort", localFrame("a.csv", {byN(), keepAbove(3)}), RowArrival::late},
        {"a group-by", localFrame("a.csv", {keepAbove(3), CAnyTransform(CGroupByTransform({"n"}, {}, {}))}),
            RowArrival::sorted},
        {"dropped duplicates",
            localFrame("a.csv", {CAnyTransform(CDropDuplicatesTransform({"n"}, CDropDuplicatesKeep::any))}),
            RowArrival::sorted},
        {"a user query", query("SELECT 1 AS n"), RowArrival::late},
        {"a join", frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", localFrame("a.csv"), localFrame("b.csv", {}, frameIdB),
                       {{"n", "n", CJoinComparator::equal}}, CFrameJoinType::inner))),
            RowArrival::sorted},
        {"a union of files", unionOf(localFrame("a.csv"), localFrame("b.csv", {byN()}, frameIdB)), RowArrival::early},
        {"a union with a filtered frame", unionOf(localFrame("a.csv"), localFrame("b.csv", {keepAbove(1)}, frameIdB)),
            RowArrival::filteredInOrder},
        {"a union with a user query", unionOf(localFrame("a.csv", {keepAbove(1)}), query("SELECT 1 AS n")),
            RowArrival::late},
        {"a filter after a join",
            frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", localFrame("a.csv"), localFrame("b.csv", {}, frameIdB),
                          {{"n", "n", CJoinComparator::equal}}, CFrameJoinType::inner)),
                {keepAbove(3)}),
            RowArrival::late},
    };
    for (const Case& test : cases)
        EXPECT_EQ(frameRowArrival(*test.frame), test.expected) << test.name;
}
