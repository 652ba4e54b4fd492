// Union and join sources: nested frames compiled into the same query, every
// join type and comparator, the column matches of a union.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// Each search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa". The count is of raw text, so a match inside a longer word or a quoted
// string counts as well.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Compiles without running, against a database opened for the source paths of this frame.
// Connection and database are gone once this returns, so the result is good for looking at its SQL
// text, not for running it here.
CompiledFrameQuery compiled(const CFlowDataFrame& frame)
{
    const RestrictedDatabase database(frameSourcePaths(frame));
    const DuckConnection connection = database.connect();
    return FrameQueryCompiler(connection).compile(frame);
}

class UnionJoin : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The ids cover each way a key can behave: 1 has no partner, 2 has one, 3 has two in the
        // other frame, and NULL appears on both sides to show that it never matches itself.
        // Changing a row here changes the expected rows of most tests below.
        m_left = localFrame(write("left.parquet", "SELECT * FROM (VALUES (1, 'a'), (2, 'b'), (3, 'c'), (NULL, 'n')) AS t(id, name)"), {}, frameIdA);
        m_right = localFrame(
            write("right.parquet", "SELECT * FROM (VALUES (2, 20), (3, 30), (3, 31), (4, 40), (NULL, 99)) AS t(id, score)"), {}, frameIdB);
    }

    // By default this joins on equal ids with no later steps. The frame it returns has frameIdC
    // whatever the arguments, so a frame built on top of it needs another id.
    CFlowDataFramePtr join(CFrameJoinType type, std::vector<CFrameJoinComparison> comparisons = {{"id", "id", CJoinComparator::equal}},
        std::vector<CAnyTransform> steps = {}) const
    {
        return frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", m_left, m_right, std::move(comparisons), type)), std::move(steps), frameIdC);
    }

    CFlowDataFramePtr m_left;
    CFlowDataFramePtr m_right;
};

TEST_F(UnionJoin, EveryJoinTypeKeepsItsRowsInFrameOrder)
{
    // Both frames have an id column, so the second one appears as id_1. These four columns are
    // expected for the anti joins too, where the side without a partner is filled with NULL.
    const std::vector<std::string> columns = {"id", "name", "id_1", "score"};
    const Row a = {"1", "a", "NULL", "NULL"};
    const Row b20 = {"2", "b", "2", "20"};
    const Row c30 = {"3", "c", "3", "30"};
    const Row c31 = {"3", "c", "3", "31"};
    // The left row with a NULL id counts as unmatched although the right frame has a NULL id as
    // well; that right row turns up separately as only99.
    const Row n = {"NULL", "n", "NULL", "NULL"};
    const Row only40 = {"NULL", "NULL", "4", "40"};
    const Row only99 = {"NULL", "NULL", "NULL", "99"};
    // Matched and unmatched left rows come in left order, and right rows without a partner follow
    // at the end in right order. The sets add up: the outer join's 7 rows are the 3 inner ones,
    // the 2 of leftAnti and the 2 of rightAnti, and outerExclusive is those 7 without the 3
    // matches.
    const std::vector<std::pair<CFrameJoinType, std::vector<Row>>> cases = {
        {CFrameJoinType::inner, {b20, c30, c31}},
        {CFrameJoinType::left, {a, b20, c30, c31, n}},
        {CFrameJoinType::right, {b20, c30, c31, only40, only99}},
        {CFrameJoinType::outer, {a, b20, c30, c31, n, only40, only99}},
        {CFrameJoinType::leftAnti, {a, n}},
        {CFrameJoinType::rightAnti, {only40, only99}},
        {CFrameJoinType::outerExclusive, {a, n, only40, only99}},
    };
    for (const auto& [type, rows] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        // The extra parentheses around the Table are needed because the macro would otherwise
        // split its argument at the comma inside the braces.
        EXPECT_EQ(runFrame(*join(type)), (Table{columns, rows}));
    }
}

