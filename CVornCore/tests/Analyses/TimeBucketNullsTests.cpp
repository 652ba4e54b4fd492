// The time buckets of a file with empty dates: every bucket, the NULLs'
// among them, holds the rows DuckDB itself counts over the same file.

#include "CVornCore/Preview/CPreviewEngine.h"

#include "Support/FrameQueryTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {
namespace {

using Buckets = std::vector<std::pair<std::string, int64_t>>;

// 100 orders: a day every 5th of them left empty (20), a time every 4th (25).
std::string ordersCsv()
{
    std::string text = "id,day,stamp\n";
    for (int i = 1; i <= 100; ++i) {
        // Days of January to April, 28 to a month.
        const int day = (i * 7) % 112;
        // The month is a single digit from 1 to 4, so a fixed zero goes before it, while the day
        // is padded when needed. For i = 1, day is 7 and gives 2024-01-08; for i = 13 it is 91 and
        // gives 2024-04-08.
        const std::string date = "2024-0" + std::to_string(day / 28 + 1) + "-" + (day % 28 + 1 < 10 ? "0" : "")
            + std::to_string(day % 28 + 1);
        // 5 and 24 share no divisor, so the orders reach every hour of the day.
        const int hour = (i * 5) % 24;
        // The two columns are emptied independently. Order 5 has no day but the stamp 2024-02-08
        // 01:30:00, order 4 has a day but no stamp, and order 20 has neither.
        text += std::to_string(i) + "," + (i % 5 == 0 ? "" : date) + ","
            + (i % 4 == 0 ? "" : date + " " + (hour < 10 ? "0" : "") + std::to_string(hour) + ":30:00") + "\n";
    }
    return text;
}

class TimeBucketNulls : public testing::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        file = writeText("orders.csv", ordersCsv());
        // A fixed zone keeps the bucket edges independent of the machine the test runs on.
        engine.SetTimeZone("UTC");
    }

    // Values and counts are parallel columns, paired here by index. A failed call is recorded as a
    // test failure and gives an empty list, on which the caller stops.
    Buckets engineBuckets(const std::string& column, int32_t granularity)
    {
        const auto outcome = engine.getTimeBucketedDistribution(*testing::localFrame(file), column, granularity, credentials);
        Buckets out;
        if (!outcome.isSuccess()) {
            ADD_FAILURE() << GetOutcomeError(outcome).code << ": " << GetOutcomeError(outcome).message;
            return out;
        }
        const auto& result = outcome.getValue();
        for (size_t i = 0; i < result->values->cells.size(); ++i)
            out.emplace_back(getCoercedString(result->values->cells[i]), getBigInt(result->counts->cells[i]));
        return out;
    }

    // DuckDB's own reading of the file: `sql` over "orders".
    testing::Table duck(const std::string& sql) const
    {
        // A database of its own for each call, so the expected numbers do not pass through the
        // engine under test.
        const DuckDatabase database;
        const DuckConnection connection(database);
        return testing::tableOf(
            connection.query("WITH orders AS (SELECT * FROM read_csv(" + quoteLiteral(file) + ")) " + sql));
    }

    Buckets duckBuckets(const std::string& column, const std::string& unit) const
    {
        // The cast lets a date and a timestamp print in the same form, which sorts as text in
        // order of time. GROUP BY puts the NULLs into one group, and NULLS LAST places it where
        // the engine is expected to have it.
        const auto table = duck("SELECT strftime(date_trunc('" + unit + "', " + quoteIdentifier(column)
            + "::TIMESTAMP), '%Y-%m-%d %H:%M:%S') AS b, count(*) FROM orders GROUP BY ALL ORDER BY b NULLS LAST");
        Buckets out;
        for (const auto& row : table.rows)
            out.emplace_back(row[0], std::stoll(row[1]));
        return out;
    }

    CPreviewEngine engine {"", ""};
    CExternalCredentials credentials;
    std::string file;
};

TEST_F(TimeBucketNulls, TheEmptyCellsAreOneBucketLastAsDuckDBCountsThem)
{
    // The position in this list is the granularity number passed to the engine, from 0 for year to
    // 4 for hour, so the order must not change.
    const std::vector<std::string> units = {"year", "quarter", "month", "day", "hour"};
    for (const std::string column : {"day", "stamp"}) {
        // count(*) counts every row and count of a column only those that are not NULL; the
        // difference is the number of empty cells.
        const auto nulls = duck("SELECT count(*) - count(" + quoteIdentifier(column) + "), count(*) FROM orders");
        const int64_t nullCount = std::stoll(nulls.rows.at(0).at(0));
        const int64_t rowCount = std::stoll(nulls.rows.at(0).at(1));
        // Makes sure that DuckDB reads the empty cells as NULL at all; otherwise the comparisons
        // below would prove nothing about them.
        ASSERT_EQ(nullCount, column == "day" ? 20 : 25) << "the file as written";
        for (int32_t granularity = 0; granularity < int32_t(units.size()); ++granularity) {
            SCOPED_TRACE(column + " by " + units[size_t(granularity)]);
            const Buckets buckets = engineBuckets(column, granularity);
            ASSERT_FALSE(buckets.empty());
            EXPECT_EQ(buckets.back(), (std::pair<std::string, int64_t>("NULL", nullCount)))
                << "the empty cells, after the last date";
            // The dated buckets stay as they were, and every row is in one.
            EXPECT_EQ(buckets, duckBuckets(column, units[size_t(granularity)]));
            int64_t sum = 0;
            for (const auto& bucket : buckets)
                sum += bucket.second;
            // Each of the 100 rows is in exactly one bucket, whatever the granularity.
            EXPECT_EQ(sum, rowCount);
        }
    }
}

TEST_F(TimeBucketNulls, AColumnWithoutEmptyCellsHasNoNullBucket)
{
    // Granularity 2 is the month: one row in January and two in February make two buckets.
    const auto outcome = engine.getTimeBucketedDistribution(
        *testing::localFrame(writeText("dense.csv", "day\n2024-01-05\n2024-02-05\n2024-02-06\n")), "day", 2, credentials);
    ASSERT_TRUE(outcome.isSuccess());
    const auto& result = outcome.getValue();
    ASSERT_EQ(result->values->cells.size(), 2u);
    for (const auto& cell : result->values->cells)
        EXPECT_NE(getCoercedString(cell), "NULL");
}

} // namespace
} // namespace cvorn
