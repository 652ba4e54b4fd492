// Which texts run in one go: everything the engine wrote, and a text that
// may hold a user's SQL only where DuckDB's parser reads one statement that
// begins with the engine's own SELECT.

#include "Preview/EngineState.h"

#include "CVornCore/Sql/RestrictedDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace cvorn;

namespace {

TEST(QueryTextInOneGo, AUserTextRunsInOneGoOnlyAsOneSelect)
{
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    (void)connection.query("CREATE TABLE x AS SELECT 42 AS v");
    struct Case {
        std::string sql;
        std::vector<CAnyDBValue> parameters;
        bool userText;
        std::optional<std::string> oneGo;
    };
    const std::string wrapped = "SELECT * FROM (WITH t AS (\nSELECT 1 AS a\n) SELECT * FROM t\n) AS vorn_result LIMIT 5";
    const std::vector<Case> cases = {
        {wrapped, {}, true, wrapped},
        {"SELECT * FROM (SELECT v FROM x WHERE v > $1\n) AS r", {CAnyDBValue(int64_t(7))}, true,
            "SELECT * FROM (SELECT v FROM x WHERE v > CAST(7 AS BIGINT)\n) AS r"},
        // A value is written as one literal however it reads.
        {"SELECT * FROM (SELECT $1 AS w\n) AS r", {CAnyDBValue("'; DROP TABLE x; --")}, true,
            "SELECT * FROM (SELECT '''; DROP TABLE x; --' AS w\n) AS r"},
        // What is not one SELECT as DuckDB parses it is left to the prepared
        // statement, which refuses it.
        {"SELECT * FROM (SELECT 1\n) AS r; DROP TABLE x", {}, true, std::nullopt},
        {"SELECT 1; SELECT 2", {}, true, std::nullopt},
        {"SELECT * FROM (SELECT $1 AS w\n) AS r", {CAnyDBValue("x'; DROP TABLE x; SELECT '")}, true,
            "SELECT * FROM (SELECT 'x''; DROP TABLE x; SELECT ''' AS w\n) AS r"},
        {"SELECT (1", {}, true, std::nullopt},
        {std::string("SELECT 1\0; DROP TABLE x", 24), {}, true, std::nullopt},
        // Only the engine's own first word: another beginning may open a
        // statement of any kind.
        {"WITH t AS (SELECT 1) SELECT * FROM t", {}, true, std::nullopt},
        {"WITH t AS (SELECT 1) DELETE FROM x", {}, true, std::nullopt},
        {"DELETE FROM x", {}, true, std::nullopt},
        {" SELECT 1", {}, true, std::nullopt},
        {"/* */ SELECT 1", {}, true, std::nullopt},
        {"select 1", {}, true, std::nullopt},
        // The engine's own text runs in one go as it is.
        {"WITH t AS (SELECT 1) SELECT * FROM t", {}, false, "WITH t AS (SELECT 1) SELECT * FROM t"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sql);
        EXPECT_EQ(textInOneGo(QueryText{test.sql, test.parameters, test.userText}, connection), test.oneGo);
    }
    // Deciding ran nothing.
    EXPECT_EQ(connection.query("SELECT v FROM x").int64(0, 0), 42);
}

} // namespace
