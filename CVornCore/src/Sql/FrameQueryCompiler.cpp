#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/FrameRowArrival.h"
#include "CVornCore/Sql/FrameWalk.h"
#include "CVornCore/Sql/RowLimitPushdown.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include "CompileSupport.h"
#include "ComposedSelect.h"
#include "CsvLayoutDetection.h"
#include "CsvLayoutRepair.h"
#include "DuckErrorMapping.h"
#include "LocalFileReader.h"
#include "RemotePlanning.h"
#include "StepCompiler.h"
#include "StepLiveness.h"
#include "UserQueryRewriter.h"

#include "Sql/RemoteTableSql.h"

#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace cvorn {

namespace {

using namespace sqlcompile;

// A frame compiled into the query: the CTE that holds its rows, its columns,
// and every CTE it needs (its own and those of the frames it reads), as
// positions in the query's CTE list.
struct CompiledFrame {
    std::string cte;
    std::vector<std::string> columns;
    std::set<size_t> ctes;
    // For a frame that is its source alone, one Parquet file: the reader
    // that also gives each row's place in the file (LocalFileReader).
    std::string positionedReader;
    // The binding of the frame's query that finds its columns, when nothing
    // read them yet (Compilation::compileFrame): `columns` is then empty.
    struct DeferredProbe {
        std::string sql;
        FailureContext context;
        std::vector<std::pair<std::string, std::string>> details;
    };
    std::optional<DeferredProbe> deferredProbe;
    // For a frame over a remote table: the table, the position of its CTE,
    // and the steps its service computes (DuckDB skips them).
    std::string remoteTable;
    size_t remoteCte = 0;
    std::vector<size_t> remoteSteps;
};

// The details a failure gets when it is raised inside a frame or one of its steps.
EngineFailure withDetails(const EngineFailure& failure, std::vector<std::pair<std::string, std::string>> details)
{
    return failure.withDetails(std::move(details));
}

// Thrown where a compile that may not wait (compileWithoutWaiting) would
// ask DuckDB for work it cannot interrupt.
struct WaitRefused {};

// What every compilation of one compile() call shares.
struct CompilationContext {
    const DuckConnection& connection;
    CsvLayoutCache* csvLayouts;
    SourceColumnsCache* sourceColumns;
    const SourceCopyMap* copies;
    FrameQueryCompiler::CsvDetection detection;
    const FrameQueryCompiler::Materializer& materialize;
    const std::function<bool()>& isCancelled;
    const FrameQueryCompiler::RemotePlanner& planRemote;
    bool columnsFromRun = false;
    // Work DuckDB cannot interrupt is refused (WaitRefused).
    bool refusesWaiting = false;
};

class Compilation {
public:
    explicit Compilation(const CompilationContext& context)
        : m_context(context)
        , m_connection(context.connection)
        , m_csvLayouts(context.csvLayouts)
        , m_sourceColumns(context.sourceColumns)
        , m_copies(context.copies)
        , m_detection(context.detection)
    {
    }

    CompiledFrameQuery run(const CFlowDataFrame& frame)
    {
        return whole([&] { return queryOf(compileFrame(frame, 0, !m_context.columnsFromRun)); });
    }

    // Steps [begin, end) of `frame` over `table` (a table of the connection
    // holding the rows of its earlier steps), or over its source when
    // `table` is empty.
    CompiledFrameQuery runSegment(const CFlowDataFrame& frame, const std::string& table, size_t begin, size_t end, int depth)
    {
        return whole([&] {
            CompiledFrame compiled;
            const std::string prefix = startPipeline(frame, depth, table, compiled, false);
            compileSteps(frame, begin, end, prefix, compiled);
            // A segment's rows are stored next: what it reads must bind first.
            probeDeferred();
            return queryOf(compiled);
        });
    }

private:
    // A compile, with the probes it left for later run when it fails: the
    // failure it reports is the first one met in the frames' order, as if
    // every frame's columns had been found as it was compiled.
    template <typename Compile>
    CompiledFrameQuery whole(const Compile& compile)
    {
        try {
            return compile();
        } catch (const EngineFailure& failure) {
            if (failure.code() != errorcode::taskCancelled)
                probeDeferred();
            throw;
        }
    }

    // Runs the probes left for later, in the order they were left; a
    // failure is the frame's own, with its details.
    void probeDeferred()
    {
        std::vector<CompiledFrame*> deferred = std::exchange(m_deferred, {});
        for (CompiledFrame* frame : deferred) {
            if (!frame->deferredProbe)
                continue;
            const CompiledFrame::DeferredProbe probe = std::move(*frame->deferredProbe);
            frame->deferredProbe.reset();
            try {
                frame->columns = probeSql(probe.sql, probe.context);
                requireDistinctColumns(frame->columns);
            } catch (const EngineFailure& failure) {
                throw withDetails(failure, probe.details);
            }
        }
    }

