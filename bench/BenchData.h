#pragma once
// The benchmark's data set, made with DuckDB on first use and kept in the
// build folder for later runs: a number of sales rows (a setting: 1 and 10
// million by default) as Parquet and as CSV (10 million rows make a CSV of
// about 1 GB).
//
// Columns: id BIGINT, region and category VARCHAR (8 × 12 values), price
// DOUBLE, quantity VARCHAR holding whole numbers (the pipeline casts it),
// order_date DATE, note VARCHAR (filler that gives the CSV its width).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornbench {

struct BenchData {
    int64_t rowCount = 0;
    std::string folder;
    std::string parquetPath;
    std::string csvPath;

    // The data set of `rows` rows inside `root`, creating what is missing
    // (mode 0700 folders, files written under a temporary name and renamed
    // when complete). Throws std::runtime_error.
    static BenchData prepare(const std::string& root, int64_t rows);

    // "10M rows, CSV 1.05 GB": the sizes a label shows.
    [[nodiscard]] std::string sizeText() const;
    // rowCountLabel(rowCount): the data set in the cases' names ("…/10M").
    [[nodiscard]] std::string rowsLabel() const;
};

// A row count as the cases' names show it: "10M" for whole millions, "100k"
// for whole thousands, the number itself otherwise. A run alone finds its
// case by that name, so every count needs a label of its own that
// parseRowCount reads back.
[[nodiscard]] std::string rowCountLabel(int64_t rows);
// The count of a label ("10M", "10m", "100k", "100K", "12345"); nullopt for
// text that is none, or a count that is not positive.
[[nodiscard]] std::optional<int64_t> parseRowCount(std::string_view text);

class BareDuckDB;

// Writes the rows of `query` to `path` (COPY … TO with `format`, "FORMAT
// parquet" say) unless the file exists: under a temporary name renamed when
// complete, in a mode 0700 folder made when missing. Throws what DuckDB does.
void writeOnce(const BareDuckDB& duck, const std::string& query, const std::string& path, const std::string& format);

} // namespace vornbench
