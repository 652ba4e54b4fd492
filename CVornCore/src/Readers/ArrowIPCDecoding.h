#pragma once
// Decoding the record batches and dictionaries of an Arrow IPC file or
// stream (private to the engine): a RecordBatch table and its body made
// arrays of the C data interface in the layouts DuckDB reads, every rule of
// the format checked as they are read, and every bound of what the bytes
// may make kept (ArrowIPCReader.h).

#include "ArrowIPCGathering.h"
#include "ArrowIPCSchema.h"

#include "CVornCore/Readers/ArrowIPCReader.h"

#include "FlatBufferReader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cvorn::arrowipc {

// A dictionary as decoded, to which the indices of later batches refer.
struct Dictionary {
    std::shared_ptr<const BatchData> data;
    const ArrowArray* values = nullptr;
    // The type the values were decoded as (typeSignature).
    std::string type;
};

// What a whole read may make of the file's bytes: what its compressed
// buffers inflate to, and the cells its batches hold (ArrowIPCReader's
// bounds), each the total and what is left; one for the whole read.
struct ReadBudget {
    int64_t inflation = 0;
    int64_t inflationLeft = 0;
    int64_t cells = 0;
    int64_t cellsLeft = 0;

    explicit ReadBudget(uint64_t fileSize)
    {
        const auto size = int64_t(std::min<uint64_t>(fileSize, uint64_t(1) << 50));
        inflation = std::max(ArrowIPCReader::inflationAllowance, size * ArrowIPCReader::maximumInflationRatio);
        inflationLeft = inflation;
        cells = ArrowIPCReader::cellAllowance + size * 8;
        cellsLeft = cells;
    }

    // Counts the cells of a batch of `rows` rows and `columns` columns.
    void countCells(int64_t rows, size_t columns)
    {
        const int64_t batchCells = rows * int64_t(std::max<size_t>(columns, 1));
        if (batchCells > cellsLeft)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data holds more than " + std::to_string(cells)
                    + " values, far more than the file's size justifies");
        cellsLeft -= batchCells;
    }
};

// Whether a batch is one of the file's rows or a dictionary's values (whose
// cells are not the file's).
enum class BatchKind { rows, dictionary };

// Decodes the RecordBatch table `batch` and its `body` (of a message of
// metadata `version`, in a file of byte order `bigEndian`) as a struct
// array of `fields`, set at `*root`; the data returned owns it, and every
// buffer it points into. Throws EngineFailure.
[[nodiscard]] std::shared_ptr<BatchData> decodeBatch(BatchKind kind, const fbread::Table& batch,
    const IPCBytes::Piece& body, const std::vector<Field>& fields, const std::map<int64_t, Dictionary>& dictionaries,
    ReadBudget& budget, int16_t version, bool bigEndian, ArrowArray** root);

// Hands `root` out as `out`, owning the data it points into.
void exportBatch(std::shared_ptr<const BatchData> data, const ArrowArray& root, ArrowArray* out);
// A batch of no rows of a struct of `fields` (as handed out) as `out`.
void exportEmptyStruct(const std::vector<Field>& fields, ArrowArray* out);

} // namespace cvorn::arrowipc
