#pragma once
// The steps a remote server computes itself, each run both ways: over the
// server's table, where the server filters and sorts, and over a Parquet
// file of the same rows, where DuckDB does. The answers must be the same.
// The rows hold what the servers compare otherwise than DuckDB if nobody
// takes care: case, bytes beyond ASCII, empty text, NULL in every column,
// quotes, backslashes and tabs in values, negative numbers, NaN, dates on
// either side of the ranges.

#include "RemoteTestSupport.h"

#include "Support/StepCases.h"

#include "CVornCore/Duck/DuckDB.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorntest {

// id, name, n, day, f: rows as the local file holds them (DuckDB's SQL).
inline const char* const computedRowsSql = "SELECT * FROM (VALUES "
    "(1, 'alice', 5::BIGINT, DATE '2024-01-15', 1.5::DOUBLE), "
    "(2, 'Alice', -3, DATE '2024-02-29', 2.25), "
    "(3, 'BOB', NULL, DATE '2023-12-31', NULL), "
    "(4, '', 100, NULL, 'NaN'::DOUBLE), "
    "(5, 'é', 0, DATE '2024-02-01', -7.0), "
    "(6, NULL, 5, DATE '2024-03-01', 1.5), "
    "(7, 'it''s \\ here', 42, DATE '1999-12-31', 3.0), "
    "(8, 'Zed', NULL, DATE '2024-01-01', 10.0), "
    "(9, ' Paris ', 7, DATE '2024-02-15', 0.5), "
    "(10, 'tab' || chr(9) || 'here', -1, DATE '2024-01-31', NULL)"
    ") AS t(id, name, n, day, f)";

// The same rows as text cells (null for NULL; dates "YYYY-MM-DD"), for the
// fakes that compute over them.
inline const std::vector<std::vector<std::optional<std::string>>> computedRowsText = {
    {"1", "alice", "5", "2024-01-15", "1.5"}, {"2", "Alice", "-3", "2024-02-29", "2.25"},
    {"3", "BOB", std::nullopt, "2023-12-31", std::nullopt}, {"4", "", "100", std::nullopt, "NaN"},
    {"5", "é", "0", "2024-02-01", "-7"}, {"6", std::nullopt, "5", "2024-03-01", "1.5"},
    {"7", "it's \\ here", "42", "1999-12-31", "3"}, {"8", "Zed", std::nullopt, "2024-01-01", "10"},
    {"9", " Paris ", "7", "2024-02-15", "0.5"}, {"10", "tab\there", "-1", "2024-01-31", std::nullopt}};

// The same rows as a fake's JSON rows (null for NULL), each date cell
// written by day (the fakes that keep dates otherwise convert them).
template <class Day = std::identity>
nlohmann::ordered_json computedRowsJson(Day day = {})
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : computedRowsText) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (size_t c = 0; c < row.size(); ++c)
            cells.push_back(row[c] ? nlohmann::ordered_json(c == 3 ? day(*row[c]) : *row[c]) : nlohmann::ordered_json());
        rows.push_back(cells);
    }
    return rows;
}

// The same rows as PostgreSQL's and ClickHouse's INSERT values.
inline const char* const computedRowsPostgres = "(1, 'alice', 5, '2024-01-15', 1.5), (2, 'Alice', -3, '2024-02-29', 2.25),"
    " (3, 'BOB', NULL, '2023-12-31', NULL), (4, '', 100, NULL, 'NaN'), (5, 'é', 0, '2024-02-01', -7.0),"
    " (6, NULL, 5, '2024-03-01', 1.5), (7, E'it''s \\\\ here', 42, '1999-12-31', 3.0), (8, 'Zed', NULL, '2024-01-01', 10.0),"
    " (9, ' Paris ', 7, '2024-02-15', 0.5), (10, E'tab\\there', -1, '2024-01-31', NULL)";
inline const char* const computedRowsClickHouse = "(1, 'alice', 5, '2024-01-15', 1.5), (2, 'Alice', -3, '2024-02-29', 2.25),"
    " (3, 'BOB', NULL, '2023-12-31', NULL), (4, '', 100, NULL, nan), (5, 'é', 0, '2024-02-01', -7.0),"
    " (6, NULL, 5, '2024-03-01', 1.5), (7, 'it\\'s \\\\ here', 42, '1999-12-31', 3.0), (8, 'Zed', NULL, '2024-01-01', 10.0),"
    " (9, ' Paris ', 7, '2024-02-15', 0.5), (10, 'tab\\there', -1, '2024-01-31', NULL)";

