/*
 * Runs each kind of profile case, numbers 0 to 24, through the preview engine over small frames
 * made of inline SQL, and compares the resulting tables cell by cell as text. The fixture's helper
 * fills in a case, executes it and turns the materialized frame into a table, which tests read by
 * row or by profiled column. A parameterized test fixes the columns and row counts of each kind,
 * with and without rows. The others check values worked out by hand, the refusals, awkward column
 * names and cancelling, which goes by the id of the frame.
 */
#include "CVornCore/Analyses/ProfileCaseKind.h"

#include "AnalysisTestSupport.h"
#include "Support/CancelWhileRunning.h"

using namespace cvorn;
using cvorn::testing::rowsFrame;
using cvorn::testing::Table;
using cvorn::testing::tableOf;
using cvorn::testing::valueOrFail;

namespace {

// Seven rows: the fourth and sixth are the same, the seventh is all NULL.
const std::string people = R"(SELECT * FROM (VALUES
    (1, 2.0, 'Paris', true, DATE '2024-01-01'),
    (2, 4.0, 'Paris', true, DATE '2024-01-03'),
    (3, NULL, 'Rome', false, DATE '2024-01-04'),
    (4, 8.0, NULL, NULL, NULL),
    (0, -2.0, 'Paris', true, DATE '2024-01-10'),
    (4, 8.0, NULL, NULL, NULL),
    (NULL, NULL, NULL, NULL, NULL)
) AS t("n", "price", "city", "flag", "day"))";

// GoogleTest builds a new fixture for each test, so each has an engine of its own and a cancel
// left over in one cannot reach another.
class ProfileCases : public ::testing::Test {
protected:
    CPreviewEngine engine{"", ""};
    CExternalCredentials credentials;

    // Kind is the plain number that the case carries. With no columns given the case picks those
    // that suit it: over people, kind 7 answers for the two numeric columns and kind 1 for all
    // five.
    Table run(uint8_t kind, std::vector<std::string> columns = {}, const std::string& sql = people)
    {
        CProfileCase profileCase;
        profileCase.type = kind;
        profileCase.name = "Case";
        profileCase.columns = std::move(columns);
        const auto frame = valueOrFail(engine.executeProfileCase(rowsFrame(sql), profileCase, credentials));
        // A null frame becomes a table without rows instead of being dereferenced.
        return frame ? tableOf(*frame) : Table{};
    }

    // The rows of a per-column table by column_name.
    static std::map<std::string, std::map<std::string, std::string>> byColumn(const Table& table)
    {
        std::map<std::string, std::map<std::string, std::string>> rows;
        // Rows with the same name overwrite each other and the last one stays, so this fits only
        // the kinds with one row per column. Kinds 10, 21 and 24 give several, and kind 0 has no
        // column_name at all.
        for (const auto& row : table.rows)
            rows[row.at("column_name")] = row;
        return rows;
    }
};

struct CaseShape {
    uint8_t kind;
    // Compared in order as well as by name.
    std::vector<std::string> columns;
    // Rows over the seven people, and over a frame without rows.
    size_t rows;
    // Kinds that answer per column or per frame keep their rows when there is no data. Those that
    // list values, date components or bins have nothing to list and give 0.
    size_t rowsWhenEmpty;
};

class ProfileCaseShapes : public ProfileCases, public ::testing::WithParamInterface<CaseShape> { };

TEST_P(ProfileCaseShapes, EveryKindAnswersWithItsDocumentedColumns)
{
    const Table table = run(GetParam().kind);
    EXPECT_EQ(table.columns, GetParam().columns);
    EXPECT_EQ(table.rows.size(), GetParam().rows);
    // The condition is appended to the SELECT over people, so the empty frame keeps the same five
    // columns and types and only the rows go.
    const Table empty = run(GetParam().kind, {}, people + " WHERE false");
    EXPECT_EQ(empty.columns, GetParam().columns);
    EXPECT_EQ(empty.rows.size(), GetParam().rowsWhenEmpty);
}

