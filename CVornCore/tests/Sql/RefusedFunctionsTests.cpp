// The functions a user's or the model's text may not call: the decided list
// against DuckDB's own, each refused name tried in several spellings in a
// user query and a custom column, and the calls that stay.

#include "Support/PreviewTestSupport.h"

#include "Sql/RefusedFunctions.h"

#include "CVornCore/Language/QueryBinding.h"
#include "CVornCore/Language/VornDiagnoser.h"
#include "CVornCore/Language/VornExpressionParser.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

std::set<std::string> namesOf(std::span<const RefusedName> names)
{
    std::set<std::string> out;
    for (const RefusedName& each : names)
        out.emplace(each.name);
    return out;
}

std::set<std::string> column(const DuckResult& result)
{
    std::set<std::string> out;
    for (uint64_t row = 0; row < result.rowCount(); ++row)
        out.insert(result.text(0, row).value_or(""));
    return out;
}

// The table functions and table macros of DuckDB 1.4.4 that stay callable.
const std::set<std::string> allowedTableFunctions = {
    // The catalogue a query's author reads.
    "duckdb_columns", "duckdb_constraints", "duckdb_dependencies", "duckdb_functions", "duckdb_indexes",
    "duckdb_keywords", "duckdb_optimizers", "duckdb_schemas", "duckdb_sequences", "duckdb_tables", "duckdb_types",
    "duckdb_variables", "duckdb_views", "pragma_collations", "pragma_show", "pragma_table_info", "duckdb_table_sample",
    "icu_calendar_names", "pg_timezone_names", "pragma_platform", "pragma_user_agent", "pragma_version",
    "sql_auto_complete", "check_peg_parser",
    // Rows made from values.
    "generate_series", "range", "repeat", "repeat_row", "unnest", "json_each", "json_tree", "summary",
    "test_all_types", "test_vector_types",
    // File readers: the restricted database lets them reach only the
    // frames' own files.
    "glob", "parquet_bloom_probe", "parquet_file_metadata", "parquet_kv_metadata", "parquet_metadata", "parquet_scan",
    "parquet_schema", "read_blob", "read_csv", "read_csv_auto", "read_json", "read_json_auto", "read_json_objects",
    "read_json_objects_auto", "read_ndjson", "read_ndjson_auto", "read_ndjson_objects", "read_parquet", "read_text",
    "sniff_csv",
    // Cannot be called by name (no bind function).
    "seq_scan",
};

TEST(RefusedFunctions, AreTheDecidedOnes)
{
    EXPECT_EQ(namesOf(refusedTableFunctions()),
        (std::set<std::string>{"enable_logging", "disable_logging", "truncate_duckdb_logs", "duckdb_logs",
            "duckdb_logs_parsed", "duckdb_log_contexts", "checkpoint", "force_checkpoint", "pragma_database_size",
            "pragma_storage_info", "pragma_metadata_info", "duckdb_databases", "duckdb_approx_database_count",
            "duckdb_connection_count", "duckdb_temporary_files", "duckdb_memory", "duckdb_external_file_cache",
            "duckdb_prepared_statements", "duckdb_secrets", "duckdb_secret_types", "which_secret", "duckdb_settings",
            "duckdb_extensions", "query", "json_execute_serialized_sql", "query_table", "histogram", "histogram_values",
            "arrow_scan", "arrow_scan_dumb"}));
    EXPECT_EQ(namesOf(refusedScalarFunctions()),
        (std::set<std::string>{"write_log", "get_block_size", "current_setting", "current_query", "json_serialize_plan"}));
    EXPECT_EQ(namesOf(refusedViews()),
        (std::set<std::string>{"duckdb_logs", "duckdb_databases", "pragma_database_list", "pg_prepared_statements",
            "pg_settings"}));
}

