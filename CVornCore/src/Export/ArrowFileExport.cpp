#include "ArrowFileExport.h"

#include "CVornCore/Arrow/ArrowIPCStreamWriter.h"
#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <fstream>
#include <memory>

namespace cvorn {

void writeArrowFile(const CFrameWrite& rows, const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const auto flush = [&](const std::vector<uint8_t>& bytes) {
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file)
            throw EngineFailure(errorcode::fileWriteFailed, "The file \"" + path + "\" cannot be written", {{"path", path}});
    };
    if (!file)
        throw EngineFailure(errorcode::fileWriteFailed, "The file \"" + path + "\" cannot be written", {{"path", path}});
    // The IPC writer's refusals (a type it cannot write, a changing
    // dictionary) are conversion failures.
    const auto converting = [](const auto& step) {
        try {
            step();
        } catch (const EngineError& error) {
            throw EngineFailure(errorcode::arrowConversionFailed, error.what());
        }
    };
    ArrowSchemaOwner schema;
    rows.arrowSchema(schema.resetAndGet());
    std::unique_ptr<ArrowIPCStreamWriter> writer;
    converting([&] { writer = std::make_unique<ArrowIPCStreamWriter>(*schema.get(), ArrowIPCStreamWriter::Framing::file); });
    rows.stream("*", [&](duckdb_data_chunk chunk, duckdb_arrow_options options) {
        ArrowArrayOwner batch;
        converting([&] {
            throwOnErrorData(duckdb_data_chunk_to_arrow(options, chunk, batch.resetAndGet()));
            writer->writeBatch(*batch.get());
        });
        flush(writer->takeBytes());
    });
    converting([&] { flush(writer->finish()); });
    file.close();
    if (!file)
        throw EngineFailure(errorcode::fileWriteFailed, "The file \"" + path + "\" cannot be written", {{"path", path}});
}

} // namespace cvorn
