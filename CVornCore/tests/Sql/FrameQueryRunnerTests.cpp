// Running compiled queries: cancellation, the mapping of DuckDB's failures to
// typed errors, and parameter values.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

TEST(FrameQueryRunner, InterruptingTheConnectionCancelsARunningQuery)
{
    // The join yields 200000 * 200000 = 40 billion pairs, so the sum is still running when the
    // interrupts arrive. A query that ended first would leave "finished" in code and fail the
    // test.
    const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q",
        "SELECT sum(a.range * b.range) AS s FROM range(200000) AS a, range(200000) AS b", {}, {})));
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*frame);

    // This thread polls done while the runner may be setting it, hence the atomic. code can be a
    // plain string: it is written before done is set and read only after the join.
    std::atomic<bool> done = false;
    std::string code;
    std::thread runner([&] {
        try {
            (void)runFrameQuery(connection, query);
            code = "finished";
        } catch (const EngineFailure& failure) {
            code = failure.code();
        }
        done = true;
    });
    // The interrupt reaches only a query that has started, so repeat it.
    while (!done) {
        connection.interrupt();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The join comes before the assertions because it makes the runner's write to code visible
    // here, and because destroying a thread that is still joinable would end the whole test
    // program.
    runner.join();
    EXPECT_EQ(code, errorcode::taskCancelled);
    // The connection serves the next query.
    EXPECT_EQ(connection.query("SELECT 1").int64(0, 0), 1);
}

class FrameQueryFailures : public DataFolderTest {};

TEST_F(FrameQueryFailures, DuckDBFailuresBecomeTypedErrors)
{
    // Both files must exist on disk while the loop below runs, because a missing source changes
    // the resulting code, as the last two checks show.
    const std::string csv = writeText("sales.csv", "a\n1\n");
    const std::string parquet = write("sales.parquet", "SELECT 1 AS a");
    CompiledFrameQuery query;
    query.sourcePaths = {csv, parquet};
    query.remoteTables = {"postgres_00000000000000ab"};
    // path is the file expected in the failure's detail. It is empty when the error names no
    // source of the query: the permission case mentions /etc/passwd, which is not in sourcePaths.
    struct Case {
        const char* name;
        EngineError error;
        std::string_view code;
        std::string path;
    };
    // DuckDB's error type alone does not settle the code, so several types appear twice with
    // different messages. An IO error becomes fileNotFound when no file matches the pattern and
    // fileReadFailed in the other case; an invalid input error is split between CSV and Parquet;
    // catalog and binder errors mean a missing remote table in the cases that mention
    // vorn_remote_table, and queryFailed in the others.
    const std::vector<Case> cases = {
        {"Interrupted", EngineError("INTERRUPT Error: Interrupted!", DUCKDB_ERROR_INTERRUPT), errorcode::taskCancelled, ""},
        {"Permission", EngineError("Permission Error: Cannot access file \"/etc/passwd\"", DUCKDB_ERROR_PERMISSION), errorcode::fileAccessDenied, ""},
        {"NoFiles", EngineError("IO Error: No files found that match the pattern \"" + csv + "\"", DUCKDB_ERROR_IO), errorcode::fileNotFound, csv},
        {"OtherIO", EngineError("IO Error: Could not read from file \"" + parquet + "\"", DUCKDB_ERROR_IO), errorcode::fileReadFailed, parquet},
        {"CsvLine", EngineError("Invalid Input Error: CSV Error on Line: 3\nfile = " + csv, DUCKDB_ERROR_INVALID_INPUT), errorcode::csvParseFailed, csv},
        {"Parquet", EngineError("Invalid Input Error: No magic bytes found at end of file '" + parquet + "'", DUCKDB_ERROR_INVALID_INPUT), errorcode::fileParseFailed, parquet},
        {"Conversion", EngineError("Conversion Error: Could not convert string 'x' to INT32", DUCKDB_ERROR_CONVERSION), errorcode::typeConversionFailed, ""},
        {"Memory", EngineError("Out of Memory Error: failed to allocate", DUCKDB_ERROR_OUT_OF_MEMORY), errorcode::queryOutOfMemory, ""},
        {"Parser", EngineError("Parser Error: syntax error at or near \"FROM\"", DUCKDB_ERROR_PARSER), errorcode::querySyntaxError, ""},
        {"RemoteFunctionMissing", EngineError("Catalog Error: Table Function with name vorn_remote_table does not exist!", DUCKDB_ERROR_CATALOG), errorcode::connectionRemoteTableMissing, ""},
        {"RemoteTableNotAttached", EngineError("Binder Error: The remote table postgres_00000000000000ab is not available to this query (vorn_remote_table)", DUCKDB_ERROR_BINDER), errorcode::connectionRemoteTableMissing, ""},
        {"OtherCatalog", EngineError("Catalog Error: Table with name t does not exist!", DUCKDB_ERROR_CATALOG), errorcode::queryFailed, ""},
        {"Binder", EngineError("Binder Error: No function matches upper(INTEGER)", DUCKDB_ERROR_BINDER), errorcode::queryFailed, ""},
    };
    const auto check = [&](const Case& testCase) {
        SCOPED_TRACE(testCase.name);
        const EngineFailure failure = engineFailureFrom(testCase.error, query);
        EXPECT_EQ(failure.code(), testCase.code);
        EXPECT_EQ(failure.error().domain, engineErrorDomain);
        EXPECT_EQ(failure.detail("path"), testCase.path);
        // DuckDB's own message has to pass through unchanged, except for a cancel and a missing
        // remote table, whose wording is left open here.
        if (testCase.code != errorcode::taskCancelled && testCase.code != errorcode::connectionRemoteTableMissing) {
            EXPECT_EQ(failure.error().message, testCase.error.what());
        }
    };
    for (const auto& testCase : cases)
        check(testCase);

    // A file of the query that is gone explains any failure but a cancel.
    std::filesystem::remove(parquet);
    // This must follow the loop, whose Parquet cases need the file. A permission error gave
    // fileAccessDenied without a path above; now that a listed source is gone, it becomes
    // fileNotFound and names that source. An interrupt still wins over the missing file.
    check({"GoneIsAnAccessError", EngineError("Permission Error: Cannot access file \"" + parquet + "\"", DUCKDB_ERROR_PERMISSION), errorcode::fileNotFound, parquet});
    check({"GoneAndInterrupted", EngineError("INTERRUPT Error: Interrupted!", DUCKDB_ERROR_INTERRUPT), errorcode::taskCancelled, ""});
}