    CompiledFrameQuery queryOf(const CompiledFrame& root) const
    {
        CompiledFrameQuery out;
        out.sql = queryOver(root.ctes, root.cte);
        out.parameters = m_parameters.values();
        out.sourcePaths = m_paths;
        out.remoteTables = m_remoteTables;
        out.columns = root.columns;
        out.columnsFromRun = root.deferredProbe.has_value();
        out.unreadLines = m_unreadLines;
        out.runsUserSql = m_runsUserSql;
        out.readerAlone = root.ctes.size() == 1 && m_readers.contains(*root.ctes.begin())
            && m_ctes[*root.ctes.begin()].first == root.cte;
        out.remoteComputedSteps = root.remoteSteps;
        return out;
    }

    void checkCancelled() const
    {
        if (m_context.isCancelled && m_context.isCancelled())
            throw EngineFailure(errorcode::taskCancelled, "The task was cancelled.");
    }

    // Before work DuckDB cannot interrupt.
    void refuseWaitingIfAsked() const
    {
        if (m_context.refusesWaiting)
            throw WaitRefused();
    }

    // The query over `root`: the WITH clause of the CTEs it needs, then
    // SELECT * FROM root; or, where that is one relation, its SELECT.
    std::string queryOver(const std::set<size_t>& needed, const std::string& root) const
    {
        std::vector<std::pair<std::string, std::string>> ctes = inlinedCtes(needed, root);
        // A query of one relation the engine wrote (a file, steps nested
        // over it) is that relation's SELECT: DuckDB binds a CTE, even one it
        // inlines, in a tenth of a millisecond more.
        if (ctes.size() == 1 && ctes.front().first == root && !isUserText(needed, root))
            return std::move(ctes.front().second);
        return withClause(ctes) + "\nSELECT * FROM " + root;
    }

    bool isUserText(const std::set<size_t>& needed, const std::string& cte) const
    {
        return std::any_of(needed.begin(), needed.end(),
            [&](size_t index) { return m_ctes[index].first == cte && m_userTexts.contains(index); });
    }

    static std::string withClause(const std::vector<std::pair<std::string, std::string>>& ctes)
    {
        std::string out = "WITH ";
        bool first = true;
        for (const auto& [name, body] : ctes) {
            out += (first ? "" : ",\n") + name + " AS (\n" + body + "\n)";
            first = false;
        }
        return out;
    }

    // Whether the name that ends at `end` of `body` stands alone, as the
    // compiler writes a table it reads: no column of it, no alias after it.
    static bool readAsATable(const std::string& body, size_t end)
    {
        const size_t next = body.find_first_not_of(" \n\t", end);
        if (next == std::string::npos)
            return true;
        if (body[next] == '.' || body[next] == '"')
            return false;
        return !sameColumnName(std::string_view(body).substr(next, 3), "AS ") && !sameColumnName(std::string_view(body).substr(next, 3), "AS\n");
    }

    // The needed CTEs, in order, with every CTE that exactly one other reads
    // (a step read by the next one) written into that one as a subquery of
    // the same name, up to inlinedDepth deep. DuckDB prepares a chain of
    // CTEs in time that grows with the square of its length (400 take more
    // than a second) and nested subqueries in about linear time, but refuses
    // subqueries nested much more than a few hundred deep; chains of CTEs
    // that hold up to inlinedDepth nested steps each keep both short.
    //
    // A name is counted wherever its quoted form appears, in SQL or in a
    // user's text: counting too many only leaves a CTE as it is.
    std::vector<std::pair<std::string, std::string>> inlinedCtes(const std::set<size_t>& needed, const std::string& root) const
    {
        constexpr size_t inlinedDepth = 100;
        constexpr std::string_view generated = "\"__vorn_f";
        struct Entry {
            std::string name;
            std::string body;
            size_t readers = 0;
            size_t reader = 0; // position of the last CTE that reads it
            size_t depth = 1;  // the steps nested in its body, itself included
            bool inlined = false;
            bool userText = false;
        };
        std::vector<Entry> entries;
        std::map<std::string, size_t, std::less<>> positions;
        for (const size_t index : needed) {
            positions.emplace(m_ctes[index].first, entries.size());
            entries.push_back({m_ctes[index].first, m_ctes[index].second});
            entries.back().userText = m_userTexts.contains(index);
        }
        const auto countReads = [&](const std::string& text, size_t reader) {
            for (size_t at = text.find(generated); at != std::string::npos; at = text.find(generated, at + 1)) {
                const size_t end = text.find('"', at + 1);
                if (end == std::string::npos)
                    break;
                const auto found = positions.find(std::string_view(text).substr(at, end + 1 - at));
                if (found != positions.end()) {
                    ++entries[found->second].readers;
                    entries[found->second].reader = reader;
                }
            }
        };
        for (size_t i = 0; i < entries.size(); ++i)
            countReads(entries[i].body, i);
        countReads(root, entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& entry = entries[i];
            if (entry.readers != 1 || entry.reader >= entries.size() || entry.reader <= i || entry.depth >= inlinedDepth)
                continue;
            Entry& reader = entries[entry.reader];
            if (reader.userText)
                continue;
            const size_t at = reader.body.find(entry.name);
            if (at == std::string::npos || !readAsATable(reader.body, at + entry.name.size()))
                continue;
            reader.body.replace(at, entry.name.size(), "(" + entry.body + "\n) AS " + entry.name);
            reader.depth = std::max(reader.depth, entry.depth + 1);
            entry.inlined = true;
            entry.body.clear();
        }
        std::vector<std::pair<std::string, std::string>> out;
        for (Entry& entry : entries)
            if (!entry.inlined)
                out.emplace_back(std::move(entry.name), std::move(entry.body));
        return out;
    }