// A side that is one Parquet file is ordered by each row's place in the file,
// any other side by numbering its rows: over many row groups, with a filter
// after the join, both give the same rows in the same order, the first
// frame's order first and the second's within it.
TEST_F(UnionJoin, AJoinOverAFileOrdersItsRowsAsOverAFrameWithSteps)
{
    // The operator number the filter rules below take. With the value 990 it lets n through from
    // 991 to 999.
    constexpr int greaterThan = 4;
    // The ids run from 0 to 299999 in file order, over dozens of row groups, while n comes from a
    // hash, so the rows that pass the later filter on n are scattered over the whole file.
    const std::string big = write("big.parquet",
        "SELECT (hash(range) % 1000)::INTEGER AS n, range AS id, (range % 3)::INTEGER AS k FROM range(300000)", "ROW_GROUP_SIZE 4096");
    // Key 2 occurs twice, first as z and in the last row as w. The keys and labels are unsorted,
    // so ordering by either of them instead of by place in the file would show in the result.
    const std::string small = write("small.parquet", "SELECT * FROM (VALUES (2, 'z'), (0, 'x'), (1, 'y'), (2, 'w')) AS t(k, label)");
    // No id is below 0, so this filter drops nothing. It is there only to give the frame a step,
    // which makes it something other than a bare Parquet file.
    const CAnyTransform keepsAll(CFilterTransform({CFilterRule{"id", greaterThan, {CAnyDBValue(int64_t{-1})}}}));
    // About 9 in 1000 rows pass, roughly 2700 of the 300000. A third of them have k = 2 and pair
    // twice, which gives some 3600 joined rows.
    const CAnyTransform afterJoin(CFilterTransform({CFilterRule{"n", greaterThan, {CAnyDBValue(int32_t{990})}}}));
    // Either side can be read bare or through a filter that keeps all its rows, so the four
    // combinations hold the same data and differ only in how their order has to be found.
    const auto joined = [&](bool leftHasAStep, bool rightHasAStep) {
        const auto left = localFrame(big, leftHasAStep ? std::vector<CAnyTransform>{keepsAll} : std::vector<CAnyTransform>{}, frameIdA);
        const auto right = localFrame(small,
            rightHasAStep ? std::vector<CAnyTransform>{CAnyTransform(CFilterTransform({CFilterRule{"k", greaterThan, {CAnyDBValue(int32_t{-1})}}}))}
                          : std::vector<CAnyTransform>{},
            frameIdB);
        return frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", left, right, {{"k", "k", CJoinComparator::equal}}, CFrameJoinType::inner)),
            {afterJoin}, frameIdC);
    };
    // The variant with steps on both sides is checked on its own first, then serves as the
    // expected table for the other three.
    const Table numbered = runFrame(*joined(true, true));
    // Without a floor on the row count, an empty or tiny result would let the loop below pass
    // without having checked anything.
    ASSERT_GT(numbered.rows.size(), 1000u);
    for (size_t i = 1; i < numbered.rows.size(); ++i) {
        // Columns come out as n, id, k, k_1, label, so index 1 is the big file's id, index 2 its k
        // and index 4 the label.
        const int64_t before = std::stoll(numbered.rows[i - 1][1]);
        const int64_t now = std::stoll(numbered.rows[i][1]);
        ASSERT_LE(before, now) << "row " << i;
        // Ids are unique in the big file, so two neighbours with one id are the same left row
        // paired twice, which only k = 2 can cause. Joining their labels into "zw" proves that z
        // came before w.
        if (before == now && numbered.rows[i][2] == "2") {
            ASSERT_EQ(numbered.rows[i - 1][4] + numbered.rows[i][4], "zw") << "row " << i;
        }
    }
    EXPECT_EQ(runFrame(*joined(false, false)), numbered);
    EXPECT_EQ(runFrame(*joined(false, true)), numbered);
    EXPECT_EQ(runFrame(*joined(true, false)), numbered);
}

// A file whose own column is named as DuckDB names a row's place keeps it.
TEST_F(UnionJoin, AJoinKeepsAFilesColumnNamedAsTheRowsPlace)
{
    // The values 7 and 5 fall while the rows' places rise, so sorting by this column instead of by
    // the real place would put the row with id 2 first.
    const auto left = localFrame(write("placed.parquet", "SELECT * FROM (VALUES (7, 1), (5, 2)) AS t(file_row_number, id)"), {}, frameIdA);
    const auto frame = frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", left, m_right, {{"id", "id", CJoinComparator::equal}}, CFrameJoinType::left)), {}, frameIdC);
    EXPECT_EQ(runFrame(*frame), (Table{{"file_row_number", "id", "id_1", "score"}, {{"7", "1", "NULL", "NULL"}, {"5", "2", "2", "20"}}}));
}

