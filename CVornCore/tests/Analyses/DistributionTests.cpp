/*
 * Checks the engine's numeric bins, column statistics, percentiles and calendar buckets against
 * values worked out by hand. Each test builds a frame from generated rows, sends one or more
 * requests and compares plain bins or text and count pairs read from the result columns. NULLs,
 * non-finite values, filter steps and the engine's time zone are varied because each changes which
 * rows count or where a bucket starts. Refused requests are compared by error code.
 */
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Records/CFilterTransform.h"

#include "AnalysisTestSupport.h"

#include <cmath>

using namespace cvorn;
using cvorn::testing::rowsFrame;
using cvorn::testing::valueOrFail;

namespace {

class Distributions : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so a time zone set in one does not reach the
    // next.
    CPreviewEngine engine{"", ""};
    CExternalCredentials credentials;

    struct Bin {
        double start;
        double end;
        int64_t count;
        // Exact comparison of doubles; the edges expected below, such as 25.75, are exact in
        // binary.
        friend bool operator==(const Bin&, const Bin&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Bin& bin)
        {
            return out << "[" << bin.start << ", " << bin.end << "): " << bin.count;
        }
    };

    // Joins three parallel columns by index. The length is taken from the starts alone, so the
    // ends and counts must have as many cells.
    static std::vector<Bin> binsOf(const CBinnedDistributionColumn& column)
    {
        std::vector<Bin> bins;
        for (size_t i = 0; i < column.binStarts->cells.size(); ++i)
            bins.push_back({getDouble(column.binStarts->cells[i]), getDouble(column.binEnds->cells[i]),
                getBigInt(column.binCounts->cells[i])});
        return bins;
    }

    std::vector<std::pair<std::string, int64_t>> buckets(const CFlowDataFrame& frame, const std::string& column,
        int32_t granularity)
    {
        const auto result = valueOrFail(engine.getTimeBucketedDistribution(frame, column, granularity, credentials));
        std::vector<std::pair<std::string, int64_t>> out;
        // A null result, which valueOrFail also returns after an error, becomes an empty list
        // instead of being dereferenced.
        if (!result)
            return out;
        // Bucket starts are instants whatever the source column holds, DATE and zone-less
        // TIMESTAMP included.
        EXPECT_EQ(result->values->type, CCastableType(CCastableTypeId::TIMESTAMP_TZ));
        for (size_t i = 0; i < result->values->cells.size(); ++i)
            out.emplace_back(getCoercedString(result->values->cells[i]), getBigInt(result->counts->cells[i]));
        return out;
    }
};

} // namespace

TEST_F(Distributions, StatisticsAndEqualBinsOverEveryRow)
{
    // 1…100 and two NULLs: mean 50.5, quartiles 25.75 / 50.5 / 75.25.
    const CFlowDataFrame frame
        = rowsFrame("SELECT CASE WHEN i <= 100 THEN i::DOUBLE END AS \"Unit \"\"price\"\"\" FROM range(1, 103) t(i)");
    // The name is passed raw, with single quotation marks; only the SQL above doubles them.
    const auto column = valueOrFail(engine.getBinnedDistributionWithBinCount(frame, "Unit \"price\"", 4, credentials));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->columnName, "Unit \"price\"");
    EXPECT_EQ(column->minValue, 1);
    EXPECT_EQ(column->maxValue, 100);
    EXPECT_DOUBLE_EQ(column->meanValue, 50.5);
    // The sample deviation, dividing by 99 and not 100: the square root of 83325 / 99.
    EXPECT_NEAR(column->stddev, 29.011491975882016, 1e-12);
    EXPECT_EQ(column->nullsCount, 2);
    // Interpolated between neighbours: 1 + 0.25 × 99.
    EXPECT_DOUBLE_EQ(column->percentile25, 25.75);
    EXPECT_DOUBLE_EQ(column->median, 50.5);
    EXPECT_DOUBLE_EQ(column->percentile75, 75.25);
    // Each bin is (100 - 1) / 4 = 24.75 wide. A bin excludes its end except the last, which takes
    // in the maximum, 100; without that it would hold 24.
    EXPECT_EQ(binsOf(*column),
        (std::vector<Bin>{{1, 25.75, 25}, {25.75, 50.5, 25}, {50.5, 75.25, 25}, {75.25, 100, 25}}));
}

