#pragma once
// The DuckDB table function that reads a local file source (private to the engine).

#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <string>

namespace cvorn::sqlcompile {

enum class LocalFileFormat { csv, parquet, json, jsonLines, excel, arrow };

// A CSV source's options as reader arguments (", name = value" each): those
// that decide the file's dialect, and those that only decide how its fields
// are read.
struct CsvArguments {
    std::string dialect;
    std::string reading;
};

struct LocalFileReader {
    LocalFileFormat format = LocalFileFormat::csv;
    // read_csv('…', …), read_parquet('…') or read_json('…', …).
    std::string tableFunction;
    // CSV only: the source's options, which tableFunction passes too.
    CsvArguments csvArguments;
};

// Checks the file (present, a regular file, readable), picks its format (CSV
// options make it CSV; else the extension, after a .gz or .zst; else its first
// bytes) and writes the reader call with the path and the options as quoted
// literals. Throws EngineFailure: error.file.not_found, error.file.unreadable,
// error.file.unsupported_format (Excel and Arrow files, which this engine
// cannot read yet), error.csv.unsupported_encoding, error.query.invalid_source
// (negative counts in the options).
[[nodiscard]] LocalFileReader localFileReader(const CLocalFlowSource& source);

// read_csv over the CSV file at `path` with its layout written out, so that
// DuckDB detects nothing: the detected dialect, header and columns, then
// `arguments.reading`, the source's options that decide how fields are read
// (encoding, NULL text, error handling).
[[nodiscard]] std::string csvReaderWithLayout(
    const std::string& path, const CsvArguments& arguments, const CsvLayout& layout);

} // namespace cvorn::sqlcompile