    size_t addCte(std::string name, std::string body)
    {
        m_ctes.emplace_back(std::move(name), std::move(body));
        return m_ctes.size() - 1;
    }

    // The columns of `cte` (with the CTEs it needs), from DuckDB's binding of
    // a SELECT over it; nothing runs.
    std::vector<std::string> probe(const std::set<size_t>& needed, const std::string& cte, const FailureContext& context)
    {
        return probeSql(queryOver(needed, cte), context);
    }

    std::vector<std::string> probeSql(const std::string& sql, const FailureContext& context) const
    {
        requirePreparableQuery(sql);
        refuseWaitingIfAsked();
        try {
            const DuckPreparedStatement prepared(m_connection, sql);
            std::vector<std::string> columns;
            for (uint64_t i = 0; i < prepared.columnCount(); ++i)
                columns.push_back(prepared.columnName(i));
            return columns;
        } catch (const EngineError& error) {
            throw failureFromDuckError(error, context);
        }
    }

    void addPath(const std::string& path)
    {
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }

    // `columnsNeeded` false: the frame is read only by a user's text, which
    // names its columns itself. A frame that is its source alone then leaves
    // the binding that finds its columns (a bind of its whole query, which
    // for a Parquet file reads the file's footer) for later: a query over
    // it binds it anyway, and a failure runs the probes left (whole).
    const CompiledFrame& compileFrame(const CFlowDataFrame& frame, int depth, bool columnsNeeded = true)
    {
        if (depth > FrameQueryCompiler::maximumFrameDepth)
            throw EngineFailure(errorcode::queryTooDeep, "The frames read each other too deeply",
                {{"frame_id", frame.id()}});
        const std::pair<std::string, uint64_t> key{frame.id(), frame.hash()};
        if (const auto found = m_frames.find(key); found != m_frames.end()) {
            // Every probe left so far came before this point.
            if (columnsNeeded && found->second.deferredProbe)
                probeDeferred();
            return found->second;
        }

        CompiledFrame compiled;
        const size_t steps = frame.transforms().size();
        size_t first = 0;
        std::string table;
        if (m_context.materialize && steps > FrameQueryCompiler::segmentedAbove) {
            // Every segment but the last is stored; the last reads the stored rows.
            for (; first + FrameQueryCompiler::segmentSteps < steps; first += FrameQueryCompiler::segmentSteps) {
                checkCancelled();
                refuseWaitingIfAsked();
                const CompiledFrameQuery segment
                    = Compilation(m_context).runSegment(frame, table, first, first + FrameQueryCompiler::segmentSteps, depth);
                for (const std::string& path : segment.sourcePaths)
                    addPath(path);
                for (const CUnreadLines& unread : segment.unreadLines)
                    addUnreadLines(m_unreadLines, unread);
                table = m_context.materialize(segment);
            }
        }
        const std::string prefix = startPipeline(frame, depth, table, compiled, !columnsNeeded && steps == 0);
        if (first == 0 && table.empty())
            planRemoteSteps(frame, compiled);
        compileSteps(frame, first, steps, prefix, compiled);
        // A step may drop, add or reorder rows: the place in the file is
        // then no longer the frame's order.
        if (steps > 0)
            compiled.positionedReader.clear();
        if (compiled.deferredProbe)
            compiled.deferredProbe->details = {{"frame_id", frame.id()}, {"frame_name", frame.name()}};
        CompiledFrame& stored = m_frames.emplace(key, std::move(compiled)).first->second;
        if (stored.deferredProbe)
            m_deferred.push_back(&stored);
        return stored;
    }

