/*
 * Checks the basic path from database to connection to result: typed cell reads, DuckDB's message
 * inside a thrown EngineError, and handles that refuse use once moved from.
 */
#include "CVornCore/DuckDB.h"

#include <gtest/gtest.h>

using namespace cvorn;

TEST(DuckDB, RunsARealQueryThroughThePinnedLibrary)
{
    DuckDatabase db;
    DuckConnection conn(db);
    auto result = conn.query("SELECT 40 + 2 AS answer, 'h''é' AS word, NULL::INTEGER AS nothing, version() AS v");
    ASSERT_EQ(result.columnCount(), 4u);
    ASSERT_EQ(result.rowCount(), 1u);
    EXPECT_EQ(result.columnName(0), "answer");
    EXPECT_EQ(result.int64(0, 0), 42);
    EXPECT_EQ(result.text(1, 0), "h'é");
    EXPECT_TRUE(result.isNull(2, 0));
    // The reader returns an optional, so NULL is no value and not an empty string.
    EXPECT_EQ(result.text(2, 0), std::nullopt);
    EXPECT_EQ(result.text(3, 0), "v1.4.4");
}

TEST(DuckDB, FailedQueryThrowsDuckDBsOwnMessage)
{
    DuckDatabase db;
    DuckConnection conn(db);
    try {
        (void)conn.query("SELECT * FROM no_such_table");
        FAIL() << "expected an error";
    } catch (const EngineError& error) {
        // Looks only for the table's name, so DuckDB's wording around it may change.
        EXPECT_NE(std::string(error.what()).find("no_such_table"), std::string::npos) << error.what();
    }
}

TEST(DuckDB, MovedFromHandlesAreReleasedAndRejectUse)
{
    DuckDatabase db;
    DuckDatabase other = std::move(db);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(other.isOpen());
    EXPECT_THROW(DuckConnection{db}, EngineError);

    DuckConnection conn(other);
    DuckConnection moved = std::move(conn);
    EXPECT_FALSE(conn.isOpen());
    // The moved-from connection must throw, while the one moved to runs the next query.
    EXPECT_THROW((void)conn.query("SELECT 1"), EngineError);

    DuckResult result = moved.query("SELECT 1");
    DuckResult taken = std::move(result);
    EXPECT_FALSE(result.isValid());
    EXPECT_THROW((void)result.rowCount(), EngineError);
    EXPECT_EQ(taken.int64(0, 0), 1);
}
