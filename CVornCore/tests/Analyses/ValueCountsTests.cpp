/*
 * Checks the counting of distinct values in one column or all columns of a frame, and the
 * searching and sorting of the result. The engine returns a column object whose rows are ordered
 * by falling count, and values and counts are read from it by row number. Filter and Sort do not
 * change that object: they write and reorder row numbers in a buffer owned by the caller, so a
 * test first makes a buffer, filters into it and then reads the entries through it.
 */
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"

#include "AnalysisTestSupport.h"

#include <numeric>

using namespace cvorn;
using cvorn::testing::rowsFrame;
using cvorn::testing::valueOrFail;

namespace {

// 6 × "a", 3 × "b", 2 × NULL, 1 × "c": twelve rows.
const std::string letters = "SELECT CASE WHEN i < 6 THEN 'a' WHEN i < 9 THEN 'b' WHEN i < 11 THEN NULL ELSE 'c' END "
                            "AS \"we\"\"ird col\", i FROM range(12) t(i)";

class ValueCounts : public ::testing::Test {
protected:
    CPreviewEngine engine{"", ""};
    CExternalCredentials credentials;

    // The default of -1 means no limit, whereas 0 is a real limit that leaves no rows.
    std::shared_ptr<CValueCountsColumn> counts(const CFlowDataFrame& frame, const std::string& column, int32_t limit = -1)
    {
        return valueOrFail(engine.previewValueCounts(frame, column, limit, credentials));
    }

    // Reads the given rows in the given order, which makes the effect of Filter and Sort visible.
    // A NULL is written as "NULL" and so looks like a text of that spelling.
    static std::vector<std::pair<std::string, int64_t>> entries(const CValueCountsColumn& column,
        const std::vector<int64_t>& rows)
    {
        std::vector<std::pair<std::string, int64_t>> out;
        for (int64_t row : rows) {
            CAnyDBValue value;
            // No real count is negative, so a count that was never filled in shows up in the
            // comparison.
            int64_t count = -1;
            EXPECT_TRUE(column.GetValueAt(uint64_t(row), value));
            EXPECT_TRUE(column.GetCountAt(uint64_t(row), count));
            out.emplace_back(value.isNull() ? "NULL" : getCoercedString(value), count);
        }
        return out;
    }

    static std::vector<int64_t> identity(size_t n)
    {
        // One slot more than there are rows, so a column without rows still gets a buffer that is
        // not empty. The extra number n is not a row of the column; callers read or sort only the
        // part that holds rows.
        std::vector<int64_t> rows(n + 1);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
};

} // namespace

TEST_F(ValueCounts, EveryDistinctValueWithItsRowsMostFrequentFirstNullIncluded)
{
    const auto column = counts(rowsFrame(letters), "we\"ird col");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->columnName, "we\"ird col");
    EXPECT_EQ(column->type, CCastableType(CCastableTypeId::STRING));
    EXPECT_EQ(column->nRows, 4u);
    EXPECT_FALSE(column->truncated);
    EXPECT_EQ(entries(*column, {0, 1, 2, 3}),
        (std::vector<std::pair<std::string, int64_t>>{{"a", 6}, {"b", 3}, {"NULL", 2}, {"c", 1}}));
    CAnyDBValue value;
    int64_t count = 0;
    // Rows run from 0 to 3, so 4 is the first one outside and is answered with false.
    EXPECT_FALSE(column->GetValueAt(4, value));
    EXPECT_FALSE(column->GetCountAt(4, count));
    EXPECT_NE(column->GetId(), counts(rowsFrame(letters), "i")->GetId());
}

TEST_F(ValueCounts, ALimitKeepsTheMostFrequentAndTellsHowManyThereWere)
{
    const auto column = counts(rowsFrame(letters), "we\"ird col", 2);
    EXPECT_EQ(column->nRows, 2u);
    EXPECT_TRUE(column->truncated);
    std::vector<int64_t> rows = identity(column->nRows);
    // An empty search matches all rows that were kept, which is 2 and not the 4 distinct values of
    // the column.
    EXPECT_EQ(column->Filter("", rows), 2);
    // A limit equal to the number of distinct values cuts nothing off, so the result does not
    // count as truncated.
    EXPECT_FALSE(counts(rowsFrame(letters), "we\"ird col", 4)->truncated);
    EXPECT_EQ(counts(rowsFrame(letters), "we\"ird col", 0)->nRows, 0u);
    EXPECT_EQ(entries(*column, {0, 1}), (std::vector<std::pair<std::string, int64_t>>{{"a", 6}, {"b", 3}}));
}

