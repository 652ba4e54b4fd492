/*
 * Runs the engine's column analyses on small generated tables and checks how the results are
 * converted: binned distributions, time buckets, value counts, advisories, profile tables and
 * union suggestions. The first tests need no engine, since they build an engine record by hand or
 * only format dates. The others go through the fixture's engine, which applies a frame's steps
 * before it analyses a column. Expected numbers follow from the literal rows in each query.
 */
#include "VornCore/Preview/Advisory.h"
#include "VornCore/Preview/BinnedDistributionColumn.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/ProfileCase.h"
#include "VornCore/Preview/TimeValueCountsColumn.h"
#include "VornCore/Preview/ValueCountsColumn.h"
#include "VornCore/Sources/UnionColumnMatchSuggestion.h"
#include "VornCore/Transforms/RenameColumnTransform.h"

#include "AnalysisCoreTestSupport.h"

#include <cmath>

using namespace vorn;
using vorn::testing::errorOf;
using vorn::testing::rowsFrame;

namespace {

class EngineAnalyses : public vorn::testing::AnalysisTest { };

// Builds the record the engine would return, with bins one unit wide. Starts without a matching
// count get a null cell, and surplus counts are ignored.
cvorn::CBinnedDistributionColumn binRecord(std::vector<double> starts, std::vector<cvorn::CAnyDBValue> counts)
{
    cvorn::CBinnedDistributionColumn record;
    record.columnName = "x";
    record.binStarts = std::make_shared<cvorn::CMaterializedColumn>();
    record.binEnds = std::make_shared<cvorn::CMaterializedColumn>();
    record.binCounts = std::make_shared<cvorn::CMaterializedColumn>();
    for (size_t i = 0; i < starts.size(); ++i) {
        record.binStarts->cells.emplace_back(starts[i]);
        record.binEnds->cells.emplace_back(starts[i] + 1);
        record.binCounts->cells.push_back(i < counts.size() ? counts[i] : cvorn::CAnyDBValue());
    }
    return record;
}

} // namespace

TEST(BinnedDistributionConversion, SortsBinsKeepingTheirEngineRowsAndReadsAnyIntegerCount)
{
    // The starts are out of order and the counts mix a 32-bit integer, a 64-bit integer, a null
    // and a text, so sorting and reading of counts are tested together.
    const BinnedDistributionColumn column(binRecord({2, 0, 1, 3},
        {cvorn::CAnyDBValue(int32_t(5)), cvorn::CAnyDBValue(int64_t(7)), cvorn::CAnyDBValue(), cvorn::CAnyDBValue("x")}));
    ASSERT_EQ(column.bins.size(), 4u);
    // The first number is the bin's row in the engine's result. The bin from 0 to 1 was row 1
    // there and keeps that number after sorting.
    EXPECT_EQ(column.bins[0], (BinnedDistributionPoint{1, 0, 1, 7}));
    EXPECT_EQ(column.bins[1], (BinnedDistributionPoint{2, 1, 2, std::nullopt}));
    EXPECT_EQ(column.bins[2], (BinnedDistributionPoint{0, 2, 3, 5}));
    // The text count is not an integer and reads as missing, just like the null.
    EXPECT_EQ(column.bins[3].y, std::nullopt);
    EXPECT_EQ(column.maxFreq(), 7);
    // Missing counts add nothing: 5 + 7.
    EXPECT_EQ(column.sumFreq(), 12);
    EXPECT_EQ(column.binWidth(), 1);
    // A bin with an unknown count must not equal a bin with no rows.
    EXPECT_NE((BinnedDistributionPoint{1, 0, 1, std::nullopt}), (BinnedDistributionPoint{1, 0, 1, 0}));
    // 0.0 and -0.0 compare equal but differ in their bits, so the hash has to treat them alike.
    EXPECT_EQ((BinnedDistributionPoint{1, 0.0, 1, 2}).hash(), (BinnedDistributionPoint{1, -0.0, 1, 2}).hash());

    const BinnedDistributionColumn empty(binRecord({}, {}));
    EXPECT_TRUE(empty.bins.empty());
    EXPECT_EQ(empty.maxFreq(), 0);
    EXPECT_EQ(empty.sumFreq(), 0);
    // With no first bin to measure, the width is 0.
    EXPECT_EQ(empty.binWidth(), 0);
    BinnedDistributionColumn skewed = empty;
    skewed.percentile25 = 3;
    skewed.percentile75 = 1;
    // Quartiles in the wrong order give a negative range, 1 - 3, rather than being clamped to 0.
    EXPECT_LT(skewed.iqr(), 0);
}

