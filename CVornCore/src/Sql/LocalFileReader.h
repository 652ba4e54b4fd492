#pragma once
// The DuckDB table function that reads a local file source (private to the engine).

#include "CVornCore/Sql/SourceCopy.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn::sqlcompile {

enum class LocalFileFormat { csv, parquet, json, jsonLines, excel, arrow };

// A CSV source's options as reader arguments (", name = value" each): those
// that decide the file's dialect, and those that only decide how its fields
// are read.
struct CsvArguments {
    std::string dialect;
    std::string reading;
    // The longest line the source's options allow, when they set one.
    int64_t maxLineSize = 0;
};

struct LocalFileReader {
    LocalFileFormat format = LocalFileFormat::csv;
    // read_csv('…', …), read_parquet('…') or read_json('…', …).
    std::string tableFunction;
    // CSV only: the source's options, which tableFunction passes too.
    CsvArguments csvArguments;
    // A single Parquet file only: the same rows with their place in the file
    // as one more column, file_row_number (DuckDB reads it in parallel,
    // where row_number() OVER () numbers every row on one thread). Empty
    // for every other reader.
    std::string positionedTableFunction;
};

// The files a local source reads: the file itself, or, for a folder, every
// Parquet file under it (sub-folders included, hidden and "_"-prefixed
// entries such as "_SUCCESS" left out), in name order. Throws EngineFailure
// (error.file.unsupported_format) for a folder that holds none, or more than
// a reader is given (100,000).
[[nodiscard]] std::vector<std::string> localSourceFiles(const CLocalFlowSource& source);
[[nodiscard]] bool isFolderSource(const CLocalFlowSource& source);

// Checks the file (present, a regular file, readable), picks its format
// (localFileFormat) and writes the reader call with the path and the options
// as quoted literals. With a `copy` (SourceCopies), the call reads the copy:
// read_parquet over a Parquet copy, read_csv over a UTF-8 copy with the
// source's options but its encoding. Throws EngineFailure:
// error.file.not_found, error.file.unreadable, error.file.unsupported_format
// (an Excel or Arrow file or a CSV file in another encoding than UTF-8
// without its copy), error.csv.unsupported_encoding, error.query.invalid_source
// (negative counts in the options).
[[nodiscard]] LocalFileReader localFileReader(const CLocalFlowSource& source, const SourceCopy* copy = nullptr);

// The format of a local source: CSV options make it CSV, Excel options
// Excel; else the extension (after a .gz or .zst) names it, else the file's
// first bytes. Reads the first bytes only when the extension says nothing;
// throws EngineFailure (error.file.not_found, error.file.unreadable) when it
// must and cannot.
[[nodiscard]] LocalFileFormat localFileFormat(const CLocalFlowSource& source);

// True when a CSV encoding name means UTF-8 (or names none): DuckDB reads
// such files directly, every other encoding goes through a UTF-8 copy.
[[nodiscard]] bool isUtf8EncodingName(const std::string& encoding);

// The option every reader of one file is given: a file is read as it is,
// whatever folder holds it. DuckDB would otherwise take the folders of its
// path named like "year=2024" for partition keys and add them as columns,
// which the file does not hold, and which its layout, detected without them,
// would then disagree with. (A folder opened as one data set keeps its keys.)
inline constexpr const char* singleFileReading = ", hive_partitioning = false";

// The read_csv options with which a layout that has unread lines reads the
// file: the lines that do not fit skipped, and recorded (in the connection's
// temporary tables), without which DuckDB 1.4 also drops every line after a
// quote that never closes.
inline constexpr const char* skippingUnreadableLines = ", ignore_errors = true, store_rejects = true";

// The buffer a CSV file is read and its layout detected in: the longest
// line allowed (2 MiB, DuckDB's default, unless the source's options allow
// more), the least DuckDB takes. Its own default is 32 MB, and a query's
// first rows wait for the whole first buffer to come from the file: on a file
// of ten million rows the first thousand took 11.4 ms against 5.6 ms with the
// smaller buffer, and whole scans (a grouping, a filter, distinct counts)
// took 11-13 % longer. DuckDB's sniffer reads its sample across buffers, so
// it detects the same layout in the smaller one, sooner.
inline constexpr int64_t defaultCsvReadBufferSize = int64_t(2) << 20;
[[nodiscard]] int64_t csvReadBufferSize(const CsvArguments& arguments);

// How a query reads its CSV file: its first rows come from the file's first
// lines (a LIMIT ends the reading early), or it reads far into the file
// before they come (a filter, a sort, a grouping), where DuckDB's own
// buffer (32 MiB, and as many lines allowed) scans the file faster: a filter
// keeping 6 rows in 10,000 read 10 M rows in 775 ms in buffers of 2 MiB
// against 701 ms in DuckDB's own (medians of 25, the two in turn).
enum class CsvReading { firstRows, farIntoTheFile };
// DuckDB's own buffer for lines of 2 MiB.
inline constexpr int64_t wholeScanCsvReadBufferSize = int64_t(32) << 20;

// read_csv over the CSV file at `path` with its layout written out, so that
// DuckDB detects nothing: the detected dialect, header and columns, then
// `arguments.reading`, the source's options that decide how fields are read
// (encoding, NULL text, error handling), and for a layout with unread lines
// skippingUnreadableLines; read in buffers of the longest line allowed for
// `firstRows`, in DuckDB's own otherwise.
[[nodiscard]] std::string csvReaderWithLayout(const std::string& path, const CsvArguments& arguments,
    const CsvLayout& layout, CsvReading reading = CsvReading::firstRows);

} // namespace cvorn::sqlcompile