// Every table function DuckDB has is decided: a new one (a newer DuckDB)
// fails here until it is refused or allowed.
TEST(RefusedFunctions, EveryTableFunctionOfDuckDBIsDecided)
{
    const DuckDatabase database;
    const DuckConnection connection(database);
    const std::set<std::string> duckdb = column(connection.query(
        "SELECT DISTINCT function_name FROM duckdb_functions() WHERE function_type IN ('table', 'table_macro')"));
    std::set<std::string> decided = namesOf(refusedTableFunctions());
    decided.insert(allowedTableFunctions.begin(), allowedTableFunctions.end());
    EXPECT_EQ(duckdb, decided);
}

// Each refused name is DuckDB's, of the kind it is refused as.
TEST(RefusedFunctions, EveryRefusedNameIsDuckDBsOwn)
{
    const DuckDatabase database;
    const DuckConnection connection(database);
    const std::set<std::string> tables = column(connection.query(
        "SELECT DISTINCT function_name FROM duckdb_functions() WHERE function_type IN ('table', 'table_macro')"));
    const std::set<std::string> scalars = column(connection.query(
        "SELECT DISTINCT function_name FROM duckdb_functions() WHERE function_type IN ('scalar', 'macro')"));
    const std::set<std::string> views = column(connection.query("SELECT view_name FROM duckdb_views() WHERE internal"));
    for (const RefusedName& each : refusedTableFunctions())
        EXPECT_TRUE(tables.contains(std::string(each.name))) << each.name;
    for (const RefusedName& each : refusedScalarFunctions())
        EXPECT_TRUE(scalars.contains(std::string(each.name))) << each.name;
    for (const RefusedName& each : refusedViews())
        EXPECT_TRUE(views.contains(std::string(each.name))) << each.name;
}

// The texts that call `name`, spelled in every way DuckDB reads as that call.
std::vector<std::string> spellings(const RefusedName& refused, std::string_view kind)
{
    const std::string name(refused.name);
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (kind == "table")
        return {
            "SELECT * FROM " + name + "()",
            "select * from " + upper + "()",
            "SELECT * FROM \"" + name + "\"()",
            "SELECT * FROM \"" + upper + "\"()",
            "SELECT * FROM main." + name + "()",
            "SELECT * FROM system.main." + name + "()",
            "SELECT * FROM \"system\".\"main\".\"" + name + "\"()",
            "SELECT * FROM /* a comment */ " + name + " -- another\n ( )",
            "FROM " + name + "() SELECT 1",
            "SELECT 1 WHERE EXISTS (FROM " + name + "())",
            "WITH t AS (SELECT * FROM " + name + "()) SELECT 1",
            "SELECT * FROM range(1) AS r, LATERAL (SELECT * FROM " + name + "())",
            "SELECT (SELECT count(*) FROM " + name + "(level := 'trace'))",
            "SELECT * FROM (SUMMARIZE SELECT * FROM " + name + "())",
            "SELECT 1 UNION ALL BY NAME SELECT 1 FROM " + name + "()",
        };
    if (kind == "scalar")
        return {
            "SELECT " + name + "('x')",
            "SELECT " + upper + "('x')",
            "SELECT \"" + name + "\"('x')",
            "SELECT main." + name + "('x')",
            "SELECT system.main." + name + "('x')",
            "SELECT " + name + " /* a comment */ ('x')",
            "SELECT (SELECT " + name + "('x'))",
            "SELECT list_transform(['x'], v -> " + name + "(v))",
            "SELECT 1 ORDER BY " + name + "('x')",
        };
    const std::string schema = name.starts_with("pg_") ? "pg_catalog" : "main";
    return {
        "SELECT * FROM " + name,
        "SELECT * FROM " + upper,
        "SELECT * FROM \"" + name + "\"",
        "SELECT * FROM " + schema + "." + name,
        "SELECT * FROM system." + schema + "." + name,
        "SELECT * FROM (SUMMARIZE " + name + ")",
        "SELECT 1 WHERE EXISTS (SELECT 1 FROM /* c */ " + name + ")",
    };
}

