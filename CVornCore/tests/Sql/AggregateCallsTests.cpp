// Aggregate calls found by the SQL tokenizer, and expressions whose
// aggregates are computed over all rows of their relation.

#include "CVornCore/Sql/AggregateCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cvorn;

namespace {

// "name" for each call, "name OVER" for a window, "name…" for an unclosed one.
std::vector<std::string> callsOf(const std::string& sql)
{
    const std::vector<SqlToken> tokens = tokenizeSqlLeniently(sql);
    std::vector<std::string> out;
    for (const AggregateCall& call : aggregateCalls(tokens, sql)) {
        std::string text(tokens[call.name].text(sql));
        if (call.end >= tokens.size())
            text += "…";
        else if (call.window)
            text += " OVER";
        out.push_back(text);
    }
    return out;
}

} // namespace

TEST(AggregateCalls, NamesThatAggregateFollowedByArgumentsAreCalls)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"x + 1", {}},
        {"sum(x) / COUNT(*)", {"sum", "COUNT"}},
        {"average(x) - geometric_mean(x)", {"average", "geometric_mean"}}, // a catalogue macro and a DuckDB macro
        {"population_variance(x)", {"population_variance"}},
        {"sum(x) OVER (PARTITION BY y) + max(x)", {"sum OVER", "max"}},
        {"sum(x) FILTER (WHERE x > 0) OVER ()", {"sum OVER"}},
        {"sum(avg(x))", {"sum"}},
        {"(SELECT max(v) FROM t) + min(x)", {"min"}},
        {"'sum(x)' || \"max\" -- count(x)", {}},
        {"sum", {}},
        {"lower(s) || upper(s)", {}},
        {"sum(x", {"sum…"}},
    };
    for (const auto& [sql, expected] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(callsOf(sql), expected);
    }
    EXPECT_TRUE(isAggregateFunctionName("STDDEV_SAMP"));
    EXPECT_TRUE(isAggregateFunctionName("first_value"));
    EXPECT_FALSE(isAggregateFunctionName("row_number"));
    EXPECT_FALSE(isAggregateFunctionName("lower"));
}

TEST(AggregateCalls, AggregatesBecomeSubqueriesOverAllRowsAndPositionsMapBack)
{
    const AllRowsExpression rewritten = aggregatesOverAllRows("x - average(x) + sum(y) OVER ()", "\"t\"");
    EXPECT_EQ(rewritten.text, "x - (SELECT average(x) FROM \"t\") + sum(y) OVER ()");
    // "x" stays at 0; "average" moved from 4 to 12; "+" from 15 to 33.
    EXPECT_EQ(rewritten.originalOffset(0), 0u);
    EXPECT_EQ(rewritten.originalOffset(12), 4u);
    EXPECT_EQ(rewritten.originalOffset(33), 15u);
    // Inside the inserted text: where it was inserted.
    EXPECT_EQ(rewritten.originalOffset(6), 4u);
    EXPECT_EQ(rewritten.originalOffset(25), 14u);

    EXPECT_EQ(aggregatesOverAllRows("lower(s)", "t").text, "lower(s)");
    EXPECT_TRUE(aggregatesOverAllRows("lower(s)", "t").insertions.empty());
}
