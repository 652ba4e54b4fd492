#pragma once
// The file-format benchmarks: exports of the 10-million-row data set against
// bare DuckDB's COPY of the same SELECT, and reading a 100,000-row sheet and
// a 10-million-row Arrow file against the same data as Parquet.

#include "BenchData.h"
#include "RatioReporter.h"

#include <string>
#include <vector>

namespace vornbench {

// Writes the inputs it needs into `workFolder` (once), registers the
// benchmarks and returns the comparisons to report. Throws std::runtime_error.
std::vector<RatioReporter::Comparison> registerFormatBenchmarks(const BenchData& data, const std::string& workFolder);

// Peak memory of writing the checkpoint of a frame over the data set's
// Parquet file, measured in child processes (vorn-bench-memory): the old way
// (every row held, then written) and the streaming COPY. Printed to stderr.
void reportCheckpointMemory(const BenchData& data, const std::string& workFolder);

} // namespace vornbench