class RefusedCallsInText : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_people = localFrame(write("people.parquet", "SELECT * FROM (VALUES (1, 'ann'), (2, 'bo')) AS t(id, name)"), {}, frameIdA);
        m_database.emplace(frameSourcePaths(*m_people));
        m_connection.emplace(m_database->connect());
    }

    // The failure of compiling `frame`, on one database for all the cases
    // (each of their own would take a tenth of a second to open).
    EngineFailure compileFailure(const CFlowDataFrame& frame) const
    {
        try {
            (void)FrameQueryCompiler(*m_connection).compile(frame);
        } catch (const EngineFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the frame compiled";
        return EngineFailure(std::string_view("none"), "no failure");
    }

    CFlowDataFramePtr query(const std::string& text) const
    {
        return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", text, {m_people}, {})), {}, frameIdC);
    }

    CFlowDataFramePtr customColumn(const std::string& expression) const
    {
        return localFrame(path("people.parquet"),
            {CAnyTransform(CCustomColumnTransform("new", CCastableType(), expression, {}, std::nullopt))}, frameIdB);
    }

    // Every spelling of every name of `names` in a user query fails as
    // refusing that name; and as a subquery of a custom column.
    void expectRefused(std::span<const RefusedName> names, std::string_view kind) const
    {
        for (const RefusedName& refused : names) {
            for (const std::string& text : spellings(refused, kind)) {
                SCOPED_TRACE(text);
                const EngineFailure failure = compileFailure(*query(text));
                EXPECT_EQ(failure.code(), errorcode::queryRefusedFunction) << failure.what();
                EXPECT_EQ(failure.detail("function"), refused.name) << failure.what();
                EXPECT_EQ(std::string(failure.what()), std::string(refused.name) + " cannot be called here: " + std::string(refused.reason));
            }
            const std::string subquery = "(SELECT count(*) FROM (" + spellings(refused, kind).front() + "))";
            SCOPED_TRACE(subquery);
            EXPECT_EQ(compileFailure(*customColumn(subquery)).code(), errorcode::queryRefusedFunction);
        }
    }

    CFlowDataFramePtr m_people;
    std::optional<RestrictedDatabase> m_database;
    std::optional<DuckConnection> m_connection;
};

TEST_F(RefusedCallsInText, TableFunctionsAreRefusedHoweverSpelled)
{
    expectRefused(refusedTableFunctions(), "table");
}

TEST_F(RefusedCallsInText, ScalarFunctionsAreRefusedHoweverSpelled)
{
    expectRefused(refusedScalarFunctions(), "scalar");
}

TEST_F(RefusedCallsInText, SystemViewsAreRefusedHoweverSpelled)
{
    expectRefused(refusedViews(), "view");
}

