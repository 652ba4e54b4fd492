/*
 * Writes a frame's rows to one Arrow IPC file in a fixed order: the schema, a record batch for
 * each DuckDB chunk, then the closing bytes. The select list from exactSelect is used for both the
 * schema and the stream, so the batches match the schema the writer was made with.
 */
#include "ArrowFileExport.h"

#include "CVornCore/Arrow/ArrowIPCStreamWriter.h"
#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "ExactColumns.h"
#include "OutputFile.h"

#include <duckdb.h>

#include <memory>
#include <vector>

namespace cvorn {

void writeArrowFile(const CFrameWrite& rows, const std::string& path)
{
    const std::string select = exactSelect(*rows.schema(), ExactFile::arrow);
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
    rows.arrowSchema(select, schema.resetAndGet());
    std::unique_ptr<ArrowIPCStreamWriter> writer;
    // The writer is made before the output file is opened, so a schema it refuses leaves no file
    // behind.
    converting([&] { writer = std::make_unique<ArrowIPCStreamWriter>(*schema.get(), ArrowIPCStreamWriter::Framing::file); });
    OutputFile file(path);
    rows.stream(select, [&](duckdb_data_chunk chunk, duckdb_arrow_options options) {
        ArrowArrayOwner batch;
        converting([&] {
            throwOnErrorData(duckdb_data_chunk_to_arrow(options, chunk, batch.resetAndGet()));
            writer->writeBatch(*batch.get());
        });
        // The bytes are taken after each batch, so they go to disk chunk by chunk instead of
        // gathering in memory. The write stays outside `converting`, so its failure is not
        // reported as a conversion error.
        file.write(writer->takeBytes());
    });
    std::vector<uint8_t> end;
    converting([&] { end = writer->finish(); });
    file.write(end);
    file.close();
}

} // namespace cvorn
