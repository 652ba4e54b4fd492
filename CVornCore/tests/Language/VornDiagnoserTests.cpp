// The diagnoser's findings for good and bad query texts: codes, byte ranges
// and the words of the message, with one frame given by its schema.

#include "CVornCore/Language/VornDiagnoser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cvorn;

namespace {

// Used as the map's key in upper case, while one query below writes it in lower case and must give
// no finding.
const std::string people = "A0000000-0000-4000-8000-00000000000A";

// One number and one text column, enough for both kinds of binding error: lower(id) has the wrong
// argument type, and zz names no column.
std::unordered_map<std::string, CSchema> frames()
{
    std::vector<CSchemaItem> items;
    items.push_back({"id", CCastableType(CCastableTypeId::INTEGER), DuckLogicalType(), false});
    items.push_back({"full name", CCastableType(CCastableTypeId::STRING), DuckLogicalType(), false});
    std::unordered_map<std::string, CSchema> map;
    map.emplace(people, CSchema(std::move(items)));
    return map;
}

// Offsets count bytes and the end is exclusive: zz in "SELECT zz" is 7 to 9. Equal offsets mark a
// point, such as the end of "SELECT (1" at 9. The message part is only searched for, so the rest
// of the wording may change.
struct Finding {
    CDiagnosticCode code;
    int32_t start;
    int32_t end;
    std::string messagePart;
};

// An empty list of findings means the query is accepted.
struct Case {
    const char* name;
    std::string query;
    std::vector<Finding> findings;
};

using C = CDiagnosticCode;

} // namespace