TEST_F(Distributions, TheEnginesOwnBinsOfAnIntegerColumnHaveWholeEdges)
{
    // A range of few whole numbers: one bin per value, however many rows
    // (0…19 over 1,000 rows; Sturges alone would give bins 2 wide).
    const auto few = valueOrFail(engine.getBinnedDistribution(
        rowsFrame("SELECT (i % 20)::INTEGER AS n FROM range(1000) t(i)"), "n", credentials));
    // 1,000 rows over 20 values make 50 per bin, and the last bin ends at 20, one past the largest
    // value.
    std::vector<Bin> perValue;
    for (int value = 0; value < 20; ++value)
        perValue.push_back({double(value), double(value + 1), 50});
    EXPECT_EQ(binsOf(*few), perValue);

    // 1…200 once each: more whole numbers than bins; Sturges gives 9 bins,
    // so bins of width 23 from 1, whole edges all.
    const auto many = valueOrFail(
        engine.getBinnedDistribution(rowsFrame("SELECT i::INTEGER AS n FROM range(1, 201) t(i)"), "n", credentials));
    const std::vector<Bin> bins = binsOf(*many);
    ASSERT_EQ(bins.size(), 9u);
    for (const Bin& bin : bins) {
        // The span of 199 over 9 bins is about 22.1, rounded up to 23, so the bins together cover
        // 207 and reach past 200.
        EXPECT_DOUBLE_EQ(bin.end - bin.start, 23);
        EXPECT_DOUBLE_EQ(bin.start, std::floor(bin.start));
    }
}

TEST_F(Distributions, SingleValueEmptyAndNonFiniteColumns)
{
    // Without a range to divide, the result is one bin of zero width that holds all four rows, not
    // a division by zero.
    const auto single = valueOrFail(
        engine.getBinnedDistribution(rowsFrame("SELECT 7.5::DOUBLE AS x FROM range(4)"), "x", credentials));
    EXPECT_EQ(binsOf(*single), (std::vector<Bin>{{7.5, 7.5, 4}}));
    EXPECT_EQ(single->stddev, 0);

    // A column of NULLs is a success without bins. Its statistics are NaN, which equals nothing,
    // itself included, hence isnan below.
    const auto empty = valueOrFail(engine.getBinnedDistributionWithBinCount(
        rowsFrame("SELECT NULL::DOUBLE AS x FROM range(3)"), "x", 10, credentials));
    EXPECT_TRUE(binsOf(*empty).empty());
    EXPECT_EQ(empty->nullsCount, 3);
    EXPECT_TRUE(std::isnan(empty->minValue));
    EXPECT_TRUE(std::isnan(empty->median));

    // NaN and infinity are counted apart and kept out of the range; otherwise the maximum would be
    // infinite and no width could be computed. What remains runs from 1 to 3 in two bins, with 3
    // in the closed last one.
    const auto odd = valueOrFail(engine.getBinnedDistributionWithBinCount(
        rowsFrame("SELECT unnest([1.0, 'nan'::DOUBLE, 'inf'::DOUBLE, 3.0, NULL]) AS x"), "x", 2, credentials));
    EXPECT_EQ(odd->nonFiniteCount, 2);
    EXPECT_EQ(odd->nullsCount, 1);
    EXPECT_EQ(binsOf(*odd), (std::vector<Bin>{{1, 2, 1}, {2, 3, 1}}));
}

TEST_F(Distributions, AFrameWithStepsIsBinnedAfterItsSteps)
{
    // The filter leaves 5 to 9, so the width is (9 - 5) / 2 = 2: 5 and 6 fall in the first bin, 7,
    // 8 and 9 in the second. Binning before the filter would start at 0.
    const CFlowDataFrame frame = rowsFrame("SELECT i AS n FROM range(10) t(i)",
        {CAnyTransform(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(int64_t(5))}}}))});
    const auto column = valueOrFail(engine.getBinnedDistributionWithBinCount(frame, "n", 2, credentials));
    EXPECT_EQ(binsOf(*column), (std::vector<Bin>{{5, 7, 2}, {7, 9, 3}}));
}