// Writes the rows (`rowsSql`, the rows above by default) as a Parquet file at `path`.
inline void writeComputedRows(const std::string& path, const std::string& rowsSql = computedRowsSql)
{
    const cvorn::DuckDatabase database;
    const cvorn::DuckConnection connection(database);
    (void)connection.query("COPY (" + rowsSql + ") TO " + cvorn::quoteLiteral(path)
        + " (FORMAT PARQUET)");
}

struct ComputedStepCase {
    const char* name;
    std::vector<cvorn::CAnyTransform> steps;
    // Whether the server computes some of the steps: PostgreSQL, ClickHouse,
    // and the services that bind typed values by one rule (BigQuery, Snowflake).
    bool postgres;
    bool clickhouse;
    bool bound;
};

inline std::vector<ComputedStepCase> computedStepCases()
{
    using namespace cvorn;
    using cvorn::testing::integer;
    using cvorn::testing::real;
    using cvorn::testing::rule;
    using cvorn::testing::text;
    const auto filter = [](std::vector<CFilterRule> rules) { return CAnyTransform(CFilterTransform(std::move(rules))); };
    const auto sort = [](std::vector<CSortDescriptor> keys) { return CAnyTransform(CSortTransform(std::move(keys))); };
    const auto date = [](int32_t days) { return CAnyDBValue::DATE(days); };
    const CAnyDBValue null;
    constexpr int32_t jan1 = 19723;
    constexpr int32_t feb29 = 19782;
    constexpr int32_t in1960 = -3653;
    return {
        {"EqualsOnAnInteger", {filter({rule("id", 0, {integer(3)})})}, true, true, true},
        {"NotEqualsKeepsNullCells", {filter({rule("n", 1, {integer(5)})})}, true, true, true},
        {"OrderingsOnABigint", {filter({rule("n", 4, {integer(-2)}), rule("n", 3, {CAnyDBValue(int64_t(7))})})}, true, true, true},
        {"TextEqualsIsExact", {filter({rule("name", 0, {text("alice")})})}, true, true, true},
        {"TextOrdersByItsBytes", {filter({rule("name", 2, {text("a")})})}, true, true, true},
        {"QuotesBackslashesAndTabsStayValues", {filter({rule("name", 6, {text("it's \\ here"), text("tab\there")})})}, true, true, true},
        {"InWithNullMatchesNull", {filter({rule("name", 6, {text("BOB"), null})})}, true, true, true},
        {"NotInKeepsNullCells", {filter({rule("n", 7, {integer(5), integer(-3)})})}, true, true, true},
        {"NotInWithNullDropsNullCells", {filter({rule("name", 7, {text("alice"), null})})}, true, true, true},
        {"BetweenDates", {filter({rule("day", 8, {date(jan1), date(feb29)})})}, true, true, true},
        {"NotBetweenKeepsNullCells", {filter({rule("day", 9, {date(jan1), date(feb29)})})}, true, true, true},
        {"EqualsNullIsIsNull", {filter({rule("day", 0, {null})})}, true, true, true},
        {"NotEqualsNullIsIsNotNull", {filter({rule("name", 1, {null})})}, true, true, true},
        // NaN is above every number to DuckDB and PostgreSQL, to ClickHouse
        // above none: it is told so (the bound services are not).
        {"ADoubleAgainstNaN", {filter({rule("f", 4, {real(1.5)})})}, true, true, false},
        {"DoublesAtLeastKeepNaN", {filter({rule("f", 5, {real(1.5)})})}, true, true, false},
        {"DoublesBelowLeaveNaNOut", {filter({rule("f", 2, {real(2.25)}), rule("f", 3, {real(10.0)})})}, true, true, false},
        {"DoublesEqual", {filter({rule("f", 0, {real(1.5)})})}, true, true, false},
        {"DoublesNotEqualKeepNaNAndNulls", {filter({rule("f", 1, {real(1.5)})}), filter({rule("f", 1, {real(3.0)})})},
            true, true, false},
        {"DoublesInAList", {filter({rule("f", 6, {real(1.5), real(-7.0), null})})}, true, true, false},
        {"DoublesNotInAList", {filter({rule("f", 7, {real(1.5), real(0.5)})})}, true, true, false},
        {"DoublesBetween", {filter({rule("f", 8, {real(0.5), real(3.0)})})}, true, true, false},
        {"DoublesNotBetween", {filter({rule("f", 9, {real(0.5), real(3.0)})})}, true, true, false},
        // Before the first day a ClickHouse Date holds.
        {"ADateBeforeNineteenSeventy", {filter({rule("day", 2, {date(in1960)})})}, true, false, true},
        {"TextSortsByItsBytesNullsLast", {sort({{"name", CSortOrder::ascending}, {"id", CSortOrder::ascending}})}, true, true, true},
        {"DescendingPutsNullsLastToo", {sort({{"n", CSortOrder::descending}, {"id", CSortOrder::ascending}})}, true, true, true},
        {"ADoubleSortsNaNFirstDescending", {sort({{"f", CSortOrder::descending}, {"id", CSortOrder::ascending}})}, true, true, false},
        {"ADoubleSortsNaNLastAscending", {sort({{"f", CSortOrder::ascending}, {"id", CSortOrder::descending}})}, true, true, false},
        {"FilterAfterSort", {sort({{"id", CSortOrder::descending}}), filter({rule("n", 5, {integer(0)})})}, true, true, true},
        // The run goes on past steps that keep each row where it is; a
        // filter on the column such a step changed ends it.
        {"PastRowStepsUntilAChangedColumn",
            {CAnyTransform(CUppercaseTransform("name", {}, {})), filter({rule("id", 4, {integer(4)})}),
                sort({{"id", CSortOrder::descending}}), filter({rule("name", 0, {text("BOB")})})},
            true, true, true},
        {"PastARename",
            {CAnyTransform(CRenameColumnTransform("id", "key")), filter({rule("key", 5, {integer(8)})}),
                CAnyTransform(CKeepColumnsTransform({"key", "name"}))},
            true, true, true},
        // PostgreSQL's years before the first and its infinite dates differ.
        {"DateParts",
            {filter({rule("day.month", 0, {integer(2)}), rule("day.year", 6, {integer(2024), null}),
                rule("day.day", 9, {integer(1), integer(15)})})},
            false, true, true},
        // A group-by ends the run: the filter after it is DuckDB's.
        {"AGroupByEndsTheRun",
            {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Count}}, {})),
                filter({rule("name", 1, {text("BOB")})})},
            true, true, true},
        {"GroupByCountsAndExtremes",
            {CAnyTransform(CGroupByTransform({"name"},
                {{"id", CAggregateType::Count}, {"n", CAggregateType::CountDistinct}, {"day", CAggregateType::Min},
                    {"n", CAggregateType::Max}, {"f", CAggregateType::Count}},
                {}))},
            true, true, true},
        {"GroupByABigintWithNulls",
            {filter({rule("id", 2, {integer(10)})}),
                CAnyTransform(CGroupByTransform({"n"}, {{"name", CAggregateType::Min}, {"name", CAggregateType::Max}}, {}))},
            true, true, true},
        {"ASortAfterAGroupByBreaksTiesByTheGroups",
            {CAnyTransform(CGroupByTransform({"n", "day"}, {{"id", CAggregateType::Count}}, {})),
                sort({{"id-Count", CSortOrder::descending}})},
            true, true, true},
        // With no rows ClickHouse would answer a row of zeros: it computes
        // only the filter.
        {"AGroupByWithoutKeys",
            {filter({rule("id", 4, {integer(100)})}),
                CAnyTransform(CGroupByTransform({}, {{"id", CAggregateType::Count}, {"day", CAggregateType::Max}}, {}))},
            true, true, true},
        // A sum of integers is DuckDB's HUGEINT (ClickHouse's own wraps at
        // 64 bits: it is told to add up in Decimal(38, 0)).
        {"ASumOfIntegers",
            {CAnyTransform(CGroupByTransform({"day"}, {{"n", CAggregateType::Sum}, {"id", CAggregateType::Sum}}, {}))},
            true, true, false},
        // Doubles add up in the order they come (these exactly, in any).
        {"ASumOfDoubles", {CAnyTransform(CGroupByTransform({"name"}, {{"f", CAggregateType::Sum}}, {}))}, true, true,
            false},
        {"AveragesOfIntegersAndDoubles",
            {CAnyTransform(CGroupByTransform({"day"},
                {{"n", CAggregateType::Average}, {"id", CAggregateType::Average}, {"f", CAggregateType::Average}}, {}))},
            true, true, false},
        {"SumsAndAveragesAfterAFilterOfDoubles",
            {filter({rule("f", 5, {real(0.5)})}),
                CAnyTransform(CGroupByTransform({"name"},
                    {{"f", CAggregateType::Sum}, {"n", CAggregateType::Average}, {"f", CAggregateType::Count}}, {}))},
            true, true, false},
        {"AGroupOfDoublesStaysWithDuckDB", {CAnyTransform(CGroupByTransform({"f"}, {{"id", CAggregateType::Count}}, {}))},
            false, false, false},
        {"ADateBucketStaysWithDuckDB",
            {CAnyTransform(CGroupByTransform({"day"}, {{"id", CAggregateType::Count}}, {CDateGroupGranularity::month}))},
            false, false, false},
        {"AGroupByAfterAStepDuckDBComputes",
            {CAnyTransform(CUppercaseTransform("name", {}, {})),
                CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Count}}, {}))},
            false, false, false},
    };
}