TEST_F(UnionJoin, EveryComparatorPairsTheRowsItDescribes)
{
    // The left id stands on the left of the comparator, and a NULL id pairs with nothing, not even
    // under notEqual. That leaves 3 left and 4 right ids, 12 pairs: 3 equal, 8 less and 1 greater.
    // So notEqual has 9 rows, lessThanOrEqual 11 and greaterThanOrEqual 4.
    const std::vector<std::pair<CJoinComparator, std::vector<Row>>> cases = {
        {CJoinComparator::equal, {{"b", "20"}, {"c", "30"}, {"c", "31"}}},
        {CJoinComparator::notEqual,
            {{"a", "20"}, {"a", "30"}, {"a", "31"}, {"a", "40"}, {"b", "30"}, {"b", "31"}, {"b", "40"}, {"c", "20"}, {"c", "40"}}},
        {CJoinComparator::lessThan, {{"a", "20"}, {"a", "30"}, {"a", "31"}, {"a", "40"}, {"b", "30"}, {"b", "31"}, {"b", "40"}, {"c", "40"}}},
        {CJoinComparator::lessThanOrEqual,
            {{"a", "20"}, {"a", "30"}, {"a", "31"}, {"a", "40"}, {"b", "20"}, {"b", "30"}, {"b", "31"}, {"b", "40"}, {"c", "30"},
                {"c", "31"}, {"c", "40"}}},
        {CJoinComparator::greaterThan, {{"c", "20"}}},
        {CJoinComparator::greaterThanOrEqual, {{"b", "20"}, {"c", "20"}, {"c", "30"}, {"c", "31"}}},
    };
    for (const auto& [comparator, rows] : cases) {
        SCOPED_TRACE(static_cast<int>(comparator));
        const auto frame = join(CFrameJoinType::inner, {{"id", "id", comparator}}, {CAnyTransform(CKeepColumnsTransform({"name", "score"}))});
        EXPECT_EQ(runFrame(*frame), (Table{{"name", "score"}, rows}));
    }
}

TEST_F(UnionJoin, AllComparisonsMustHoldAndNoComparisonPairsEveryRow)
{
    // The first comparison alone would give 11 pairs, but the largest id is 3 and the smallest
    // score 20, so the second never holds. Any row here would mean the comparisons were not
    // combined with AND. The empty result still has its columns.
    const auto both = join(CFrameJoinType::inner,
        {{"id", "id", CJoinComparator::lessThanOrEqual}, {"id", "score", CJoinComparator::greaterThan}},
        {CAnyTransform(CKeepColumnsTransform({"name", "score"}))});
    EXPECT_EQ(runFrame(*both), (Table{{"name", "score"}, {}}));
    // With no comparison there is no key to test, so rows with a NULL id pair as well: 4 left rows
    // times 5 right rows make 20.
    const auto cross = join(CFrameJoinType::inner, {}, {CAnyTransform(CKeepColumnsTransform({"name"}))});
    EXPECT_EQ(runFrame(*cross).rows.size(), 20u);
}

TEST_F(UnionJoin, SecondFrameColumnsGetAFreeName)
{
    // Names clash regardless of case: ID collides with id, and ID_1 would collide with the left
    // frame's own id_1, so the first free name is ID_2. It keeps the right frame's spelling, and
    // v, which clashes with nothing, stays as it is.
    const auto left = localFrame(write("l.parquet", "SELECT 1 AS id, 2 AS id_1"), {}, frameIdA);
    const auto right = localFrame(write("r.parquet", "SELECT 1 AS ID, 3 AS v"), {}, frameIdB);
    const auto frame = frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", left, right, {{"id", "ID", CJoinComparator::equal}}, CFrameJoinType::inner)));
    EXPECT_EQ(runFrame(*frame), (Table{{"id", "id_1", "ID_2", "v"}, {{"1", "2", "1", "3"}}}));
}

TEST_F(UnionJoin, UnionStacksMatchedColumnsAndFillsAMissingSideWithNull)
{
    const auto first = localFrame(write("one.parquet", "SELECT * FROM (VALUES (1, 'a', true), (2, 'b', false)) AS t(id, name, flag)"), {}, frameIdA);
    // The rename runs before the union, so the match below has to name this column text; label no
    // longer exists by then.
    const auto second = localFrame(write("two.csv", "SELECT * FROM (VALUES (10, 'x', 'e1'), (20, 'y', 'e2')) AS t(key, label, extra)"),
        {CAnyTransform(CRenameColumnTransform("label", "text"))}, frameIdB);
    // Each match gives the first frame's column, the second's and the name in the result. An empty
    // name means that side has no such column and supplies NULL, as the first frame does for
    // Extra. The flag column is in no match and is left out.
    const auto frame = frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", first, second,
        {{"id", "key", "ID"}, {"name", "text", "Name"}, {"", "extra", "Extra"}})));
    EXPECT_EQ(runFrame(*frame),
        (Table{{"ID", "Name", "Extra"}, {{"1", "a", "NULL"}, {"2", "b", "NULL"}, {"10", "x", "e1"}, {"20", "y", "e2"}}}));
}

TEST_F(UnionJoin, UnionKeepsTheFirstFramesRowsFirstOverLargeFrames)
{
    // The two frames hold 0 to 199999 and 200000 to 399999, so in a correctly ordered union the
    // row at position i holds i.
    const auto first = localFrame(write("one.parquet", "SELECT range AS n FROM range(200000)", "ROW_GROUP_SIZE 5000"), {}, frameIdA);
    const auto second = localFrame(write("two.parquet", "SELECT range + 200000 AS n FROM range(200000)", "ROW_GROUP_SIZE 5000"), {}, frameIdB);
    const auto frame = frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", first, second, {{"n", "n", "n"}})));
    const Table table = runFrame(*frame);
    ASSERT_EQ(table.rows.size(), 400000u);
    for (size_t i = 0; i < table.rows.size(); ++i) {
        if (table.rows[i][0] != std::to_string(i)) {
            // FAIL leaves the test at the first wrong row, so one misplaced block does not report
            // thousands of failures.
            FAIL() << "row " << i << " holds " << table.rows[i][0];
        }
    }
}