TEST(VornDiagnoser, FindsWhatKeepsAQueryFromRunningWithItsPosition)
{
    // This text is 55 bytes long, which offsets behind it depend on. The pivot without its values
    // ends at 6 + 55 + 29 = 90, so its finding covers the whole query.
    const std::string frame = "frame_reference('" + people + "')";
    // A refused statement is marked at its keyword, not at the start of the text: the INSERT after
    // a WITH is found at 54. A second statement is marked itself, from 10 to 18 in "SELECT 1;
    // SELECT 2". Refusals without a code of their own use none, so there only the message tells
    // them apart. A qualified name is marked at its qualifier, "main" at 14 to 18, though the
    // message gives the function. A frame missing from the map has no columns to check against, so
    // its unknown column goes unreported.
    const std::vector<Case> cases = {
        {"OneSelect", "SELECT 1", {}},
        {"TrailingSemicolons", "SELECT 1;;", {}},
        {"ReadsAGivenFrame", "SELECT \"full name\", id * 2 FROM frame_reference('a0000000-0000-4000-8000-00000000000a', 'People')", {}},
        {"FromFirst", "FROM " + frame + " SELECT id", {}},
        {"CatalogueFunctions", "SELECT z_score(id, 1, 2), average(id) OVER () FROM " + frame, {}},
        {"Empty", "", {{C::noStatementsError, 0, 0, "empty"}}},
        {"OnlyAComment", "  -- nothing\n", {{C::noStatementsError, 0, 0, "empty"}}},
        {"SyntaxError", "SELECT * FORM t", {{C::syntaxError, 14, 15, "syntax error"}}},
        {"EndsTooSoon", "SELECT (1", {{C::syntaxError, 9, 9, "end of input"}}},
        {"UnterminatedString", "SELECT 'abc", {{C::syntaxError, 7, 7, "unterminated"}}},
        {"TwoStatements", "SELECT 1; SELECT 2", {{C::tooManyStatementsError, 10, 18, "2 statements"}}},
        {"ASyntaxErrorComesFirst", "SELECT 1; SELEC 2", {{C::syntaxError, 10, 15, "syntax error"}}},
        {"Insert", "INSERT INTO t VALUES (1)", {{C::insertStatementNotAllowedError, 0, 6, "INSERT statements"}}},
        {"InsertAfterWith", "WITH x(a) AS (SELECT 1), y AS MATERIALIZED (SELECT 2) INSERT INTO t SELECT * FROM x",
            {{C::insertStatementNotAllowedError, 54, 60, "INSERT"}}},
        {"Update", "update t set a = 1", {{C::updateStatementNotAllowedError, 0, 6, "UPDATE"}}},
        {"UpdateExtensions", "UPDATE EXTENSIONS", {{C::updateExtensionsStatementNotAllowedError, 0, 6, "UPDATE EXTENSIONS"}}},
        {"Create", "CREATE TABLE t (a INTEGER)", {{C::createStatementNotAllowedError, 0, 6, "CREATE"}}},
        {"CreateMacro", "CREATE OR REPLACE TEMP MACRO m(x) AS x + 1", {{C::createFuncStatementNotAllowedError, 0, 6, "CREATE FUNCTION"}}},
        {"Delete", "DELETE FROM t", {{C::deleteStatementNotAllowedError, 0, 6, "DELETE"}}},
        {"Prepare", "PREPARE p AS SELECT 1", {{C::prepareStatementNotAllowedError, 0, 7, "PREPARE"}}},
        {"Execute", "EXECUTE p", {{C::executeStatementNotAllowedError, 0, 7, "EXECUTE"}}},
        {"Alter", "ALTER TABLE t ADD COLUMN b INTEGER", {{C::alterStatementNotAllowedError, 0, 5, "ALTER"}}},
        {"Transaction", "BEGIN TRANSACTION", {{C::transactionStatementNotAllowedError, 0, 5, "BEGIN"}}},
        {"Copy", "COPY t TO 'x.csv'", {{C::copyStatementNotAllowedError, 0, 4, "COPY"}}},
        {"Analyze", "ANALYZE", {{C::analyzeStatementNotAllowedError, 0, 7, "ANALYZE"}}},
        {"SetVariable", "SET VARIABLE x = 1", {{C::variableSetStatementNotAllowedError, 0, 3, "SET VARIABLE"}}},
        {"Explain", "EXPLAIN SELECT 1", {{C::explainStatementNotAllowedError, 0, 7, "EXPLAIN"}}},
        {"Drop", "DROP TABLE t", {{C::dropStatementNotAllowedError, 0, 4, "DROP"}}},
        {"Export", "EXPORT DATABASE 'somewhere'", {{C::exportStatementNotAllowedError, 0, 6, "EXPORT"}}},
        {"Pragma", "PRAGMA version", {{C::pragmaStatementNotAllowedError, 0, 6, "PRAGMA"}}},
        {"Vacuum", "VACUUM", {{C::vacuumStatementNotAllowedError, 0, 6, "VACUUM"}}},
        {"Call", "CALL pragma_version()", {{C::callStatementNotAllowedError, 0, 4, "CALL"}}},
        {"Set", "SET threads = 1", {{C::setStatementNotAllowedError, 0, 3, "SET"}}},
        {"Load", "LOAD json", {{C::loadStatementNotAllowedError, 0, 4, "LOAD"}}},
        {"Attach", "ATTACH 'other.db'", {{C::attachStatementNotAllowedError, 0, 6, "ATTACH"}}},
        {"Detach", "DETACH other", {{C::detachStatementNotAllowedError, 0, 6, "DETACH"}}},
        {"CopyDatabase", "COPY FROM DATABASE a TO b", {{C::copyDatabaseStatementNotAllowedError, 0, 4, "COPY FROM DATABASE"}}},
        {"Describe", "DESCRIBE SELECT 1", {{C::none, 0, 8, "DESCRIBE statements"}}},
        {"Merge", "MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN DELETE", {{C::none, 0, 5, "MERGE statements"}}},
        {"Recursive", "WITH RECURSIVE r AS (SELECT 1) SELECT * FROM r", {{C::recursiveCTEsNotAllowedError, 5, 14, "Recursive"}}},
        {"Parameters", "SELECT ? + 1, $2", {{C::preparedStatementParametersNotAllowedError, 7, 8, "?"},
                                             {C::preparedStatementParametersNotAllowedError, 14, 16, "$2"}}},
        {"UnknownFunction", "SELECT upper('a'), nofunc(1)", {{C::functionNameInvalidError, 19, 25, "nofunc"}}},
        {"RefusedTableFunction", "SELECT * FROM main.Enable_Logging(level := 'trace')", {{C::none, 14, 18, "enable_logging cannot be called"}}},
        {"RefusedScalarFunction", "SELECT 1, current_setting('temp_directory')", {{C::none, 10, 25, "current_setting cannot be called"}}},
        {"RefusedView", "SELECT * FROM pg_catalog.pg_settings", {{C::none, 14, 24, "pg_settings cannot be called"}}},
        {"TheRewrittenQuery", "SELECT current_query()", {{C::none, 7, 20, "current_query cannot be called"}}},
        // DuckDB runs a PIVOT without its IN list as several statements,
        // which the engine refuses: the statement is marked.
        {"DynamicPivot", "PIVOT " + frame + " ON \"full name\" USING sum(id)",
            {{C::none, 0, 90, "The query must be exactly one SELECT statement"}}},
        {"PivotWithItsValues", "PIVOT " + frame + " ON \"full name\" IN ('ann') USING sum(id)", {}},
        {"UnknownColumnOfAGivenFrame", "SELECT zz FROM " + frame, {{C::none, 7, 9, "\"zz\""}}},
        {"WrongArgumentTypes", "SELECT lower(id) FROM " + frame, {{C::none, 7, 12, "lower"}}},
        {"PositionsCountBytes", "SELECT 'é🙂', zz FROM " + frame, {{C::none, 17, 19, "\"zz\""}}},
        {"AFrameWithoutSchemaIsNotBound", "SELECT zz FROM frame_reference('B0000000-0000-4000-8000-00000000000B')", {}},
        {"MalformedFrameReference", "SELECT * FROM frame_reference(42)", {{C::none, 14, 29, "quoted text"}}},
        {"NotUtf8", "SELECT 'a\xff'", {{C::syntaxError, 7, 11, "not UTF-8"}}},
        {"UnterminatedNestedComment", "SELECT 1 /* /* */", {{C::syntaxError, 9, 9, "unterminated /* comment"}}},
        {"CommentsKeepPositions", "/* a */ SELECT /* b\n */ zz /**/ FROM " + frame, {{C::none, 24, 26, "\"zz\""}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const CDiagnosticsResult result = VornDiagnoser(testCase.query).GetDiagnosticsForVornQuery(frames());
        // Findings are a normal value: even a query that cannot run must give a result here, not a
        // failure.
        ASSERT_TRUE(result.hasValue());
        const auto& findings = result.value();
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        // The rows after a failing one are then not run.
        ASSERT_EQ(findings.size(), testCase.findings.size()) << (findings.empty() ? "" : findings[0].message);
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].diagnostic_code, testCase.findings[i].code) << findings[i].message;
            EXPECT_EQ(findings[i].range.start_offset, testCase.findings[i].start);
            EXPECT_EQ(findings[i].range.end_offset, testCase.findings[i].end);
            EXPECT_EQ(findings[i].severity, CDiagnosticSeverity::error);
            EXPECT_NE(findings[i].message.find(testCase.findings[i].messagePart), std::string::npos) << findings[i].message;
        }
    }
}

