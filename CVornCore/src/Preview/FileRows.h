#pragma once
// How many rows files hold, as the race of first rows weighs its plans.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// The rows files hold, and the parts DuckDB reads them in, a thread each
// (a Parquet file's row groups, a CSV file's buffers).
struct FileRows {
    int64_t rows = 0;
    int64_t parts = 0;
};

// About how many rows the CSV file at `path` holds: its size over the mean
// length of the lines in its first 64 KiB (a quoted field's line break counts
// as a line: the estimate errs high). Its parts are the 2 MiB buffers DuckDB
// parses it in (defaultCsvReadBufferSize), the last holding what is left.
// Nothing for a file that cannot be read, an empty one, one compressed (gzip,
// zstd: its size says nothing of its lines), or one whose first 64 KiB hold
// no line break.
[[nodiscard]] std::optional<FileRows> csvFileRows(const std::string& path);

// The rows and parts of all `files`, each told by `rowsOf`; nothing when it
// cannot tell of one.
[[nodiscard]] std::optional<FileRows> filesRows(
    const std::vector<std::string>& files, const std::function<std::optional<FileRows>(const std::string&)>& rowsOf);

} // namespace cvorn
