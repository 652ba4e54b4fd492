#pragma once
// A second look at a CSV file DuckDB's detection reads as one text column
// (private to the engine).
//
// DuckDB's sniffer drops a dialect when a few lines of its sample break it (a
// line with a field too many, a short line, a quote that never closes) and
// falls back to reading every whole line as one text column: a file of 3,000
// good lines and 3 bad ones becomes one column named "id,name,value", a
// success that hides the file's shape. When that column's header holds a
// delimiter, the sniffer is asked again with each such delimiter, skipping
// bad lines, and its layout read unquoted and, when lines of the file open
// quoted fields, quoted with double quotes (the sniffer keeps to no quoting
// when a quote that never closes breaks every quoted reading of its sample;
// and in a file of unquoted fields such a quote would take every line after
// it into one record); the sniffer is also asked as it reads quoted fields
// that hold quotes of their own ("pedro "pdet" holanda", strict mode off),
// and, when the header ends in the delimiter (a field more than the rows
// have), with short lines padded with NULLs, so that the header stays the
// header. The reading that reads the most lines of the file wins (its rows,
// the lines inside their quoted values and its header: a header taken for a
// row, or the lines of a quoted value taken for rows of their own, read
// fewer) when it reads most of them. The repaired layout skips the lines it
// cannot read (ignore_errors) and says which: DuckDB records them
// (store_rejects) while it reads the whole file, and their line numbers are
// counted off their byte positions (DuckDB's own numbers count records, so a
// record of several lines shifts them); the count is of lines, those a
// rejected record of several lines took with it included.
//
// Cost: only a file detected as one column under a header with a delimiter
// pays, up to a dozen reads of it, once per version of the file (the layout
// cache); every other file is detected as before. DuckDB takes about a
// kilobyte of memory per rejected line it records: a file whose lenient
// reading leaves out more than maximumRepairedLines lines stays as DuckDB
// detects it.

#include "LocalFileReader.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <optional>
#include <string>
#include <vector>

namespace cvorn::sqlcompile {

inline constexpr int64_t maximumRepairedLines = 100000;

// The repaired layout of the file at `path`, which DuckDB detected as
// `detected`; nothing when `detected` is not one column under a header that
// holds a delimiter, or no delimiter reads most of the file's lines. The
// result's unreadLines is set when lines are skipped (its path is `path`).
// Runs on `connection`, which must be allowed to read the file. Throws
// EngineFailure (error.task.cancelled) when interrupted.
[[nodiscard]] std::optional<CsvLayout> repairedCsvLayout(const DuckConnection& connection, const std::string& path,
    const CsvLayout& detected);

// The delimiters DuckDB tries that `header` holds, the most frequent first.
[[nodiscard]] std::vector<std::string> csvDelimitersIn(const std::string& header);

} // namespace cvorn::sqlcompile