TEST(TimeBuckets, GranularitiesAndTheirLabels)
{
    EXPECT_EQ(timeBucketGranularityFromRawValue("Year"), TimeBucketGranularity::year);
    EXPECT_EQ(timeBucketGranularityFromRawValue("year"), std::nullopt);
    std::vector<int32_t> numbers;
    for (TimeBucketGranularity granularity : timebucket::allCases)
        numbers.push_back(engineNumber(granularity));
    // These numbers are how a granularity is passed to the engine, so the order of the cases must
    // not shift.
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rawValue(TimeBucketGranularity::quarter), "Quarter");

    const Date november = Date::fromSecondsSince1970(1730764800); // 2024-11-05 00:00 UTC
    const Date january = Date::fromSecondsSince1970(1704067200);  // 2024-01-01 00:00 UTC
    EXPECT_EQ(formatDate(TimeBucketGranularity::quarter, november, "en_US", "UTC"), "Q4 2024");
    EXPECT_EQ(formatDate(TimeBucketGranularity::quarter, january, "en_US", "UTC"), "Q1 2024");
    EXPECT_EQ(formatDate(TimeBucketGranularity::month, november, "en_US", "UTC"), "Nov 2024");
    // The language decides the month's abbreviation; German adds a full stop.
    EXPECT_EQ(formatDate(TimeBucketGranularity::month, november, "de_DE", "UTC"), "Nov. 2024");
    EXPECT_EQ(formatDate(TimeBucketGranularity::day, november, "en_US", "UTC"), "Nov 5, 2024");
    // The same instant is still 2023 in New York.
    EXPECT_EQ(formatDate(TimeBucketGranularity::year, january, "en_US", "UTC"), "2024");
    EXPECT_EQ(formatDate(TimeBucketGranularity::year, january, "en_US", "America/New_York"), "2023");
    // Midnight UTC on 1 January is 19:00 on 31 December in New York, so the quarter moves back
    // along with the year.
    EXPECT_EQ(formatDate(TimeBucketGranularity::quarter, january, "en_US", "America/New_York"), "Q4 2023");
}

TEST_F(EngineAnalyses, TimeDistributionsLabelTheirBucketsInTheSameZone)
{
    // The zone has to be set before the query runs, because the buckets are cut in the engine's
    // zone.
    engine.engine.SetTimeZone("America/New_York");
    // The times lie close to quarter borders on purpose. Read as UTC, 00:30 on 1 January would
    // fall into Q4 2023 in New York, and 00:10 on 1 April into Q1.
    const auto frame = rowsFrame("SELECT unnest(['2024-01-01 00:30:00', NULL, '2024-03-31 23:00:00', NULL, "
                                 "'2024-04-01 00:10:00'])::TIMESTAMP AS \"order time\"");
    const TimeValueCountsColumn column
        = engine.getTimeDistribution(*frame, "order time", TimeBucketGranularity::quarter, credentials);
    EXPECT_EQ(column.name, "order time");
    EXPECT_EQ(column.type, CastableType::TimestampTZ());
    // The dated buckets, then the NULLs' bucket, which has no date.
    ASSERT_EQ(column.values->count(), 3);
    ASSERT_EQ(column.counts->count(), 3);
    std::vector<std::string> labels;
    // Stops before the third bucket, which has no date to take out.
    for (int64_t row = 0; row < 2; ++row)
        labels.push_back(formatDate(TimeBucketGranularity::quarter, std::get<Date>(*(*column.values)[row]), "en_US",
            "America/New_York"));
    EXPECT_EQ(labels, (std::vector<std::string>{"Q1 2024", "Q2 2024"}));
    // January and 31 March share the first quarter.
    EXPECT_EQ((*column.counts)[0], MaterializedCell(int64_t(2)));
    EXPECT_FALSE((*column.values)[2]);
    EXPECT_EQ((*column.counts)[2], MaterializedCell(int64_t(2)));
    // Only the beginning is compared, since the id that follows is not known in advance.
    EXPECT_EQ(column.description().rfind("ValueCountsColumn:\nID: ", 0), 0u);
}

