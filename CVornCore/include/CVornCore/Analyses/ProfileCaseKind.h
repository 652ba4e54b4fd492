#pragma once
// The profiling checks the engine runs (CProfileCase::type), with the
// columns of each result table. Per-column tables have one row per profiled
// column, named in "column_name", in the order the columns were asked for
// (or the frame's order); frame-level tables have one row.
//
//  0 correlationAnalysis     column_a, column_b, correlation (one row per pair;
//                            booleans as 0/1, dates and times as epoch seconds)
//  1 missingCells            column_name, null_count, total_rows, null_percentage
//  2 duplicateRows           duplicate_row_count, total_rows, duplicate_percentage
//  3 nullRows                null_row_count, total_rows, null_row_percentage
//  4 numericDescriptiveStats column_name, mean, median, std, variance, min_value,
//                            max_value, range, sum
//  5 numericQuantiles        column_name, p05, p25, p50, p75, p95, iqr
//  6 numericShapeAnalysis    column_name, skewness, kurtosis
//  7 numericZeros            column_name, zero_count, total_rows, zero_percentage
//  8 numericNegatives        column_name, negative_count, total_rows, negative_percentage
//  9 numericMonotonicity     column_name, is_increasing, is_decreasing,
//                            is_strictly_increasing, is_strictly_decreasing
//                            (in the frame's row order, NULLs skipped)
// 10 categoricalFrequency    column_name, value, count, percentage (the ten most
//                            frequent non-NULL values, most frequent first)
// 11 categoricalCardinality  column_name, n_distinct, total_rows, uniqueness_ratio, is_unique
// 12 categoricalImbalance    column_name, most_frequent_value, most_frequent_count,
//                            n_distinct, imbalance_score (share of the non-NULL rows
//                            holding the most frequent value)
// 13 categoricalLength       column_name, min_length, max_length, mean_length,
//                            median_length, is_constant_length
// 14 booleanBalance          column_name, true_count, false_count, null_count,
//                            total_rows, true_percentage, false_percentage, imbalance_score
// 15 dateTimeRange           column_name, min_value, max_value, range_days
// 16 dateTimeGaps            column_name, min_gap_days, max_gap_days, mean_gap_days,
//                            std_gap_days (between consecutive values in time order)
// 17 constantDetection       column_name, n_distinct, is_constant, constant_value
// 18 uniquenessAnalysis      column_name, n_distinct, total_rows, is_unique, duplicate_count
// 19 numericOutliers         column_name, q1, q3, iqr, lower_fence, upper_fence,
//                            outlier_count, outlier_percentage
// 20 numericInfinite         column_name, positive_infinite_count,
//                            negative_infinite_count, nan_count, total_rows
// 21 dateTimeComponents      column_name, component ("day_of_week" 0 = Sunday,
//                            "month", "year", "hour"), value, count
// 22 dateTimeDuplicates      column_name, duplicate_count, total_rows, duplicate_percentage
// 23 dateTimeRecency         column_name, latest_value, earliest_value,
//                            days_since_latest, days_since_earliest
// 24 numericHistogram        column_name, bin, bin_start, bin_end, count (30 equal
//                            bins from the minimum to the maximum)
//
// Percentages are 0–100 of total_rows (0 for a frame without rows). Columns
// of a case without columns are every column the check suits: numbers
// (integers, floats, decimals) for the numeric checks, texts for the
// categorical ones, booleans for the balance, dates and timestamps for the
// date-time ones, every column otherwise.

#include <cstdint>

namespace cvorn {

enum class ProfileCaseKind : uint8_t {
    correlationAnalysis,
    missingCells,
    duplicateRows,
    nullRows,
    numericDescriptiveStats,
    numericQuantiles,
    numericShapeAnalysis,
    numericZeros,
    numericNegatives,
    numericMonotonicity,
    categoricalFrequency,
    categoricalCardinality,
    categoricalImbalance,
    categoricalLength,
    booleanBalance,
    dateTimeRange,
    dateTimeGaps,
    constantDetection,
    uniquenessAnalysis,
    numericOutliers,
    numericInfinite,
    dateTimeComponents,
    dateTimeDuplicates,
    dateTimeRecency,
    numericHistogram,
};

inline constexpr uint8_t profileCaseKindCount = 25;

} // namespace cvorn
