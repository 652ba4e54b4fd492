/*
 * Runs DuckDB through its C++ owner types and checks values, moved-from handles and failures.
 * Control runs one way: a database is opened, a connection is made from it, and queries, prepared
 * statements, appenders and extracted statements work on that connection. Rows come back as a
 * DuckResult, whose cell readers take the column first and the row second, both counted from 0.
 * Failures arrive as EngineError, with DuckDB's text in what() and its error class in errorType().
 */
#include "CVornCore/Duck/DuckDB.h"

#include <gtest/gtest.h>

using namespace cvorn;

TEST(DuckDB, RunsARealQueryThroughThePinnedLibrary)
{
    DuckDatabase db;
    DuckConnection conn(db);
    // Two single quotes inside an SQL string stand for one, so the second column reads h'é; the
    // accent also checks that text beyond ASCII survives the trip.
    auto result = conn.query("SELECT 40 + 2 AS answer, 'h''é' AS word, NULL::INTEGER AS nothing, version() AS v");
    // The reads below go up to column 3 of row 0, so a wrong shape has to stop the test here.
    ASSERT_EQ(result.columnCount(), 4u);
    ASSERT_EQ(result.rowCount(), 1u);
    EXPECT_EQ(result.columnName(0), "answer");
    EXPECT_EQ(result.int64(0, 0), 42);
    EXPECT_EQ(result.text(1, 0), "h'é");
    EXPECT_TRUE(result.isNull(2, 0));
    // A NULL reads as no value at all, which keeps it apart from an empty string.
    EXPECT_EQ(result.text(2, 0), std::nullopt);
    // Ties the test to one exact DuckDB release: linking another one fails here until this string
    // is changed with it.
    EXPECT_EQ(result.text(3, 0), "v1.4.4");
}

TEST(DuckDB, FailedQueryThrowsDuckDBsOwnMessage)
{
    DuckDatabase db;
    DuckConnection conn(db);
    try {
        (void)conn.query("SELECT * FROM no_such_table");
        // Without this line a query that wrongly succeeds would pass the test. FAIL returns from
        // the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "expected an error";
    } catch (const EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("no_such_table"), std::string::npos) << error.what();
    }
}

TEST(DuckDB, MovedFromHandlesAreReleasedAndRejectUse)
{
    DuckDatabase db;
    DuckDatabase other = std::move(db);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(other.isOpen());
    // The braces matter: with parentheses this statement would declare a new variable named db
    // instead of building a connection from the moved-from database.
    EXPECT_THROW(DuckConnection{db}, EngineError);

    DuckConnection conn(other);
    DuckConnection moved = std::move(conn);
    EXPECT_FALSE(conn.isOpen());
    EXPECT_THROW((void)conn.query("SELECT 1"), EngineError);

    DuckResult result = moved.query("SELECT 1");
    DuckResult taken = std::move(result);
    EXPECT_FALSE(result.isValid());
    // An emptied result must throw; a count of 0 would look like a query that found no rows.
    EXPECT_THROW((void)result.rowCount(), EngineError);
    EXPECT_EQ(taken.int64(0, 0), 1);
}

