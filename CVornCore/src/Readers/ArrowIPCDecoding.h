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

// A message's body, left where it lies in the bytes: a batch is decoded by
// reading what each of its columns needs of it, never the body whole (a
// body may declare gigabytes that no column names, or that a window of its
// rows needs only a part of).
struct MessageBody {
    std::shared_ptr<const IPCBytes> bytes;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Rows [begin, end) of a record batch, handed out as a batch of their own.
struct RowWindow {
    int64_t begin = 0;
    int64_t end = 0;
};

// The rows of the RecordBatch table `batch`. Throws EngineFailure.
[[nodiscard]] int64_t batchRows(const fbread::Table& batch);

// How many rows of the RecordBatch table `batch` (of `fields`, its body of
// `bodyLength` bytes) are handed out at once: all of them for a batch
// whose columns are read only whole (compressed buffers, list views, runs,
// dense unions), else as many as read about `window` bytes of the body.
[[nodiscard]] int64_t rowsPerWindow(
    const fbread::Table& batch, const std::vector<Field>& fields, uint64_t bodyLength, int64_t window);

// Decodes rows `window` of the RecordBatch table `batch` and its `body` (of
// a message of metadata `version`, in a file of byte order `bigEndian`) as
// a struct array of `fields`, set at `*root`; the data returned owns it,
// and every buffer it points into. A small body is read in one piece
// (`wholeBody`: a read for each buffer of a batch of thousands of columns
// would cost more than it saves); what it reads of the body at once is
// bounded (ArrowIPCReader::maximumBatchRead). Throws EngineFailure.
[[nodiscard]] std::shared_ptr<BatchData> decodeBatch(const fbread::Table& batch, const MessageBody& body,
    const std::vector<Field>& fields, const std::map<int64_t, Dictionary>& dictionaries, ReadBudget& budget,
    int16_t version, bool bigEndian, RowWindow window, bool wholeBody, ArrowArray** root);

// Hands `root` out as `out`, owning the data it points into.
void exportBatch(std::shared_ptr<const BatchData> data, const ArrowArray& root, ArrowArray* out);
// A batch of no rows of a struct of `fields` (as handed out) as `out`.
void exportEmptyStruct(const std::vector<Field>& fields, ArrowArray* out);

} // namespace cvorn::arrowipc
