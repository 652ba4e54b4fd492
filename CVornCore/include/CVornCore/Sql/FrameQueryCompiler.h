#pragma once
// Compiles a frame's record tree into one DuckDB query (CompiledFrameQuery).
//
// Each source becomes one CTE and each step one CTE over the previous one;
// unions, joins and user queries compile the frames they read first, each
// once (frames are told apart by id and content hash), and a user query's
// frame_reference('<frame id>') becomes the name of that frame's last CTE.
// DuckDB therefore sees, and optimises, the whole pipeline at once.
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
// probed: the layout names its columns.
//
// The first look at a CSV file (a frame that is the file and nothing else,
// its layout not known yet) may instead leave the detection to DuckDB's
// reader (CsvDetection::whileReading): the query then detects the layout as
// it reads the file's first rows, one pass over them instead of a detection
// and a read. Such a query is not probed either; its columns are left empty
// (the caller takes them from the prepared query), and nothing is learnt for
// later compiles.
//
// A user query's frameReferenceLocations are not used: the compiler finds
// the references in the text itself, past quotes and comments.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Readers/SourceCopy.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Sql/CompiledFrameQuery.h"
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <string>
#include <vector>

namespace cvorn {

class FrameQueryCompiler {
public:
    // Nesting deeper than this (frames reading frames) is refused.
    static constexpr int maximumFrameDepth = 64;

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

    [[nodiscard]] CompiledFrameQuery compile(const CFlowDataFrame& frame) const;

private:
    const DuckConnection& m_connection;
    CsvLayoutCache* m_csvLayouts;
    const SourceCopyMap* m_copies;
    CsvDetection m_detection;
};

// The local files that `frame` and every frame it reads name, each once, in
// the order first met: what the RestrictedDatabase for the frame must allow.
// A source with a copy in `copies` names its copy instead. Pure: reads no file.
[[nodiscard]] std::vector<std::string> frameSourcePaths(const CFlowDataFrame& frame,
    const SourceCopyMap* copies = nullptr);

} // namespace cvorn
