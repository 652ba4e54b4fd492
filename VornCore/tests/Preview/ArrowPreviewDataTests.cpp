/*
 * Runs SQL in the engine and checks how ArrowPreviewData presents the resulting Arrow stream as
 * text, numbers and times, with cells addressed by column first and row second. Batches are pulled
 * from the stream on demand and then kept, so the tests watch batches() and consumedRows() to see
 * how far reading has gone. The number of rows presented is bounded by a limit and comes from the
 * caller, from the stream's own count or, where neither is given, from reading the stream to its
 * end.
 */
#include "VornCore/Preview/ArrowPreviewData.h"

#include "CVornCore/Preview/CPreviewEngine.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Runs the SQL in one engine shared by all calls, which is static so that it stays alive while the
// tests read the streams. EXPECT is used because GoogleTest's ASSERT macros can return only from
// void functions.
std::shared_ptr<ArrowStreamResult> streamOf(const std::string& sql)
{
    static cvorn::CPreviewEngine engine("", "");
    auto outcome = engine.previewQueryAsArrow({"", sql, {}}, 0, 1000000);
    EXPECT_TRUE(outcome.isSuccess()) << cvorn::GetOutcomeError(outcome).message;
    return std::make_shared<ArrowStreamResult>(outcome.getValue());
}

// The same rows in a stream that does not say how many it holds.
std::shared_ptr<ArrowStreamResult> untoldStreamOf(const std::string& sql)
{
    const std::shared_ptr<ArrowStreamResult> told = streamOf(sql);
    ArrowArrayStream* inner = told->streamPointer();
    // Moves the C stream by the Arrow convention: copy the struct, then clear release in the
    // source, so that just one of the two frees the data. The struct has no field for a row count,
    // so the count known to the first handle does not travel along.
    ArrowArrayStream bare = *inner;
    inner->release = nullptr; // taken over
    return std::make_shared<ArrowStreamResult>(cvorn::CArrowStreamResultHandle(cvorn::CreateArrowStreamResult(&bare)));
}

struct CellCase {
    const char* name;
    const char* sql; // one row, one column
    // No text stands for a NULL cell: the test expects isNull exactly when this is empty.
    std::optional<std::string> text;
    std::optional<double> number;
    // Milliseconds since 1970 in UTC. Cells with a time have no number, and the other way round.
    std::optional<double> time;
    CastableTypeId type;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of CellCase; otherwise a failure would show the raw bytes of the struct.
void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrowPreviewCells : public ::testing::TestWithParam<CellCase> { };

} // namespace

TEST_P(ArrowPreviewCells, ReadsTheCellAsTextNumberAndTime)
{
    const CellCase& c = GetParam();
    ArrowPreviewData data(streamOf(c.sql), 1, 10);
    // Asserted, since front() on an empty list of types would be undefined.
    ASSERT_EQ(data.columnCount(), 1);
    EXPECT_EQ(data.columnTypes().front().id, c.type);
    EXPECT_EQ(data.stringValue(0, 0), c.text);
    EXPECT_EQ(data.numericValue(0, 0), c.number);
    EXPECT_EQ(data.temporalValue(0, 0), c.time);
    EXPECT_EQ(data.isNull(0, 0), !c.text.has_value());
}

