#pragma once
// The copies through which the engine reads the local files DuckDB cannot
// read itself: an Excel sheet or an Arrow file becomes a Parquet file, a CSV
// file in another text encoding a UTF-8 file; and the links through which it
// reads the files DuckDB cannot be given the names of.
//
// A copy is made once per version of its source (its content fingerprint:
// path, import options, size and modification time), as checkpoints are, and
// kept in the engine's checkpoints folder, so every later request of every
// frame over that file reads Parquet (or plain UTF-8) at DuckDB's own speed.
// Our readers of the outside bytes (XlsxWorkbook, ArrowIPCReader, the ICU
// transcoder) run only here, feeding a private database that can write
// nothing but the copy's private folder; the file appears under its final
// name only once it is complete, so a failed or cancelled conversion leaves
// nothing behind.
//
// Every local file passes here before a query reads it, so a file whose rows
// are wider than the engine reads (Readers/RowWidth.h) is refused here, its
// copy unmade; a Parquet file DuckDB reads itself is examined once per
// version.
//
// Thread-safe: requests of several threads may ask for the same copy at once;
// one converts, the others wait for it.

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "CVornCore/Sql/SourceCopy.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cvorn {

class CFlowDataFrame;
class DuckConnection;

// How a conversion learns that its request was cancelled: it asks
// isCancelled() between steps and attaches the connection a DuckDB statement
// runs on, so that a cancel interrupts it (null detaches).
struct CopyCancellation {
    std::function<bool()> isCancelled;
    std::function<void(const DuckConnection*)> attach;
};

class SourceCopies {
public:
    // Copies are kept in `folder` (created by the caller); with an empty
    // folder, in a private temporary folder removed with this object.
    explicit SourceCopies(std::string folder);
    ~SourceCopies();
    SourceCopies(const SourceCopies&) = delete;
    SourceCopies& operator=(const SourceCopies&) = delete;

    // The copies of every local source of `frame` and the frames it reads
    // that needs one, made now where they do not exist yet. Throws
    // EngineFailure: the reader's failure (error.file.parse_failed,
    // error.file.unsupported_format, …), error.file.too_large for rows
    // wider than the engine reads, error.task.cancelled.
    [[nodiscard]] SourceCopyMap prepare(const CFlowDataFrame& frame, const CopyCancellation& cancellation);

    // The limits the databases that write the copies hold to from now on.
    void setLimits(DatabaseLimits limits);

    // Removes the copies made of the file at `path`.
    void forget(const std::string& path);
    // Removes every copy this object made.
    void clear();

private:
    [[nodiscard]] SourceCopy copyOf(const CLocalFlowSource& source, const SourceCopyPlan& plan,
        const CopyCancellation& cancellation);
    [[nodiscard]] SourceCopy linkTo(const CLocalFlowSource& source);
    // Refuses a Parquet source (a file or a folder's files) whose rows are
    // wider than the engine reads; remembers each file's verdict per version.
    void requireReadableWidth(const CLocalFlowSource& source);
    [[nodiscard]] const std::string& folder();

    std::mutex m_mutex;
    std::condition_variable m_converted;
    std::set<std::string> m_converting; // copy paths being made
    std::map<std::string, std::string> m_typedCopies; // copy path → SourceCopy::select
    std::vector<std::pair<std::string, std::string>> m_made; // copy path, original path
    // Parquet file → its version and its refusal, if its rows are too wide.
    std::map<std::string, std::pair<uint64_t, std::optional<EngineFailure>>> m_widths;
    std::string m_folder;
    bool m_privateFolder = false;
    DatabaseLimits m_limits;
};

} // namespace cvorn
