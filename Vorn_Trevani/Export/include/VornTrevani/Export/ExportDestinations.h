#pragma once
// Where a frame can be exported to: a file (on the local disk, or in the
// mounted S3 folder), or a new table of a remote service. A frame read from
// one service goes to files or back to that service; a local frame to files
// or MotherDuck; a frame of mixed or unknown origin (or none) is offered
// every destination.

#include <VornCore/Sources/FlowSource.h>

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class FlowDataFrame;

enum class ExportDestination { local, awsS3, awsAthena, googleBigQuery, clickhouse, motherduck, postgres };

// The sheet's tiles, in their order.
[[nodiscard]] std::vector<ExportDestination> exportDestinations(std::optional<FlowSourceLocation> location);
// The tile's title ("Local File", "Amazon S3", …).
[[nodiscard]] QString exportDestinationTitle(ExportDestination destination);
// The text remembered as the last choice for frames of one location
// ("Local", "Amazon S3", "Athena", "BigQuery", "ClickHouse", "MotherDuck", "Postgres").
[[nodiscard]] QString exportDestinationRawValue(ExportDestination destination);
[[nodiscard]] std::optional<ExportDestination> exportDestinationFromRawValue(const QString& text);
// The settings key of that memory: "lastSelectedSource." and the location's
// case name, "lastSelectedSource.import" without a frame.
[[nodiscard]] QString lastSelectedDestinationKey(std::optional<FlowSourceLocation> location);

// The local files the frame reads, through its member frames too, as
// absolute paths without duplicates.
[[nodiscard]] std::vector<QString> localFilesRead(const FlowDataFrame& frame);
// Whether writing `path` would replace a file the frame reads (the same
// file, also through links); an export there is refused.
[[nodiscard]] bool exportWouldReplaceSource(const FlowDataFrame& frame, const QString& path);

// Whether `path` is the mounted S3 folder `s3Root` itself or, with
// `orInIt`, a file directly in it: that folder lists the buckets, and a
// file can only live inside one. False without a mounted folder.
[[nodiscard]] bool isS3LocationRoot(const QString& path, const std::optional<QString>& s3Root, bool orInIt);

} // namespace vorn
