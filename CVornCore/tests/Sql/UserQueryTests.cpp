// User-query sources: frame references resolved to the referenced frames'
// CTEs, the checks that keep the text one SELECT, and steps over the result.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <fstream>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

class UserQuery : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Ids 1 and 3 have a score in the second frame and 2 has none, so a join of the two drops
        // bo. One frame is Parquet and the other CSV, so references are tried over both formats.
        m_people = localFrame(write("people.parquet", "SELECT * FROM (VALUES (1, 'ann'), (2, 'bo'), (3, 'cy')) AS t(id, name)"), {}, frameIdA);
        m_scores = localFrame(write("scores.csv", "SELECT * FROM (VALUES (1, 10), (3, 30)) AS t(id, score)"), {}, frameIdB);
    }

    // Both frames are offered to every text, whether it reads them or not. A text that names some
    // other id therefore has nothing to resolve to, which the refusal tests below rely on.
    CFlowDataFramePtr query(const std::string& text, std::vector<CAnyTransform> steps = {},
        const std::string& id = frameIdC) const
    {
        return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", text, {m_people, m_scores}, {})), std::move(steps), id);
    }

    CFlowDataFramePtr m_people;
    CFlowDataFramePtr m_scores;
};

TEST_F(UserQuery, FrameReferencesReadTheReferencedFrames)
{
    const std::string a = frameIdA;
    const std::string b = frameIdB;
    struct Case {
        const char* name;
        std::string text;
        Table expected;
    };
    // A reference is found whatever its case, spacing or inner comments, and its id matches in
    // lower case too. Inside a string or comment it must stay text: the 'nope' in the comment
    // would otherwise fail as an unknown frame. Likewise the semicolon inside the dollar quotes
    // does not end the statement, while trailing ones are accepted.
    const std::vector<Case> cases = {
        {"OneFrame", "SELECT name, id * 2 AS twice FROM frame_reference('" + a + "') WHERE id > 1",
            Table{{"name", "twice"}, {{"bo", "4"}, {"cy", "6"}}}},
        {"TwoFramesJoined",
            "SELECT p.name, s.score FROM frame_reference('" + a + "') AS p JOIN frame_reference('" + b + "') AS s USING (id) ORDER BY s.score DESC",
            Table{{"name", "score"}, {{"cy", "30"}, {"ann", "10"}}}},
        {"DisplayNameSpacingCaseAndComments",
            "select count(*) AS n from FRAME_REFERENCE ( /* the people */ '" + a + "' , 'People' )",
            Table{{"n"}, {{"3"}}}},
        {"LowerCaseId", "SELECT max(id) AS m FROM frame_reference('a0000000-0000-4000-8000-00000000000a')", Table{{"m"}, {{"3"}}}},
        {"ReferencesInStringsAndCommentsStayText",
            "SELECT 'frame_reference(''" + a + "'')' AS t -- frame_reference('nope')\nFROM frame_reference('" + a + "') LIMIT 1",
            Table{{"t"}, {{"frame_reference('" + a + "')"}}}},
        {"TrailingSemicolonsAndComment", "SELECT 1 AS one;; -- done", Table{{"one"}, {{"1"}}}},
        {"NoFrameAtAll", "WITH t AS (SELECT 42 AS answer) SELECT * FROM t", Table{{"answer"}, {{"42"}}}},
        {"FromFirstSyntax", "FROM frame_reference('" + b + "') SELECT score", Table{{"score"}, {{"10"}, {"30"}}}},
        {"DollarQuotedText", "SELECT $$it's; fine$$ AS s", Table{{"s"}, {{"it's; fine"}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // An EngineFailure is turned into a test failure with its code and message, so one broken
        // case does not keep the later ones from running.
        try {
            EXPECT_EQ(runFrame(*query(testCase.text)), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

TEST_F(UserQuery, StepsRunOverTheQueryResult)
{
    // The steps see the columns of the query's result, not those of the people file. The filter
    // drops id 2, so ann and cy remain under the renamed column.
    const auto frame = query("SELECT name, id FROM frame_reference('" + frameIdA + "')",
        {CAnyTransform(CRenameColumnTransform("name", "who")),
            CAnyTransform(CFilterTransform({CFilterRule{"id", 1, {CAnyDBValue(int32_t{2})}}}))});
    EXPECT_EQ(runFrame(*frame), (Table{{"who", "id"}, {{"ann", "1"}, {"cy", "3"}}}));
}

TEST_F(UserQuery, AQueryCanReadAnotherQuery)
{
    // The inner frame's id has to be the one the outer text refers to. The ORDER BY inside
    // string_agg fixes the order of the names, which an aggregate does not promise by itself.
    const auto inner = query("SELECT id, upper(name) AS name FROM frame_reference('" + frameIdA + "')", {}, frameIdC);
    const auto outer = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q2",
        "SELECT string_agg(name, '+' ORDER BY id) AS names FROM frame_reference('" + frameIdC + "')", {inner}, {})));
    EXPECT_EQ(runFrame(*outer), (Table{{"names"}, {{"ANN+BO+CY"}}}));
}

TEST_F(UserQuery, AFrameTheTextNeverReadsIsNotCompiled)
{
    // The file does not exist, so compiling this frame would fail. It is listed with the query but
    // absent from its text, and the count of 3 shows that it was left alone.
    const auto missing = localFrame(path("gone.csv"), {}, frameIdB);
    const auto frame = frameOver(CAnyFlowSource(
        CUserProvidedQuerySource("Q", "SELECT count(*) AS n FROM frame_reference('" + frameIdA + "')", {m_people, missing}, {})));
    EXPECT_EQ(runFrame(*frame), (Table{{"n"}, {{"3"}}}));
}

// A frame read only by a query's text has its columns found with the
// query's own: a failure still names the frame that fails first, with that
// frame's own failure.
TEST_F(UserQuery, AFailureNamesTheFirstFrameThatFails)
{
    const std::string broken = path("broken.parquet");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the frame is first read.
    std::ofstream(broken) << "not a Parquet file";
    const auto brokenFrame = localFrame(broken, {}, frameIdB);
    // The failure of the broken frame by itself is the yardstick: a query over it has to report
    // the same code and message, not an error of its own.
    const EngineFailure alone = failureOf(*brokenFrame);
    // Builds a query that reads exactly one frame, with an id of its own so that the failure can
    // be traced to a level of nesting.
    const auto over = [&](const std::string& text, const CFlowDataFramePtr& read, const std::string& id) {
        return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q-" + id, text, {read}, {})), {}, id, "query " + id);
    };
    // The people file under this query is readable, so the missing column is its only error and
    // frameIdC is the frame to be named.
    const auto innerMissingColumn = over("SELECT nope FROM frame_reference('" + frameIdA + "')", m_people, frameIdC);
    struct Case {
        const char* name;
        CFlowDataFramePtr frame;
        std::string_view code;
        std::string message; // empty: any
        std::string frameId;
    };
    // Several of these have two possible errors, such as a broken file under a text that also
    // selects a missing column or leaves a parenthesis open. The deeper frame must win, even two
    // queries down. When the inner query is the one that fails, its id is expected rather than the
    // outer one's.
    const std::vector<Case> cases = {
        {"BrokenFileUnderMissingColumn", over("SELECT nope FROM frame_reference('" + frameIdB + "')", brokenFrame, frameIdC),
            alone.code(), alone.what(), frameIdB},
        {"BrokenFileBeforeAnOpenParenthesis",
            over("SELECT * FROM frame_reference('" + frameIdB + "') WHERE (1 = 1", brokenFrame, frameIdC), alone.code(),
            alone.what(), frameIdB},
        {"BrokenFileTwoQueriesDown",
            over("SELECT *, count(*) OVER () FROM frame_reference('" + frameIdC + "')",
                over("SELECT * FROM frame_reference('" + frameIdB + "')", brokenFrame, frameIdC), frameIdA),
            alone.code(), alone.what(), frameIdB},
        {"InnerQueryFails", over("SELECT *, count(*) OVER () FROM frame_reference('" + frameIdC + "')", innerMissingColumn, frameIdA),
            errorcode::queryFailed, "", frameIdC},
        {"InnerQueryFailsUnderJoinedQuery",
            frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q-outer",
                          "SELECT * FROM frame_reference('" + frameIdC + "') JOIN frame_reference('" + frameIdB + "') USING (id)",
                          {innerMissingColumn, m_scores}, {})),
                {}, frameIdA),
            errorcode::queryFailed, "", frameIdC},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const EngineFailure failure = failureOf(*testCase.frame);
        EXPECT_EQ(failure.code(), testCase.code) << failure.what();
        // Cases with an empty message are checked by code and frame id alone.
        if (!testCase.message.empty()) {
            EXPECT_EQ(std::string(failure.what()), testCase.message);
        }
        EXPECT_EQ(failure.detail("frame_id"), testCase.frameId) << failure.what();
    }
}

TEST_F(UserQuery, TextsThatAreNotOneSelectAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        std::string_view code;
    };
    // The code tells the kinds of refusal apart: not a single SELECT, a reference that cannot be
    // resolved, text that does not parse or has placeholders, and a query that parses but names a
    // missing column. "SELECT 1) SELECT (2" has as many closing as opening parentheses, so
    // counting them is not enough; put between parentheses, it would read as two separate SELECTs.
    const std::vector<Case> cases = {
        {"Empty", "  -- nothing\n", errorcode::queryNotASelect},
        {"TwoStatements", "SELECT 1; SELECT 2", errorcode::queryNotASelect},
        {"UnknownFrame", "SELECT * FROM frame_reference('F0000000-0000-4000-8000-00000000000F')", errorcode::queryUnknownFrameReference},
        {"ReferenceWithoutText", "SELECT * FROM frame_reference(42)", errorcode::queryUnknownFrameReference},
        {"UnclosedReference", "SELECT * FROM frame_reference('" + frameIdA + "'", errorcode::queryUnknownFrameReference},
        {"Parameter", "SELECT $1", errorcode::querySyntaxError},
        {"QuestionMark", "SELECT * FROM frame_reference('" + frameIdA + "') WHERE id = ?", errorcode::querySyntaxError},
        {"UnterminatedComment", "SELECT 1 /* open", errorcode::querySyntaxError},
        {"UnterminatedString", "SELECT 'open", errorcode::querySyntaxError},
        {"ClosingParenthesisFirst", "SELECT 1) SELECT (2", errorcode::querySyntaxError},
        {"SyntaxError", "SELECT FROM WHERE", errorcode::querySyntaxError},
        {"MissingColumn", "SELECT nope FROM frame_reference('" + frameIdA + "')", errorcode::queryFailed},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const EngineFailure failure = failureOf(*query(testCase.text));
        EXPECT_EQ(failure.code(), testCase.code) << failure.what();
    }
    // The failure carries the id just as the text wrote it, even when it does not have the form of
    // a frame id.
    const EngineFailure unknown = failureOf(*query("SELECT * FROM frame_reference('XYZ')"));
    EXPECT_EQ(unknown.detail("frame_id"), "XYZ");
}

} // namespace
