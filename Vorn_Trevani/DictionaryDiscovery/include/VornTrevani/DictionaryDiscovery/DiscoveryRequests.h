#pragma once
// What a description request is made of, and what is kept of the reply.
//
// The dictionary view copies what a request needs out of the frame on the
// main thread (its name and row count, each column's engine type, a few
// distinct sample values from the preview, the neighbouring column names)
// into plain values; building the requests and cleaning the replies are
// pure functions of them.
//
// Any thread.

#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

inline constexpr size_t discoverySampleLimit = 15;
inline constexpr size_t discoveryWindowWidth = 30;
// The longest description kept (bytes, cut at a character boundary).
inline constexpr size_t discoveryDescriptionLimit = 2000;

struct ColumnDiscoveryTask {
    std::string columnName;
    std::string columnType;
    std::vector<std::string> sampleValues;
    std::vector<std::string> otherColumns;
    int64_t totalColumnCount = 0;
    std::string dataFrameName;
    std::optional<uint64_t> rowCount;
};

struct DescribedColumn {
    std::string name;
    std::string type;
    std::string description;
};

struct DatasetDiscoveryTask {
    std::string dataFrameName;
    std::optional<uint64_t> rowCount;
    std::vector<DescribedColumn> columns;
};

// The run of "Generate Missing Descriptions": the columns that lack one, in
// schema order, and whether the frame lacks its own.
struct DiscoveryPlan {
    std::string dataFrameName;
    std::optional<uint64_t> rowCount;
    std::vector<ColumnDiscoveryTask> columns;
    bool needsFrameDescription = false;
};

// Up to `limit` distinct texts of one column, in first-seen order; a null
// cell (none) is skipped, the rows after it are read on.
[[nodiscard]] std::vector<std::string> distinctSamples(const std::vector<std::optional<std::string>>& cells,
    size_t limit = discoverySampleLimit);
// Up to 30 names around the column `name` (the first of that name), shifted
// inwards at either edge, without the column itself.
[[nodiscard]] std::vector<std::string> columnWindow(const std::vector<std::string>& names, const std::string& name);

[[nodiscard]] std::string rowCountText(const std::optional<uint64_t>& rowCount);
[[nodiscard]] IntelligenceRequest columnRequest(const ColumnDiscoveryTask& task);
[[nodiscard]] IntelligenceRequest datasetRequest(const DatasetDiscoveryTask& task);

// The reply's text as a description: think blocks removed (also over
// several lines, and one left open to the end), control characters
// dropped, white space trimmed, cut to the limit; none when nothing is left.
[[nodiscard]] std::optional<std::string> cleanedDescription(const std::optional<std::string>& content);

} // namespace vorn