TEST_F(ValueCounts, AFrameWithStepsIsCountedAfterItsSteps)
{
    const CFlowDataFrame frame = rowsFrame("SELECT i % 3 AS k FROM range(10) t(i)",
        {CAnyTransform(CRenameColumnTransform("k", "key")), CAnyTransform(CKeepColumnsTransform({"key"}))});
    const auto column = counts(frame, "key");
    // Of the numbers 0 to 9, four leave the remainder 0 and three each leave 1 and 2. The tie
    // between 1 and 2 is settled by value.
    EXPECT_EQ(entries(*column, {0, 1, 2}),
        (std::vector<std::pair<std::string, int64_t>>{{"0", 4}, {"1", 3}, {"2", 3}}));
    // The rename is applied before the column is looked up, so the old name is no longer known.
    EXPECT_EQ(GetOutcomeError(engine.previewValueCounts(frame, "k", 10, credentials)).code,
        "error.query.column_not_found");
}

TEST_F(ValueCounts, EmptySingleValueAndAllNullColumns)
{
    const auto empty = counts(rowsFrame("SELECT 1 AS x WHERE false"), "x");
    EXPECT_EQ(empty->nRows, 0u);
    EXPECT_FALSE(empty->truncated);
    std::vector<int64_t> buffer(1, 7);
    EXPECT_EQ(empty->Filter("", buffer), 0);

    const auto single = counts(rowsFrame("SELECT 5 AS x FROM range(1000)"), "x");
    EXPECT_EQ(entries(*single, {0}), (std::vector<std::pair<std::string, int64_t>>{{"5", 1000}}));

    const auto nulls = counts(rowsFrame("SELECT NULL::INTEGER AS x FROM range(3)"), "x");
    EXPECT_EQ(entries(*nulls, {0}), (std::vector<std::pair<std::string, int64_t>>{{"NULL", 3}}));
}

// Letters beyond ASCII are matched without case too: a search typed in
// lower case finds the capitalised city, whatever its script.
TEST_F(ValueCounts, FilterIgnoresTheCaseOfEveryScript)
{
    const auto column = counts(rowsFrame("SELECT unnest(['Москва', 'Zürich-Ost', 'Ἀθῆναι', 'Oslo']) AS city"), "city");
    std::vector<int64_t> rows = identity(column->nRows);
    for (const auto& [typed, wanted] : std::vector<std::pair<std::string, std::string>>{
             {"моск", "Москва"}, {"МОСК", "Москва"}, {"ZÜRICH", "Zürich-Ost"}, {"ἀθῆ", "Ἀθῆναι"}, {"OSLO", "Oslo"}}) {
        // The same buffer serves each search, because Filter writes its matches from the front and
        // does not depend on what was there before.
        ASSERT_EQ(column->Filter(typed, rows), 1) << typed;
        EXPECT_EQ(entries(*column, {rows[0]}).front().first, wanted) << typed;
    }
    EXPECT_EQ(column->Filter("lima", rows), 0);
}

// The value typed in full is found by its text as it is: never a value
// that differs in case alone, never the NULL (whose text reads "NULL"), and
// reading only the values that fold alike, whatever the column's size.
TEST_F(ValueCounts, FindTextFindsTheValueAsTypedAndReadsNoOtherValue)
{
    const auto column = counts(rowsFrame("SELECT unnest(['Rome', 'ROME', 'rome', NULL, 'NULL', 'Oslo']) AS city "
                                         "UNION ALL SELECT 'city ' || i FROM range(5000) t(i)"),
        "city");
    ASSERT_EQ(column->nRows, 5006u);
    // The counter covers all reads so far, so only its growth from here on is compared.
    const uint64_t before = column->ValuesRead();
    for (const std::string typed : {"Rome", "ROME", "rome", "NULL", "Oslo", "city 4999"}) {
        const int64_t row = column->FindText(typed);
        ASSERT_GE(row, 0) << typed;
        EXPECT_EQ(entries(*column, {row}).front().first, typed);
    }
    // Each of the six finds is followed by one read in the helper, which makes 6. The searches
    // themselves must add nothing, even among 5006 values.
    EXPECT_EQ(column->ValuesRead() - before, 6u) << "only the test's own reads of the rows found";
    // None of these is a value as typed: rOME differs from three values in case alone, Rom is only
    // the beginning of one, and null must find neither the text NULL nor the real one.
    for (const std::string typed : {"rOME", "Rom", "null", "Lima", ""})
        EXPECT_EQ(column->FindText(typed), -1) << typed;
    // The real NULL has its own lookup, since its text is the same as that of the value 'NULL' in
    // this column. Without a NULL the answer is -1, as the last line checks.
    const int64_t nullRow = column->NullRow();
    ASSERT_GE(nullRow, 0);
    CAnyDBValue value;
    ASSERT_TRUE(column->GetValueAt(uint64_t(nullRow), value));
    EXPECT_TRUE(value.isNull());
    EXPECT_EQ(counts(rowsFrame("SELECT unnest(['a', 'b']) AS x"), "x")->NullRow(), -1);
}