TEST(FrameQueryRunner, CompiledQueryCarriesItsColumnsAndParameters)
{
    const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", "SELECT 1 AS a, 'x' AS b", {}, {})));
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*frame);
    EXPECT_EQ(query.columns, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(query.parameters.empty());
    EXPECT_TRUE(query.sourcePaths.empty());
    // A semicolon inside the parentheses of the subquery below would be a syntax error.
    EXPECT_EQ(query.sql.find(';'), std::string::npos);

    // The query can be wrapped as a subquery.
    CompiledFrameQuery wrapped = query;
    wrapped.sql = "SELECT count(*) AS n FROM (" + query.sql + ") AS t";
    // The copy still lists a and b in its columns, yet the table is headed n: the header comes
    // from the result, not from the compiled query's list.
    EXPECT_EQ(tableOf(runFrameQuery(connection, wrapped)), (Table{{"n"}, {{"1"}}}));
}

TEST(FrameQueryRunner, ParameterCountMustMatch)
{
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    CompiledFrameQuery query;
    // The text asks for one parameter while query.parameters is empty. Preparing must already
    // refuse this, before anything is executed.
    query.sql = "SELECT $1 AS a";
    try {
        (void)prepareFrameQuery(connection, query);
        ADD_FAILURE() << "prepared";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), errorcode::internalError);
    }
}

struct ValueCase {
    const char* name;
    CAnyDBValue value;
    const char* text;
    duckdb_type type;
};

