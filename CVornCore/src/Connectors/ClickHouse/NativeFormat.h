#pragma once
// ClickHouse's Native format as its HTTP interface speaks it: a stream of
// blocks, each a column count and a row count (variable-length integers),
// then per column its name, its type and its values, column by column.
//
// Reading: a block is parsed whole (every length and count checked against
// the bytes there are) into views of its bytes, from which any range of rows
// can then be copied into DuckDB's vectors. Writing: rows of DuckDB chunks,
// cast to the writable types first, become one block per chunk.
//
// Pure; one thread at a time per object.

#include "ChTypes.h"

#include "Connectors/ColumnWriter.h"

#include <duckdb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

// Malformed Native data.
class ChDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values of one column of a block (views into the block's bytes).
struct ChColumnData {
    // Fixed-width values, back to back.
    const char* fixed = nullptr;
    // String and FixedString.
    std::vector<std::string_view> strings;
    // Nullable: one byte per row, 1 for NULL.
    const uint8_t* nullMap = nullptr;
    // Array: the end of each row's elements in `inner`.
    std::vector<uint64_t> offsets;
    std::unique_ptr<ChColumnData> inner;
};

struct ChBlockColumn {
    std::string name;
    ChType type;
    ChColumnData data;
};

struct ChBlock {
    uint64_t rows = 0;
    std::vector<ChBlockColumn> columns;
};

// Parses the block at the start of `bytes`. Nothing when `bytes` holds only
// part of it; otherwise the block (viewing `bytes`) and, in `used`, its
// length. Throws ChDecodeError for data that no more bytes could mend.
[[nodiscard]] std::optional<ChBlock> parseNativeBlock(std::string_view bytes, size_t& used);

// Copies the value of row `row` of a column of `type` into row `at` of `out`.
void writeChValue(const ChType& type, const ChColumnData& data, uint64_t row, ColumnWriter& out, idx_t at);

// --- Writing.

// How the engine's values are written: the DuckDB type each column is cast
// to first, and the ClickHouse type of the new column.
struct ChWritePlan {
    // Servers from 20.1 on keep timestamps to the microsecond (DateTime64);
    // older ones to the second, and a value with a fraction is refused.
    bool hasDateTime64 = false;
};
[[nodiscard]] DuckLogicalType chWritableType(duckdb_logical_type type);
[[nodiscard]] std::string chColumnTypeOf(duckdb_logical_type writable, const ChWritePlan& plan);
// Whether a server of this version (its version() text) has DateTime64.
[[nodiscard]] bool chVersionHasDateTime64(std::string_view version);

// Appends `chunk` as one block, its columns named `names` and typed as
// chColumnTypeOf says. Throws EngineFailure for a value the column cannot
// hold (a date before 1970, a timestamp fraction on an old server).
void appendNativeBlock(duckdb_data_chunk chunk, const std::vector<std::string>& names,
    const std::vector<DuckLogicalType>& types, const ChWritePlan& plan, std::string& out);

} // namespace cvorn
