#pragma once
// The rows of an Arrow IPC file or stream as a RowSource (private to the
// engine): our bounds-checked reader decodes the batches, DuckDB's own Arrow
// conversion turns them into its vectors.

#include "RowSource.h"

#include "CVornCore/Readers/ArrowIPCReader.h"

#include <memory>
#include <string>

namespace cvorn {

// Opens the file and reads its schema; throws EngineFailure
// (error.file.not_found, error.file.parse_failed, …).
[[nodiscard]] std::unique_ptr<RowSource> openArrowRowSource(const std::string& path);
// The same over bytes held, `name` naming them in errors; a window of a
// batch's rows read at once is sized to read about `window` bytes.
[[nodiscard]] std::unique_ptr<RowSource> openArrowRowSource(std::shared_ptr<const IPCBytes> bytes, const std::string& name,
    int64_t window = ArrowIPCReader::windowBytes);

} // namespace cvorn