TEST_F(ValueCounts, AllColumnsComeInTheFramesOrder)
{
    // The limit is far above the number of distinct values here, so the second column comes back
    // with all twelve.
    const auto all = valueOrFail(engine.previewAllValueCounts(rowsFrame(letters), 50000, credentials));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->columnName, "we\"ird col");
    EXPECT_EQ(all[1]->columnName, "i");
    EXPECT_EQ(all[1]->nRows, 12u);
}

TEST_F(ValueCounts, FilterWritesTheMatchingRowsAndSortReordersThemInPlace)
{
    const auto column = counts(rowsFrame("SELECT unnest(['Paris', 'paris', 'Rome', 'Rome', 'Oslo', 'Rome', NULL]) AS city"),
        "city");
    // Natural order: Rome 3, then the ones by value: NULL last.
    std::vector<int64_t> rows = identity(column->nRows);
    // Ties are ordered by value with capitals before small letters, so Paris precedes paris.
    EXPECT_EQ(entries(*column, {0, 1, 2, 3, 4}),
        (std::vector<std::pair<std::string, int64_t>>{{"Rome", 3}, {"Oslo", 1}, {"Paris", 1}, {"paris", 1}, {"NULL", 1}}));

    const int64_t matched = column->Filter("PAR", rows);
    EXPECT_EQ(matched, 2);
    EXPECT_EQ(entries(*column, {rows[0], rows[1]}),
        (std::vector<std::pair<std::string, int64_t>>{{"Paris", 1}, {"paris", 1}}));
    // The NULL can be found by the text it is shown as, in any case.
    EXPECT_EQ(column->Filter("null", rows), 1);
    EXPECT_EQ(column->Filter("", rows), 5);

    // The first flag sorts by value instead of by count, the second turns the order round. The
    // NULL, last in natural order, therefore comes first. The final argument limits the sort to
    // the 5 rows in use and leaves the sixth slot alone.
    column->Sort(true, true, rows, 5);
    EXPECT_EQ(entries(*column, {rows[0], rows[1], rows[2], rows[3], rows[4]}),
        (std::vector<std::pair<std::string, int64_t>>{{"NULL", 1}, {"paris", 1}, {"Rome", 3}, {"Paris", 1}, {"Oslo", 1}}));
    // By count and rising, so Rome with 3 moves to the end and the values with a count of 1 come
    // first.
    column->Sort(false, false, rows, 5);
    EXPECT_EQ(entries(*column, {rows[0], rows[4]}),
        (std::vector<std::pair<std::string, int64_t>>{{"Oslo", 1}, {"Rome", 3}}));

    // A buffer too short, or rows outside the result, change nothing.
    std::vector<int64_t> shortBuffer(2, 9);
    // All 5 rows match but only 2 slots are there. Nothing is written, not even the part that
    // would fit.
    EXPECT_EQ(column->Filter("", shortBuffer), 0);
    EXPECT_EQ(shortBuffer, (std::vector<int64_t>{9, 9}));
    // Row 7 does not exist, and this one bad number is enough for the whole call to be ignored,
    // although 0 is a valid row.
    std::vector<int64_t> outside = {7, 0};
    column->Sort(true, false, outside, 2);
    EXPECT_EQ(outside, (std::vector<int64_t>{7, 0}));
}

TEST_F(ValueCounts, NumbersSortByValueNotByText)
{
    const auto column = counts(rowsFrame("SELECT unnest([10, 9, 100, 9]) AS n"), "n");
    std::vector<int64_t> rows = identity(column->nRows);
    column->Sort(true, false, rows, int64_t(column->nRows));
    // Sorted as text, the order would be 10, 100, 9.
    EXPECT_EQ(entries(*column, {rows[0], rows[1], rows[2]}),
        (std::vector<std::pair<std::string, int64_t>>{{"9", 2}, {"10", 1}, {"100", 1}}));
}
