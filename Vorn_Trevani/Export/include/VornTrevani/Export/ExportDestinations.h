#pragma once
// What the file export checks of a path: the local files a frame reads
// (an export may not replace them) and the top of the mounted S3 folder
// (a file can only live inside a bucket). The destinations a frame is
// offered are the source picker's (Import's sourcePickerItems).

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class FlowDataFrame;

// The local files the frame reads, through its member frames too, as
// absolute paths without duplicates.
[[nodiscard]] std::vector<QString> localFilesRead(const FlowDataFrame& frame);
// Whether writing `path` would replace a file the frame reads (the same
// file, also through links); an export there is refused.
[[nodiscard]] bool exportWouldReplaceSource(const FlowDataFrame& frame, const QString& path);

// `path` with its links followed (~/s3 is the mounted folder), as far as it
// exists on disk: a new file's path through its folder.
[[nodiscard]] QString pathThroughLinks(const QString& path);

// Whether `path` is the mounted S3 folder `s3Root` itself or, with
// `orInIt`, a file directly in it: that folder lists the buckets, and a
// file can only live inside one. Links are followed. False without a
// mounted folder.
[[nodiscard]] bool isS3LocationRoot(const QString& path, const std::optional<QString>& s3Root, bool orInIt);

} // namespace vorn
