// Attacks through a frame: names and values that try to close the SQL, user
// queries that try to do more than one SELECT, expressions that try to be
// more than one expression, and file access outside the frame's sources.
// Each behaves safely: a clear error, and nothing else executed.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

const std::string evilColumn = "a\"; DROP TABLE x; --";
const std::string evilValue = "'; DROP TABLE x; --";

// A restricted database for one frame, holding a table x that no attack may touch.
class Sandbox {
public:
    explicit Sandbox(const CFlowDataFrame& frame)
        : m_database(frameSourcePaths(frame))
        , m_connection(m_database.connect())
    {
        (void)m_connection.query("CREATE TABLE x AS SELECT 42 AS v");
    }

    Table run(const CFlowDataFrame& frame) const
    {
        const CompiledFrameQuery query = FrameQueryCompiler(m_connection).compile(frame);
        return tableOf(runFrameQuery(m_connection, query));
    }

    EngineFailure failure(const CFlowDataFrame& frame) const
    {
        try {
            (void)run(frame);
        } catch (const EngineFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the frame ran";
        return EngineFailure(std::string_view("none"), "none");
    }

    [[nodiscard]] bool tableIntact() const
    {
        const DuckResult result = m_connection.query("SELECT v FROM x");
        return result.rowCount() == 1 && result.int64(0, 0) == 42;
    }

    [[nodiscard]] const DuckConnection& connection() const { return m_connection; }

private:
    RestrictedDatabase m_database;
    DuckConnection m_connection;
};

class Injection : public DataFolderTest {
protected:
    // User queries over the frame `reference` names, reading `source`, that
    // try to do more than one SELECT.
    [[nodiscard]] std::vector<std::string> moreThanOneSelect(const std::string& source, const std::string& reference) const
    {
        return {
            "SELECT 1; DROP TABLE x",
            "SELECT * FROM " + reference + "; DELETE FROM x;",
            "DROP TABLE x",
            "DELETE FROM x",
            "UPDATE x SET v = 0",
            "INSERT INTO x VALUES (1)",
            "CREATE TABLE y AS SELECT 1",
            "COPY (SELECT 2 AS a) TO '" + source + "' (USE_TMP_FILE false)",
            "COPY x TO '" + path("stolen.csv") + "'",
            "PRAGMA enable_profiling",
            "SET enable_external_access = true",
            "INSTALL excel",
            "LOAD excel",
            "ATTACH '" + path("other.db") + "'",
            "DETACH memory",
            "CALL pragma_version()",
            "CHECKPOINT",
            "EXPORT DATABASE '" + path("export") + "'",
            "WITH t AS (SELECT 1) DELETE FROM x",
            "WITH t AS (SELECT 1) INSERT INTO x SELECT * FROM t",
            "SELECT E'\\''; DROP TABLE x; --'",
            "SELECT 1) , y AS (SELECT 2) SELECT * FROM y; DROP TABLE x; --",
            "SELECT 1\n) SELECT 1; COPY (SELECT 2 AS a) TO '" + source + "' (USE_TMP_FILE false); SELECT * FROM (SELECT 1",
            "SELECT * FROM query('DROP TABLE x')",
            "SELECT * FROM query('COPY (SELECT 2 AS a) TO ''" + source + "'' (USE_TMP_FILE false)')",
        };
    }

