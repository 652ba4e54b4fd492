#include "CVornCore/Duck/DuckCellText.h"

#include "CVornCore/Duck/DuckDB.h"

#include "Support/ArrowOfQuery.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>

using namespace cvorn;

namespace {

// Every type DuckDB has, at its smallest, its largest and NULL.
constexpr const char* allTypes = "SELECT * FROM test_all_types()";

// Values whose texts have rules of their own: fractions and exponents of
// floats, decimal scales, time zone offsets in whole and half hours, the
// hour a clock moves, dates before the Gregorian reform, texts inside
// nested values that DuckDB quotes, and time zones inside nested values.
constexpr const char* edgeValues = R"(
    SELECT * FROM (VALUES
        (0.1::DOUBLE, 1e20::DOUBLE, -0.0::DOUBLE, 'nan'::DOUBLE, 1.5::FLOAT, 12.50::DECIMAL(10,2), -0.05::DECIMAL(4,2),
         TIMESTAMPTZ '2024-03-31 01:30:00+00', TIMESTAMPTZ '2024-07-01 12:00:00.25+00', TIMESTAMPTZ '1000-06-15 08:00:00+00',
         TIMESTAMPTZ '1969-12-31 23:59:59.999999+00', INTERVAL '1 year 2 months 3 days 04:05:06.007',
         ['a b', 'c,d', '', 'NULL', 'x''y', ' s'], {'k': 'v w', 't': TIMESTAMPTZ '2024-01-02 03:04:05+00'},
         MAP {'m': [TIMESTAMPTZ '2024-10-27 00:30:00+00', NULL]}, TIME '13:05:09.00025', DATE '-0044-03-15',
         '\xE2\x82\xAC'::BLOB, 'né'),
        (2.0, -1e-05, 123456789.125, 'inf', -3.25, 0.00, 99.99,
         TIMESTAMPTZ '2024-10-27 00:30:00+00', TIMESTAMPTZ 'infinity', TIMESTAMPTZ '1582-10-15 00:00:00+00',
         TIMESTAMPTZ '2000-01-01 00:00:00+00', INTERVAL '-25 hours', [], {'k': NULL, 't': NULL}, MAP {}, TIME '00:00:00',
         DATE '2024-02-29', ''::BLOB, ''))
    AS t(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s))";

} // namespace

// Against DuckDB's own cast to VARCHAR on a session in each time zone:
// every cell of both tables must read the same.
class DuckCellTextMatchesDuckDB : public ::testing::TestWithParam<const char*> {};

TEST_P(DuckCellTextMatchesDuckDB, ForEveryTypeAndEdgeValue)
{
    const std::string zone = GetParam();
    DuckDatabase database;
    DuckConnection connection(database);
    (void)connection.query("SET TimeZone = '" + zone + "'");
    const DuckCellText texts(zone);
    for (const std::string query : {allTypes, edgeValues}) {
        DuckResult typed = connection.query(query);
        DuckResult cast = connection.query("SELECT COLUMNS(*)::VARCHAR FROM (" + query + ")");
        ASSERT_EQ(typed.columnCount(), cast.columnCount());
        uint64_t checked = 0;
        for (uint64_t row = 0;;) {
            const DuckDataChunk values = typed.fetchChunk();
            const DuckDataChunk expected = cast.fetchChunk();
            ASSERT_EQ(bool(values), bool(expected));
            if (!values)
                break;
            const uint64_t size = duckdb_data_chunk_get_size(values.get());
            ASSERT_EQ(size, duckdb_data_chunk_get_size(expected.get()));
            for (uint64_t column = 0; column < typed.columnCount(); ++column) {
                const DuckLogicalType type = typed.columnLogicalType(column);
                const duckdb_vector vector = duckdb_data_chunk_get_vector(values.get(), column);
                const duckdb_vector strings = duckdb_data_chunk_get_vector(expected.get(), column);
                for (uint64_t i = 0; i < size; ++i) {
                    std::optional<std::string> want;
                    uint64_t* validity = duckdb_vector_get_validity(strings);
                    if (!validity || duckdb_validity_row_is_valid(validity, i)) {
                        auto* cell = static_cast<duckdb_string_t*>(duckdb_vector_get_data(strings)) + i;
                        want = std::string(duckdb_string_t_data(cell), duckdb_string_t_length(*cell));
                    }
                    EXPECT_EQ(texts.text(vector, type.handle(), i), want)
                        << typed.columnName(column) << " (" << type.text() << "), row " << row + i;
                    ++checked;
                }
            }
            row += size;
        }
        EXPECT_GT(checked, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, DuckCellTextMatchesDuckDB,
    ::testing::Values("UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "America/Los_Angeles"),
    [](const ::testing::TestParamInfo<const char*>& zone) {
        std::string name = zone.param;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(DuckCellText, AZoneNobodyKnowsWritesUtc)
{
    DuckDatabase database;
    DuckConnection connection(database);
    DuckResult result = connection.query("SELECT TIMESTAMPTZ '2024-07-01 12:00:00+00' AS t");
    const DuckDataChunk chunk = result.fetchChunk();
    ASSERT_TRUE(chunk);
    const DuckLogicalType type = result.columnLogicalType(0);
    const duckdb_vector vector = duckdb_data_chunk_get_vector(chunk.get(), 0);
    EXPECT_EQ(DuckCellText("Nowhere/Atlantis").text(vector, type.handle(), 0), "2024-07-01 12:00:00+00");
    EXPECT_EQ(DuckCellText("Asia/Kathmandu").text(vector, type.handle(), 0), "2024-07-01 17:45:00+05:45");
}

// A value wider than its type, which only outside data brings (an Arrow
// file's 38-digit decimal holding HUGEINT's smallest value, taken by DuckDB
// as it is): its text is written rather than DuckDB's exception thrown out
// of the reader, inside a list as well.
TEST(DuckCellText, ValuesWiderThanTheirTypeNeverThrow)
{
    cvorn::testing::ArrowOfQuery arrow = cvorn::testing::arrowOfQuery(
        "SELECT (-170141183460469231731687303715884105727)::HUGEINT - 1 AS h, "
        "[(-170141183460469231731687303715884105727)::HUGEINT - 1] AS l, 12.5::DECIMAL(38,2) AS d");
    DuckDatabase database;
    DuckConnection connection(database);
    DuckArrowConvertedSchema converted;
    throwOnErrorData(duckdb_schema_from_arrow(connection.handle(), arrow.schema.get(), converted.out()));
    ArrowArray moved = *arrow.batch.get();
    arrow.batch.get()->release = nullptr;
    DuckDataChunk chunk;
    throwOnErrorData(duckdb_data_chunk_from_arrow(connection.handle(), &moved, converted.get(), chunk.out()));
    const auto textOf = [&](uint64_t column) {
        const duckdb_vector vector = duckdb_data_chunk_get_vector(chunk.get(), column);
        const DuckLogicalType type(duckdb_vector_get_column_type(vector));
        return DuckCellText().text(vector, type.handle(), 0).value_or("NULL");
    };
    EXPECT_EQ(textOf(0), "-170141183460469231731687303715884105728");
    const std::string list = textOf(1);
    EXPECT_TRUE(list.starts_with("(cannot be shown: ")) << list;
    EXPECT_EQ(textOf(2), "12.50");
}
