// Every function of the editors' catalogue runs: each is called in a custom
// column and in a user query over the same small frame, and the value of
// the first row is checked. The table must name every catalogue function.

#include "VornCore/Language/Catalogue.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"
#include "VornCore/Transforms/CustomColumnTransform.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace vorn;
using vorn::testing::TempFolder;

namespace {

// Ties a catalogue name to an expression that calls the function and to the result expected in the
// first row. The name is only compared with the catalogue and the expression is what runs, so the
// two have to be kept in step by hand.
struct FunctionCase {
    const char* function;
    const char* expression; // over the columns s, x, y, d, ts, tz
    // Both tests turn the result into text, so doubles read as "1.0", integers as "4" and truth
    // values as "true". Results that vary, such as random(), are tested by a condition that must
    // be true, and long fractions are rounded to six places. Two worked values: z_score(1, 2, 0.5)
    // is (1 - 2) / 0.5 = -2.0, and the population variance of 1, 2, 4, 8 is the mean of the
    // squares, 21.25, less 3.75 squared, 14.0625, which gives 7.1875.
    const char* firstValue; // as text
};

// s: 'Hello World', 'abc', 'x', 'Last'; x: 1, 2, 4, 8; y: 2, 4, 9, 15;
// d: 2024-03-15 (a Friday) and the three days after; ts: d at 13:45:30.123456.
// Aggregates take all four rows.
const std::vector<FunctionCase> functionCases = {
    {"concat_with_separator", "concat_with_separator('-', s, NULL, 'z')", "Hello World-z"},
    {"concat", "concat(s, NULL, '!')", "Hello World!"},
    {"contains", "contains(s, 'World')", "true"},
    {"ends_with", "ends_with(s, 'World')", "true"},
    {"greatest", "greatest('b', 'a', 'C')", "b"},
    {"least", "least('b', 'a', 'C')", "C"},
    {"from_base64", "from_base64('SGk=')", "Hi"},
    {"length", "length(s)", "11"},
    {"lower", "lower(s)", "hello world"},
    {"md5_hash", "md5_hash('a')", "0cc175b9c0f1b6a831c399e269772661"},
    {"regex_extract_first", "regex_extract_first(s, 'world', 'i')", "World"},
    {"regex_extract_all", "regex_extract_all(s, '[a-z]+')", "[ello, orld]"},
    {"regex_replace_all", "regex_replace_all(s, 'O', '0', 'i')", "Hell0 W0rld"},
    {"regex_contains", "regex_contains(s, 'W.r')", "true"},
    {"replace", "replace(s, 'World', 'There')", "Hello There"},
    {"reverse", "reverse('abc')", "cba"},
    {"sha256_hash", "sha256_hash('a')", "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb"},
    {"split", "split(s, ' ')", "[Hello, World]"},
    {"trim", "trim('  a  ')", "a"},
    {"trim_clean", "trim_clean('xxaxx', 'x')", "a"},
    {"upper", "upper(s)", "HELLO WORLD"},
    {"abs", "abs(-x)", "1.0"},
    {"acos", "acos(1)", "0.0"},
    {"asin", "asin(0)", "0.0"},
    {"atan", "atan(0)", "0.0"},
    {"atan2", "atan2(0, 1)", "0.0"},
    {"cbrt", "round(cbrt(27), 6)", "3.0"},
    {"ceiling", "ceiling(x + 0.5)", "2.0"},
    {"cos", "cos(0)", "1.0"},
    {"degrees", "degrees(pi())", "180.0"},
    {"exp", "exp(0)", "1.0"},
    {"floor", "floor(x + 0.5)", "1.0"},
    {"is_finite", "is_finite(x)", "true"},
    {"is_infinite", "is_infinite(x / 0)", "true"},
    {"is_nan", "is_nan('NaN'::DOUBLE)", "true"},
    {"ln", "ln(1)", "0.0"},
    {"log", "log(100)", "2.0"},
    {"log2", "log2(8)", "3.0"},
    {"pi", "pi()", "3.141592653589793"},
    {"radians", "radians(180)", "3.141592653589793"},
    {"random", "random() >= 0 AND random() < 1", "true"},
    {"round", "round(3.14159, 2)", "3.14"},
    {"power", "power(2, 10)", "1024.0"},
    {"sign", "sign(-x)", "-1"},
    {"sin", "sin(0)", "0.0"},
    {"sqrt", "sqrt(16)", "4.0"},
    {"tan", "tan(0)", "0.0"},
    {"truncate", "truncate(x + 0.7)", "1.0"},
    {"sinh", "sinh(0)", "0.0"},
    {"cosh", "cosh(0)", "1.0"},
    {"tanh", "tanh(0)", "0.0"},
    {"e", "e()", "2.718281828459045"},
    {"z_score", "z_score(x, 2, 0.5)", "-2.0"},
    {"correlation", "round(correlation(x, y), 6)", "0.992828"},
    {"population_covariance", "population_covariance(x, y)", "13.375"},
    {"sample_covariance", "round(sample_covariance(x, y), 6)", "17.833333"},
    {"kurtosis", "round(kurtosis(x), 6)", "0.757656"},
    {"population_standard_deviation", "round(population_standard_deviation(x), 6)", "2.680951"},
    {"sample_standard_deviation", "round(sample_standard_deviation(x), 6)", "3.095696"},
    {"population_variance", "population_variance(x)", "7.1875"},
    {"sample_variance", "round(sample_variance(x), 6)", "9.583333"},
    {"average", "average(x)", "3.75"},
    {"geometric_mean", "round(geometric_mean(x), 6)", "2.828427"},
    {"max", "max(x)", "8.0"},
    {"min", "min(x)", "1.0"},
    {"sum", "sum(x)", "15.0"},
    {"product", "product(x)", "64.0"},
    {"count", "count(x)", "4"},
    {"approx_quantile", "approx_quantile(x, 0.0)", "1.0"},
    {"first_value", "first_value(s)", "Hello World"},
    {"last_value", "last_value(s)", "Last"},
    {"arbitrary", "arbitrary(x) IN (1, 2, 4, 8)", "true"},
    {"any_value", "any_value(x) IN (1, 2, 4, 8)", "true"},
    {"day", "day(d)", "15"},
    {"day_of_week", "day_of_week(d)", "5"},
    {"day_of_year", "day_of_year(d)", "75"},
    {"hour", "hour(ts)", "13"},
    {"microsecond", "microsecond(ts)", "123456"},
    {"millisecond", "millisecond(ts)", "123"},
    {"minute", "minute(ts)", "45"},
    {"month", "month(d)", "3"},
    {"quarter", "quarter(d)", "1"},
    {"second", "second(ts)", "30"},
    // The zone parts follow the session's time zone, which the machine sets.
    {"timezone_hour", "timezone_hour(tz) BETWEEN -12 AND 14", "true"},
    {"timezone_minute", "timezone_minute(tz) IN (0, 30, 45, -30, -45)", "true"},
    {"week", "week(d)", "11"},
    {"year", "year(d)", "2024"},
    {"unnest", "unnest(split(s, ' '))", "Hello"},
};

// GoogleTest builds a new fixture for each test, so each test has its own folder, engine and data
// file, while all the cases inside one test share them.
class CatalogueExecution : public ::testing::Test {
protected:
    // Must stay ahead of the engine, whose cache lies inside this folder. Members are destroyed in
    // reverse order, so the engine goes before the folder does.
    TempFolder folder {"vorn-catalogue"};
    PreviewEngine engine {EngineCacheFolders::inside(folder.file("cache"))};
    // Left as constructed, since the data comes from a local file.
    ExternalCredentials credentials;
    FlowDataFramePtr data;