TEST_F(Distributions, PercentilesInterpolateOverTheFiniteValuesAfterTheSteps)
{
    // 0…100, an infinity and a NULL; the filter keeps n ≥ 1 (the infinity too).
    const CFlowDataFrame frame = rowsFrame(
        "SELECT CASE WHEN i <= 100 THEN i::DOUBLE WHEN i = 101 THEN 'inf'::DOUBLE END AS n FROM range(0, 103) t(i)",
        {CAnyTransform(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(1.0)}}}))});
    // The fractions are deliberately unsorted: results come back in the order asked, not by size.
    const auto values = valueOrFail(engine.getPercentiles(frame, "n", {0.99, 0.5, 0, 1}, credentials));
    ASSERT_EQ(values.size(), 4u);
    // As DuckDB's quantile_cont over 1…100: 1 + 0.99 × 99.
    EXPECT_DOUBLE_EQ(*values[0], 99.01);
    EXPECT_DOUBLE_EQ(*values[1], 50.5);
    // Fraction 0 is the minimum after the filter, so 1 and not 0.
    EXPECT_DOUBLE_EQ(*values[2], 1);
    // The infinity passes the filter but is not the maximum.
    EXPECT_DOUBLE_EQ(*values[3], 100);

    // A numeric column without finite values is no error: the request succeeds with an empty entry
    // for the fraction.
    const auto none = valueOrFail(engine.getPercentiles(rowsFrame("SELECT NULL::DOUBLE AS n"), "n", {0.5}, credentials));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0]) << "no finite value, no percentile";
    // NaN is neither below 0 nor above 1, so a check of those two comparisons alone would let it
    // through.
    for (const double refused : {-0.1, 1.5, std::nan("")}) {
        const auto outcome = engine.getPercentiles(frame, "n", {refused}, credentials);
        ASSERT_FALSE(outcome.isSuccess()) << refused;
        EXPECT_EQ(GetOutcomeError(outcome).code, "error.query.invalid_argument");
    }
    // Unlike the empty column above, a column of the wrong type fails the whole request.
    const auto text = engine.getPercentiles(rowsFrame("SELECT 'x' AS label"), "label", {0.5}, credentials);
    ASSERT_FALSE(text.isSuccess());
    EXPECT_EQ(GetOutcomeError(text).code, "error.type.unsupported_column");
}

// One refused request and its expected error. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits or underscores.
struct RefusedRequest {
    std::string name;
    std::string column;
    int32_t binCount;
    std::string code;
};

// Adds the parameter to the fixture, so the cases share its engine and credentials members.
class RefusedBins : public Distributions, public ::testing::WithParamInterface<RefusedRequest> { };

TEST_P(RefusedBins, FailWithATypedError)
{
    const CFlowDataFrame frame = rowsFrame("SELECT 1 AS n, 'x' AS label");
    const auto outcome = engine.getBinnedDistributionWithBinCount(frame, GetParam().column, GetParam().binCount, credentials);
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(GetOutcomeError(outcome).code, GetParam().code);
}

// Each case has a single fault: the column cases ask for a valid 10 bins, and the bin count cases
// use the numeric column n.
INSTANTIATE_TEST_SUITE_P(Bins, RefusedBins,
    ::testing::Values(RefusedRequest{"MissingColumn", "nope", 10, "error.query.column_not_found"},
        RefusedRequest{"TextColumn", "label", 10, "error.type.unsupported_column"},
        RefusedRequest{"NoBins", "n", 0, "error.query.invalid_argument"},
        RefusedRequest{"TooManyBins", "n", 100001, "error.query.invalid_argument"}),
    [](const ::testing::TestParamInfo<RefusedRequest>& test) { return test.param.name; });

// Timestamps around the turn of 2023/2024 and of the first quarter.
const std::string stamps = "SELECT unnest(['2023-12-31 23:30:00', '2024-01-01 00:10:00', '2024-01-31 23:59:59', "
                           "'2024-02-01 00:00:00', '2024-03-31 12:00:00', '2024-04-01 00:00:00', NULL])::TIMESTAMP AS t";