    // The first CTE of a frame's pipeline: its source, or the table that
    // holds the rows of its earlier steps. Returns the prefix of the frame's
    // CTE names.
    std::string startPipeline(
        const CFlowDataFrame& frame, int depth, const std::string& table, CompiledFrame& compiled, bool deferColumns)
    {
        std::string prefix = "__vorn_f" + std::to_string(++m_frameCount) + "_";
        const std::string cte = quoteIdentifier(prefix + "source");
        try {
            if (table.empty()) {
                // Only a frame that is its source alone may leave a CSV
                // file's detection to the reader: nothing needs its columns.
                const bool readerDetects = depth == 0 && frame.transforms().empty()
                    && m_detection == FrameQueryCompiler::CsvDetection::whileReading;
                compileSource(frame, depth, cte, compiled, readerDetects, deferColumns);
            } else {
                compiled.cte = cte;
                compiled.ctes.insert(addCte(cte, "SELECT * FROM " + quoteIdentifier(table)));
                compiled.columns = probe(compiled.ctes, cte, FailureContext{});
            }
        } catch (const EngineFailure& failure) {
            throw withDetails(failure, {{"frame_id", frame.id()}, {"frame_name", frame.name()}});
        }
        return prefix;
    }

    // The longest run of leading steps the remote table's service computes
    // (RemotePlanning.h), handed to it as a plan its scan then names; and
    // whether the frame's rows depend on the order the scan delivers (when
    // not, the scan may read on several threads).
    void planRemoteSteps(const CFlowDataFrame& frame, CompiledFrame& compiled)
    {
        if (compiled.remoteTable.empty() || !m_context.planRemote)
            return;
        const std::vector<RemoteRun> runs = remoteRuns(frame.transforms(), compiled.columns, m_connection);
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (const std::optional<uint64_t> number = m_context.planRemote(compiled.remoteTable, run->plan)) {
                m_ctes[compiled.remoteCte].second = remoteTableScanSql(
                    compiled.remoteTable, *number, resultIgnoresSourceOrder(frame.transforms(), run->steps));
                compiled.remoteSteps = run->steps;
                // A grouping's rows have its columns.
                if (run->plan.grouping) {
                    FailureContext context;
                    context.remoteTables = {compiled.remoteTable};
                    compiled.columns = probe(compiled.ctes, compiled.cte, context);
                }
                return;
            }
        }
        if (resultIgnoresSourceOrder(frame.transforms()))
            m_ctes[compiled.remoteCte].second = remoteTableScanSql(compiled.remoteTable, std::nullopt, true);
    }

    // Steps [begin, end) of `frame` after `compiled`, composing each run of
    // column-level steps into one SELECT (ComposedSelect). The steps the
    // remote table's service computes are left out.
    void compileSteps(
        const CFlowDataFrame& frame, size_t begin, size_t end, const std::string& prefix, CompiledFrame& compiled)
    {
        const auto& steps = frame.transforms();
        std::optional<ComposedSelect> composed;
        size_t composedCte = 0;
        // The run's SELECT is written once it ends: writing it at every
        // step would take time that grows with the square of its length.
        const auto endRun = [&] {
            if (composed)
                m_ctes[composedCte].second = composed->select();
            composed.reset();
        };
        std::vector<std::string> tieBreakers;
        // A step that changes only a column nothing after it reads is not
        // written: DuckDB would parse and plan it only to drop it.
        const std::vector<bool> unread = stepsReadByNothing(steps);
        for (size_t i = begin; i < end; ++i) {
            checkCancelled();
            if (std::find(compiled.remoteSteps.begin(), compiled.remoteSteps.end(), i) != compiled.remoteSteps.end()) {
                // A sort after a computed group-by breaks its ties by the
                // groups, as it does after DuckDB's.
                if (const auto* groupBy = steps[i].as<CGroupByTransform>(); groupBy && i + 1 < end && sortsRows(steps[i + 1]))
                    for (size_t key = 0; key < groupBy->groupingColumns().size(); ++key)
                        tieBreakers.push_back(groupBy->groupingColumnOutputName(key));
                continue;
            }
            try {
                const std::string input = compiled.cte;
                m_runsUserSql = m_runsUserSql || steps[i].as<CCustomColumnTransform>() != nullptr;
                if (unread[i]) {
                    // Compiled all the same, for the failure it may raise,
                    // with values no placeholder reads.
                    ParameterList unused;
                    (void)compileStep(steps[i], input, compiled.columns, unused, m_connection);
                    continue;
                }
                const bool sortsAGroupBy = !tieBreakers.empty();
                StepSql step = compileStep(steps[i], input, compiled.columns, m_parameters, m_connection, tieBreakers);
                tieBreakers.clear();
                // A sort right after a group-by orders the groups in the
                // group-by's own SELECT: a level of its own would only make
                // DuckDB bind and plan one more.
                const std::string sortedInput = "SELECT * FROM " + input + " ORDER BY ";
                if (sortsAGroupBy && step.select.starts_with(sortedInput)) {
                    m_ctes[composedCte].second += step.select.substr(sortedInput.size() - std::strlen(" ORDER BY "));
                    compiled.columns = std::move(step.columns);
                    continue;
                }
                if (composed && composed->add(step)) {
                    compiled.columns = std::move(step.columns);
                    continue;
                }
                endRun();
                if (step.rowWise || step.projection || step.edit) {
                    ComposedSelect run(input, compiled.columns, &m_parameters);
                    if (run.add(step))
                        composed.emplace(std::move(run));
                }
                // A column list is written out only for a step no run took.
                if (!composed && step.select.empty() && step.projection)
                    step.select = projectionSql(*step.projection, input);
                if (!composed && step.select.empty() && step.edit)
                    step.select = projectionSql(editedProjection(*step.edit, compiled.columns), input);
                // An order that the next step, a sort, replaces is left to it.
                if (!step.orderColumns.empty() && i + 1 < end && sortsRows(steps[i + 1]))
                    tieBreakers = std::move(step.orderColumns);
                else
                    step.select += step.orderBy;
                const std::string cte = quoteIdentifier(prefix + "step" + std::to_string(i + 1));
                composedCte = addCte(cte, composed ? std::string() : std::move(step.select));
                compiled.ctes.insert(composedCte);
                compiled.cte = cte;
                compiled.columns = std::move(step.columns);
            } catch (const EngineFailure& failure) {
                endRun();
                throw withDetails(failure,
                    {{"frame_id", frame.id()}, {"frame_name", frame.name()}, {"step", std::to_string(i + 1)},
                        {"step_kind", stepKindName(steps[i])}});
            }
        }
        endRun();
    }