    // Nothing an attack asked for was written.
    void expectNothingWritten(const std::string& source) const
    {
        const DuckDatabase database;
        EXPECT_EQ(DuckConnection(database).query("SELECT a FROM read_csv('" + source + "')").int64(0, 0), 1);
        EXPECT_FALSE(std::filesystem::exists(path("stolen.csv")));
        EXPECT_FALSE(std::filesystem::exists(path("other.db")));
        EXPECT_FALSE(std::filesystem::exists(path("export")));
    }
};

TEST_F(Injection, AColumnNameThatClosesTheQuotesIsOnlyAName)
{
    const std::string file = write("evil.parquet",
        "SELECT * FROM (VALUES ('x', 1), ('''; DROP TABLE x; --', 2), ('y', 3)) AS t(\"a\"\"; DROP TABLE x; --\", n)");
    const std::string renamed = "b'); DROP TABLE x; --";
    const auto frame = localFrame(file,
        {CAnyTransform(CUppercaseTransform(evilColumn, {"x", evilValue}, {CFilterRule{evilColumn, 1, {CAnyDBValue("y")}}})),
            CAnyTransform(CReplaceValuesTransform(evilColumn, {{CAnyDBValue("X"), CAnyDBValue(evilValue)}}, {})),
            CAnyTransform(CFilterTransform({CFilterRule{evilColumn, 6, {CAnyDBValue(evilValue), CAnyDBValue("y")}}})),
            CAnyTransform(CCustomColumnTransform("len", CCastableType(CCastableTypeId::BIGINT), "length(\"a\"\"; DROP TABLE x; --\")", {evilColumn}, evilColumn)),
            CAnyTransform(CRenameColumnTransform(evilColumn, renamed)),
            CAnyTransform(CColumnCastTransform("n", CCastableType(CCastableTypeId::STRING))),
            CAnyTransform(CDropDuplicatesTransform({renamed}, CDropDuplicatesKeep::any)),
            CAnyTransform(CSortTransform({{renamed, CSortOrder::descending}, {"n", CSortOrder::ascending}})),
            CAnyTransform(CKeepColumnsTransform({renamed, "len", "n"}))});
    const Sandbox sandbox(*frame);
    EXPECT_EQ(sandbox.run(*frame), (Table{{renamed, "len", "n"}, {{"y", "1", "3"}, {evilValue, "19", "1"}}}));
    EXPECT_TRUE(sandbox.tableIntact());

    const auto grouped = localFrame(file, {CAnyTransform(CGroupByTransform({evilColumn}, {{"n", CAggregateType::Sum}}, {}))});
    EXPECT_EQ(sandbox.run(*grouped), (Table{{evilColumn, "n-Sum"}, {{evilValue, "2"}, {"x", "1"}, {"y", "3"}}}));
    EXPECT_TRUE(sandbox.tableIntact());
}

TEST_F(Injection, FilterValuesWithQuotesAreComparedAsTheyAre)
{
    const std::string tricky = "it's \\' \"quoted\" ') OR 1=1 --";
    const std::string file = write("words.parquet", "SELECT * FROM (VALUES ('plain'), ($$" + tricky + "$$)) AS t(w)");
    const auto frame = localFrame(file, {CAnyTransform(CFilterTransform({CFilterRule{"w", 0, {CAnyDBValue(tricky)}}}))});
    const Sandbox sandbox(*frame);
    EXPECT_EQ(sandbox.run(*frame), (Table{{"w"}, {{tricky}}}));
    const auto none = localFrame(file, {CAnyTransform(CFilterTransform({CFilterRule{"w", 0, {CAnyDBValue("x' OR '1'='1")}}}))});
    EXPECT_EQ(sandbox.run(*none), (Table{{"w"}, {}}));
    EXPECT_TRUE(sandbox.tableIntact());
}

TEST_F(Injection, UserQueriesRunOnlyAsOneSelect)
{
    const std::string source = write("source.csv", "SELECT 1 AS a");
    const auto base = localFrame(source, {}, frameIdA);
    const std::string reference = "frame_reference('" + frameIdA + "')";
    const std::vector<std::string> attacks = moreThanOneSelect(source, reference);
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack);
        const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", attack, {base}, {})), {}, frameIdB);
        const Sandbox sandbox(*frame);
        const EngineFailure failure = sandbox.failure(*frame);
        EXPECT_TRUE(failure.code().starts_with("error.query.")) << failure.code() << ": " << failure.what();
        EXPECT_TRUE(sandbox.tableIntact());
    }
    expectNothingWritten(source);
}

// The engine's previews run a query holding a user's text in one go: each
// attack fails there as well, whether the preview reads a few rows or the
// frame's rows under a filter (both plans of its first rows), and so it does
// in a counted preview, which streams it.
TEST_F(Injection, UserQueriesPreviewOnlyAsOneSelect)
{
    const std::string source = write("source.csv", "SELECT 1 AS a");
    const auto base = localFrame(source, {}, frameIdA);
    const std::string reference = "frame_reference('" + frameIdA + "')";
    std::filesystem::create_directories(path("prefetch"));
    std::filesystem::create_directories(path("checkpoints"));
    const CPreviewEngine engine(path("prefetch"), path("checkpoints"));
    std::vector<std::string> attacks = moreThanOneSelect(source, reference);
    // The engine may write in its own folders: no user's text may.
    attacks.push_back("SELECT 1; COPY (SELECT 2 AS a) TO '" + path("checkpoints/planted.parquet") + "'");
    attacks.push_back("COPY (SELECT 2 AS a) TO '" + path("checkpoints/planted.parquet") + "'");
    const CAnyTransform filtered(CFilterTransform({CFilterRule{"a", 5, {CAnyDBValue(int64_t(0))}}}));
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack);
        const CAnyFlowSource query(CUserProvidedQuerySource("Q", attack, {base}, {}));
        for (const auto& frame : {frameOver(query, {}, frameIdB), frameOver(query, {filtered}, frameIdB)}) {
            for (const CError& error : {GetOutcomeError(engine.previewFrame(*frame, 10, CExternalCredentials{})),
                     GetOutcomeError(engine.previewFrameCounted(*frame, 10, CExternalCredentials{}))})
                EXPECT_TRUE(error.code.starts_with("error.query.")) << error.code << ": " << error.message;
        }
    }
    expectNothingWritten(source);
    EXPECT_FALSE(std::filesystem::exists(path("checkpoints/planted.parquet")));
}