    void SetUp() override
    {
        const std::string path = folder.file("data.csv");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a frame is made over it. The numbers are written with a decimal point
        // and the expected texts rely on it: max(x) is "8.0", not "8". The last column repeats one
        // moment in all rows.
        std::ofstream(path) << "s,x,y,d,ts,tz\n"
                               "Hello World,1.0,2.0,2024-03-15,2024-03-15 13:45:30.123456,2024-03-15 13:45:30+00\n"
                               "abc,2.0,4.0,2024-03-16,2024-03-16 13:45:30.123456,2024-03-15 13:45:30+00\n"
                               "x,4.0,9.0,2024-03-17,2024-03-17 13:45:30.123456,2024-03-15 13:45:30+00\n"
                               "Last,8.0,15.0,2024-03-18,2024-03-18 13:45:30.123456,2024-03-15 13:45:30+00\n";
        data = FlowDataFrame::make(Uuid::random(), "Data", AnyFlowSource(LocalFlowSource(FileUrl(path))));
    }

    // The first row's text of `column` of the frame's preview.
    std::string firstValue(const FlowDataFrame& frame, int64_t column) const
    {
        // Builds the preview anew for the frame passed in and then reads row 0 of the requested
        // column, both counted from zero.
        const auto preview = engine.getPreview(frame, credentials, 10);
        const CellText cell = preview->getStringAt(column, 0);
        // A cell without a value becomes the word NULL, so a case that yields nothing fails with a
        // readable difference.
        return cell.second.value_or("NULL");
    }
};

} // namespace