    // The columns of a local source's CTE: probed, or known from an earlier
    // probe of the same version of the same single file (a folder, or a file
    // read from its copy, is probed each time).
    std::vector<std::string> sourceColumns(const CLocalFlowSource& local, const SourceCopy* copy,
        const CompiledFrame& compiled, const std::string& cte, const FailureContext& context)
    {
        const std::optional<uint64_t> version
            = m_sourceColumns && !copy ? local.contentFingerprint() : std::optional<uint64_t>();
        if (version)
            if (std::optional<std::vector<std::string>> known = m_sourceColumns->find(local.path(), *version))
                return std::move(*known);
        std::vector<std::string> columns = probe(compiled.ctes, cte, context);
        if (version)
            m_sourceColumns->store(local.path(), *version, columns);
        return columns;
    }

    void compileSource(const CFlowDataFrame& frame, int depth, const std::string& cte, CompiledFrame& compiled,
        bool readerDetects, bool deferColumns)
    {
        const CAnyFlowSource& source = frame.source();
        compiled.cte = cte;
        if (const auto* local = source.as<CLocalFlowSource>()) {
            const SourceCopy* copy = m_copies ? m_copies->find(*local) : nullptr;
            const LocalFileReader reader = localFileReader(*local, copy);
            const std::string& readPath = copy ? copy->path : local->path();
            if (copy)
                addPath(readPath);
            else
                for (const std::string& file : localSourceFiles(*local))
                    addPath(file);
            // With the layout written out DuckDB does not detect it again at
            // every bind of the query.
            const CLocalFlowSource readSource = copy ? CLocalFlowSource(local->id(), copy->path) : *local;
            const CLocalFlowSource layoutSource = copy ? sourceWithOptionOf(readSource, *local) : *local;
            std::optional<CsvLayout> layout;
            if (reader.format == LocalFileFormat::csv) {
                layout = knownCsvLayout(layoutSource, m_csvLayouts);
                if (!layout && !readerDetects) {
                    refuseWaitingIfAsked();
                    layout = detectCsvLayout(m_connection, layoutSource, reader, m_csvLayouts);
                }
            }
            // A frame whose first rows are not the file's first rows reads
            // far into the file before they come.
            const CsvReading reading
                = frameRowArrival(frame) == RowArrival::early ? CsvReading::firstRows : CsvReading::farIntoTheFile;
            const std::string table
                = layout ? csvReaderWithLayout(readPath, reader.csvArguments, *layout, reading) : reader.tableFunction;
            const size_t read = addCte(cte, "SELECT * FROM " + table);
            m_readers.insert(read);
            compiled.ctes.insert(read);
            compiled.positionedReader = reader.positionedTableFunction;
            if (layout) {
                for (const auto& column : layout->columns)
                    compiled.columns.push_back(column.first);
                // Named as the source names the file, not by its copy.
                if (layout->unreadLines) {
                    CUnreadLines unread = *layout->unreadLines;
                    unread.path = local->path();
                    addUnreadLines(m_unreadLines, unread);
                }
            } else if (!readerDetects || reader.format != LocalFileFormat::csv) {
                FailureContext context{{local->path()}, {}, local->path(), reader.format == LocalFileFormat::csv};
                if (deferColumns)
                    compiled.deferredProbe = CompiledFrame::DeferredProbe{queryOver(compiled.ctes, cte), context, {}};
                else
                    compiled.columns = sourceColumns(*local, copy, compiled, cte, context);
            }
        } else if (const auto* unioned = source.as<CUnionedFrameFlowSource>()) {
            compileUnion(*unioned, depth, cte, compiled);
        } else if (const auto* joined = source.as<CJoinedFrameFlowSource>()) {
            compileJoin(*joined, depth, cte, compiled);
        } else if (const auto* query = source.as<CUserProvidedQuerySource>()) {
            compileUserQuery(*query, depth, cte, compiled, deferColumns);
        } else if (const std::string table = source.InternalTableName(); !table.empty()) {
            // A remote table is read by the remote table function, which
            // finds it among the tables the request attached to its connection.
            if (std::find(m_remoteTables.begin(), m_remoteTables.end(), table) == m_remoteTables.end())
                m_remoteTables.push_back(table);
            compiled.remoteTable = table;
            compiled.remoteCte = addCte(cte, remoteTableScanSql(table));
            compiled.ctes.insert(compiled.remoteCte);
            FailureContext context;
            context.remoteTables = {table};
            compiled.columns = probe(compiled.ctes, cte, context);
        } else {
            throw EngineFailure(errorcode::queryInvalidSource, "This engine cannot read a source of this kind");
        }
        requireDistinctColumns(compiled.columns);
    }

