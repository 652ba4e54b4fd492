#pragma once
// The file-format comparisons: exports of a data set against bare DuckDB's
// COPY of the same SELECT, and reading a 100,000-row sheet and the data set
// as an Arrow file against the same rows as Parquet.

#include "BenchData.h"

#include <string>

namespace vornbench {

// Writes the inputs it needs into `workFolder` (once) and registers the
// comparisons (Paired.h). Throws std::runtime_error.
void registerFormatBenchmarks(const BenchData& data, const std::string& workFolder);

// Peak memory of writing the checkpoint of a frame over the data set's
// Parquet file, each in a process of its own (vorn-bench-memory): the old way
// (every row held, then written) and the streaming COPY. Printed to stdout.
void reportCheckpointMemory(const BenchData& data, const std::string& workFolder);

} // namespace vornbench