TEST_F(UnionJoin, AFrameReadTwiceIsCompiledOnce)
{
    // Two records of one frame (the conversion makes one per reference).
    const auto again = localFrame(m_left->source().as<CLocalFlowSource>()->path(), {}, frameIdA);
    const auto frame = frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", m_left, again, {{"name", "name", "name"}})), {}, frameIdC);
    const CompiledFrameQuery query = compiled(*frame);
    // The SQL may contain the file scan only once, although the union has two separate frame
    // objects with equal id, path and steps. The run below still gives 4 rows per side.
    EXPECT_EQ(occurrences(query.sql, "read_parquet("), 1u) << query.sql;
    EXPECT_EQ(runFrame(*frame).rows.size(), 8u);

    // The same id with other steps is another frame.
    const auto filtered = localFrame(m_left->source().as<CLocalFlowSource>()->path(),
        {CAnyTransform(CFilterTransform({CFilterRule{"id", 0, {CAnyDBValue(int32_t{1})}}}))}, frameIdA);
    // The filter keeps only id 1, so 4 and 1 rows make 5. Treating the two as one frame because
    // their ids agree would give 8 or 2.
    const auto mixed = frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", m_left, filtered, {{"name", "name", "name"}})), {}, frameIdC);
    EXPECT_EQ(runFrame(*mixed).rows.size(), 5u);
}

TEST_F(UnionJoin, NestedUnionsAndJoinsCompileToAnyDepth)
{
    const auto inner = join(CFrameJoinType::inner, {{"id", "id", CJoinComparator::equal}}, {CAnyTransform(CKeepColumnsTransform({"name", "score"}))});
    // The same frame object feeds both sides. Its scores 20, 30 and 31 appear twice, and the
    // filter on points above 25, using the name the union gives, drops both 20s. The new id keeps
    // this frame apart from the inner one, which has frameIdC.
    const auto stacked = frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", inner, inner, {{"name", "name", "who"}, {"score", "score", "points"}})),
        {CAnyTransform(CFilterTransform({CFilterRule{"points", 4, {CAnyDBValue(int32_t{25})}}}))}, "D0000000-0000-4000-8000-00000000000D");
    EXPECT_EQ(runFrame(*stacked), (Table{{"who", "points"}, {{"c", "30"}, {"c", "31"}, {"c", "30"}, {"c", "31"}}}));
}

TEST_F(UnionJoin, BrokenUnionsAndJoinsSayWhatIsWrong)
{
    struct Case {
        const char* name;
        CFlowDataFramePtr frame;
        std::string_view code;
    };
    // Building these frames must not throw, since that happens outside failureOf; the failure is
    // expected only when a frame is used. The names x and X count as equal because case is
    // ignored, and the casts make enum values meant to be unknown.
    const std::vector<Case> cases = {
        {"UnionWithoutMatches", frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", m_left, m_right, {}))), errorcode::queryInvalidSource},
        {"UnionOfAMissingColumn", frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", m_left, m_right, {{"nope", "id", "x"}}))), errorcode::queryColumnNotFound},
        {"UnionWithTwoEqualNames", frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", m_left, m_right, {{"id", "id", "x"}, {"name", "score", "X"}}))), errorcode::queryDuplicateColumn},
        {"UnionWithoutAName", frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", m_left, m_right, {{"id", "id", ""}}))), errorcode::queryInvalidStep},
        {"JoinOnAMissingColumn", join(CFrameJoinType::inner, {{"id", "nope", CJoinComparator::equal}}), errorcode::queryColumnNotFound},
        {"JoinWithAnUnknownType", join(static_cast<CFrameJoinType>(9)), errorcode::queryInvalidSource},
        {"JoinWithAnUnknownComparator", join(CFrameJoinType::inner, {{"id", "id", static_cast<CJoinComparator>(6)}}), errorcode::queryInvalidSource},
        {"JoinOverAMissingFile", frameOver(CAnyFlowSource(CJoinedFrameFlowSource("J", m_left, localFrame(path("gone.csv"), {}, frameIdB), {}, CFrameJoinType::inner))), errorcode::fileNotFound},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const EngineFailure failure = failureOf(*testCase.frame);
        EXPECT_EQ(failure.code(), testCase.code) << failure.what();
    }
}

} // namespace