// A value of every kind the engine binds, with its text and DuckDB type.
std::vector<ValueCase> valueOfEveryKind()
{
    // From SmallInt on, each integer lies outside the next narrower type or its signed twin: 250
    // does not fit int8_t, so a wrong binding type would show. Dates count days from 1970-01-01;
    // times, plain timestamps and zoned ones count microseconds, the others the unit of their
    // suffix. For example, 3723000000 microseconds are 3723 seconds, or 01:02:03. A DECIMAL binds
    // as text, which keeps the trailing zero of -12.50.
    return {
        {"TinyInt", CAnyDBValue(int8_t{-8}), "-8", DUCKDB_TYPE_TINYINT},
        {"SmallInt", CAnyDBValue(int16_t{-300}), "-300", DUCKDB_TYPE_SMALLINT},
        {"Integer", CAnyDBValue(int32_t{-70000}), "-70000", DUCKDB_TYPE_INTEGER},
        {"BigInt", CAnyDBValue(int64_t{-5000000000}), "-5000000000", DUCKDB_TYPE_BIGINT},
        {"UTinyInt", CAnyDBValue(uint8_t{250}), "250", DUCKDB_TYPE_UTINYINT},
        {"USmallInt", CAnyDBValue(uint16_t{65000}), "65000", DUCKDB_TYPE_USMALLINT},
        {"UInteger", CAnyDBValue(uint32_t{4000000000}), "4000000000", DUCKDB_TYPE_UINTEGER},
        {"UBigInt", CAnyDBValue(uint64_t{18000000000000000000ULL}), "18000000000000000000", DUCKDB_TYPE_UBIGINT},
        {"Float", CAnyDBValue(1.5F), "1.5", DUCKDB_TYPE_FLOAT},
        {"Double", CAnyDBValue(0.1), "0.1", DUCKDB_TYPE_DOUBLE},
        {"Bool", CAnyDBValue(true), "true", DUCKDB_TYPE_BOOLEAN},
        {"Text", CAnyDBValue("it's \"x\""), "it's \"x\"", DUCKDB_TYPE_VARCHAR},
        {"Decimal", CAnyDBValue::DECIMAL("-12.50"), "-12.50", DUCKDB_TYPE_VARCHAR},
        {"Date", CAnyDBValue::DATE(19723), "2024-01-01", DUCKDB_TYPE_DATE},
        {"Time", CAnyDBValue::TIME(3723000000), "01:02:03", DUCKDB_TYPE_TIME},
        {"Timestamp", CAnyDBValue::TIMESTAMP(1704067200000000), "2024-01-01 00:00:00", DUCKDB_TYPE_TIMESTAMP},
        {"TimestampS", CAnyDBValue::TIMESTAMP_S(1704067200), "2024-01-01 00:00:00", DUCKDB_TYPE_TIMESTAMP_S},
        {"TimestampMs", CAnyDBValue::TIMESTAMP_MS(1704067200123), "2024-01-01 00:00:00.123", DUCKDB_TYPE_TIMESTAMP_MS},
        {"TimestampNs", CAnyDBValue::TIMESTAMP_NS(1704067200000000001), "2024-01-01 00:00:00.000000001", DUCKDB_TYPE_TIMESTAMP_NS},
        {"TimestampTz", CAnyDBValue::TIMESTAMP_TZ(1704067200000000), "2024-01-01 00:00:00+00", DUCKDB_TYPE_TIMESTAMP_TZ},
        // 01:00:00 at offset +00 in DuckDB's packing.
        {"TimeTz", CAnyDBValue::TIME_TZ((uint64_t{3600000000} << 24) | 57599), "01:00:00+00", DUCKDB_TYPE_TIME_TZ},
        {"List", CAnyDBValue::LIST({CAnyDBValue(int32_t{1}), CAnyDBValue(int32_t{3})}), "[1, 3]", DUCKDB_TYPE_LIST},
        {"EmptyList", CAnyDBValue::LIST({}), "[]", DUCKDB_TYPE_LIST},
        {"Array", CAnyDBValue::ARRAY({CAnyDBValue("a"), CAnyDBValue("b")}), "[a, b]", DUCKDB_TYPE_ARRAY},
    };
}

TEST(ParameterValue, EveryValueKindBindsWithItsType)
{
    const std::vector<ValueCase> cases = valueOfEveryKind();
    const DuckDatabase database;
    const DuckConnection connection(database);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The subquery lets one binding serve both output columns. Nothing in the SQL gives $1 a
        // type, so the type of column 0 can come only from the bound value.
        const DuckPreparedStatement statement(connection, "SELECT v, CAST(v AS VARCHAR) AS t FROM (SELECT $1 AS v)");
        statement.bind(1, toDuckValue(testCase.value));
        const DuckResult result = statement.execute();
        EXPECT_EQ(result.columnType(0), testCase.type);
        EXPECT_EQ(result.text(1, 0), testCase.text);
    }
    EXPECT_FALSE(toDuckValue(CAnyDBValue()).isValid());
    // A list must hold plain values of one kind: an integer beside a text is refused, and so are a
    // nested list, even an empty one, and a NULL element.
    EXPECT_THROW((void)toDuckValue(CAnyDBValue::LIST({CAnyDBValue(int32_t{1}), CAnyDBValue("x")})), EngineFailure);
    EXPECT_THROW((void)toDuckValue(CAnyDBValue::LIST({CAnyDBValue::LIST({})})), EngineFailure);
    EXPECT_THROW((void)toDuckValue(CAnyDBValue::LIST({CAnyDBValue(int32_t{1}), CAnyDBValue()})), EngineFailure);
}

