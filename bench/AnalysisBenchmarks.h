#pragma once
// The analyses against the same work written by hand for bare DuckDB, on the
// benchmark's largest data set (Parquet): value counts of every column,
// the profile cases, binned distributions of the numeric columns.

#include "BareDuckDB.h"
#include "BenchData.h"
#include "Paired.h"

#include "VornCore/Preview/PreviewEngine.h"

#include <vector>

namespace vornbench {

// Registers the paired comparisons (they read the engine and the database
// for as long as the benchmarks run). With `checkSides`, checks first that
// both sides agree, and throws std::runtime_error when they do not.
void registerAnalysisBenchmarks(const BenchData& data, const vorn::PreviewEngine& engine, const BareDuckDB& duck,
    bool checkSides = true);

// Prints, per profile case, the median of three runs of our side and of the
// hand-written side (where the profile's time goes).
void explainProfileCases(const BenchData& data, const vorn::PreviewEngine& engine,
    const vorn::ExternalCredentials& credentials, const BareDuckDB& duck);

} // namespace vornbench