// Whole floating-point values keep a ".0", which sets them apart from integers. Times can be
// checked by hand: 2024-01-02 01:02:05.41 is 1704067200000 for the first of January plus 86400000
// for a day plus 3725410, which is 1704157325410. The lambda at the end turns each case's name
// into its test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ArrowPreviewCells,
    ::testing::Values(
        CellCase{"wholeDouble", "SELECT 42.0::DOUBLE AS v", "42.0", 42.0, std::nullopt, CastableTypeId::Double},
        CellCase{"fractionDouble", "SELECT 0.1::DOUBLE AS v", "0.1", 0.1, std::nullopt, CastableTypeId::Double},
        CellCase{"inexactDouble", "SELECT 8.14::DOUBLE AS v", "8.14", 8.14, std::nullopt, CastableTypeId::Double},
        CellCase{"smallDouble", "SELECT 0.000012::DOUBLE AS v", "1.2e-05", 0.000012, std::nullopt, CastableTypeId::Double},
        CellCase{"hugeDouble", "SELECT 1e18::DOUBLE AS v", "1e+18", 1e18, std::nullopt, CastableTypeId::Double},
        CellCase{"wholeFloat", "SELECT 3.0::FLOAT AS v", "3.0", 3.0, std::nullopt, CastableTypeId::Float},
        CellCase{"bigFloat", "SELECT 1e7::FLOAT AS v", "10000000.0", 1e7, std::nullopt, CastableTypeId::Float},
        CellCase{"integer", "SELECT -7::INTEGER AS v", "-7", -7.0, std::nullopt, CastableTypeId::Integer},
        CellCase{"boolean", "SELECT true AS v", "true", std::nullopt, std::nullopt, CastableTypeId::Bool},
        CellCase{"text", "SELECT 'a b' AS v", "a b", std::nullopt, std::nullopt, CastableTypeId::String},
        CellCase{"date", "SELECT DATE '2024-01-01' AS v", "2024-01-01", std::nullopt, 1704067200000.0, CastableTypeId::Date},
        CellCase{"timestampUtc", "SELECT TIMESTAMP '2024-01-01 00:00:00' AS v", "2024-01-01 00:00:00", std::nullopt,
            1704067200000.0, CastableTypeId::Timestamp},
        // Instants that differ read differently: the fraction shows (its
        // trailing zeros dropped) and so does the era.
        CellCase{"timestampFraction", "SELECT TIMESTAMP '2024-01-02 01:02:05.41' AS v", "2024-01-02 01:02:05.41",
            std::nullopt, 1704157325410.0, CastableTypeId::Timestamp},
        CellCase{"timestampNanoseconds", "SELECT TIMESTAMP_NS '2024-01-02 01:02:05.000000001' AS v",
            "2024-01-02 01:02:05.000000001", std::nullopt, 1704157325000.000001, CastableTypeId::TimestampNS},
        CellCase{"timestampBeforeChrist", "SELECT TIMESTAMP '0044-03-15 (BC) 12:00:00.5' AS v",
            "0044-03-15 (BC) 12:00:00.5", std::nullopt, -63517780799500.0, CastableTypeId::Timestamp},
        CellCase{"dateBeforeChrist", "SELECT DATE '0044-03-15 (BC)' AS v", "0044-03-15 (BC)", std::nullopt,
            -735160.0 * 86400000.0, CastableTypeId::Date},
        CellCase{"null", "SELECT NULL::INTEGER AS v", std::nullopt, std::nullopt, std::nullopt, CastableTypeId::Integer}),
    [](const ::testing::TestParamInfo<CellCase>& param) { return std::string(param.param.name); });

TEST(ArrowPreviewData, ReadsBatchesOnlyAsFarAsTheRowAskedFor)
{
    // The stream holds 10000 rows and the limit of 50000 lies above that, so the limit plays no
    // part in this test.
    ArrowPreviewData data(streamOf("SELECT range AS n FROM range(10000)"), 10000, 50000);
    EXPECT_TRUE(data.batches().empty()) << "nothing is read at construction";
    EXPECT_EQ(data.stringValue(0, 10), "10");
    ASSERT_EQ(data.batches().size(), 1u);
    const int64_t firstBatch = data.consumedRows();
    // If one batch held all the rows, the checks on later batches below would prove nothing.
    ASSERT_LT(firstBatch, 10000);

    // Asking for the last row pulls in the remaining batches, since a stream can only be read
    // forward.
    EXPECT_EQ(data.stringValue(0, 9999), "9999");
    EXPECT_EQ(data.consumedRows(), 10000);
    EXPECT_EQ(data.batchRowOffsets().front(), 0);
    EXPECT_TRUE(std::is_sorted(data.batchRowOffsets().begin(), data.batchRowOffsets().end()));
    const size_t batches = data.batches().size();
    // Offsets start at 0, so the row numbered by the first batch's length is the first one in the
    // second batch. Choosing the batch with a comparison off by one would fail here.
    EXPECT_EQ(data.stringValue(0, firstBatch), std::to_string(firstBatch)) << "the first row of the second batch";
    EXPECT_EQ(data.batches().size(), batches) << "rows already read need no batch";
}