TEST_F(EngineAnalyses, ValueCountsAndDistributionsOfAFrameWithSteps)
{
    // The remainders of 0 to 9 give 0 and 1 three times each, and 2 and 3 twice each.
    const auto frame = rowsFrame("SELECT i % 4 AS n FROM range(10) t(i)", {AnyTransform(RenameColumnTransform("n", "rest"))});
    const ValueCountsColumnPtr counts = engine.getValueCounts(*frame, "rest", credentials, 2);
    EXPECT_EQ(counts->nRows(), 2);
    // Four distinct values exist and the limit is 2, so the result must say that it was cut.
    EXPECT_TRUE(counts->isTruncated());
    EXPECT_EQ(counts->getValueAt(0), (std::pair<bool, OptionalDatabaseValue>{true, AnyDatabaseValue(int64_t(0))}));
    EXPECT_EQ(counts->getCountAt(1), (std::pair<bool, int64_t>{true, 3}));
    EXPECT_EQ(counts->description(),
        "ValueCountsColumn:\nID: " + std::to_string(counts->id()) + "\nName: rest\nType: BigInt\nnRows: 2\n");
    EXPECT_EQ(engine.getAllValueCounts(*frame, credentials, -1).size(), 1u);

    const BinnedDistributionColumn binned = engine.getBinnedDistributionWithBinCount(*frame, "rest", 3, credentials);
    EXPECT_EQ(binned.columnName, "rest");
    // Unlike the limited value counts, the bins cover all ten rows.
    EXPECT_EQ(binned.sumFreq(), 10);
    EXPECT_EQ(binned.bins.size(), 3u);
    EXPECT_EQ(binned.binWidth(), 1);

    // The step renamed n to rest before the analysis, so the old name is no longer a column.
    const auto failure = errorOf<VornError>([&] { (void)engine.getBinnedDistribution(*frame, "n", credentials); });
    EXPECT_EQ(failure.errorCode(), "error.query.column_not_found");
    EXPECT_EQ(failure.category(), VornError::Category::query);
    // Two to the power of 32 would become 0 if cut to 32 bits, so it has to be refused before it
    // is narrowed.
    EXPECT_EQ(errorOf<VornError>([&] { (void)engine.getBinnedDistributionWithBinCount(*frame, "rest", int64_t(1) << 32, credentials); })
                  .errorCode(),
        "error.query.invalid_argument");
}

TEST_F(EngineAnalyses, AdvisoriesCarryTheFramesIdentity)
{
    const auto frame = rowsFrame("SELECT unnest(['1', '2', ' 3']) AS amount", {}, "Imports");
    const std::vector<Advisory> advisories = engine.getAdvisories(*frame, "amount", 5);
    ASSERT_EQ(advisories.size(), 2u);
    EXPECT_EQ(advisories[0].type(), AdvisoryType::warningTrailingCharacters);
    EXPECT_EQ(advisories[0].frameId(), frame->id());
    EXPECT_EQ(advisories[0].frameName(), "Imports");
    EXPECT_EQ(advisories[0].frameType(), FlowSourceType::userProvidedQuery);
    // Only ' 3' has a blank beside its digit, so it is the one value quoted.
    EXPECT_EQ(advisories[0].values(), (std::vector<OptionalDatabaseValue>{AnyDatabaseValue(std::string(" 3"))}));
    EXPECT_EQ(advisories[1].type(), AdvisoryType::suggestionPotentialNumber);
    // All three texts count as possible numbers, the one with the blank included.
    EXPECT_EQ(advisories[1].counts(), (std::vector<int64_t>{3}));
}

TEST_F(EngineAnalyses, ProfileCasesRunThroughTheEngine)
{
    const auto frame = rowsFrame("SELECT unnest([1, NULL, 3]) AS a, unnest(['x', 'y', NULL]) AS b");
    const auto table = engine.executeProfileCase(*frame, ProfileCase::missingCells(), credentials);
    EXPECT_EQ(table->columnNames(), (std::vector<std::string>{"column_name", "null_count", "total_rows", "null_percentage"}));
    EXPECT_EQ(table->nRows(), 2);
    // The column comes first and the row second: column 0 of row 1 is the name b, and column 1 of
    // that row is its single null.
    EXPECT_EQ(table->getStringAt(0, 1), (CellText{true, "b"}));
    EXPECT_EQ(table->getStringAt(1, 1), (CellText{true, "1"}));
    // Column b holds text, which a numeric case rejects with an error instead of an empty table.
    EXPECT_EQ(errorOf<VornError>([&] {
        (void)engine.executeProfileCase(*frame, ProfileCase::numericZeros({"b"}), credentials);
    }).errorCode(),
        "error.type.unsupported_column");
}

TEST_F(EngineAnalyses, UnionSuggestionsGetANewIdEachTime)
{
    // The second frame has its columns in another order and spells Name with a capital, so
    // matching by position or by exact text would fail.
    const auto first = rowsFrame("SELECT 1 AS id, 'a' AS name");
    const auto second = rowsFrame("SELECT 'b' AS Name, 2.5 AS id");
    const auto once = engine.getUnionColumnMappingSuggestions(*first, *second, credentials);
    const auto twice = engine.getUnionColumnMappingSuggestions(*first, *second, credentials);
    ASSERT_EQ(once.size(), 2u);
    ASSERT_EQ(twice.size(), 2u);
    for (size_t i = 0; i < once.size(); ++i) {
        // Ids are new on every call, so two suggestions have to be compared field by field.
        EXPECT_NE(once[i].id(), twice[i].id());
        EXPECT_EQ(once[i].column1, twice[i].column1);
        EXPECT_EQ(once[i].column2, twice[i].column2);
        EXPECT_EQ(once[i].finalType, twice[i].finalType);
    }
    EXPECT_EQ(once[1].column2, "Name");
    // Asking for one pair directly must give the type the suggestion already named, here for an
    // integer and a decimal.
    EXPECT_EQ(engine.getFinalUnionType(*first, *second, "id", "id", credentials), once[0].finalType);
}
