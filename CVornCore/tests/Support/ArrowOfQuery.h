#pragma once
// The rows of a query as DuckDB converts them to Arrow (its schema and its
// first batch), for tests that hand Arrow data to a reader or back to DuckDB
// without our reader's checks in between.

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Arrow/ArrowIPCStreamWriter.h"
#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"

#include <duckdb.h>

#include <string>
#include <vector>

namespace cvorn::testing {

struct ArrowOfQuery {
    ArrowSchemaOwner schema;
    ArrowArrayOwner batch;
};

// With `lossless`, DuckDB writes the types Arrow lacks (HUGEINT, TIME WITH
// TIME ZONE, …) as Arrow's opaque extension type, which it reads back.
inline ArrowOfQuery arrowOfQuery(const std::string& sql, bool lossless = false)
{
    const DuckDatabase database;
    const DuckConnection connection(database);
    if (lossless)
        (void)connection.query("SET arrow_lossless_conversion = true");
    DuckResult result = connection.query(sql);
    const DuckArrowOptions options = result.arrowOptions();
    std::vector<DuckLogicalType> types;
    std::vector<duckdb_logical_type> handles;
    std::vector<std::string> names;
    std::vector<const char*> namePointers;
    for (uint64_t i = 0; i < result.columnCount(); ++i) {
        types.push_back(result.columnLogicalType(i));
        handles.push_back(types.back().handle());
        names.push_back(result.columnName(i));
    }
    for (const std::string& name : names)
        namePointers.push_back(name.c_str());
    ArrowOfQuery out;
    throwOnErrorData(duckdb_to_arrow_schema(options.get(), handles.data(), namePointers.data(), handles.size(),
        out.schema.resetAndGet()));
    const DuckDataChunk chunk = result.fetchChunk();
    throwOnErrorData(duckdb_data_chunk_to_arrow(options.get(), chunk.get(), out.batch.resetAndGet()));
    return out;
}

// The same rows as the bytes of an Arrow IPC file, written by our writer.
inline std::string arrowFileOfQuery(const std::string& sql, bool lossless = false)
{
    const ArrowOfQuery arrow = arrowOfQuery(sql, lossless);
    ArrowIPCStreamWriter writer(*arrow.schema.get(), ArrowIPCStreamWriter::Framing::file);
    writer.writeBatch(*arrow.batch.get());
    std::vector<uint8_t> bytes = writer.takeBytes();
    const std::vector<uint8_t> end = writer.finish();
    bytes.insert(bytes.end(), end.begin(), end.end());
    return std::string(bytes.begin(), bytes.end());
}

} // namespace cvorn::testing
