#pragma once
// How wide a table's rows are to DuckDB, and the widest the engine reads
// (private to the engine).
//
// DuckDB 1.4.4 ends the process (SIGFPE) when a hash join's probe side has
// rows wider than one of its blocks: it counts how many such rows a block
// of 262,136 bytes holds, finds none, and divides by that. A preview's LIMIT
// over a Parquet file is such a join (DuckDB finds the rows' places first
// and joins their columns back by row number), so a file of 63,545 INTEGER
// columns, 32,264 BIGINT or 16,257 VARCHAR ones ended the process as soon
// as its first rows were asked for. A row there takes its columns' fixed
// sizes and the row number's 8 bytes, one validity bit each (in whole bytes
// of eight columns) and 8 bytes more; found by experiment on DuckDB 1.4.4,
// which read 63,540 INTEGER columns and not 63,546, 32,000 BIGINT and not
// 32,300, 16,200 VARCHAR and not 16,300.
//
// The engine refuses a file whose rows are wider than widestReadableRow
// before any query reads it: an eighth of a block below DuckDB's limit, for
// the columns the engine's own queries add to a source's (the row number, a
// row budget's column, a step's new columns).

#include <duckdb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// Seven eighths of DuckDB's 256 KiB block.
inline constexpr uint64_t widestReadableRow = 229376;

// The bytes a row of columns of `types` takes in a hash join, as DuckDB
// counts them; the fields of a struct, a union's members and an array's
// elements are counted inside it (as later versions of DuckDB lay them out).
[[nodiscard]] uint64_t joinRowWidth(const std::vector<duckdb_logical_type>& types);

// The columns of a Parquet file as DuckDB reads it, and the bytes a row of
// them takes as joinRowWidth counts them; nothing when DuckDB cannot read
// the file's schema.
struct RowShape {
    uint64_t columns = 0;
    uint64_t bytes = 0;
};
[[nodiscard]] std::optional<RowShape> parquetRowShape(const std::string& path);

// Throws EngineFailure (error.file.too_large), naming the file and how many
// columns it has, when its rows, of columns of `types`, are wider than the
// engine reads.
void requireReadableRows(const std::vector<duckdb_logical_type>& types, const std::string& path);

// The same for a Parquet file DuckDB reads itself, its columns as DuckDB
// reads them. A file whose footer is too small to describe that many
// columns is not opened further (every file of a few thousand columns or
// fewer); a larger one is bound once by a private database. Throws
// EngineFailure as above; a file DuckDB cannot read is left to the query
// that reads it, which says why.
void requireReadableParquetRows(const std::string& path);

} // namespace cvorn