using Columns = std::vector<std::string>;
// The row counts follow from the columns of people. Kinds 1, 17 and 18 answer for all five, the
// numeric kinds for n and price. Kind 0 gives the unordered pairs of four columns, 4 × 3 / 2 = 6,
// so more than the two numeric ones take part. Kind 24 gives 2 columns × 30 bins = 60. The lambda
// at the end names the tests Kind0 to Kind24; these names have to be unique.
INSTANTIATE_TEST_SUITE_P(AllKinds, ProfileCaseShapes,
    ::testing::Values(CaseShape{0, Columns{"column_a", "column_b", "correlation"}, 6, 6},
        CaseShape{1, Columns{"column_name", "null_count", "total_rows", "null_percentage"}, 5, 5},
        CaseShape{2, Columns{"duplicate_row_count", "total_rows", "duplicate_percentage"}, 1, 1},
        CaseShape{3, Columns{"null_row_count", "total_rows", "null_row_percentage"}, 1, 1},
        CaseShape{4, Columns{"column_name", "mean", "median", "std", "variance", "min_value", "max_value", "range", "sum"}, 2, 2},
        CaseShape{5, Columns{"column_name", "p05", "p25", "p50", "p75", "p95", "iqr"}, 2, 2},
        CaseShape{6, Columns{"column_name", "skewness", "kurtosis"}, 2, 2},
        CaseShape{7, Columns{"column_name", "zero_count", "total_rows", "zero_percentage"}, 2, 2},
        CaseShape{8, Columns{"column_name", "negative_count", "total_rows", "negative_percentage"}, 2, 2},
        CaseShape{9, Columns{"column_name", "is_increasing", "is_decreasing", "is_strictly_increasing", "is_strictly_decreasing"}, 2, 2},
        CaseShape{10, Columns{"column_name", "value", "count", "percentage"}, 2, 0},
        CaseShape{11, Columns{"column_name", "n_distinct", "total_rows", "uniqueness_ratio", "is_unique"}, 1, 1},
        CaseShape{12, Columns{"column_name", "most_frequent_value", "most_frequent_count", "n_distinct", "imbalance_score"}, 1, 1},
        CaseShape{13, Columns{"column_name", "min_length", "max_length", "mean_length", "median_length", "is_constant_length"}, 1, 1},
        CaseShape{14, Columns{"column_name", "true_count", "false_count", "null_count", "total_rows", "true_percentage", "false_percentage", "imbalance_score"}, 1, 1},
        CaseShape{15, Columns{"column_name", "min_value", "max_value", "range_days"}, 1, 1},
        CaseShape{16, Columns{"column_name", "min_gap_days", "max_gap_days", "mean_gap_days", "std_gap_days"}, 1, 1},
        CaseShape{17, Columns{"column_name", "n_distinct", "is_constant", "constant_value"}, 5, 5},
        CaseShape{18, Columns{"column_name", "n_distinct", "total_rows", "is_unique", "duplicate_count"}, 5, 5},
        CaseShape{19, Columns{"column_name", "q1", "q3", "iqr", "lower_fence", "upper_fence", "outlier_count", "outlier_percentage"}, 2, 2},
        CaseShape{20, Columns{"column_name", "positive_infinite_count", "negative_infinite_count", "nan_count", "total_rows"}, 2, 2},
        // Day of week: Mon, Wed, Thu, Wed (2024-01-10) → 3 values; month 1;
        // year 1; hour 1.
        CaseShape{21, Columns{"column_name", "component", "value", "count"}, 6, 0},
        CaseShape{22, Columns{"column_name", "duplicate_count", "total_rows", "duplicate_percentage"}, 1, 1},
        CaseShape{23, Columns{"column_name", "latest_value", "earliest_value", "days_since_latest", "days_since_earliest"}, 1, 1},
        CaseShape{24, Columns{"column_name", "bin", "bin_start", "bin_end", "count"}, 60, 0}),
    [](const ::testing::TestParamInfo<CaseShape>& test) { return "Kind" + std::to_string(test.param.kind); });

} // namespace

TEST_F(ProfileCases, FrameLevelCountsOfMissingDuplicateAndNullRows)
{
    const auto missing = byColumn(run(1));
    // Only the seventh row has no n. For price the third row is NULL too, and for city the fourth,
    // sixth and seventh are.
    EXPECT_EQ(missing.at("n").at("null_count"), "1");
    EXPECT_EQ(missing.at("price").at("null_count"), "2");
    EXPECT_EQ(missing.at("city").at("null_count"), "3");
    EXPECT_EQ(missing.at("day").at("total_rows"), "7");

    const Table duplicates = run(2);
    // The first row of a group of equals is not counted as a duplicate: the fourth and sixth rows
    // are the same, which makes 2 - 1 = 1.
    EXPECT_EQ(duplicates.rows[0].at("duplicate_row_count"), "1");
    EXPECT_EQ(duplicates.rows[0].at("total_rows"), "7");
    // Counts rows that are NULL in every column. The fourth and sixth have NULLs too, but also an
    // n and a price.
    EXPECT_EQ(run(3).rows[0].at("null_row_count"), "1");
    // Duplicates over the chosen columns only: Paris ×3 and NULL ×3.
    EXPECT_EQ(run(2, {"city"}).rows[0].at("duplicate_row_count"), "4");
}