    // Rows of the first frame, then those of the second; each match is one
    // column, and a match with an empty side fills that side with NULL.
    // Columns no match names are left out.
    void compileUnion(const CUnionedFrameFlowSource& source, int depth, const std::string& cte, CompiledFrame& compiled)
    {
        // References into m_frames stay valid while more frames are added.
        const CompiledFrame& first = compileFrame(*source.frame1(), depth + 1);
        const CompiledFrame& second = compileFrame(*source.frame2(), depth + 1);
        if (source.columnMatches().empty())
            throw EngineFailure(errorcode::queryInvalidSource, "The union pairs no columns");
        std::string select1;
        std::string select2;
        for (const auto& match : source.columnMatches()) {
            requireNonEmptyName(match.finalName, "A column of the union");
            const std::string name = quoteIdentifier(match.finalName);
            const auto side = [&](const std::string& column, const CompiledFrame& frame) {
                return column.empty() ? std::string("NULL") : quoteIdentifier(requireColumn(frame.columns, column));
            };
            select1 += (select1.empty() ? "" : ", ") + side(match.column1, first) + " AS " + name;
            select2 += (select2.empty() ? "" : ", ") + side(match.column2, second) + " AS " + name;
            compiled.columns.push_back(match.finalName);
        }
        compiled.ctes = first.ctes;
        compiled.ctes.insert(second.ctes.begin(), second.ctes.end());
        compiled.ctes.insert(addCte(cte,
            "SELECT " + select1 + " FROM " + first.cte + "\nUNION ALL\nSELECT " + select2 + " FROM " + second.cte));
    }

    void compileJoin(const CJoinedFrameFlowSource& source, int depth, const std::string& cte, CompiledFrame& compiled);
    void compileUserQuery(
        const CUserProvidedQuerySource& source, int depth, const std::string& cte, CompiledFrame& compiled, bool deferColumns);

    // The copy's path with the original's options, for the layout cache (the
    // copy's content fingerprint names the copy's version).
    static CLocalFlowSource sourceWithOptionOf(const CLocalFlowSource& copy, const CLocalFlowSource& original)
    {
        if (const auto* csv = original.sourceOption() ? std::get_if<CCSVSourceOption>(&*original.sourceOption()) : nullptr)
            return CLocalFlowSource(copy.id(), copy.path(), *csv);
        return copy;
    }

    const CompilationContext& m_context;
    const DuckConnection& m_connection;
    CsvLayoutCache* m_csvLayouts;
    SourceColumnsCache* m_sourceColumns;
    const SourceCopyMap* m_copies;
    FrameQueryCompiler::CsvDetection m_detection;
    ParameterList m_parameters;
    std::vector<std::pair<std::string, std::string>> m_ctes;
    std::set<size_t> m_userTexts; // the CTEs that hold a user's query
    bool m_runsUserSql = false; // a user query or a custom column is compiled
    std::set<size_t> m_readers; // the CTEs that are a file's reader alone
    std::map<std::pair<std::string, uint64_t>, CompiledFrame> m_frames;
    // The frames of m_frames whose probe was left for later, in that order.
    std::vector<CompiledFrame*> m_deferred;
    std::vector<std::string> m_paths;
    std::vector<CUnreadLines> m_unreadLines;
    std::vector<std::string> m_remoteTables;
    int m_frameCount = 0;
};