// Names that only look like a refused call, and the catalogue that stays.
TEST_F(RefusedCallsInText, WhatOnlyLooksLikeARefusedCallRuns)
{
    const std::string a = frameIdA;
    struct Case {
        const char* name;
        std::string text;
        Table expected;
    };
    const std::vector<Case> cases = {
        {"InAString", "SELECT 'SELECT * FROM enable_logging()' AS t", Table{{"t"}, {{"SELECT * FROM enable_logging()"}}}},
        {"InComments", "SELECT 1 AS one /* enable_logging() */ -- checkpoint()", Table{{"one"}, {{"1"}}}},
        {"AsColumnNames", "SELECT id AS checkpoint, name AS query FROM frame_reference('" + a + "') WHERE id = 1",
            Table{{"checkpoint", "query"}, {{"1", "ann"}}}},
        {"AsACteName", "WITH query AS (SELECT 2 AS n) SELECT n FROM query", Table{{"n"}, {{"2"}}}},
        {"TheHistogramAggregate", "SELECT cardinality(histogram(id)) AS h FROM frame_reference('" + a + "')", Table{{"h"}, {{"2"}}}},
        {"TheCatalogue", "SELECT count(*) > 100 AS many FROM duckdb_functions()", Table{{"many"}, {{"true"}}}},
        {"Generators", "SELECT sum(range) AS s FROM range(4)", Table{{"s"}, {{"6"}}}},
        {"TheVersion", "SELECT library_version FROM pragma_version()", Table{{"library_version"}, {{"v1.4.4"}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            EXPECT_EQ(runFrame(*query(testCase.text)), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

// A custom column's text is checked once and remembered only when it passed:
// the same refused text fails at every compile, a passing one compiles every
// time beside it, and a frame repeating one expression in every cycle
// compiles each of them.
TEST_F(RefusedCallsInText, ACustomColumnsCheckIsRememberedOnlyWhenItPassed)
{
    const std::string refused = "(SELECT count(*) FROM (SELECT * FROM enable_logging(level = 'trace')))";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(compileFailure(*customColumn(refused)).code(), errorcode::queryRefusedFunction);
        EXPECT_NO_THROW((void)FrameQueryCompiler(*m_connection).compile(*customColumn("age + 1")));
        EXPECT_EQ(compileFailure(*customColumn("age +")).code(), errorcode::queryInvalidExpression);
    }
    std::vector<CAnyTransform> cycles;
    for (int i = 0; i < 50; ++i)
        cycles.emplace_back(CCustomColumnTransform("c" + std::to_string(i), CCastableType(), "age * 2", {}, std::nullopt));
    cycles.emplace_back(CCustomColumnTransform("last", CCastableType(), refused, {}, std::nullopt));
    EXPECT_EQ(compileFailure(*localFrame(path("people.parquet"), cycles, frameIdB)).code(),
        errorcode::queryRefusedFunction)
        << "the fiftieth repeat passes from memory; the refused column after them is still checked";
}

// current_query() answers the query as the engine rewrote it: the frames'
// sources with their full paths, and the row budget's token. Refused in a
// user query (and so in the model's, which runs as one) and in a custom
// column, as the configuration functions are.
TEST_F(RefusedCallsInText, TheQueryAsTheEngineRewroteItIsNotShown)
{
    const std::string a = frameIdA;
    for (const std::string& text : {std::string("SELECT current_query() AS q"), "SELECT pg_catalog.current_query() AS q FROM frame_reference('" + a + "')",
             "SELECT length(current_query()) AS n FROM frame_reference('" + a + "')"}) {
        SCOPED_TRACE(text);
        const EngineFailure failure = compileFailure(*query(text));
        EXPECT_EQ(failure.code(), errorcode::queryRefusedFunction) << failure.what();
        EXPECT_EQ(failure.detail("function"), "current_query");
        EXPECT_EQ(std::string(failure.what()).find(path("people.parquet")), std::string::npos) << failure.what();
    }
    EXPECT_EQ(compileFailure(*customColumn("current_query()")).code(), errorcode::queryRefusedFunction);
}

// The custom-column editor's check, the query editor's findings and the
// binding the impact analysis reads say what compiling the step or the
// query says: the same words, at the call the engine refuses, for every
// text the engine's gate refuses, and nothing for a text it runs.
TEST_F(RefusedCallsInText, TheEditorsSayWhatRunningWillSay)
{
    const std::string a = frameIdA;
    const TableSchema schema = {{"id", "INTEGER"}, {"name", "VARCHAR"}};
    struct Expression {
        std::string text;
        std::string call;
    };
    for (const Expression& expression : {Expression{"current_setting('home_directory')", "current_setting"},
             Expression{"name || write_log('hello')", "write_log"},
             Expression{"(SELECT count(*) FROM enable_logging(level = 'trace'))", "enable_logging"},
             Expression{"id + (SELECT count(*) FROM duckdb_logs)", "duckdb_logs"},
             Expression{"average(id) + length(current_query())", "current_query"}}) {
        SCOPED_TRACE(expression.text);
        const EngineFailure step = compileFailure(*customColumn(expression.text));
        ASSERT_EQ(step.code(), errorcode::queryRefusedFunction) << step.what();
        const CExpressionValidation checked = VornExpressionParser::ValidateExpression(expression.text, schema);
        EXPECT_FALSE(checked.isValid);
        ASSERT_TRUE(checked.error);
        EXPECT_EQ(checked.error->message, step.what());
        EXPECT_EQ(checked.error->position, expression.text.find(expression.call));
    }
    EXPECT_TRUE(VornExpressionParser::ValidateExpression("average(id) + length(name)", schema).isValid);

    const auto frames = [&] {
        std::vector<CSchemaItem> items;
        items.push_back({"id", CCastableType(CCastableTypeId::INTEGER), DuckLogicalType(), false});
        items.push_back({"name", CCastableType(CCastableTypeId::STRING), DuckLogicalType(), false});
        std::unordered_map<std::string, CSchema> map;
        map.emplace(a, CSchema(std::move(items)));
        return map;
    };
    const std::map<std::string, std::vector<QueryColumn>> bound = {
        {a, {{"id", CCastableType(CCastableTypeId::INTEGER)}, {"name", CCastableType(CCastableTypeId::STRING)}}}};
    for (const std::string& text : {"PIVOT frame_reference('" + a + "') ON name USING sum(id)",
             "SELECT * FROM (PIVOT frame_reference('" + a + "') ON name USING sum(id))",
             "SELECT length(current_query()) AS n FROM frame_reference('" + a + "')",
             "SELECT * FROM frame_reference('" + a + "'), duckdb_logs"}) {
        SCOPED_TRACE(text);
        const EngineFailure run = compileFailure(*query(text));
        const CDiagnosticsResult diagnosed = VornDiagnoser(text).GetDiagnosticsForVornQuery(frames());
        ASSERT_TRUE(diagnosed.hasValue());
        ASSERT_EQ(diagnosed.value().size(), 1u);
        EXPECT_EQ(diagnosed.value()[0].message, run.what());
        const QueryBinding binding = bindQuery(text, bound);
        ASSERT_TRUE(binding.error);
        EXPECT_EQ(binding.error->message, run.what());
    }
    const std::string runs = "PIVOT frame_reference('" + a + "') ON name IN ('ann', 'bo') USING sum(id)";
    EXPECT_EQ(runFrame(*query(runs)), (Table{{"ann", "bo"}, {{"1", "2"}}}));
    const CDiagnosticsResult clean = VornDiagnoser(runs).GetDiagnosticsForVornQuery(frames());
    ASSERT_TRUE(clean.hasValue());
    EXPECT_TRUE(clean.value().empty()) << clean.value().front().message;
    EXPECT_FALSE(bindQuery(runs, bound).error);
}

// The call that ended the application: logging turned on, with a file
// storage, by a user query. The preview fails with the refusal, nothing is
// logged or written, and the engine's databases close as usual.
TEST_F(RefusedCallsInText, AQueryThatTurnsLoggingOnFailsAndTheEngineGoesOn)
{
    const std::string logs = path("logs");
    const std::string text = "SELECT * FROM enable_logging(level = 'trace', storage = 'file', storage_path = '" + logs + "')";
    std::filesystem::create_directories(path("Checkpoints"));
    {
        const CPreviewEngine engine("", path("Checkpoints"));
        std::string failure;
        (void)previewTable(engine, *query(text), &failure);
        EXPECT_EQ(failure.substr(0, failure.find(':')), "error.query.refused_function") << failure;
        EXPECT_EQ(previewTable(engine, *query("SELECT name FROM frame_reference('" + frameIdA + "') WHERE id = 2")),
            (Table{{"name"}, {{"bo"}}}));
    }
    EXPECT_FALSE(std::filesystem::exists(logs));
}

} // namespace
