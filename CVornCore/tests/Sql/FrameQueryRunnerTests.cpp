// Running compiled queries: cancellation, the mapping of DuckDB's failures to
// typed errors, and parameter values.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

TEST(FrameQueryRunner, InterruptingTheConnectionCancelsARunningQuery)
{
    const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q",
        "SELECT sum(a.range * b.range) AS s FROM range(200000) AS a, range(200000) AS b", {}, {})));
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*frame);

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
    runner.join();
    EXPECT_EQ(code, errorcode::taskCancelled);
    // The connection serves the next query.
    EXPECT_EQ(connection.query("SELECT 1").int64(0, 0), 1);
}

class FrameQueryFailures : public DataFolderTest {};

TEST_F(FrameQueryFailures, DuckDBFailuresBecomeTypedErrors)
{
    const std::string csv = writeText("sales.csv", "a\n1\n");
    const std::string parquet = write("sales.parquet", "SELECT 1 AS a");
    CompiledFrameQuery query;
    query.sourcePaths = {csv, parquet};
    query.remoteTables = {"postgres_00000000000000ab"};
    struct Case {
        const char* name;
        EngineError error;
        std::string_view code;
        std::string path;
    };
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
        if (testCase.code != errorcode::taskCancelled && testCase.code != errorcode::connectionRemoteTableMissing) {
            EXPECT_EQ(failure.error().message, testCase.error.what());
        }
    };
    for (const auto& testCase : cases)
        check(testCase);

    // A file of the query that is gone explains any failure but a cancel.
    std::filesystem::remove(parquet);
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
    EXPECT_EQ(query.sql.find(';'), std::string::npos);

    // The query can be wrapped as a subquery.
    CompiledFrameQuery wrapped = query;
    wrapped.sql = "SELECT count(*) AS n FROM (" + query.sql + ") AS t";
    EXPECT_EQ(tableOf(runFrameQuery(connection, wrapped)), (Table{{"n"}, {{"1"}}}));
}

TEST(FrameQueryRunner, ParameterCountMustMatch)
{
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    CompiledFrameQuery query;
    query.sql = "SELECT $1 AS a";
    try {
        (void)prepareFrameQuery(connection, query);
        ADD_FAILURE() << "prepared";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), errorcode::internalError);
    }
}

TEST(ParameterValue, EveryValueKindBindsWithItsType)
{
    struct Case {
        const char* name;
        CAnyDBValue value;
        const char* text;
        duckdb_type type;
    };
    const std::vector<Case> cases = {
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
    const DuckDatabase database;
    const DuckConnection connection(database);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const DuckPreparedStatement statement(connection, "SELECT v, CAST(v AS VARCHAR) AS t FROM (SELECT $1 AS v)");
        statement.bind(1, toDuckValue(testCase.value));
        const DuckResult result = statement.execute();
        EXPECT_EQ(result.columnType(0), testCase.type);
        EXPECT_EQ(result.text(1, 0), testCase.text);
    }
    EXPECT_FALSE(toDuckValue(CAnyDBValue()).isValid());
    EXPECT_THROW((void)toDuckValue(CAnyDBValue::LIST({CAnyDBValue(int32_t{1}), CAnyDBValue("x")})), EngineFailure);
    EXPECT_THROW((void)toDuckValue(CAnyDBValue::LIST({CAnyDBValue::LIST({})})), EngineFailure);
    EXPECT_THROW((void)toDuckValue(CAnyDBValue::LIST({CAnyDBValue(int32_t{1}), CAnyDBValue()})), EngineFailure);
}

} // namespace