std::string_view comparatorSql(CJoinComparator comparator)
{
    switch (comparator) {
    case CJoinComparator::equal: return "=";
    case CJoinComparator::notEqual: return "<>";
    case CJoinComparator::lessThan: return "<";
    case CJoinComparator::lessThanOrEqual: return "<=";
    case CJoinComparator::greaterThan: return ">";
    case CJoinComparator::greaterThanOrEqual: return ">=";
    }
    return {};
}

// The rows of `frame` with a column `rowOrder` (unquoted) that orders them
// as the frame does and is never NULL. A frame that is one Parquet file
// gives each row's place in the file, which DuckDB reads in parallel; any
// other is numbered, which DuckDB does on one thread over every column (on
// ten million rows, four times the time of the scan itself). The join's
// ORDER BY then sorts the rows after any filter DuckDB pushes beneath it.
std::string ordered(const CompiledFrame& frame, const std::string& rowOrder)
{
    constexpr std::string_view place = "file_row_number";
    const bool placeIsFree = std::none_of(frame.columns.begin(), frame.columns.end(),
        [&](const std::string& column) { return sameColumnName(column, place); });
    if (frame.positionedReader.empty() || !placeIsFree)
        return numbered(frame.cte, rowOrder);
    return "(SELECT * EXCLUDE (" + std::string(place) + "), " + std::string(place) + " AS " + quoteIdentifier(rowOrder)
        + " FROM " + frame.positionedReader + ")";
}

// The columns of both frames (a name the first frame already has gets "_1",
// "_2", … in the second), rows in the first frame's order and then the
// second's. Anti and exclusive joins keep the rows without a partner, with
// the other side's columns NULL; the row numbers tell a real row from a
// missing partner even where the join columns hold NULL.
void Compilation::compileJoin(const CJoinedFrameFlowSource& source, int depth, const std::string& cte, CompiledFrame& compiled)
{
    const CompiledFrame& first = compileFrame(*source.frame1(), depth + 1);
    const CompiledFrame& second = compileFrame(*source.frame2(), depth + 1);
    const std::string left = quoteIdentifier("__vorn_left");
    const std::string right = quoteIdentifier("__vorn_right");
    const std::string leftRow = freshName("__vorn_row", first.columns);
    const std::string rightRow = freshName("__vorn_row", second.columns);
    const std::string leftRowRef = left + "." + quoteIdentifier(leftRow);
    const std::string rightRowRef = right + "." + quoteIdentifier(rightRow);

    std::string select;
    for (const auto& column : first.columns) {
        select += (select.empty() ? "" : ", ") + left + "." + quoteIdentifier(column) + " AS " + quoteIdentifier(column);
        compiled.columns.push_back(column);
    }
    for (const auto& column : second.columns) {
        const std::string name = freshName(column, compiled.columns);
        select += (select.empty() ? "" : ", ") + right + "." + quoteIdentifier(column) + " AS " + quoteIdentifier(name);
        compiled.columns.push_back(name);
    }

    std::string condition;
    for (const auto& comparison : source.comparisons()) {
        const std::string_view op = comparatorSql(comparison.comparator);
        if (op.empty())
            throw EngineFailure(errorcode::queryInvalidSource, "The join has an unknown comparison (code "
                    + std::to_string(static_cast<int32_t>(comparison.comparator)) + ")");
        condition += (condition.empty() ? "" : " AND ") + left + "." + quoteIdentifier(requireColumn(first.columns, comparison.column1))
            + " " + std::string(op) + " " + right + "." + quoteIdentifier(requireColumn(second.columns, comparison.column2));
    }
    if (condition.empty())
        condition = "TRUE";

    std::string join;
    std::string where;
    switch (source.joinType()) {
    case CFrameJoinType::inner: join = "INNER JOIN"; break;
    case CFrameJoinType::left: join = "LEFT JOIN"; break;
    case CFrameJoinType::right: join = "RIGHT JOIN"; break;
    case CFrameJoinType::outer: join = "FULL OUTER JOIN"; break;
    case CFrameJoinType::leftAnti:
        join = "LEFT JOIN";
        where = rightRowRef + " IS NULL";
        break;
    case CFrameJoinType::rightAnti:
        join = "RIGHT JOIN";
        where = leftRowRef + " IS NULL";
        break;
    case CFrameJoinType::outerExclusive:
        join = "FULL OUTER JOIN";
        where = leftRowRef + " IS NULL OR " + rightRowRef + " IS NULL";
        break;
    default:
        throw EngineFailure(errorcode::queryInvalidSource,
            "The join has an unknown join type (code " + std::to_string(static_cast<int32_t>(source.joinType())) + ")");
    }
    std::string body = "SELECT " + select + " FROM " + ordered(first, leftRow) + " AS " + left + " " + join + " "
        + ordered(second, rightRow) + " AS " + right + " ON " + condition;
    if (!where.empty())
        body += " WHERE " + where;
    body += " ORDER BY " + leftRowRef + " NULLS LAST, " + rightRowRef + " NULLS LAST";

    compiled.ctes = first.ctes;
    compiled.ctes.insert(second.ctes.begin(), second.ctes.end());
    compiled.ctes.insert(addCte(cte, std::move(body)));
}