TEST(DuckDB, FailuresCarryDuckDBsErrorClass)
{
    DuckDatabase db;
    DuckConnection conn(db);
    // One statement for each kind of failure: a missing file, an unknown table, a value that does
    // not convert and a syntax error. Each runs by direct query, prepared statement and pending
    // result, and all three routes must report the same class.
    const std::vector<std::pair<std::string, duckdb_error_type>> cases = {
        {"SELECT * FROM read_csv('/no/such/file.csv')", DUCKDB_ERROR_IO},
        {"SELECT * FROM no_such_table", DUCKDB_ERROR_CATALOG},
        {"SELECT CAST('x' AS INTEGER)", DUCKDB_ERROR_CONVERSION},
        {"SELEC 1", DUCKDB_ERROR_PARSER},
    };
    for (const auto& [sql, type] : cases) {
        SCOPED_TRACE(sql);
        try {
            (void)conn.query(sql);
            // ADD_FAILURE records the failure and goes on, so the other routes and cases still
            // run.
            ADD_FAILURE() << "ran";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.errorType(), type) << error.what();
        }
        // Preparing and executing share one try because the statement may be refused at either
        // step; a misspelt keyword already fails to parse, before anything can run.
        try {
            (void)DuckPreparedStatement(conn, sql).execute();
            ADD_FAILURE() << "ran";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.errorType(), type) << error.what();
        }
        // The temporary prepared statement lives until the end of the full expression, so it is
        // still there while execute() runs.
        try {
            (void)DuckPendingResult(DuckPreparedStatement(conn, sql)).execute();
            ADD_FAILURE() << "ran";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.errorType(), type) << error.what();
        }
    }
}

TEST(DuckDB, PendingResultRunsToTheRowsOrToDuckDBsFailure)
{
    DuckDatabase db;
    DuckConnection conn(db);
    // 3000 rows are more than one standard DuckDB vector of 2048 holds, so the loop below has to
    // fetch more than once to reach the total.
    const DuckPreparedStatement numbers(conn, "SELECT range AS n FROM range(3000)");
    DuckResult result = DuckPendingResult(numbers).execute();
    ASSERT_EQ(result.columnLogicalType(0).text(), "BIGINT");
    EXPECT_THROW((void)result.columnLogicalType(1), EngineError);
    uint64_t rows = 0;
    // An empty chunk tests false and ends the loop; each chunk lives for one pass only.
    while (const DuckDataChunk chunk = result.fetchChunk())
        rows += duckdb_data_chunk_get_size(chunk.get());
    EXPECT_EQ(rows, 3000u);
    EXPECT_FALSE(result.fetchChunk()) << "the rows end once";

    // A value that fails only while the query runs.
    const DuckPreparedStatement failing(conn, "SELECT CAST(x AS INTEGER) FROM (VALUES ('1'), ('x')) t(x)");
    try {
        (void)DuckPendingResult(failing).execute();
        FAIL() << "ran";
    } catch (const EngineError& error) {
        EXPECT_EQ(error.errorType(), DUCKDB_ERROR_CONVERSION);
        EXPECT_NE(std::string(error.what()).find("Could not convert string 'x'"), std::string::npos) << error.what();
    }
}

TEST(DuckDB, AppenderFailuresCarryTheAppendersOwnMessage)
{
    DuckDatabase db;
    DuckConnection conn(db);
    (void)conn.query("CREATE TABLE keyed (id INTEGER PRIMARY KEY)");
    try {
        DuckAppender missing(conn, "no_such_table");
        FAIL() << "made";
    } catch (const EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("no_such_table"), std::string::npos) << error.what();
    }

    // Two rows with the same key: DuckDB refuses them when they are written.
    DuckResult twice = conn.query("SELECT * FROM (VALUES (1), (1)) t(id)");
    const DuckDataChunk rows = twice.fetchChunk();
    ASSERT_TRUE(rows);
    DuckAppender appender(conn, "keyed");
    try {
        // Both calls stand in the try, since the duplicate key may be reported while appending or
        // only when close() writes out what is buffered.
        appender.append(rows.get());
        appender.close();
        FAIL() << "appended";
    } catch (const EngineError& error) {
        EXPECT_EQ(error.errorType(), DUCKDB_ERROR_CONSTRAINT) << error.what();
        EXPECT_NE(std::string(error.what()).find("duplicate key \"1\""), std::string::npos) << error.what();
    }
    EXPECT_THROW(appender.close(), EngineError) << "a failed appender takes nothing more";
    // Neither row stays, not even the first one with key 1: the failed write is all or nothing.
    EXPECT_EQ(conn.query("SELECT count(*) FROM keyed").int64(0, 0), 0);
}