TEST(ArrowPreviewData, PresentsAtMostTheLimitAndNothingOutside)
{
    // The stream tells 5000 rows and the limit is 1000; the smaller number is what the preview
    // offers.
    ArrowPreviewData data(streamOf("SELECT range AS n FROM range(5000)"), 5000, 1000);
    EXPECT_EQ(data.nRows(), 1000);
    EXPECT_EQ(data.stringValue(0, 999), "999");
    EXPECT_EQ(data.stringValue(0, 1000), std::nullopt) << "past the limit, though the stream has it";
    EXPECT_EQ(data.stringValue(0, -1), std::nullopt);
    EXPECT_EQ(data.stringValue(1, 0), std::nullopt);
    // A cell outside the table counts as null, so isNull alone does not tell a NULL from a column
    // that does not exist.
    EXPECT_TRUE(data.isNull(1, 0));
}

TEST(ArrowPreviewData, WithoutACountPresentsTheRowsTheStreamHolds)
{
    // The rows presented are the smaller of the rows held and the limit: 5000 of 5000, 1000 of
    // 5000, and 0 of 0.
    const struct {
        const char* what;
        int64_t rows;
        int64_t limit;
        int64_t presented;
    } cases[] = {
        {"fewer rows than the limit", 5000, 50000, 5000},
        {"more rows than the limit", 5000, 1000, 1000},
        {"no rows", 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sql = "SELECT range AS n FROM range(" + std::to_string(c.rows) + ")";
        const auto stream = streamOf(sql);
        EXPECT_EQ(stream->rowCount(), std::optional<int64_t>(c.rows)) << "the engine's stream tells its rows";
        // Without a count argument the preview takes the one told by the stream, which is why no
        // batch has to be read.
        ArrowPreviewData data(stream, c.limit);
        EXPECT_EQ(data.nRows(), c.presented);
        EXPECT_TRUE(data.batches().empty()) << "and nothing is read to know it";

        // A stream that does not tell is read to its end first.
        const auto untold = untoldStreamOf(sql);
        EXPECT_EQ(untold->rowCount(), std::nullopt);
        ArrowPreviewData read(untold, c.limit);
        EXPECT_EQ(read.nRows(), c.presented);
        EXPECT_TRUE(read.streamExhausted());
        // An empty result has no last row; the index would be -1.
        if (c.presented > 0) {
            EXPECT_EQ(read.stringValue(0, c.presented - 1), std::to_string(c.presented - 1));
        }
    }
}

TEST(ArrowPreviewData, BulkNumbersFollowTheValidityBitmap)
{
    // Column n is NULL in the odd rows, and d is one day after the epoch, which is 86400000
    // milliseconds.
    ArrowPreviewData data(streamOf("SELECT CASE WHEN range % 2 = 0 THEN range END AS n, DATE '1970-01-02' AS d FROM range(4)"), 4, 10);
    // The loop below walks the batches already read, and before this call there are none.
    data.loadAllBatches();
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<double>> days;
    for (const auto& batch : data.batches()) {
        // Values are appended, so calling this batch by batch in order builds up the whole column.
        // NULL rows add an empty entry, which keeps positions equal to row numbers.
        ASSERT_TRUE(data.appendNumericValues(*batch, 0, numbers));
        ASSERT_TRUE(data.appendNumericValues(*batch, 1, days));
        // A missing column is refused and must add nothing: the comparison of numbers after the
        // loop would notice extra entries.
        EXPECT_FALSE(data.appendNumericValues(*batch, 2, numbers));
    }
    EXPECT_EQ(numbers, (std::vector<std::optional<double>>{0.0, std::nullopt, 2.0, std::nullopt}));
    // In bulk, dates come out as numbers in milliseconds, although numericValue gives nothing for
    // a single date cell.
    EXPECT_EQ(days, (std::vector<std::optional<double>>(4, 86400000.0)));
}

TEST(ArrowPreviewData, FormatsMapToColumnTypes)
{
    // The zone after the colon does not affect the type. Structs and month intervals have no
    // castable type and give Invalid, while tdm falls back to String.
    const std::pair<const char*, CastableTypeId> cases[] = {{"tsu:UTC", CastableTypeId::Timestamp},
        {"tsn:", CastableTypeId::TimestampNS}, {"ttu", CastableTypeId::Time}, {"d:18,3", CastableTypeId::Decimal},
        {"+w:3", CastableTypeId::Array}, {"tiM", CastableTypeId::Invalid}, {"+s", CastableTypeId::Invalid},
        {"tdm", CastableTypeId::String}, {"+l", CastableTypeId::List}};
    for (const auto& [format, id] : cases)
        EXPECT_EQ(ArrowPreviewData::castableType(format).id, id) << format;
}

// Elements of nested values are written with the rules of a column of their
// type, at every depth, NULL only where the data holds one.
TEST(ArrowPreviewData, NestedValuesWriteTheirElementsAsTheirColumnsWould)
{
    // Pairs of SQL and expected text. Struct keys are quoted and map keys are not; timestamps and
    // times inside a nested value are quoted, while dates and plain texts stand bare. An empty
    // list stays [] and is not mistaken for NULL.
    const std::pair<const char*, const char*> cases[] = {
        {"[[1, 2], [3], NULL, []]", "[[1, 2], [3], NULL, []]"},
        {"MAP {'k': MAP {'x': 1, 'y': NULL}}", "{k={x=1, y=NULL}}"},
        {"{'phone': ['a', 'b'], 'home': {'city': 'Bern'}}", "{'phone': [a, b], 'home': {'city': Bern}}"},
        {"[{'a': [DATE '2024-01-02']}]", "[{'a': [2024-01-02]}]"},
        {"[TIMESTAMP '2024-01-01 00:00:01.5', TIMESTAMP '0044-03-15 (BC) 12:00:00', NULL]",
            "['2024-01-01 00:00:01.5', '0044-03-15 (BC) 12:00:00', NULL]"},
        {"[1.50::DECIMAL(5,2), -0.05]", "[1.50, -0.05]"},
        {"[TIME '01:02:03.5']", "['01:02:03.5']"},
        {"[INTERVAL 1 DAY]", "[1 day]"},
        {"['\\xAA'::BLOB]", "[\\xAA]"},
        {"{'n': 1.5::DOUBLE, 'b': true}", "{'n': 1.5, 'b': true}"},
        {"[MAP {'m': [1]}]", "[{m=[1]}]"},
        {"array_value([1, 2], [3, 4])", "[[1, 2], [3, 4]]"},
    };
    for (const auto& [sql, text] : cases) {
        SCOPED_TRACE(sql);
        ArrowPreviewData preview(streamOf(std::string("SELECT ") + sql + " AS v"), 1, 10);
        EXPECT_EQ(preview.stringValue(0, 0), text);
    }
}

TEST(ArrowPreviewData, InfiniteDatesAndTimestampsShowAsInfinity)
{
    // Rows 0 and 1 hold the two infinities in four date and timestamp types, and row 2 holds
    // ordinary values to show that those are not caught by the same rule.
    ArrowPreviewData preview(streamOf(R"(
        SELECT * FROM (VALUES
            (TIMESTAMP 'infinity', DATE 'infinity', TIMESTAMPTZ 'infinity', 'infinity'::TIMESTAMP_MS),
            (TIMESTAMP '-infinity', DATE '-infinity', TIMESTAMPTZ '-infinity', '-infinity'::TIMESTAMP_MS),
            (TIMESTAMP '2024-03-01 12:00:00', DATE '2024-03-01', TIMESTAMPTZ '2024-03-01 12:00:00+00', '2024-03-01 12:00:00'::TIMESTAMP_MS)
        ) AS t(moment, day, zoned, millis))"),
        3, 1000000);
    for (int64_t column = 0; column < 4; ++column) {
        EXPECT_EQ(preview.stringValue(column, 0), "infinity") << column;
        EXPECT_EQ(preview.stringValue(column, 1), "-infinity") << column;
    }
    EXPECT_EQ(preview.stringValue(1, 2), "2024-03-01");
    EXPECT_NE(preview.stringValue(0, 2), "infinity");
}
