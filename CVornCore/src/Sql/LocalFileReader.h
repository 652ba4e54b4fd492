#pragma once
// The DuckDB table function that reads a local file source (private to the engine).

#include "CVornCore/CLocalFlowSource.h"
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <string>

namespace cvorn::sqlcompile {

enum class LocalFileFormat { csv, parquet, json, jsonLines, excel, arrow };

struct LocalFileReader {
    LocalFileFormat format = LocalFileFormat::csv;
    // read_csv('…', …), read_parquet('…') or read_json('…', …).
    std::string tableFunction;
    // CSV only: sniff_csv('…', …) with the same options, which reports the
    // layout read_csv would detect, and those options as their text.
    std::string csvSniffFunction;
    std::string csvOptions;
};

// Checks the file (present, a regular file, readable), picks its format (CSV
// options make it CSV; else the extension, after a .gz or .zst; else its first
// bytes) and writes the reader call with the path and the options as quoted
// literals. Throws EngineFailure: error.file.not_found, error.file.unreadable,
// error.file.unsupported_format (Excel and Arrow files, which this engine
// cannot read yet), error.csv.unsupported_encoding, error.query.invalid_source
// (negative counts in the options).
[[nodiscard]] LocalFileReader localFileReader(const CLocalFlowSource& source);

// read_csv over the CSV file of `source` with its layout written out, so that
// DuckDB detects nothing: the detected dialect, header and columns, then the
// source's options that decide how fields are read (encoding, NULL text,
// error handling).
[[nodiscard]] std::string csvReaderWithLayout(const CLocalFlowSource& source, const CsvLayout& layout);

} // namespace cvorn::sqlcompile
