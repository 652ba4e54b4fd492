#pragma once
// A frame's rows on their way into a file: what the export engine and
// checkpoints see of a frame while they write it (CPreviewEngine::writeFrame).
//
// Valid only inside the call that hands it over, on that call's thread.
// Every method throws EngineFailure; a cancel of the write makes them fail
// with error.task.cancelled.

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Duck/DuckHandleTypes.h"
#include "CVornCore/Preview/CSchema.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class CFrameWrite {
public:
    virtual ~CFrameWrite() = default;

    // The private folder the write may create files in (and nothing else).
    [[nodiscard]] virtual const std::string& folder() const = 0;
    // The names of the frame's columns.
    [[nodiscard]] virtual const std::vector<std::string>& columns() const = 0;
    // COPY of the frame's rows to `path` (inside folder()) with `options`, an
    // option list this engine wrote ("(FORMAT PARQUET)"); `select` as for
    // stream(), every column ("*") when not given.
    virtual void copyTo(const std::string& path, const std::string& options, const std::string& select) const = 0;
    void copyTo(const std::string& path, const std::string& options) const { copyTo(path, options, "*"); }
    // The number of the frame's rows (they are counted, not fetched).
    [[nodiscard]] virtual int64_t rowCount() const = 0;
    // The frame's rows, chunk after chunk as DuckDB streams them, with the
    // options for converting them to Arrow; at most a few chunks are in
    // memory. `select` is the select list over the frame's columns ("*", or
    // expressions this engine wrote over quoted column names).
    virtual void stream(const std::string& select,
        const std::function<void(duckdb_data_chunk, duckdb_arrow_options)>& each) const = 0;
    // The Arrow schema of the rows of stream(`select`) as it converts them,
    // into `out`, owned by the caller.
    virtual void arrowSchema(const std::string& select, ArrowSchema* out) const = 0;
    // Throws error.task.cancelled once the write was cancelled.
    virtual void checkCancelled() const = 0;
    // The column types of the Parquet file at `path` (inside folder()) read
    // as DuckDB types texts, and of the frame, for checking a file reads back
    // as written.
    [[nodiscard]] virtual std::vector<std::string> parquetTypes(const std::string& path) const = 0;
    [[nodiscard]] virtual std::vector<std::string> frameTypes() const = 0;
    // The frame's columns with their DuckDB types.
    [[nodiscard]] virtual std::shared_ptr<const CSchema> schema() const = 0;
};

} // namespace cvorn
