/*
 * Exercises typed columns and the tables built from them. A column holds optional cells, and the
 * tests pin down how missing ones behave in counts, extents, distinct lists, sorting and JSON,
 * where they appear as null. A table adds rules across columns: unique names and equal lengths.
 * Breaking these rules in code ends the process, while a document that breaks them gives a
 * DecodingError whose path leads to the column or cell at fault.
 */
#include "ChartSpec/Values/DataTable.h"

#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

std::vector<std::optional<double>> numbersOf(const DataColumn& column) { return column.numericValues(); }

TEST(DataColumn, NonFiniteNumbersBecomeMissingCells)
{
    // NaN and infinity are turned into missing cells on construction. Of the five cells just 1 and
    // -0.0 remain, so count is 5 and nonMissingCount is 2.
    const DataColumn column = DataColumn::numeric("n", {1, NAN, INFINITY, std::nullopt, -0.0});
    EXPECT_EQ(numbersOf(column), (std::vector<std::optional<double>> {1, std::nullopt, std::nullopt, std::nullopt, -0.0}));
    // The comparison above cannot tell -0.0 from 0.0, so the sign bit is checked separately to
    // show that the cell is stored unchanged.
    EXPECT_TRUE(std::signbit(*column.numericValues()[4]));
    EXPECT_EQ(column.count(), 5u);
    EXPECT_EQ(column.nonMissingCount(), 2u);
    // The missing cells take no part in the extent, which runs from -0.0 to 1. Had the infinity
    // been kept, it would have been the maximum.
    const auto extent = column.numericExtent();
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->first, 0);
    EXPECT_TRUE(std::signbit(extent->first));
    EXPECT_EQ(extent->second, 1);
}

TEST(DataColumn, ExtentOfNoPresentValueIsAbsent)
{
    // A column with nothing but missing cells and a column without cells both have no extent,
    // rather than something like 0...0. A single value gives a pair with equal ends.
    EXPECT_EQ(DataColumn::numeric("n", {std::nullopt, std::nullopt}).numericExtent(), std::nullopt);
    EXPECT_EQ(DataColumn::temporal("t", {}).numericExtent(), std::nullopt);
    EXPECT_EQ(DataColumn::numeric("n", {3}).numericExtent(), (std::pair<double, double> {3, 3}));
}

TEST(DataColumn, CellsOutOfRangeAreNeitherValuesNorMissing)
{
    // value returns std::nullopt both for a missing cell and for an index outside the column, so
    // it cannot tell them apart. isMissing can: it is true at 1, where the cell is missing, and
    // false at -1 and 2, where there is no cell.
    const DataColumn column = DataColumn::numeric("n", {1, std::nullopt});
    EXPECT_EQ(column.value(-1), std::nullopt);
    EXPECT_EQ(column.value(2), std::nullopt);
    EXPECT_EQ(column.value(1), std::nullopt);
    EXPECT_EQ(column.value(0), (DataValue {1.0}));
    EXPECT_FALSE(column.isMissing(-1));
    EXPECT_FALSE(column.isMissing(2));
    EXPECT_TRUE(column.isMissing(1));
    EXPECT_EQ(DataColumn::categorical("c", {"x"}).value(0), (DataValue {std::string("x")}));
}

TEST(DataColumn, DistinctCategoriesInOrderOfFirstOccurrence)
{
    // The text "NULL" in the last cell is an ordinary category, chosen to collide with the label
    // used for missing cells.
    const DataColumn column = DataColumn::categorical("c", {"b", std::nullopt, "a", "b", std::nullopt, "NULL"});
    EXPECT_EQ(column.distinctStrings(), (std::vector<std::string> {"b", "a", "NULL"}));
    // Missing cells are listed under the label "NULL" at the place where the first one occurs,
    // directly after "b". The real "NULL" text later in the column merges with that entry and adds
    // none of its own.
    EXPECT_EQ(column.distinctStringsIncludingNull(), (std::vector<std::string> {"b", "NULL", "a"}));
    // An empty string is a present value and counts as a category, unlike a missing cell.
    EXPECT_EQ(DataColumn::categorical("c", {"", std::nullopt}).distinctStrings(), (std::vector<std::string> {""}));
    // The precomposed and the decomposed form of one text are one category.
    EXPECT_EQ(DataColumn::categorical("c", {"\u00e9", "e\u0301"}).distinctStrings(), (std::vector<std::string> {"\u00e9"}));
}

TEST(DataColumn, RenamingKeepsTheCells)
{
    const DataColumn column = DataColumn::numeric("a", {1, 2});
    EXPECT_EQ(column.withName("a"), column);
    EXPECT_EQ(column.withName("b"), DataColumn::numeric("b", {1, 2}));
}

TEST(DataColumnDeathTest, BrokenRulesInCodeStopTheProgram)
{
    // In order, the four broken rules are an empty column name, cells that do not fit the column
    // kind, two columns with one name, and columns of different lengths.
    EXPECT_DEATH(DataColumn::numeric("", {}), "precondition failed");
    EXPECT_DEATH(DataColumn("c", DataKind::categorical, {1.0}, {}), "precondition failed");
    EXPECT_DEATH(DataTable({DataColumn::numeric("a", {1}), DataColumn::numeric("a", {2})}), "precondition failed");
    EXPECT_DEATH(DataTable({DataColumn::numeric("a", {1}), DataColumn::numeric("b", {2, 3})}), "precondition failed");
}

