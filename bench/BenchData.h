#pragma once
// The benchmark's data set, made with DuckDB on first use and kept in the
// build folder for later runs: 10 million sales rows as Parquet and as CSV
// (the CSV about 1 GB, so it also serves the first-rows measurements).
//
// Columns: id BIGINT, region and category VARCHAR (8 × 12 values), price
// DOUBLE, quantity VARCHAR holding whole numbers (the pipeline casts it),
// order_date DATE, note VARCHAR (filler that gives the CSV its width).

#include <cstdint>
#include <string>

namespace vornbench {

struct BenchData {
    static constexpr int64_t rowCount = 10'000'000;

    std::string folder;
    std::string parquetPath;
    std::string csvPath;

    // Creates what is missing (mode 0700 folder, files written under a
    // temporary name and renamed when complete). Throws std::runtime_error.
    static BenchData prepare(const std::string& folder);
};

} // namespace vornbench
