// A compile that may not wait on DuckDB gives up exactly where the compile
// would wait (a layout to detect, a bind, a segment to store), and otherwise
// gives the compile's own query.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CRenameColumnTransform.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

class CompileWithoutWaiting : public DataFolderTest {};

CAnyTransform renamed(const std::string& from, const std::string& to)
{
    return CAnyTransform(CRenameColumnTransform(from, to));
}

// The fields are compared with EXPECT, so one run reports each one that differs. The bound
// parameters are not compared here; the first test also runs both queries and compares their rows.
void expectSameQuery(const CompiledFrameQuery& quick, const CompiledFrameQuery& waited)
{
    EXPECT_EQ(quick.sql, waited.sql);
    EXPECT_EQ(quick.columns, waited.columns);
    EXPECT_EQ(quick.columnsFromRun, waited.columnsFromRun);
    EXPECT_EQ(quick.sourcePaths, waited.sourcePaths);
    EXPECT_EQ(quick.readerAlone, waited.readerAlone);
}

// Each case goes through the same three stages on one compiler: the quick compile gives up, the
// full compile fills the caches, and the quick compile then succeeds from them.
TEST_F(CompileWithoutWaiting, GivesUpUntilWhatItNeedsIsKnownThenCompilesAlike)
{
    const std::string csv = writeText("sales.csv", "id,region\n1,North\n2,South\n");
    const std::string parquet = write("sales.parquet", "SELECT 1 AS id, 'North' AS region");
    struct Case {
        std::string name;
        CFlowDataFramePtr frame;
        bool readerAlone;
    };
    const std::vector<Case> cases = {
        {"a CSV file alone, its layout to detect", localFrame(csv), true},
        {"steps over a CSV file", localFrame(csv, {renamed("region", "area")}), false},
        {"steps over a Parquet file, its columns to bind", localFrame(parquet, {renamed("region", "area")}), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const RestrictedDatabase database(frameSourcePaths(*each.frame));
        const DuckConnection connection = database.connect();
        // Both caches are new for each case. The first two cases read the same CSV file, so with a
        // shared cache the second would start with a layout already learned by the first.
        CsvLayoutCache layouts;
        SourceColumnsCache columns;
        FrameQueryCompiler compiler(connection, &layouts);
        compiler.setSourceColumns(&columns);

        // This has to come before the full compile, which would leave nothing to wait for.
        EXPECT_FALSE(compiler.compileWithoutWaiting(*each.frame).has_value());
        // What the compile learns (the layout, the columns) is all it waited for.
        const CompiledFrameQuery waited = compiler.compile(*each.frame);
        EXPECT_EQ(waited.readerAlone, each.readerAlone);
        const std::optional<CompiledFrameQuery> quick = compiler.compileWithoutWaiting(*each.frame);
        ASSERT_TRUE(quick.has_value());
        expectSameQuery(*quick, waited);
        EXPECT_EQ(tableOf(runFrameQuery(connection, *quick)), tableOf(runFrameQuery(connection, waited)));
    }
}

TEST_F(CompileWithoutWaiting, AFirstLookLeavesTheDetectionToTheReader)
{
    const std::string csv = writeText("first.csv", "id,region\n1,North\n");
    const RestrictedDatabase database({csv});
    const DuckConnection connection = database.connect();
    CsvLayoutCache layouts;
    // The layout cache is empty here as well, but in this mode an unknown layout is no reason to
    // give up.
    const FrameQueryCompiler compiler(connection, &layouts, nullptr, FrameQueryCompiler::CsvDetection::whileReading);

    const std::optional<CompiledFrameQuery> quick = compiler.compileWithoutWaiting(*localFrame(csv));
    ASSERT_TRUE(quick.has_value());
    // With detection left to the reader, the column names are unknown at compile time. They appear
    // only in the result of the run, checked at the end.
    EXPECT_TRUE(quick->columns.empty());
    // A file alone is its reader's SELECT, with no CTE to bind around it.
    EXPECT_TRUE(quick->sql.starts_with("SELECT * FROM read_csv(")) << quick->sql;
    EXPECT_TRUE(quick->readerAlone);
    EXPECT_EQ(tableOf(runFrameQuery(connection, *quick)), (Table{{"id", "region"}, {{"1", "North"}}}));
}

TEST_F(CompileWithoutWaiting, ALongPipelineStoresNoSegment)
{
    const std::string csv = writeText("long.csv", "a\n1\n");
    const RestrictedDatabase database({csv});
    const DuckConnection connection = database.connect();
    CsvLayoutCache layouts;
    FrameQueryCompiler compiler(connection, &layouts);
    int stored = 0;
    // Counts each attempt to store a segment and then throws, so the full compile below stops at
    // its first one and the count can be checked exactly.
    compiler.setMaterializer([&](const CompiledFrameQuery&) -> std::string {
        ++stored;
        throw EngineFailure(errorcode::internalError, "not in this test");
    });
    (void)FrameQueryCompiler(connection, &layouts).compile(*localFrame(csv));
    // The layout was learned by the separate compiler just above, so detecting it is not what
    // makes the quick compile give up.
    std::vector<CAnyTransform> steps;
    // The "<=" makes one step more than segmentedAbove. The renames alternate, a to b and then b
    // to a, so each step finds its column under the name the previous one left.
    for (size_t i = 0; i <= FrameQueryCompiler::segmentedAbove; ++i)
        steps.push_back(i % 2 == 0 ? renamed("a", "b") : renamed("b", "a"));

    EXPECT_FALSE(compiler.compileWithoutWaiting(*localFrame(csv, steps)).has_value());
    // Still zero, so the quick compile gave up without calling the materializer. The counter is
    // never reset, so this must be checked before the full compile runs.
    EXPECT_EQ(stored, 0);
    // Where the compile itself stores its first segment.
    EXPECT_THROW((void)compiler.compile(*localFrame(csv, steps)), EngineFailure);
    EXPECT_EQ(stored, 1);
}

TEST_F(CompileWithoutWaiting, AFailureMetBeforeAnyWaitIsTheCompilesOwn)
{
    const std::string csv = writeText("known.csv", "a\n1\n");
    const RestrictedDatabase database({csv});
    const DuckConnection connection = database.connect();
    CsvLayoutCache layouts;
    const FrameQueryCompiler compiler(connection, &layouts);
    (void)compiler.compile(*localFrame(csv));
    const auto frame = localFrame(csv, {renamed("missing", "b")});
    // Reduces a compile to the code of its EngineFailure, or "none" if it returns. An empty
    // optional is a return too, so a quick compile that merely gives up also yields "none".
    const auto codeOf = [&](const auto& compile) {
        try {
            (void)compile();
        } catch (const EngineFailure& failure) {
            return std::string(failure.code());
        }
        return std::string("none");
    };

    const std::string waited = codeOf([&] { return compiler.compile(*frame); });
    // Without this check, two compiles that both returned normally would compare as "none" and
    // "none", and the test would pass without any failure having been met.
    EXPECT_NE(waited, "none");
    EXPECT_EQ(codeOf([&] { return compiler.compileWithoutWaiting(*frame); }), waited);
}

} // namespace