// Rows of every number type a server sums and averages (the server's
// types: `clickhouse` adds Int8 and UInt64), grouped by k: sums past 64
// bits, the extremes of each integer type, -0, NaN and the infinities, two
// doubles whose sum passes the largest double, a group of NULLs alone,
// decimals at their widest. PostgreSQL's numeric NaN is NULL to DuckDB.
inline std::string numberRowsSql(bool clickhouse)
{
    const std::string extra = clickhouse ? "t::TINYINT AS t, u::UBIGINT AS u, " : "";
    return "SELECT k, " + extra
        + "s::SMALLINT AS s, i::INTEGER AS i, b::BIGINT AS b, r::FLOAT AS r, x::DOUBLE AS x,"
          " d::DECIMAL(4,2) AS d, w::DECIMAL(20,4) AS w FROM (VALUES"
          " ('a', 127, 18446744073709551615, 32767, 2147483647, 4611686018427387904, '1.5', '0.125', 99.99, 1234567890123456.7891),"
          " ('a', 127, 18446744073709551615, 32767, 2147483647, 4611686018427387904, '2.25', '0.25', 99.99, 1234567890123456.7891),"
          " ('a', 127, 18446744073709551615, 32767, 2147483647, 4611686018427387904, '-0.0', '0.375', 99.99, 9999999999999999.9999),"
          " ('a', 1, 1, 1, 1, 4611686018427387904, '0.5', '0.75', 0.01, 0.0001),"
          " ('b', -128, 0, -32768, -2147483648, -9223372036854775808, 'NaN', '-0.0', -99.99, -1234567890123456.7891),"
          " ('b', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
          " ('c', NULL, NULL, NULL, NULL, NULL, NULL, '-1e308', NULL, NULL),"
          " (NULL, 5, 5, 5, 5, 5, 'inf', '1e308', 1.25, 2.5),"
          " (NULL, 5, 5, 5, 5, 5, '0.5', '1e308', 1.25, 2.5)"
          ") AS v(k, t, u, s, i, b, r, x, d, w)";
}