TEST(VornDiagnoser, AnEmptyMapOfFramesStillChecksTheText)
{
    // The statement count is reported alone: the DROP inside the second statement does not add a
    // finding of its own.
    const CDiagnosticsResult result = VornDiagnoser("SELECT 1; DROP TABLE x").GetDiagnosticsForVornQuery({});
    ASSERT_TRUE(result.hasValue());
    ASSERT_EQ(result.value().size(), 1u);
    EXPECT_EQ(result.value()[0].diagnostic_code, CDiagnosticCode::tooManyStatementsError);
    // A result that holds a value carries no exception.
    EXPECT_EQ(result.exception(), nullptr);
}

// DuckDB's parser reads block comments in time that grows with the square
// of the text (40 KB of unclosed ones took seconds): the diagnoser answers
// an unclosed one itself and gives DuckDB the text without its comments.
// (bench/ measures the time; here the findings of such texts.)
TEST(VornDiagnoser, ManyBlockCommentsAreReadInOnePass)
{
    // Appends whole pieces until the size is reached, so the text can run over by up to one byte
    // less than a piece. Both uses divide 80000 evenly: 40000 openings of two bytes, or 20000
    // closed comments of four. The piece must not be empty, or the loop would not end.
    const auto repeated = [](const std::string& piece, size_t bytes) {
        std::string out;
        while (out.size() < bytes)
            out += piece;
        return out;
    };
    const std::string unclosed = "SELECT 1 " + repeated("/*", 80000);
    const CDiagnosticsResult open = VornDiagnoser(unclosed).GetDiagnosticsForVornQuery({});
    ASSERT_TRUE(open.hasValue());
    ASSERT_EQ(open.value().size(), 1u);
    EXPECT_EQ(open.value()[0].diagnostic_code, CDiagnosticCode::syntaxError);
    // The mark is on the first opening, right after the 9 bytes of "SELECT 1 ". Block comments
    // nest, so all 40000 stay open, yet they give a single finding.
    EXPECT_EQ(open.value()[0].range.start_offset, 9);
    EXPECT_NE(open.value()[0].message.find("unterminated"), std::string::npos);

    // The unknown function comes after all the comments, so its position is right only if removing
    // them does not shift what follows.
    const std::string closed = "SELECT 1 " + repeated("/**/", 80000) + " + nofunc(2)";
    const CDiagnosticsResult shut = VornDiagnoser(closed).GetDiagnosticsForVornQuery({});
    ASSERT_TRUE(shut.hasValue());
    ASSERT_EQ(shut.value().size(), 1u);
    EXPECT_EQ(shut.value()[0].diagnostic_code, CDiagnosticCode::functionNameInvalidError);
    // The call ends the text, so its start is 80021 - 9 = 80012: 9 bytes before the comments,
    // 80000 of comments and 3 for " + ".
    EXPECT_EQ(shut.value()[0].range.start_offset, int32_t(closed.size() - std::string("nofunc(2)").size()));
}