// What a statement gives: its rows' texts, or that it failed.
std::string outcomeOf(const std::function<DuckResult()>& run)
{
    // Each EngineError becomes the same word, so two runs agree when both fail, whatever their
    // messages say. A result without rows gives an empty text, which stays distinct from "failed".
    try {
        const DuckResult result = run();
        // Cells are separated by a bar and each row ends in a newline, so results that differ only
        // in shape also differ in text.
        std::string text;
        for (uint64_t row = 0; row < result.rowCount(); ++row)
            for (uint64_t column = 0; column < result.columnCount(); ++column)
                text += result.text(column, row).value_or("NULL") + (column + 1 < result.columnCount() ? "|" : "\n");
        return text;
    } catch (const EngineError&) {
        return "failed";
    }
}

TEST(ParameterValue, AValueWrittenInMeansWhatItsBoundParameterMeans)
{
    std::vector<ValueCase> cases = valueOfEveryKind();
    // These values are easily changed by writing them as SQL text: negative zero can lose its
    // sign, 5e-324 can round to zero, a third needs enough digits to read back as the same number,
    // 250.0 can turn into an integer and the text 250 into a number. In Escapes, the $1, quotes
    // and comment marks must stay data. Day -800000 lies before year 1.
    const std::vector<ValueCase> more = {
        {"Null", CAnyDBValue(), "", DUCKDB_TYPE_INVALID},
        {"NotANumber", CAnyDBValue(std::nan("")), "", DUCKDB_TYPE_DOUBLE},
        {"Infinity", CAnyDBValue(-HUGE_VAL), "", DUCKDB_TYPE_DOUBLE},
        {"NegativeZero", CAnyDBValue(-0.0), "", DUCKDB_TYPE_DOUBLE},
        {"Smallest", CAnyDBValue(5e-324), "", DUCKDB_TYPE_DOUBLE},
        {"Largest", CAnyDBValue(1.7976931348623157e308), "", DUCKDB_TYPE_DOUBLE},
        {"FloatThird", CAnyDBValue(1.0F / 3.0F), "", DUCKDB_TYPE_FLOAT},
        {"FloatNegativeZero", CAnyDBValue(-0.0F), "", DUCKDB_TYPE_FLOAT},
        {"FloatInfinity", CAnyDBValue(HUGE_VALF), "", DUCKDB_TYPE_FLOAT},
        {"ThirdOfAThird", CAnyDBValue(1.0 / 3.0), "", DUCKDB_TYPE_DOUBLE},
        {"WholeDouble", CAnyDBValue(250.0), "", DUCKDB_TYPE_DOUBLE},
        {"IntegerText", CAnyDBValue("250"), "", DUCKDB_TYPE_VARCHAR},
        {"DateText", CAnyDBValue("2024-01-01"), "", DUCKDB_TYPE_VARCHAR},
        {"Escapes", CAnyDBValue("a\\b\n'c' $1 \"d\" -- e /* f"), "", DUCKDB_TYPE_VARCHAR},
        {"Unicode", CAnyDBValue("Zürich 東京"), "", DUCKDB_TYPE_VARCHAR},
        {"WholeDecimal", CAnyDBValue::DECIMAL("3"), "", DUCKDB_TYPE_VARCHAR},
        {"TextList", CAnyDBValue::LIST({CAnyDBValue("it's"), CAnyDBValue("250")}), "", DUCKDB_TYPE_LIST},
        {"DoubleList", CAnyDBValue::LIST({CAnyDBValue(-0.0), CAnyDBValue(0.1), CAnyDBValue(std::nan(""))}), "", DUCKDB_TYPE_LIST},
        {"DateArray", CAnyDBValue::ARRAY({CAnyDBValue::DATE(19723)}), "", DUCKDB_TYPE_ARRAY},
        {"EarlyDate", CAnyDBValue::DATE(-800000), "", DUCKDB_TYPE_DATE},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    // Where a frame's values stand: beside columns of each type, in
    // comparisons, lists and functions, and on their own.
    const std::vector<std::string> contexts = {
        "SELECT $1 AS v, typeof($1) AS t",
        "SELECT count(*) FROM t WHERE i = $1",
        "SELECT count(*) FROM t WHERE i > $1",
        "SELECT count(*) FROM t WHERE d >= $1",
        "SELECT count(*) FROM t WHERE dec < $1",
        "SELECT count(*) FROM t WHERE s = $1",
        "SELECT count(*) FROM t WHERE s > $1",
        "SELECT count(*) FROM t WHERE dt = $1",
        "SELECT count(*) FROM t WHERE ts <= $1",
        "SELECT count(*) FROM t WHERE b = $1",
        "SELECT count(*) FROM t WHERE i IN ($1, 1)",
        "SELECT count(*) FROM t WHERE s IN ($1)",
        "SELECT coalesce(s, $1), coalesce(d, $1) FROM t ORDER BY i",
        "SELECT count(*) FROM t WHERE contains(s, $1)",
        "SELECT count(*) FROM t WHERE $1 IS NULL",
        "SELECT count(*) FROM t WHERE list_contains($1, s)",
        "SELECT count(*) FROM t WHERE list_contains($1, d)",
        // A parameter's name inside a string or a quoted name is not one.
        "SELECT '$1' AS \"$1\", $1 AS v -- $1\n",
    };
    // Table t repeats values from the cases, so that comparisons find rows instead of agreeing on
    // zero: TinyInt -8 in i = $1 counts one row. Its third row adds NULLs beside them.
    const DuckDatabase database;
    const DuckConnection connection(database);
    (void)connection.query("CREATE TABLE t AS SELECT * FROM (VALUES "
                           "(-8, 0.1, -12.5::DECIMAL(18,3), 'it''s \"x\"', DATE '2024-01-01', TIMESTAMP '2024-01-01', true), "
                           "(250, 1.5, 3::DECIMAL(18,3), '250', DATE '2023-12-31', TIMESTAMP '2024-01-01 00:00:00.123', false), "
                           "(1, 250.0, NULL, '-12.50', NULL, NULL, NULL)) AS v(i, d, dec, s, dt, ts, b)");
    for (const ValueCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each value meets each context, even odd pairs such as a list against a date column.
        // Where DuckDB refuses the bound form, the written one must be refused too. The first
        // context also prints typeof, which catches a written value that keeps its text but
        // changes its type.
        for (const std::string& sql : contexts) {
            SCOPED_TRACE(sql);
            // Preparing and binding stand inside the lambda so that an EngineError from them
            // counts as "failed", as one from executing does.
            const std::string bound = outcomeOf([&] {
                const DuckPreparedStatement statement(connection, sql);
                bindParameters(statement, {testCase.value});
                return statement.execute();
            });
            const std::optional<std::string> written = inlineParameters(sql, {testCase.value});
            ASSERT_TRUE(written);
            EXPECT_EQ(outcomeOf([&] { return connection.query(*written); }), bound) << *written;
        }
    }
}

TEST(ParameterValue, OnlyTheEnginesOwnParametersAreWrittenIn)
{
    const std::vector<CAnyDBValue> one = {CAnyDBValue(int32_t{7})};
    // Both uses of $1 are replaced, and the cast fixes the type that a bare 7 would leave to
    // DuckDB.
    EXPECT_EQ(inlineParameters("SELECT $1 + $1", one), "SELECT CAST(7 AS INTEGER) + CAST(7 AS INTEGER)");
    EXPECT_EQ(inlineParameters("SELECT 1", {}), "SELECT 1");
    // One marker that cannot be resolved refuses the whole statement. With a single value only $1
    // exists: $0 and $2 lie outside the range, and the other two carry no number.
    for (const char* sql : {"SELECT ?", "SELECT $name", "SELECT $0", "SELECT $2"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(inlineParameters(sql, one));
    }
    // DuckDB writes a text only up to a NUL byte: such a value stays bound.
    EXPECT_FALSE(inlineParameters("SELECT $1", {CAnyDBValue(std::string("a\0b", 3))}));
    // The NUL byte is found inside a list too. The explicit length matters, since a std::string
    // built from the bare literal would stop at the NUL and be empty.
    EXPECT_FALSE(inlineParameters("SELECT $1", {CAnyDBValue::LIST({CAnyDBValue(std::string("\0", 1))})}));
    // The byte 0xff never occurs in UTF-8. Such a value throws instead of giving an empty
    // optional, so it is not mistaken for one that merely stays bound.
    EXPECT_THROW((void)inlineParameters("SELECT $1", {CAnyDBValue(std::string("\xff"))}), EngineFailure);
}

} // namespace
