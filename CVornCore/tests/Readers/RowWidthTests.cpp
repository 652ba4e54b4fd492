// The width of a row as DuckDB's hash joins count it, the same whether it
// is measured from DuckDB's types (an Arrow or Excel file's copy) or from a
// Parquet file's schema, nested columns included.

#include "Readers/RowWidth.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"

#include "Support/FrameQueryTestSupport.h"

#include <gtest/gtest.h>

using namespace cvorn;

namespace {

class RowWidth : public cvorn::testing::DataFolderTest {};

TEST_F(RowWidth, IsTheSameFromTypesAndFromAParquetSchema)
{
    const std::string select
        = "SELECT true AS b, 1::TINYINT AS t, 2::SMALLINT AS s, 3 AS i, 4::BIGINT AS l, 1.5::FLOAT AS f, 2.5::DOUBLE AS d, "
          "12.5::DECIMAL(4,1) AS d4, 1.5::DECIMAL(9,2) AS d9, 1.5::DECIMAL(18,2) AS d18, 1.5::DECIMAL(30,2) AS d30, "
          "'x' AS v, '\\x01'::BLOB AS bl, DATE '2024-01-02' AS dt, TIME '01:02:03' AS tm, TIMESTAMP '2024-01-02' AS ts, "
          "TIMESTAMPTZ '2024-01-02 00:00:00+00' AS tz, uuid() AS u, [1, 2] AS li, MAP {'a': 1} AS m, "
          "{'x': 1, 'y': 'z', 'n': {'p': 1.5::DOUBLE, 'q': [1]}} AS st, [{'a': 1, 'b': 'c'}] AS ls";
    const DuckDatabase database;
    const DuckConnection connection(database);
    const DuckResult result = connection.query(select);
    std::vector<DuckLogicalType> owned;
    std::vector<duckdb_logical_type> types;
    for (uint64_t column = 0; column < result.columnCount(); ++column)
        owned.push_back(result.columnLogicalType(column));
    for (const DuckLogicalType& type : owned)
        types.push_back(type.handle());
    const std::optional<RowShape> shape = parquetRowShape(write("mixed.parquet", select, "FORMAT parquet"));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->columns, types.size());
    // 1 + 1 + 2 + 4 + 8 + 4 + 8 (numbers), 2 + 4 + 8 + 16 (decimals), 16 + 16 (text, blob), 4 + 8 + 8 + 8
    // (times), 16 (uuid), 16 + 16 (list, map), 4 + 16 + 8 + 16 (struct), 16 (list of structs), 3 validity, 8.
    EXPECT_EQ(joinRowWidth(types), 237u);
    EXPECT_EQ(shape->bytes, 237u);
}

// A struct's fields lie in its row, a list's entries elsewhere.
TEST_F(RowWidth, StructsCountTheirFieldsAndListsDoNot)
{
    const auto columns = [](const std::string& value) {
        std::string select = "SELECT ";
        for (int c = 0; c < 10; ++c)
            select += (c ? ", " : "") + value + " AS c" + std::to_string(c);
        return select;
    };
    const std::string structs = write("structs.parquet", columns("{'a': 'x', 'b': 'y'}"), "FORMAT parquet");
    const std::string lists = write("lists.parquet", columns("[{'a': 'x', 'b': 'y', 'c': 'z'}]"), "FORMAT parquet");
    EXPECT_EQ(parquetRowShape(structs)->bytes, 10u * 32 + 2 + 8);
    EXPECT_EQ(parquetRowShape(lists)->bytes, 10u * 16 + 2 + 8);
}

} // namespace