// The same rows as PostgreSQL's and ClickHouse's INSERT values.
inline const char* const numberRowsPostgres = "('a', 32767, 2147483647, 4611686018427387904, 1.5, 0.125, 99.99, 1234567890123456.7891),"
    " ('a', 32767, 2147483647, 4611686018427387904, 2.25, 0.25, 99.99, 1234567890123456.7891),"
    " ('a', 32767, 2147483647, 4611686018427387904, '-0', 0.375, 99.99, 9999999999999999.9999),"
    " ('a', 1, 1, 4611686018427387904, 0.5, 0.75, 0.01, 0.0001),"
    " ('b', -32768, -2147483648, -9223372036854775808, 'NaN', '-0', -99.99, -1234567890123456.7891),"
    " ('b', NULL, NULL, NULL, NULL, NULL, 'NaN', 'NaN'), ('c', NULL, NULL, NULL, NULL, -1e308, NULL, NULL),"
    " (NULL, 5, 5, 5, 'Infinity', 1e308, 1.25, 2.5), (NULL, 5, 5, 5, 0.5, 1e308, 1.25, 2.5)";
inline const char* const numberRowsClickHouse
    = "('a', 127, 18446744073709551615, 32767, 2147483647, 4611686018427387904, 1.5, 0.125, 99.99, 1234567890123456.7891),"
      " ('a', 127, 18446744073709551615, 32767, 2147483647, 4611686018427387904, 2.25, 0.25, 99.99, 1234567890123456.7891),"
      " ('a', 127, 18446744073709551615, 32767, 2147483647, 4611686018427387904, -0.0, 0.375, 99.99, 9999999999999999.9999),"
      " ('a', 1, 1, 1, 1, 4611686018427387904, 0.5, 0.75, 0.01, 0.0001),"
      " ('b', -128, 0, -32768, -2147483648, -9223372036854775808, nan, -0.0, -99.99, -1234567890123456.7891),"
      " ('b', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), ('c', NULL, NULL, NULL, NULL, NULL, NULL, -1e308, NULL, NULL),"
      " (NULL, 5, 5, 5, 5, 5, inf, 1e308, 1.25, 2.5), (NULL, 5, 5, 5, 5, 5, 0.5, 1e308, 1.25, 2.5)";