TEST_F(ProfileCases, NumericCasesOverTheProfiledColumns)
{
    const auto stats = byColumn(run(4));
    // Without the NULL, n is 0, 1, 2, 3, 4, 4, so the median lies halfway between 2 and 3. The
    // results are doubles even for an integer column, hence the decimals in the lines below.
    EXPECT_EQ(stats.at("n").at("median"), "2.5");
    EXPECT_EQ(stats.at("n").at("min_value"), "0.0");
    EXPECT_EQ(stats.at("n").at("max_value"), "4.0");
    EXPECT_EQ(stats.at("n").at("sum"), "14.0");
    EXPECT_EQ(byColumn(run(7)).at("n").at("zero_count"), "1");
    EXPECT_EQ(byColumn(run(8)).at("price").at("negative_count"), "1");

    // The column small falls from 4 to 0 in an unsigned type, in which 3 - 4 has no value, so a
    // check that subtracts neighbours in the column's own type would not get through. The column
    // wave runs 0, 1, 0, 1, 0 and is neither rising nor falling.
    const auto monotonic
        = byColumn(run(9, {}, "SELECT i AS up, -i AS down, i % 2 AS wave, (4 - i)::UTINYINT AS small FROM range(5) t(i)"));
    EXPECT_EQ(monotonic.at("small").at("is_strictly_decreasing"), "true");
    EXPECT_EQ(monotonic.at("up").at("is_strictly_increasing"), "true");
    EXPECT_EQ(monotonic.at("down").at("is_decreasing"), "true");
    EXPECT_EQ(monotonic.at("down").at("is_increasing"), "false");
    EXPECT_EQ(monotonic.at("wave").at("is_increasing"), "false");

    // Three columns make three pairs. With y = 2x the correlation is exactly 1, and with z = -x it
    // is -1.
    const Table correlation = run(0, {}, "SELECT i AS x, 2 * i AS y, -i AS z FROM range(10) t(i)");
    ASSERT_EQ(correlation.rows.size(), 3u);
    EXPECT_EQ(correlation.rows[0].at("column_a"), "x");
    EXPECT_EQ(correlation.rows[0].at("column_b"), "y");
    EXPECT_EQ(correlation.rows[0].at("correlation"), "1.0");
    EXPECT_EQ(correlation.rows[1].at("correlation"), "-1.0");

    const auto histogram = run(24, {"n"});
    ASSERT_EQ(histogram.rows.size(), 30u);
    EXPECT_EQ(histogram.rows.front().at("bin_start"), "0.0");
    EXPECT_EQ(histogram.rows.back().at("bin_end"), "4.0");
    // The values 0 to 4 are cut into 30 bins. The last one includes its upper end, so it holds
    // both rows with n = 4; with an open end the maximum would fall out of the histogram.
    EXPECT_EQ(histogram.rows.back().at("count"), "2");
}

TEST_F(ProfileCases, TextBooleanAndDateCases)
{
    // The city is the only text column, and its NULLs are not listed as a value.
    const Table frequency = run(10);
    ASSERT_EQ(frequency.rows.size(), 2u);
    EXPECT_EQ(frequency.rows[0].at("value"), "Paris");
    EXPECT_EQ(frequency.rows[0].at("count"), "3");
    EXPECT_EQ(frequency.rows[1].at("value"), "Rome");
    // Percentages are taken of all seven rows, NULLs included: 1 / 7 is 14.29 percent, not 1 of
    // the 4 cities.
    EXPECT_EQ(frequency.rows[1].at("percentage"), "14.285714285714286");

    // The ten most frequent of twelve values, NULL (the most frequent) left out.
    const Table top = run(10, {}, "SELECT CASE WHEN i < 30 THEN NULL ELSE (i % 12)::VARCHAR END AS k FROM range(90) t(i)");
    ASSERT_EQ(top.rows.size(), 10u);
    // Rows 30 to 89 spread 60 values over twelve keys, 5 each, and 5 of 90 rows are 5.56 percent.
    // All keys are tied, so only the count is checked and not which key comes first.
    EXPECT_EQ(top.rows[0].at("count"), "5");
    EXPECT_EQ(top.rows[0].at("percentage"), "5.555555555555555");

    EXPECT_EQ(byColumn(run(11)).at("city").at("n_distinct"), "2");
    const auto imbalance = byColumn(run(12)).at("city");
    EXPECT_EQ(imbalance.at("most_frequent_value"), "Paris");
    // Paris is 3 of the 4 cities that are not NULL.
    EXPECT_EQ(imbalance.at("imbalance_score"), "0.75");
    const auto length = byColumn(run(13)).at("city");
    EXPECT_EQ(length.at("min_length"), "4");
    // Three times 5 letters and once 4 make 19, divided by the 4 cities that are not NULL.
    EXPECT_EQ(length.at("mean_length"), "4.75");

    const auto balance = byColumn(run(14)).at("flag");
    EXPECT_EQ(balance.at("true_count"), "3");
    EXPECT_EQ(balance.at("false_count"), "1");
    EXPECT_EQ(balance.at("null_count"), "3");

    const auto range = byColumn(run(15)).at("day");
    EXPECT_EQ(range.at("min_value"), "2024-01-01");
    EXPECT_EQ(range.at("max_value"), "2024-01-10");
    EXPECT_EQ(range.at("range_days"), "9.0");
    // In order the dates are the 1st, 3rd, 4th and 10th, so the gaps are 2, 1 and 6 days with a
    // mean of 3. The NULL dates make no gap.
    const auto gaps = byColumn(run(16)).at("day");
    EXPECT_EQ(gaps.at("min_gap_days"), "1.0");
    EXPECT_EQ(gaps.at("max_gap_days"), "6.0");
    EXPECT_EQ(gaps.at("mean_gap_days"), "3.0");

    const auto unique = byColumn(run(18)).at("n");
    EXPECT_EQ(unique.at("n_distinct"), "5");
    // Six values are not NULL and five of them are distinct, which leaves one duplicate. The NULL
    // counts neither as a value nor as a duplicate.
    EXPECT_EQ(unique.at("duplicate_count"), "1");
}

