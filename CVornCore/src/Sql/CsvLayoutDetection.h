#pragma once
// Asking DuckDB for the layout it detects in a CSV file (private to the engine).

#include "LocalFileReader.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <optional>

namespace cvorn::sqlcompile {

// The layout of the CSV file `reader` reads, detected on `connection` (and
// stored in `cache`, when given, for the file as it is now): the one DuckDB
// detects, or, where DuckDB settles on one column for a file of more, the
// repaired one (CsvLayoutRepair.h). knownCsvLayout looks in the cache first.
// Nothing when DuckDB cannot detect one or reports it in a form this engine
// does not know: the caller then lets read_csv detect it, which fails with
// DuckDB's own explanation. Throws EngineFailure when the detection is
// interrupted (the request was cancelled).
[[nodiscard]] std::optional<CsvLayout> detectCsvLayout(const DuckConnection& connection, const CLocalFlowSource& source,
    const LocalFileReader& reader, CsvLayoutCache* cache);

// The layout read_csv detects in the file at `path` with `options` (read_csv's
// arguments, each ", name = value"), as DuckDB's sniffer reports it. Nothing
// when it cannot detect one or reports it in a form this engine does not
// know; throws EngineFailure (error.task.cancelled) when interrupted.
[[nodiscard]] std::optional<CsvLayout> sniffCsvLayout(const DuckConnection& connection, const std::string& path,
    const std::string& options);

// The layout `cache` holds for the file as it is now, detecting nothing.
[[nodiscard]] std::optional<CsvLayout> knownCsvLayout(const CLocalFlowSource& source, const CsvLayoutCache* cache);

} // namespace cvorn::sqlcompile