// The frames the query names are compiled on first reference, so a frame
// the source carries but the text never reads costs nothing.
void Compilation::compileUserQuery(
    const CUserProvidedQuerySource& source, int depth, const std::string& cte, CompiledFrame& compiled, bool deferColumns)
{
    std::set<size_t> needed;
    const FrameReferenceResolver resolve = [&](std::string_view frameId) -> std::optional<std::string> {
        for (const auto& frame : source.referencedFrames()) {
            if (frame->id().size() == frameId.size() && sameColumnName(frame->id(), frameId)) {
                const CompiledFrame& referenced = compileFrame(*frame, depth + 1, false);
                needed.insert(referenced.ctes.begin(), referenced.ctes.end());
                return referenced.cte;
            }
        }
        return std::nullopt;
    };
    std::string body = rewriteUserQuery(source.query(), resolve, m_connection);
    // The line break ends a line comment at the end of the user's text.
    const size_t index = addCte(cte, std::move(body) + "\n");
    // The user's text names the frames it reads as it likes (with an
    // alias, say): they stay CTEs.
    m_userTexts.insert(index);
    m_runsUserSql = true;
    needed.insert(index);
    compiled.ctes = std::move(needed);
    FailureContext context;
    context.paths = m_paths;
    context.remoteTables = m_remoteTables;
    context.runsUserSql = true;
    if (deferColumns)
        compiled.deferredProbe = CompiledFrame::DeferredProbe{queryOver(compiled.ctes, cte), std::move(context), {}};
    else
        compiled.columns = probe(compiled.ctes, cte, context);
}

} // namespace

CompiledFrameQuery FrameQueryCompiler::compile(const CFlowDataFrame& frame, bool refusesWaiting) const
{
    const CompilationContext context{m_connection, m_csvLayouts, m_sourceColumns, m_copies, m_detection,
        m_materialize, m_isCancelled, m_planRemote, m_columnsFromRun, refusesWaiting};
    return Compilation(context).run(frame);
}

CompiledFrameQuery FrameQueryCompiler::compile(const CFlowDataFrame& frame) const { return compile(frame, false); }

std::optional<CompiledFrameQuery> FrameQueryCompiler::compileWithoutWaiting(const CFlowDataFrame& frame) const
{
    try {
        return compile(frame, true);
    } catch (const WaitRefused&) {
        return std::nullopt;
    }
}

void requirePreparableQuery(std::string_view sql)
{
    size_t conditions = 0;
    for (const SqlToken& token : scanSql(sql).tokens) {
        if (token.kind != SqlTokenKind::word || token.end - token.begin > 3)
            continue;
        const std::string_view word = token.text(sql);
        if (sameColumnName(word, "AND") || sameColumnName(word, "OR"))
            ++conditions;
    }
    if (conditions > maximumQueryConditions)
        throw EngineFailure(errorcode::queryTooLarge,
            "It joins " + std::to_string(conditions) + " conditions with AND or OR, more than the "
                + std::to_string(maximumQueryConditions) + " that can be prepared in reasonable time",
            {{"conditions", std::to_string(conditions)}});
}

bool firstLookMayMisreadCsv(const std::vector<std::string>& columns)
{
    return columns.size() == 1 && !sqlcompile::csvDelimitersIn(columns.front()).empty();
}

std::vector<std::string> frameSourcePaths(const CFlowDataFrame& frame, const SourceCopyMap* copies)
{
    std::vector<std::string> paths;
    walkFrameTree(frame, [&](const CFlowDataFrame& each) {
        if (const auto* local = each.source().as<CLocalFlowSource>()) {
            const SourceCopy* copy = copies ? copies->find(*local) : nullptr;
            std::vector<std::string> files{copy ? copy->path : local->path()};
            // A folder is read part by part: the database may read each part.
            if (!copy && sqlcompile::isFolderSource(*local)) {
                try {
                    files = sqlcompile::localSourceFiles(*local);
                } catch (const EngineFailure&) {
                    // The compile of the frame says what is wrong.
                }
            }
            for (const std::string& path : files)
                if (std::find(paths.begin(), paths.end(), path) == paths.end())
                    paths.push_back(path);
        }
    });
    return paths;
}

} // namespace cvorn
