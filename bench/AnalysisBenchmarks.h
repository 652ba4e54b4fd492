#pragma once
// The analyses against the same work written by hand for bare DuckDB, on the
// benchmark's 10 million rows (Parquet): value counts of every column,
// the profile cases, binned distributions of the numeric columns.

#include "BareDuckDB.h"
#include "BenchData.h"
#include "RatioReporter.h"

#include "VornCore/Preview/PreviewEngine.h"

#include <vector>

namespace vornbench {

// Registers both sides of each comparison (they read the engine, the
// credentials, the data and the database for as long as the benchmarks
// run) and returns the comparisons to report. Checks first that both sides
// agree, and throws std::runtime_error when they do not.
std::vector<RatioReporter::Comparison> registerAnalysisBenchmarks(const BenchData& data,
    const vorn::PreviewEngine& engine, const vorn::ExternalCredentials& credentials, const BareDuckDB& duck);

// Prints, per profile case, the median of three runs of our side and of the
// hand-written side (where the profile's time goes).
void explainProfileCases(const BenchData& data, const vorn::PreviewEngine& engine,
    const vorn::ExternalCredentials& credentials, const BareDuckDB& duck);

} // namespace vornbench
