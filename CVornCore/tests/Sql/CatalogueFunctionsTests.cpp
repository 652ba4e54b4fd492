// The catalogue functions the engine defines itself: the rules the
// catalogue promises for them, on a restricted database as queries see it.

#include "CVornCore/Sql/RestrictedDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cvorn;

namespace {

// Renders the result as text so that one table can hold expectations of different types: a list
// reads "[1, 22]", a boolean "true". A SQL NULL comes back as an empty optional and is written
// "NULL", which keeps it apart from an empty text, expected as "".
std::string valueOf(const DuckConnection& connection, const std::string& expression)
{
    return connection.query("SELECT CAST((" + expression + ") AS VARCHAR)").text(0, 0).value_or("NULL");
}

} // namespace

TEST(CatalogueFunctions, BehaveAsTheCatalogueDescribesThem)
{
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    // Some rows pin down a choice between plausible results. A NULL separator gives NULL, while
    // NULL values are skipped along with their separator. Weekdays run from Monday as 1 to Sunday
    // as 7. millisecond of 11:59:44.123456 is 123, without the 44 seconds.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"concat_with_separator(NULL, 'a', 'b')", "NULL"},
        {"concat_with_separator(', ', 'a')", "a"},
        {"concat_with_separator(', ', NULL, 'a', NULL, 'b')", "a, b"},
        {"concat_with_separator(', ', NULL, NULL)", ""},
        {"concat_with_separator('', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k')", "abcdefghijk"},
        {"concat_with_separator('·', 'é', 'a text long enough not to be stored inline')", "é·a text long enough not to be stored inline"},
        {"regex_extract_first('a1b22', '[0-9]+')", "1"},
        {"regex_extract_first('aXb', 'x', 'i')", "X"},
        {"regex_extract_all('a1b22', '[0-9]+')", "[1, 22]"},
        {"regex_replace_all('a.b.c', '\\.', '-')", "a-b-c"},
        {"regex_replace_all('aAa', 'a', '_', 'i')", "___"},
        {"regex_contains('abc', '^a.c$')", "true"},
        {"trim_clean('--a-b--', '-')", "a-b"},
        {"truncate(-2.7::DOUBLE)", "-2.0"},
        {"z_score(12, 10, 4)", "0.5"},
        {"day_of_week(DATE '2024-03-18')", "1"},
        {"day_of_week(DATE '2024-03-17')", "7"},
        {"day_of_year(DATE '2024-12-31')", "366"},
        {"millisecond(TIMESTAMP '2024-03-15 11:59:44.123456')", "123"},
        {"microsecond(TIMESTAMP '2024-03-15 11:59:44.123456')", "123456"},
        {"millisecond(TIME '00:00:59.999')", "999"},
        {"from_base64('w6k=')", "é"},
        {"typeof(from_base64('SGk='))", "VARCHAR"},
        {"e()", "2.718281828459045"},
    };
    for (const auto& [expression, expected] : cases) {
        SCOPED_TRACE(expression);
        // An expression the engine refuses is recorded as a failure of its own row, and the loop
        // goes on. Uncaught, the exception would end the test there.
        try {
            EXPECT_EQ(valueOf(connection, expression), expected);
        } catch (const EngineError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(CatalogueFunctions, AggregatesAggregateAndArgumentsOfTheWrongTypeAreRefused)
{
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    const auto rows = [&](const std::string& select) {
        return connection.query(select + " FROM (VALUES (1.0, 2.0), (2.0, 4.0), (3.0, 7.0)) AS t(x, y)");
    };
    // One row out of three shows that these names aggregate; a per-row function would give three
    // rows.
    EXPECT_EQ(rows("SELECT average(x), population_variance(x), first_value(x), last_value(x)").rowCount(), 1u);
    // Column 1, row 0 is the sample variance. For 1, 2, 3 the squared deviations add up to 2, and
    // 2 / (3 - 1) is 1.0; dividing by 3 would give the population's 0.67.
    EXPECT_EQ(rows("SELECT CAST(average(x) AS VARCHAR), CAST(sample_variance(x) AS VARCHAR)").text(1, 0), "1.0");

    EXPECT_THROW((void)connection.query("SELECT concat_with_separator(',')"), EngineError);
    EXPECT_THROW((void)connection.query("SELECT from_base64('/w==')"), EngineError); // bytes that are no text
}