TEST_F(ProfileCases, ChosenColumnsInTheirOrderAndRefusals)
{
    // In the frame n comes before flag; the answer has to follow the order of the request.
    const Table missing = run(1, {"flag", "n"});
    ASSERT_EQ(missing.rows.size(), 2u);
    EXPECT_EQ(missing.rows[0].at("column_name"), "flag");
    EXPECT_EQ(missing.rows[1].at("column_name"), "n");

    // Returns the error code alone, for calls that must fail; the helper of the fixture expects a
    // result.
    const auto attempt = [&](uint8_t kind, std::vector<std::string> columns) {
        CProfileCase profileCase;
        profileCase.type = kind;
        profileCase.name = "Numeric Zeros";
        profileCase.columns = std::move(columns);
        return GetOutcomeError(engine.executeProfileCase(rowsFrame(people), profileCase, credentials)).code;
    };
    // Three different refusals: a column that is not there, a column that is there but holds text,
    // and a kind that does not exist. Kinds are numbered from 0, so their count is the first
    // number that names none.
    EXPECT_EQ(attempt(7, {"nope"}), "error.query.column_not_found");
    EXPECT_EQ(attempt(7, {"city"}), "error.type.unsupported_column");
    EXPECT_EQ(attempt(profileCaseKindCount, {}), "error.query.invalid_argument");
}

TEST_F(ProfileCases, ColumnNamesThatNeedQuotingAreProfiledAsTheyAre)
{
    // A doubled quote inside a quoted SQL name stands for one, so the first column is called a"b.
    // The other two must also come back as plain names, braces included.
    const auto missing = byColumn(run(1, {}, "SELECT NULL::INTEGER AS \"a\"\"b\", 1 AS \"vorn_total\", 2 AS \"{c}\""));
    EXPECT_EQ(missing.at("a\"b").at("null_count"), "1");
    EXPECT_EQ(missing.at("vorn_total").at("null_count"), "0");
    EXPECT_EQ(missing.at("{c}").at("total_rows"), "1");
}

TEST_F(ProfileCases, ACancelReachesTheCallRunningOrStillOnItsWay)
{
    CProfileCase zeros;
    zeros.type = static_cast<uint8_t>(ProfileCaseKind::numericZeros);
    zeros.name = "Numeric Zeros";
    // Running: a scan far longer than the test.
    const CFlowDataFrame slow = rowsFrame("SELECT a.i * b.i AS n FROM range(200000) a(i), range(200000) b(i)", {},
        "C1C1C1C1-0000-4000-8000-000000000001");
    const auto running = cvorn::testing::cancelledWhileRunning<COutcome<std::shared_ptr<CMaterializedFrame>>>(
        engine, slow.id(), [&] { return engine.executeProfileCase(slow, zeros, credentials); });
    EXPECT_EQ(GetOutcomeError(running).code, "error.task.cancelled");
    // A cancelled call must not stay behind among the active tasks.
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);

    // On its way: cancelled before it reached the engine, it answers as
    // cancelled rather than with its rows.
    const CFlowDataFrame quick = rowsFrame(people, {}, "C1C1C1C1-0000-4000-8000-000000000002");
    // No call with this id is running yet. The engine has to remember the cancel, and the first
    // call to arrive uses it up.
    engine.CancelCall(quick.id());
    EXPECT_EQ(GetOutcomeError(engine.executeProfileCase(quick, zeros, credentials)).code, "error.task.cancelled");
    // Only that one call: the next under the same id runs.
    EXPECT_TRUE(engine.executeProfileCase(quick, zeros, credentials).isSuccess());
}
