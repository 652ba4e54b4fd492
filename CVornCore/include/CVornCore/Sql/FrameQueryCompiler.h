#pragma once
// Compiles a frame's record tree into one DuckDB query (CompiledFrameQuery).
//
// Each source becomes one CTE and each step one CTE over the previous one,
// except that a run of consecutive column-level steps (value and text steps,
// casts, renames, new columns, deletions and orders of columns, filters)
// shares one SELECT over the relation before the run: each column is one
// expression over that relation, composed step by step, and the filters'
// conditions, written over those expressions, its WHERE. A step that cannot
// join without changing what the steps give (it reads a custom column's
// expression, which is computed once where it stands, or its expression
// reads rows other than its own) starts a new run (src/Sql/ComposedSelect.h).
// Unions, joins and user queries compile
// the frames they read first, each once (frames are told apart by id and
// content hash), and a user query's frame_reference('<frame id>') becomes the
// name of that frame's last CTE. DuckDB therefore sees, and optimises, the
// whole pipeline at once.
//
// Long pipelines: DuckDB's cost of preparing a chain of CTEs grows with the
// square of its length (and it refuses about a thousand), and it refuses
// subqueries nested a few hundred deep. A step that only the next one reads
// is therefore written into it as a subquery, a hundred deep at most, and
// those nests are chained as CTEs: a frame of 1,000 ordinary steps prepares
// in about a tenth of a second, as one query that may stop at a preview's
// first rows. Only with a materializer, and only for a frame of more than
// segmentedAbove steps (far longer than people build them), is the frame
// compiled in segments of segmentSteps steps: each segment's query (a
// complete query of its own, over the frame's source or the previous
// segment's table) is handed to the materializer, which stores its rows as a
// table of the connection and names it; the frame's last steps then read
// that table. Preparing stays bounded at any length, at the cost of reading
// every row of each stored segment's input.
//
// Cancellation: with a cancellation callback, compiling asks it between
// steps and segments, and ends with error.task.cancelled when it answers
// true. Preparing cannot be interrupted in DuckDB, so what is prepared is
// bounded (requirePreparableQuery).
//
// The compiler follows the frame's column names from step to step (each
// step's result columns), so it needs the columns of every local file and of
// every user query: it learns them by preparing (binding, never executing) a
// SELECT over that source on `connection`. That connection must belong to the
// RestrictedDatabase that will run the query (binding a user query or a CSV
// file reads files).
//
// Failures are thrown as EngineFailure: a missing or unreadable file, a file
// that does not parse, a format this engine cannot read yet (Excel, Arrow),
// a step naming a column its input lacks, a step or rule the compiler cannot
// execute, a user query that is not exactly one SELECT, an unknown frame
// reference, a custom-column expression that is not one expression, a
// remote table that the connection's request did not attach
// (error.connection.remote_table_missing).
//
// A remote table is read through the engine's remote table function
// (vorn_remote_table), so binding the query asks the remote server for the
// table's columns: the connection's request attaches its remote tables first.
// Each failure names the frame ("frame_id", "frame_name") and, inside a
// pipeline, the step ("step", 1-based, and "step_kind").
//
// A CSV file's layout (dialect, header, column types) is detected once and
// written into the query (auto-detection off), so that binding and running the
// query do not detect it again; with a CsvLayoutCache, once per version of the
// file rather than once per compile. A file whose layout is known is not
// probed: the layout names its columns. Where DuckDB detects one text column
// in a file whose header and most lines share a delimiter, the layout reads
// those columns and skips the lines that do not fit them; the query lists
// such files (CompiledFrameQuery::unreadLines). Likewise, with a
// SourceColumnsCache the columns of any other single local file (Parquet,
// JSON) are probed once per version of the file, not at every compile.
//
// The first look at a CSV file (a frame that is the file and nothing else,
// its layout not known yet) may instead leave the detection to DuckDB's
// reader (CsvDetection::whileReading): the query then detects the layout as
// it reads the file's first rows, one pass over them instead of a detection
// and a read. Such a query is not probed either; its columns are left empty
// (the caller takes them from the prepared query), and nothing is learnt for
// later compiles. A first look that reads one column under a header holding
// a delimiter is no answer (firstLookMayMisreadCsv): its caller compiles the
// frame again, detecting before it reads.
//
// A user query's frameReferenceLocations are not used: the compiler finds
// the references in the text itself, past quotes and comments.
//
// Most compiles wait on DuckDB only for what it cannot interrupt (detecting a
// layout, binding a query, which reads the files' metadata, storing a
// segment); parsing a custom column's expression is the parser's work alone.
// A compile that needs none of that (a file whose layout or columns are
// known, steps over it) may run on a thread that must not wait
// (compileWithoutWaiting).

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/SourceCopy.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Sql/CompiledFrameQuery.h"
#include "CVornCore/Sql/CsvLayoutCache.h"
#include "CVornCore/Sql/FileVersionCache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

struct RemotePlan;

// The column names of single local files, per version of each file.
using SourceColumnsCache = FileVersionCache<std::vector<std::string>>;