TEST(DataTable, LookupIsExact)
{
    const DataTable table({DataColumn::numeric("sales", {1})});
    // Names are compared with their case, and an unknown name gives a null pointer instead of an
    // error.
    EXPECT_EQ(table.column("Sales"), nullptr);
    EXPECT_NE(table.column("sales"), nullptr);
    EXPECT_EQ(DataTable::empty().rowCount(), 0u);
    EXPECT_TRUE(DataTable::empty().columnNames().empty());
    EXPECT_EQ(DataTable::empty().column("a"), nullptr);
}

TEST(DataTable, SortingByANumericColumnMovesEveryColumnAndPutsMissingLast)
{
    // The row column records the original positions, so the order after sorting shows whether
    // whole rows moved together.
    const DataTable table({DataColumn::numeric("n", {3, std::nullopt, 1, 3}), DataColumn::categorical("row", {"0", "1", "2", "3"})});
    const DataTable sorted = table.sorted("n");
    EXPECT_EQ(sorted.column("n")->numericValues(), (std::vector<std::optional<double>> {1, 3, 3, std::nullopt}));
    // Row 2 holds 1 and comes first. Rows 0 and 3 both hold 3 and keep their order, so the sort is
    // stable, and row 1 with the missing number goes last.
    EXPECT_EQ(sorted.column("row")->stringValues(), (std::vector<std::optional<std::string>> {"2", "0", "3", "1"}));
    // Sorting by a column that does not exist leaves the table as it was and is not an error.
    EXPECT_EQ(table.sorted("unknown"), table);
    const DataTable single({DataColumn::numeric("n", {5})});
    EXPECT_EQ(single.sorted("n"), single);
}

TEST(DataTable, SortingCategoriesByCodePointsNotLocale)
{
    // By code point "B" (66) comes before "a" (97) and "b" (98), so upper case sorts first
    // whatever the locale. The missing cell still goes last.
    const DataTable table({DataColumn::categorical("c", {"b", "B", std::nullopt, "a"})});
    EXPECT_EQ(table.sorted("c").column("c")->stringValues(), (std::vector<std::optional<std::string>> {"B", "a", "b", std::nullopt}));
}

TEST(DataTable, JsonFormHasNullsForMissingCells)
{
    const DataTable table({DataColumn::categorical("region", {"North", std::nullopt, "South"}),
        DataColumn::numeric("sales", {12.5, 7, std::nullopt})});
    const std::string text
        = R"({"columns":[{"name":"region","kind":"categorical","values":["North",null,"South"]},{"name":"sales","kind":"numeric","values":[12.5,7,null]}]})";
    EXPECT_EQ(encoded(table), text);
    EXPECT_EQ(decoded<DataTable>(text), table);
    // Temporal cells are written as plain numbers, so the kind key is what tells a reader that
    // they are times.
    EXPECT_EQ(encoded(DataTable({DataColumn::temporal("t", {0, std::nullopt})})),
        R"({"columns":[{"name":"t","kind":"temporal","values":[0,null]}]})");
    EXPECT_EQ(decoded<DataTable>(R"({"columns":[{"name":"n","kind":"numeric","values":[1,null,2.5]}]})"),
        DataTable({DataColumn::numeric("n", {1, std::nullopt, 2.5})}));
}

TEST(DataTable, DocumentsThatBreakTheRulesFailToRead)
{
    // A duplicate is reported at the second column of that name, where the conflict arises.
    EXPECT_EQ(describe(decodingErrorOf<DataTable>(
                  R"({"columns":[{"name":"a","kind":"numeric","values":[]},{"name":"a","kind":"numeric","values":[]}]})")),
        R"(dataCorrupted at columns[1]: Two columns of the data table are named "a")");
    EXPECT_EQ(describe(decodingErrorOf<DataTable>(R"({"columns":[{"name":"","kind":"numeric","values":[]}]})")),
        "dataCorrupted at columns[0].name: A data column needs a name");
    // Column a sets the expected length of 2, and column b with 3 cells is the one reported.
    EXPECT_EQ(pathOf(decodingErrorOf<DataTable>(
                  R"({"columns":[{"name":"a","kind":"numeric","values":[1,2]},{"name":"b","kind":"numeric","values":[1,2,3]}]})")),
        "columns[1]");
    // A cell of the wrong type is located down to its index: the number 1 sits at position 1 of a
    // categorical column.
    EXPECT_EQ(pathOf(decodingErrorOf<DataTable>(R"({"columns":[{"name":"c","kind":"categorical","values":["x",1]}]})")),
        "columns[0].values[1]");
    EXPECT_EQ(decodingErrorOf<DataTable>(R"({"columns":[{"name":"c","kind":"text","values":[]}]})").kind(),
        DecodingError::Kind::dataCorrupted);
    // The columns key is required; an empty object does not read as an empty table.
    EXPECT_EQ(decodingErrorOf<DataTable>("{}").kind(), DecodingError::Kind::keyNotFound);
}

} // namespace
