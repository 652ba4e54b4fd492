#pragma once
// A frame's rows written as an Arrow IPC file (private to the engine).

#include "CVornCore/Preview/CFrameWrite.h"

#include <string>

namespace cvorn {

// Streams the rows through DuckDB's Arrow conversion into our IPC writer
// with file framing, each batch to disk as it is made. Throws EngineFailure
// (error.arrow.conversion_failed, error.file.write_failed).
void writeArrowFile(const CFrameWrite& rows, const std::string& path);

} // namespace cvorn