TEST_F(Distributions, TimeBucketsFollowTheCalendar)
{
    // Under UTC a bucket's start reads the same as the wall clock of the rows.
    engine.SetTimeZone("UTC");
    const CFlowDataFrame frame = rowsFrame(stamps);
    // The NULL is a bucket of its own, after the dates.
    EXPECT_EQ(buckets(frame, "t", 0),
        (std::vector<std::pair<std::string, int64_t>>{
            {"2023-01-01 00:00:00", 1}, {"2024-01-01 00:00:00", 5}, {"NULL", 1}}));
    // Noon on 31 March still belongs to the first quarter, while midnight of 1 April opens the
    // second.
    EXPECT_EQ(buckets(frame, "t", 1),
        (std::vector<std::pair<std::string, int64_t>>{
            {"2023-10-01 00:00:00", 1}, {"2024-01-01 00:00:00", 4}, {"2024-04-01 00:00:00", 1}, {"NULL", 1}}));
    EXPECT_EQ(buckets(frame, "t", 2),
        (std::vector<std::pair<std::string, int64_t>>{{"2023-12-01 00:00:00", 1}, {"2024-01-01 00:00:00", 2},
            {"2024-02-01 00:00:00", 1}, {"2024-03-01 00:00:00", 1}, {"2024-04-01 00:00:00", 1}, {"NULL", 1}}));
    // Buckets come in time order, so the first holds the earliest stamp, 23:30, cut to its hour.
    EXPECT_EQ(buckets(frame, "t", 4).front(), (std::pair<std::string, int64_t>{"2023-12-31 23:00:00", 1}));
    // 2024 is a leap year: the days are 29 February, 1 March and 2 March, one bucket each.
    EXPECT_EQ(buckets(rowsFrame("SELECT DATE '2024-02-29' + i::INTEGER AS d FROM range(3) t(i)"), "d", 3).size(), 3u);
}

TEST_F(Distributions, ZoneLessTimesAreBucketedOnTheirWallClockAndInstantsInTheEnginesZone)
{
    // A zone-less value keeps its wall clock: midnight of 1 January starts
    // the bucket, wherever the engine is; the bucket's start is that
    // midnight in the engine's zone.
    engine.SetTimeZone("America/New_York");
    // Midnight in New York is 05:00 UTC in January, and the result is read as UTC text.
    EXPECT_EQ(buckets(rowsFrame("SELECT TIMESTAMP '2024-01-01 00:30:00' AS t"), "t", 0),
        (std::vector<std::pair<std::string, int64_t>>{{"2024-01-01 05:00:00", 1}}));

    // The same instant, 2024-01-01 03:00 UTC, is still 2023 in New York and
    // already 2024 in Tokyo.
    const CFlowDataFrame instant = rowsFrame("SELECT TIMESTAMPTZ '2024-01-01 03:00:00+00' AS t");
    // Locally 22:00 on 31 December, so the bucket is December, which starts at 05:00 UTC on the
    // 1st.
    EXPECT_EQ(buckets(instant, "t", 2), (std::vector<std::pair<std::string, int64_t>>{{"2023-12-01 05:00:00", 1}}));
    // The zone applies to the next request on the same frame: noon on 1 January in Tokyo, whose
    // month began at 15:00 UTC the day before.
    engine.SetTimeZone("Asia/Tokyo");
    EXPECT_EQ(buckets(instant, "t", 2), (std::vector<std::pair<std::string, int64_t>>{{"2023-12-31 15:00:00", 1}}));
}

TEST_F(Distributions, TimeBucketsRefuseOtherColumnsSizesAndZones)
{
    const CFlowDataFrame frame = rowsFrame("SELECT TIMESTAMP '2024-01-01' AS t, 3 AS n");
    EXPECT_EQ(GetOutcomeError(engine.getTimeBucketedDistribution(frame, "n", 2, credentials)).code,
        "error.type.unsupported_column");
    // One above 4, the largest granularity used in these tests.
    EXPECT_EQ(GetOutcomeError(engine.getTimeBucketedDistribution(frame, "t", 5, credentials)).code,
        "error.query.invalid_argument");
    // Set last because the zone stays on the engine and would affect the requests above. The
    // request below is otherwise valid, so only the unknown zone can cause its error.
    engine.SetTimeZone("Mars/Olympus_Mons");
    EXPECT_EQ(GetOutcomeError(engine.getTimeBucketedDistribution(frame, "t", 2, credentials)).code,
        "error.query.invalid_argument");
}
