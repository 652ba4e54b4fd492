#pragma once
// The DuckDB table function that reads a local file source (private to the engine).

#include "CVornCore/CLocalFlowSource.h"

#include <string>

namespace cvorn::sqlcompile {

enum class LocalFileFormat { csv, parquet, json, jsonLines, excel, arrow };

struct LocalFileReader {
    LocalFileFormat format = LocalFileFormat::csv;
    // read_csv('…', …), read_parquet('…') or read_json('…', …).
    std::string tableFunction;
};

// Checks the file (present, a regular file, readable), picks its format (CSV
// options make it CSV; else the extension, after a .gz or .zst; else its first
// bytes) and writes the reader call with the path and the options as quoted
// literals. Throws EngineFailure: error.file.not_found, error.file.unreadable,
// error.file.unsupported_format (Excel and Arrow files, which this engine
// cannot read yet), error.csv.unsupported_encoding, error.query.invalid_source
// (negative counts in the options).
[[nodiscard]] LocalFileReader localFileReader(const CLocalFlowSource& source);

} // namespace cvorn::sqlcompile