// Sums, averages and counts of those rows, all computed by both servers.
inline std::vector<ComputedStepCase> numberCases(bool clickhouse)
{
    using namespace cvorn;
    using cvorn::testing::real;
    using cvorn::testing::rule;
    std::vector<std::string> columns = {"s", "i", "b", "r", "x", "d", "w"};
    if (clickhouse)
        columns.insert(columns.begin(), {"t", "u"});
    const auto everyColumn = [&](CAggregateType type) {
        std::vector<CGroupByAggregate> aggregates;
        for (const std::string& column : columns)
            aggregates.push_back({column, type});
        return CAnyTransform(CGroupByTransform({"k"}, aggregates, {}));
    };
    return {
        {"SumsOfEveryNumberType", {everyColumn(CAggregateType::Sum)}, true, true, false},
        {"AveragesOfEveryNumberType", {everyColumn(CAggregateType::Average)}, true, true, false},
        {"CountsLeaveNaNDecimalsOut", {everyColumn(CAggregateType::Count)}, true, true, false},
        {"SumsAfterAFilterOfDoubles",
            {CAnyTransform(CFilterTransform({rule("x", 5, {real(0.25)})})),
                CAnyTransform(CGroupByTransform({"k"}, {{"x", CAggregateType::Sum}, {"b", CAggregateType::Average}}, {}))},
            true, true, false},
    };
}

// Runs every case both ways: `remoteFrame` makes the frame over the
// server's table; `log` is the server's log of queries, where a computed
// scan shows as `table` followed by its WHERE, ORDER BY or GROUP BY;
// `computed` says whether this server computes the case; `rowsSql` gives
// the local rows the server's column types (the rows above, or those of
// other `cases`).
inline void expectComputedAsDuckDB(const cvorn::CPreviewEngine& engine,
    const std::function<cvorn::CFlowDataFramePtr(std::vector<cvorn::CAnyTransform>)>& remoteFrame,
    const cvorn::CExternalCredentials& credentials, const std::function<std::string()>& log, const std::string& table,
    bool ComputedStepCase::*computed, const std::string& rowsSql = computedRowsSql,
    const std::vector<ComputedStepCase>& cases = computedStepCases())
{
    const PrivateFolder folder("vorn-computed");
    const std::string file = folder.file("rows.parquet");
    writeComputedRows(file, rowsSql);
    const auto computedQueries = [&] {
        const std::string text = log();
        size_t count = 0;
        for (const char* clause : {" WHERE", " ORDER BY", " GROUP BY"})
            count += occurrences(text, "FROM " + table + clause);
        return count;
    };
    // The column types too: a count is DuckDB's BIGINT, not the server's.
    const auto typesOf = [&](const cvorn::CFlowDataFrame& frame, const cvorn::CExternalCredentials& given) {
        std::vector<std::string> types;
        for (const auto& item : valueOrThrow(engine.getSchema(frame, given))->items())
            types.push_back(item.originalTypeName());
        return types;
    };
    for (const ComputedStepCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const size_t before = computedQueries();
        try {
            const auto remote = remoteFrame(testCase.steps);
            const auto local = cvorn::testing::localFrame(file, testCase.steps, cvorn::testing::frameIdB);
            EXPECT_EQ(preview(engine, *remote, credentials), preview(engine, *local, {}));
            EXPECT_EQ(typesOf(*remote, credentials), typesOf(*local, {}));
        } catch (const cvorn::EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
        EXPECT_EQ(computedQueries() > before, testCase.*computed);
    }
}

} // namespace vorntest