class FrameQueryCompiler {
public:
    // Nesting deeper than this (frames reading frames) is refused.
    static constexpr int maximumFrameDepth = 64;
    // Frames of more steps than this are compiled in segments: one query of
    // this many prepares in under half a second, where storing a segment of
    // a large file's rows can take seconds.
    static constexpr size_t segmentedAbove = 2000;
    // The steps of one segment of a long pipeline.
    static constexpr size_t segmentSteps = 1000;

    // Stores the rows of `segment` (run on the compiler's connection) as a
    // table of that connection and returns the table's name; throws
    // EngineFailure.
    using Materializer = std::function<std::string(const CompiledFrameQuery& segment)>;

    // Offers `plan` to the service of the remote table named `table` (its
    // internal name): the plan's number when the service computes it, which
    // the query's scan of the table then names; none when it does not.
    using RemotePlanner = std::function<std::optional<uint64_t>(const std::string& table, const RemotePlan& plan)>;

    // When the layout of a CSV file not seen yet is detected (see above).
    enum class CsvDetection { beforeReading, whileReading };

    // `connection`, `csvLayouts` and `copies` are borrowed: they must
    // outlive the compiler; the connection is used by one thread at a time.
    // A source with a copy in `copies` is read from its copy.
    explicit FrameQueryCompiler(const DuckConnection& connection, CsvLayoutCache* csvLayouts = nullptr,
        const SourceCopyMap* copies = nullptr, CsvDetection detection = CsvDetection::beforeReading)
        : m_connection(connection)
        , m_csvLayouts(csvLayouts)
        , m_copies(copies)
        , m_detection(detection)
    {
    }

    // See "Long pipelines" and "Cancellation" above; both are optional.
    void setMaterializer(Materializer materialize) { m_materialize = std::move(materialize); }
    // Borrowed, as `csvLayouts` is (see above); optional.
    void setSourceColumns(SourceColumnsCache* sourceColumns) { m_sourceColumns = sourceColumns; }
    void setCancellation(std::function<bool()> isCancelled) { m_isCancelled = std::move(isCancelled); }
    // For a caller that runs the query at once and reads the columns off its
    // result: a frame that is its source alone (a file, a user query) is not
    // bound for its columns first, since that bind is the run's own again.
    // The query's `columns` are then empty and `columnsFromRun` set. A run
    // that fails is answered by a compile without this (it binds every frame
    // in order and says which fails, as always).
    void setColumnsFromRun(bool fromRun) { m_columnsFromRun = fromRun; }
    // Where the frame over a remote table begins with steps its service can
    // compute (filters, a sort, a group-by: src/Sql/RemotePlanning.h), the
    // longest such run the planner takes is the service's, and DuckDB runs the rest
    // (CompiledFrameQuery::remoteComputedSteps). Without a planner every
    // step runs in DuckDB.
    void setRemotePlanner(RemotePlanner planner) { m_planRemote = std::move(planner); }

    [[nodiscard]] CompiledFrameQuery compile(const CFlowDataFrame& frame) const;
    // compile(), when it waits on nothing DuckDB cannot interrupt (see
    // above); nothing when it would. Throws as compile() does for a failure
    // met before that point, which compile() meets too.
    [[nodiscard]] std::optional<CompiledFrameQuery> compileWithoutWaiting(const CFlowDataFrame& frame) const;

private:
    // With `refusesWaiting`, work DuckDB cannot interrupt throws instead.
    [[nodiscard]] CompiledFrameQuery compile(const CFlowDataFrame& frame, bool refusesWaiting) const;

    const DuckConnection& m_connection;
    CsvLayoutCache* m_csvLayouts;
    SourceColumnsCache* m_sourceColumns = nullptr;
    const SourceCopyMap* m_copies;
    CsvDetection m_detection;
    Materializer m_materialize;
    std::function<bool()> m_isCancelled;
    RemotePlanner m_planRemote;
    bool m_columnsFromRun = false;
};

// Throws EngineFailure (error.query.too_large) for a query text DuckDB would
// take too long to prepare: preparing cannot be interrupted, and its time
// grows with the square of the conditions joined by AND and OR (20,000 take
// a quarter of a minute), so a query may join at most this many.
inline constexpr size_t maximumQueryConditions = 4000;
void requirePreparableQuery(std::string_view sql);

// Whether a query that left the CSV detection to the reader
// (CsvDetection::whileReading) may have read a file of several columns as one
// text column: it has one column whose name (the header line) holds a
// delimiter DuckDB tries.
[[nodiscard]] bool firstLookMayMisreadCsv(const std::vector<std::string>& columns);

// The local files that `frame` and every frame it reads name, each once, in
// the order first met: what the RestrictedDatabase for the frame must allow.
// A source with a copy in `copies` names its copy instead. Pure: reads no file.
[[nodiscard]] std::vector<std::string> frameSourcePaths(const CFlowDataFrame& frame,
    const SourceCopyMap* copies = nullptr);

} // namespace cvorn
