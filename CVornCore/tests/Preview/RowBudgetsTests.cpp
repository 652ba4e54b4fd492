// Row budgets: a query counted against a budget ends with all its rows while
// they fit and fails once they do not; what it counted (rows and chunks) is
// readable as it runs, and the budget can be changed while it runs.

#include "Preview/RowBudgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace cvorn;

namespace {

class RowBudgetsTest : public ::testing::Test {
protected:
    DuckDatabase database;
    DuckConnection connection{database};
    std::shared_ptr<RowBudgets> budgets = std::make_shared<RowBudgets>();

    void SetUp() override { RowBudgets::define(connection, budgets); }

    // The rows of `rows` numbers counted against `budget`, or -1 when the
    // query fails.
    int64_t run(const RowBudgets::Budget& budget, int64_t rows)
    {
        try {
            return int64_t(
                connection.query(budget.counting("SELECT * FROM range(" + std::to_string(rows) + ") t(i)")).rowCount());
        } catch (const EngineError&) {
            return -1;
        }
    }
};

TEST_F(RowBudgetsTest, AQueryEndsWithItsRowsWithinItsBudgetAndFailsPastIt)
{
    struct Case {
        int64_t budget;
        int64_t rows;
        bool fits;
    };
    const Case cases[] = {{5000, 4999, true}, {5000, 5000, true}, {5000, 5001, false}, {0, 0, true}, {0, 1, false},
        {100000, 5000, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.budget) + " for " + std::to_string(test.rows));
        const auto budget = RowBudgets::open(budgets, test.budget);
        EXPECT_EQ(run(*budget, test.rows), test.fits ? test.rows : -1);
        EXPECT_EQ(budget->exceeded(), !test.fits);
        // Every chunk that reached the budget is counted, the one past it too.
        EXPECT_GE(budget->counted(), test.fits ? test.rows : test.budget + 1);
        EXPECT_EQ(budget->remaining(), test.budget - budget->counted());
    }
}

// DuckDB hands the function a vector of rows at a time: the chunks counted
// tell how many rows each held.
TEST_F(RowBudgetsTest, ItCountsTheChunksTheRowsCameIn)
{
    const auto all = RowBudgets::open(budgets, 100000);
    ASSERT_EQ(run(*all, 5000), 5000);
    EXPECT_EQ(all->chunks(), 3); // 2,048, 2,048 and 904 rows

    // What the race's judgement of a filter reads: one row in 64 kept, 32 a
    // chunk, where a whole vector is 2,048.
    const auto few = RowBudgets::open(budgets, 100000);
    ASSERT_EQ(int64_t(connection.query(few->counting("SELECT * FROM range(204800) t(i) WHERE i % 64 = 0")).rowCount()),
        3200);
    EXPECT_EQ(few->counted(), 3200);
    EXPECT_LT(few->counted() / few->chunks(), 2048 / 16) << "a filter's chunks hold only the rows it kept";
}

TEST_F(RowBudgetsTest, ABudgetResizedLetsTheQueryMakeThatManyRows)
{
    const auto budget = RowBudgets::open(budgets, 100);
    EXPECT_TRUE(budget->resize(5000));
    EXPECT_EQ(run(*budget, 5000), 5000) << "raised";
    EXPECT_TRUE(budget->resize(6000));
    EXPECT_EQ(budget->remaining(), 1000);

    const auto stopped = RowBudgets::open(budgets, 5000);
    EXPECT_TRUE(stopped->resize(0));
    EXPECT_EQ(run(*stopped, 1), -1) << "taken away: the query fails at its first chunk";
    EXPECT_TRUE(stopped->exceeded());
    EXPECT_FALSE(stopped->resize(5000)) << "a query that failed for its budget stays failed";
    EXPECT_TRUE(stopped->exceeded());
}

TEST_F(RowBudgetsTest, BudgetsAreCountedApartAndAClosedOneFailsItsQuery)
{
    const auto first = RowBudgets::open(budgets, 10);
    auto second = RowBudgets::open(budgets, 10000);
    EXPECT_EQ(run(*first, 11), -1);
    EXPECT_EQ(run(*second, 5000), 5000) << "another budget's failure is not this one's";
    EXPECT_FALSE(second->exceeded());

    const std::string counted = second->counting("SELECT * FROM range(3) t(i)");
    second.reset();
    EXPECT_THROW((void)connection.query(counted), EngineError) << "a closed budget takes no rows";
}

} // namespace