TEST(DuckDB, ErrorDataBecomesAnEngineErrorWithDuckDBsText)
{
    // Null error data means that nothing went wrong.
    EXPECT_NO_THROW(throwOnErrorData(nullptr));
    try {
        throwOnErrorData(duckdb_create_error_data(DUCKDB_ERROR_INVALID_INPUT, "Invalid Input Error: no Arrow for this"));
        FAIL() << "no error";
    } catch (const EngineError& error) {
        // The text must arrive exactly as given, with nothing put before or after it.
        EXPECT_STREQ(error.what(), "Invalid Input Error: no Arrow for this");
        EXPECT_EQ(error.errorType(), DUCKDB_ERROR_INVALID_INPUT);
    }
}

TEST(DuckDB, PreparedStatementKnowsItsResultBeforeRunning)
{
    DuckDatabase db;
    DuckConnection conn(db);
    DuckPreparedStatement statement(conn, "SELECT $1::INTEGER + 1 AS next, 'x' AS word");
    EXPECT_EQ(statement.statementType(), DUCKDB_STATEMENT_TYPE_SELECT);
    EXPECT_EQ(statement.parameterCount(), 1u);
    ASSERT_EQ(statement.columnCount(), 2u);
    EXPECT_EQ(statement.columnName(0), "next");
    EXPECT_EQ(statement.columnType(1), DUCKDB_TYPE_VARCHAR);
    // Two columns have the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW((void)statement.columnName(2), EngineError);

    // Parameters count from 1, unlike columns. 41 is bound to $1, and 41 + 1 gives 42.
    statement.bind(1, DuckValue(duckdb_create_int32(41)));
    EXPECT_EQ(statement.execute().int64(0, 0), 42);
    // A default DuckValue binds as NULL and replaces the 41 from before; NULL + 1 is NULL. The
    // same statement can thus be bound and run again.
    statement.bind(1, DuckValue());
    EXPECT_TRUE(statement.execute().isNull(0, 0));

    DuckPreparedStatement moved = std::move(statement);
    EXPECT_FALSE(statement.isValid());
    EXPECT_THROW((void)statement.execute(), EngineError);
    EXPECT_THROW((void)statement.parameterCount(), EngineError);
    EXPECT_TRUE(moved.isValid());
}

TEST(DuckDB, ExtractedStatementsCountAndPrepareEachStatement)
{
    DuckDatabase db;
    DuckConnection conn(db);
    const DuckExtractedStatements two(conn, "SELECT 1; CREATE TABLE t (a INTEGER)");
    ASSERT_EQ(two.count(), 2u);
    EXPECT_EQ(two.prepare(0).statementType(), DUCKDB_STATEMENT_TYPE_SELECT);
    EXPECT_EQ(two.prepare(1).statementType(), DUCKDB_STATEMENT_TYPE_CREATE);
    EXPECT_THROW((void)two.prepare(2), EngineError);
    // Preparing ran nothing.
    EXPECT_THROW((void)conn.query("SELECT * FROM t"), EngineError);

    try {
        DuckExtractedStatements broken(conn, "SELECT (1");
        ADD_FAILURE() << "parsed";
    } catch (const EngineError& error) {
        EXPECT_EQ(error.errorType(), DUCKDB_ERROR_PARSER);
    }
    // Text holding only a comment is no error: it parses to zero statements.
    EXPECT_EQ(DuckExtractedStatements(conn, "  -- nothing").count(), 0u);
}

TEST(DuckDB, DatabaseOptionsAreCheckedWhenItOpens)
{
    DuckDatabase db({}, {{"threads", "2"}});
    DuckConnection conn(db);
    EXPECT_EQ(conn.query("SELECT current_setting('threads')").int64(0, 0), 2);
    // An unknown option makes opening fail; it is not silently ignored.
    EXPECT_THROW(DuckDatabase({}, {{"no_such_option", "1"}}), EngineError);
}