TEST_F(CatalogueExecution, TheTableNamesEveryCatalogueFunctionOnce)
{
    // Both sides are gathered into sets, so the order of the table does not matter. The final
    // comparison fails in either direction: for a catalogue function without a case and for a case
    // whose name the catalogue lacks.
    std::set<std::string> catalogue;
    for (const auto& function : vornsql::GetBuiltInFunctions())
        catalogue.insert(function.name);
    std::set<std::string> tested;
    // A set would hide a name listed twice, so the result of each insert is checked, and the
    // message gives the repeated name.
    for (const auto& testCase : functionCases)
        EXPECT_TRUE(tested.insert(testCase.function).second) << testCase.function;
    EXPECT_EQ(tested, catalogue);
}

TEST_F(CatalogueExecution, EveryFunctionRunsInACustomColumn)
{
    for (const auto& testCase : functionCases) {
        // The loop goes on after a failed check, so the trace is what tells which expression a
        // failure belongs to.
        SCOPED_TRACE(testCase.expression);
        // Reuses the source of the data frame, not the frame itself, and adds one step that
        // computes the expression as a string column named v.
        const auto frame = FlowDataFrame::make(Uuid::random(), "Custom", data->source(),
            {AnyTransform(CustomColumnTransform(testCase.expression, "v", CastableType::String(), {}))});
        // An engine error is recorded as a failure of this case and the loop moves on. Left
        // uncaught, the first one would end the test and hide the results of the remaining
        // functions.
        try {
            // Column 0 has to be the computed one, so the new column is expected ahead of s, whose
            // first value is "Hello World".
            EXPECT_EQ(firstValue(*frame, 0), testCase.firstValue);
        } catch (const VornError& error) {
            ADD_FAILURE() << error.message();
        }
    }
}

TEST_F(CatalogueExecution, EveryFunctionRunsInAUserQuery)
{
    for (const auto& testCase : functionCases) {
        SCOPED_TRACE(testCase.expression);
        // The inner parentheses keep a compound expression such as random() >= 0 AND random() < 1
        // together as the one operand of the cast. The table is named by the id of the data frame.
        const std::string query = "SELECT CAST((" + std::string(testCase.expression) + ") AS VARCHAR) AS v FROM frame_reference('"
            + data->id().toString() + "')";
        // The frame named in the query text must also be handed to the source, so the list holds
        // data, the frame whose id was written above. The list of locations stays empty.
        const auto frame = FlowDataFrame::make(Uuid::random(), "Query", AnyFlowSource(UserProvidedQueryFlowSource(query, {data}, {})));
        try {
            // The query selects only v, so index 0 is its single column.
            EXPECT_EQ(firstValue(*frame, 0), testCase.firstValue);
        } catch (const VornError& error) {
            ADD_FAILURE() << error.message();
        }
    }
}