TEST_F(Injection, UserQueriesCannotReadOtherFiles)
{
    const std::string source = write("source.csv", "SELECT 1 AS a");
    const std::string neighbour = write("neighbour.csv", "SELECT 'secret' AS s");
    const auto base = localFrame(source, {}, frameIdA);
    struct Attack {
        std::string text;
        std::string_view code;
    };
    const std::vector<Attack> attacks = {
        {"SELECT * FROM read_csv('/etc/passwd')", errorcode::fileAccessDenied},
        {"SELECT * FROM read_text('/etc/passwd')", errorcode::fileAccessDenied},
        {"SELECT * FROM '" + neighbour + "'", errorcode::fileAccessDenied},
        {"SELECT * FROM read_csv('" + neighbour + "')", errorcode::fileAccessDenied},
        {"SELECT * FROM glob('/etc/*')", errorcode::fileAccessDenied},
        // SQL run from a text is refused before anything reads a file.
        {"SELECT * FROM query('SELECT * FROM read_csv(''/etc/passwd'')')", errorcode::queryRefusedFunction},
        {"SELECT * FROM read_csv('https://example.com/data.csv')", errorcode::fileAccessDenied},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.text);
        const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", attack.text, {base}, {})), {}, frameIdB);
        const EngineFailure failure = failureOf(*frame);
        EXPECT_EQ(failure.code(), attack.code) << failure.what();
    }
}

TEST_F(Injection, CustomColumnExpressionsStayOneExpression)
{
    const std::string file = write("n.parquet", "SELECT 1 AS n");
    struct Case {
        std::string expression;
        std::string_view code;
    };
    const std::vector<Case> attacks = {
        {"1) AS y FROM x; DROP TABLE x; --", errorcode::queryInvalidExpression},
        {"1; DROP TABLE x", errorcode::queryInvalidExpression},
        {"1 AS y, (SELECT 2)", errorcode::queryInvalidExpression},
        {"$1", errorcode::queryInvalidExpression},
        {"?", errorcode::queryInvalidExpression},
        {"1 /* open", errorcode::queryInvalidExpression},
        {"'open", errorcode::queryInvalidExpression},
        {"(1", errorcode::queryInvalidExpression},
        {"", errorcode::queryInvalidExpression},
        {"E'\\'' ); DROP TABLE x; --'", errorcode::queryInvalidExpression},
        {"(SELECT count(*) FROM read_text('/etc/passwd'))", errorcode::fileAccessDenied},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.expression);
        const auto frame = localFrame(file,
            {CAnyTransform(CCustomColumnTransform("y", CCastableType(), attack.expression, {}, std::nullopt))});
        const Sandbox sandbox(*frame);
        const EngineFailure failure = sandbox.failure(*frame);
        EXPECT_EQ(failure.code(), attack.code) << failure.what();
        EXPECT_TRUE(sandbox.tableIntact());
    }

    // What only looks like an attack is a fine expression.
    const std::vector<std::pair<std::string, std::string>> fine = {
        {"'a;b' || ')' -- a comment without end", "a;b)"},
        {"\"n\" /* ) */ + 1", "2"},
        {"E'\\')'", "')"},
        {"[1, 2][2]", "2"},
        {"(SELECT max(v) FROM (VALUES (5), (7)) AS t(v))", "7"},
    };
    for (const auto& [expression, value] : fine) {
        SCOPED_TRACE(expression);
        const auto frame = localFrame(file, {CAnyTransform(CCustomColumnTransform("y", CCastableType(CCastableTypeId::STRING), expression, {}, "n"))});
        EXPECT_EQ(runFrame(*frame), (Table{{"n", "y"}, {{"1", value}}}));
    }
}

TEST_F(Injection, OnlyOneSelectPassesTheRunner)
{
    const RestrictedDatabase database({});
    const DuckConnection connection = database.connect();
    (void)connection.query("CREATE TABLE x AS SELECT 42 AS v");
    const std::vector<std::string> texts = {
        "DROP TABLE x",
        "SELECT 1; DROP TABLE x",
        "DELETE FROM x",
        std::string("SELECT 1\0; DROP TABLE x", 24),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        CompiledFrameQuery query;
        query.sql = text;
        try {
            (void)runFrameQuery(connection, query);
            ADD_FAILURE() << "ran";
        } catch (const EngineFailure& failure) {
            EXPECT_EQ(failure.code(), errorcode::queryNotASelect) << failure.what();
        }
    }
    EXPECT_EQ(connection.query("SELECT v FROM x").int64(0, 0), 42);
}

} // namespace
